/*
 * Checks the translation between parameter offsets and NRPN numbers in both directions. PMAP turns
 * an offset within a block into its number and PAMP turns it back; outgoingNrpn and receivedOffset
 * extend this to whole blocks and to the bytes outside the map. The two functions take different
 * inputs: outgoingNrpn wants the block's base plus the offset, receivedOffset only the distance
 * from the base. The tests compare the maps with a separate table of the synth's numbering, then
 * with each other.
 */
#include "core/ParameterMaps.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace MapModule;

namespace {

// A run of offsets whose numbers rise in step. In {6, 10, 5}, offset 8 goes out as 5 + (8 - 6) =
// 7.
struct Row
{
    int firstOffset;
    int lastOffset;
    int firstNrpn;
};

// The synth's NRPN numbering of layer offsets 0-114, as the synth documents it.
const Row SynthNumbering[] = {
    {0, 4, 0},     {5, 5, 114},    {6, 10, 5},     {11, 11, 115},  {12, 14, 10},   {15, 15, 93},
    {16, 17, 13},  {18, 18, 116},  {19, 19, 110},  {20, 32, 15},   {33, 39, 30},   {40, 41, 28},
    {42, 69, 37},  {70, 70, 98},   {71, 82, 65},   {83, 92, 81},   {93, 94, 95},   {95, 95, 99},
    {96, 98, 111}, {99, 100, 118}, {101, 102, 91}, {103, 103, 97}, {104, 104, 100}, {105, 105, 94},
    {106, 106, 101}, {107, 110, 77}, {111, 114, 105},
};

// Where each block starts: two program layers 200 apart, then four combo voices 0x100 apart.
const int Bases[] = {0, 200, 0x200, 0x300, 0x400, 0x500};

} // namespace

// The base passes through unchanged and only the offset is mapped. The rows must add up to
// MappedOffsets, so a run left out of the table fails the test instead of going unchecked.
TEST(ParameterMaps, EveryMappedOffsetOfEveryBlockGoesOutUnderTheSynthsNumber)
{
    int offsets = 0;
    for (const Row &row : SynthNumbering) {
        for (int o = row.firstOffset; o <= row.lastOffset; ++o, ++offsets) {
            const int nrpn = row.firstNrpn + (o - row.firstOffset);
            EXPECT_EQ(PMAP[static_cast<size_t>(o)], nrpn) << "offset " << o;
            for (int base : Bases)
                EXPECT_EQ(outgoingNrpn(base + o), base + nrpn) << "number " << base + o;
        }
    }
    EXPECT_EQ(offsets, MappedOffsets);
}

