#pragma once

// The maps between the byte offsets of a layer (or combo voice) and the NRPN
// numbers under which the synth knows its parameters.
//
// The first 115 offsets of a layer (0-114) have their own NRPN numbering:
// PMAP turns an offset into its NRPN number (what the editor sends) and PAMP
// turns an NRPN number back into the offset (what the synth sends). Both work
// within one block; the block's base (0 or 200 for program layers A and B,
// 0x200, 0x300, 0x400, 0x500 for combo voices 1-4) is taken off before a
// look-up and added back after it. Offsets from 115 up go out under their own
// numbers.
//
// Both maps are compiled in from one table of runs and never change.

#include <array>

namespace MapModule {

// PAMP entry of a number that the map never sends (102, 103, 104, 109 and 117
// within a block): such a number stands for no offset, and whoever receives
// it drops it instead of writing offset 0.
inline constexpr int NoOffset = -1;

// What outgoingNrpn gives for a number that has no NRPN number of its own.
inline constexpr int NoNumber = -1;

// Offsets 0 .. MappedOffsets - 1 go out through PMAP.
inline constexpr int MappedOffsets = 115;
// Highest NRPN number (within a block) that PMAP produces.
inline constexpr int HighestMappedNrpn = 119;

namespace detail {

struct Run
{
    int firstOffset;
    int lastOffset;
    int firstNrpn; // offsets and NRPN numbers count up together within a run
};

// Layer offsets to NRPN numbers, in offset order.
inline constexpr std::array<Run, 27> Runs{{
    {0, 4, 0},       // OSC1 FREQ .. OSC1 Kbd On/Off
    {5, 5, 114},     // Sub OSC 1
    {6, 10, 5},      // OSC2 FREQ .. OSC2 Kbd On/Off
    {11, 11, 115},   // Sub OSC 2
    {12, 14, 10},    // Sync 2->1 .. OSC Slop
    {15, 15, 93},    // P-Bend Range
    {16, 17, 13},    // OSC 1->2 Mix .. Noise Level
    {18, 18, 116},   // Feedback Vol
    {19, 19, 110},   // Feedback Gain
    {20, 32, 15},    // Filter Frequency .. VCA Level
    {33, 39, 30},    // VCA Env Amount .. VCA Env Release
    {40, 41, 28},    // Pan Spread .. Program Volume
    {42, 69, 37},    // LFO 1 Freq .. Env 3 Release
    {70, 70, 98},    // Repeat Mode
    {71, 82, 65},    // Mod 1 Source .. Mod 4 Destination
    {83, 92, 81},    // Mod Wheel Amount .. Foot Cntr Destin
    {93, 94, 95},    // Unison Mode .. Unison Assign
    {95, 95, 99},    // Unison On/Off
    {96, 98, 111},   // Play Note .. Play Mode
    {99, 100, 118},  // Split Point .. A-B Mode
    {101, 102, 91},  // BMP Tempo .. Clock Divide
    {103, 103, 97},  // Arp Mode
    {104, 104, 100}, // Arp On/Off
    {105, 105, 94},  // Sequencer Trigger
    {106, 106, 101}, // Sequencer On/Off
    {107, 110, 77},  // Sequence 1 Destin .. Sequence 4 Destin
    {111, 114, 105}, // Knob 1 .. Knob 4
}};

constexpr std::array<int, 201> buildPmap()
{
    std::array<int, 201> map{};
    for (const Run &run : Runs)
        for (int o = run.firstOffset; o <= run.lastOffset; ++o)
            map[static_cast<std::size_t>(o)] = run.firstNrpn + (o - run.firstOffset);
    return map;
}

constexpr std::array<int, 301> buildPamp()
{
    std::array<int, 301> map{};
    for (int &entry : map)
        entry = NoOffset;
    for (const Run &run : Runs)
        for (int o = run.firstOffset; o <= run.lastOffset; ++o)
            map[static_cast<std::size_t>(run.firstNrpn + (o - run.firstOffset))] = o;
    return map;
}

} // namespace detail

// Layer offset -> NRPN number within the block. Entries 0-114 hold the 115
// distinct numbers 0-119 (all but 102, 103, 104, 109 and 117); entries
// 115-200 hold 0 and are never read.
inline constexpr std::array<int, 201> PMAP = detail::buildPmap();

// NRPN number within the block -> layer offset, the exact inverse of PMAP over
// offsets 0-114 (so 118 and 119 give the split point 99 and the A-B mode 100).
// Every other entry, including 102, 103, 104, 109 and 117, holds NoOffset.
inline constexpr std::array<int, 301> PAMP = detail::buildPamp();

// True once the outgoing map has been asked for. The map is compiled in, so
// it is complete from the start; the flag only records that a send used it.
extern bool MphMap_On;

// The outgoing map's set-up, called before a look-up in PMAP while MphMap_On
// is false: sets MphMap_On.
void MphMap();

// The incoming map's set-up, called once at start right after the catalogue
// is loaded. PAMP is compiled in and complete before this runs; nothing is
// left to fill.
void MphPam();

// The NRPN number under which parameter `number` goes out, chosen by the
// number alone: offsets 0-114 of a program layer (base 0 or 200) or a combo
// voice (base 0x200, 0x300, 0x400, 0x500) go out as base + their PMAP entry.
// Offsets 115, 116, 118 and 119 of a block hold no parameter, and their own
// numbers are those of offsets 11, 18, 99 and 100: they give NoNumber and are
// not sent. Every other number goes out as it is.
int outgoingNrpn(int number);

// The layer offset that a received NRPN number stands for, given its distance
// from its block's base: 0-119 through PAMP (so NoOffset for 102, 103, 104 and
// 109), except 117, the category, which the editor sends under its own number;
// 120-255 (sequencer steps, name characters and the rest of a combo voice) as
// they are; anything else NoOffset. The caller checks that base + offset lies
// in the record of the current mode.
int receivedOffset(int distance);

} // namespace MapModule
