#pragma once

// The parameter catalogue: the description, group heading and value limits of
// every layer offset, the note names, the sequencer's quarter-tone step names
// and the MIDI controller names. Everything is compiled in; LoadLabels fills
// the tables once at start (after Declaration_Module::initialize()), and from
// then on they are only read. Calling the loaders again writes the same
// contents.
//
// The tables live in Declaration_Module (Stores.h: SndLab, SndGroup, sp_min,
// sp_max, CCCol), Declarations (KeyListSeq) and Key_Piano_Module (KeyListCol).
// Where an index comes from data (a record byte, a received value), read
// through the look-ups below: an index outside a table gives the empty text.

#include <QString>
#include <array>

namespace Key_Piano_Module {

// Note names by MIDI note number: entry n is the name of n mod 12 followed by
// the octave n div 12 - 2 ("C-2" at 0, "C3" at 60, "B10" at 155). Entries
// 156-190 stay empty. A synth note or oscillator value v is entry v + 24.
extern std::array<QString, 191> KeyListCol;

// Entry `index` of KeyListCol, or the empty text outside 0-190.
QString noteName(int index);

} // namespace Key_Piano_Module

namespace Declarations {

// The sequencer's step names: entry i names semitone i div 2 (note name and
// octave, "C0" at 0), with "+" appended for an odd i ("D#5+" at 127).
extern std::array<QString, 128> KeyListSeq;

// Entry `value` of KeyListSeq, or the empty text outside 0-127.
QString seqStepName(int value);

// Fills CCCol, KeyListSeq and KeyListCol, then the descriptions and limits.
void LoadLabels();
// Fills the 128 controller names of Declaration_Module::CCCol.
void LoadCCLabels();
// Fills Declaration_Module::SndGroup and SndLab, then the limits.
void LoadDescriptions();
// Fills Declaration_Module::sp_min and sp_max: entries 0-199 hold the lowest
// and highest value of each layer offset, and entries 200-399 repeat them
// for layer B (entry 400 stays 0).
void LoadMinsMaxs();

} // namespace Declarations

namespace Declaration_Module {

// Entry `number` of CCCol, or the empty text outside 0-127.
QString controllerName(int number);

// The description of layer offset `offset` (entry of SndLab), or the empty
// text outside 0-200.
QString parameterLabel(int offset);

} // namespace Declaration_Module