// Offset 5 maps to 114, so 205 in layer B gives 200 + 114 = 314, and 0x205 gives 0x200 + 0x72 =
// 0x272. From offset 117 on, a byte goes out under its own number unless a mapped offset already
// uses that number: 318 is offset 118 of layer B, but 118 belongs to offset 99, so it gets
// NoNumber. Numbers outside the blocks come back unchanged.
TEST(ParameterMaps, OutgoingNumbers)
{
    struct Case
    {
        int number;
        int nrpn;
        const char *what;
    };
    const Case cases[] = {
        {5, 114, "Sub OSC 1, layer A"},
        {205, 314, "Sub OSC 1, layer B"},
        {114, 108, "Knob 4, layer A"},
        {314, 308, "Knob 4, layer B"},
        {99, 118, "split point, layer A"},
        {299, 318, "split point, layer B"},
        {100, 119, "A-B mode"},
        {0x205, 0x272, "Sub OSC 1, combo voice 1"},
        {0x363, 0x376, "split point, combo voice 2"},
        {0x463, 0x476, "split point, combo voice 3"},
        {0x572, 0x56C, "Knob 4, combo voice 4"},
        {117, 117, "program category"},
        {317, 317, "layer B category byte"},
        {0x275, 0x275, "combo category"},
        {115, NoNumber, "offset 115, whose own number is Sub OSC 2's"},
        {116, NoNumber, "offset 116, whose own number is Feedback Vol's"},
        {318, NoNumber, "offset 118 of layer B, whose own number is the split point's"},
        {119, NoNumber, "offset 119, whose own number is the A-B mode's"},
        {0x273, NoNumber, "offset 115, combo voice 1"},
        {0x577, NoNumber, "offset 119, combo voice 4"},
        {0x278, 0x278, "sequencer step 0, combo voice 1"},
        {120, 120, "sequencer step 0, layer A"},
        {320, 320, "sequencer step 0, layer B"},
        {184, 184, "first name character"},
        {199, 199, "last name character"},
        {384, 384, "layer B first name character"},
        {0x2B8, 0x2B8, "combo name character"},
        {0x2FF, 0x2FF, "last byte of combo voice 1"},
        {400, 400, "between the program and combo blocks"},
        {0x600, 0x600, "past the last combo voice"},
        {-1, -1, "below every block"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(outgoingNrpn(c.number), c.nrpn) << c.what;
}

TEST(ParameterMaps, InverseMapGivesBackTheOffsetOfEveryNumberTheMapSends)
{
    struct Case
    {
        int nrpn;
        int offset;
    };
    const Case cases[] = {
        {114, 5},  {108, 114}, {93, 15},  {94, 105}, {97, 103}, {100, 104}, {101, 106}, {28, 40},
        {30, 33},  {115, 11},  {116, 18}, {110, 19}, {118, 99}, {119, 100}, {0, 0},     {99, 95},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PAMP[static_cast<size_t>(c.nrpn)], c.offset) << "NRPN " << c.nrpn;

    // The round trip covers every mapped offset; the set's size confirms that no two offsets share
    // a number.
    std::set<int> sent;
    for (int o = 0; o < MappedOffsets; ++o) {
        const int nrpn = PMAP[static_cast<size_t>(o)];
        EXPECT_EQ(PAMP[static_cast<size_t>(nrpn)], o);
        sent.insert(nrpn);
    }
    EXPECT_EQ(sent.size(), static_cast<size_t>(MappedOffsets));
}

TEST(ParameterMaps, NumbersTheMapNeverSendsStandForNoOffset)
{
    for (int nrpn : {102, 103, 104, 109, 117, 120, 184, 200, 300})
        EXPECT_EQ(PAMP[static_cast<size_t>(nrpn)], NoOffset) << "NRPN " << nrpn;
    int withOffset = 0;
    for (int entry : PAMP)
        if (entry != NoOffset)
            ++withOffset;
    // The mapped offsets account for this many entries already, so an equal count means every
    // other entry is NoOffset.
    EXPECT_EQ(withOffset, MappedOffsets);
}

// Numbers 117 and 120 have no entry in PAMP, yet are accepted here as their own offsets. The upper
// limit is 255, the end of a combo voice, even though a program layer ends at 199; the function
// cannot tell which kind of block it was given, so the caller has to pick the right base.
TEST(ParameterMaps, ReceivedNumbersOfABlock)
{
    struct Case
    {
        int distance;
        int offset;
        const char *what;
    };
    const Case cases[] = {
        {114, 5, "Sub OSC 1"},
        {118, 99, "split point"},
        {119, 100, "A-B mode"},
        {115, 11, "Sub OSC 2"},
        {116, 18, "Feedback Vol"},
        {102, NoOffset, "never sent"},
        {103, NoOffset, "never sent"},
        {104, NoOffset, "never sent"},
        {109, NoOffset, "never sent"},
        {117, 117, "category, sent under its own number"},
        {120, 120, "sequencer step 0"},
        {199, 199, "last name character"},
        {255, 255, "last byte of a combo voice"},
        {256, NoOffset, "past a combo voice"},
        {-1, NoOffset, "negative"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(receivedOffset(c.distance), c.offset) << c.what;
}

TEST(ParameterMaps, EverythingTheEditorSendsComesBackToItsOffset)
{
    // Offsets 115, 116, 118 and 119 hold no parameter; their own numbers are
    // the synth's numbers of 11, 18, 99 and 100, so they are not sent at all.
    for (int base : Bases) {
        const int lastOffset = base < 0x200 ? 199 : 255; // a program layer, a combo voice
        std::vector<int> unsent;
        for (int o = 0; o <= lastOffset; ++o) {
            const int nrpn = outgoingNrpn(base + o);
            if (nrpn == NoNumber) {
                unsent.push_back(o);
                continue;
            }
            // Subtracting the base is the receiver's half of the trip: for layer B, offset 99 goes
            // out as 318, and 318 - 200 = 118 leads back to 99.
            EXPECT_EQ(receivedOffset(nrpn - base), o) << "base " << base << " offset " << o;
        }
        EXPECT_EQ(unsent, (std::vector<int>{115, 116, 118, 119})) << "base " << base;
    }
}

// PMAP is read before MphMap is called, so its entries must not depend on that call. The tests
// above read PAMP without calling MphPam either; calling both here must leave the known entries
// correct.
TEST(ParameterMaps, OutgoingMapIsReadyFromTheStart)
{
    EXPECT_EQ(PMAP[5], 114);
    MphMap();
    EXPECT_TRUE(MphMap_On);
    MphPam();
    EXPECT_EQ(PAMP[118], 99);
}
