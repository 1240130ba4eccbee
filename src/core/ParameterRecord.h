#pragma once

// One record per parameter: everything the program knows about one parameter
// of a program layer or combo voice, or about one global parameter, in one
// value. The tables that hold it stay where they are and are only read here:
// the catalogue (Declaration_Module::SndLab, SndGroup, sp_min, sp_max), the
// caption lists of Module_ValCaps and the note and category names, the NRPN
// maps (MapModule::PMAP) and the global parameters' table. Names and note
// captions need Declarations::LoadLabels() to have run, category captions
// the category names (PRG_Lib_Module::CatLabel).
//
// A control binds to its parameter once:
//
//   const ParameterRecord record = Parameters::ofLayer(45, base); // "LFO 1 Destination"
//   menu.setRange(record.minimum, record.maximum);                // 0..47
//   menu.setText(record.caption(value));                          // "Osc 1 Freq"
//   // a change goes to Program_Module::PRG_Parameter(part, base + 45, value),
//   // which sends it as NRPN record.nrpn

#include <QString>

#include <array>

struct ParameterRecord
{
    static constexpr int NoGroup = -1;
    static constexpr int NoNrpn = -1;
    // The caption of a value: empty for a value the list does not hold.
    using CaptionList = QString (*)(int value);

    // The layer or voice offset 0-199, or the global parameter index 0-40.
    int offset = -1;
    // Empty: no parameter there (layer offsets 115, 116, 118 and 119, global
    // indices without a control, and anything out of range).
    QString name;
    // The entry of Declaration_Module::SndGroup whose heading covers the
    // offset (genetics groups its exclusions by them), or NoGroup.
    int group = NoGroup;
    int minimum = 0;
    int maximum = 0;
    // The value's caption list; null where a value shows as its number.
    CaptionList captions = nullptr;
    // The NRPN number it goes out under, the block's base included; NoNrpn
    // where there is no parameter.
    int nrpn = NoNrpn;

    bool exists() const { return !name.isEmpty(); }
    // The group's heading, or empty.
    QString groupName() const;
    // The caption of a value: the list's (empty for a value it does not
    // hold), or the number itself where there is no list.
    QString caption(int value) const;
    // One past the highest value 0-255 that the list captions (a menu of the
    // values 0 .. captionCount() - 1 covers every caption); 0 without a list.
    int captionCount() const;
};

namespace Parameters {

inline constexpr int LayerOffsets = 200;
// The bases of the blocks: program layers A and B, combo voices 1-4.
inline constexpr std::array<int, 6> Bases{0, 200, 0x200, 0x300, 0x400, 0x500};

// Offset 0-199 of the layer or voice at `base` (one of Bases); the ranges of
// layer B are the catalogue's entries 200-399. Any other offset or base gives
// a record that does not exist.
ParameterRecord ofLayer(int offset, int base = 0);

// Global parameter index 0-40.
ParameterRecord ofGlobal(int index);

} // namespace Parameters
