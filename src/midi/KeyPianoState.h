#pragma once

#include <array>

// The note state of the virtual piano that the MIDI layer reads.
namespace Key_Piano_Module {

// MIDI channel (0-15) of each part, indexed by the part (CUR_CHANNEL, 0-3);
// entries 4-16 are not used.
extern std::array<int, 17> MIDI_CH;
// Note velocity of the computer keyboard and the V-Piano.
extern int MIDIVolume;
// Semitone offset of the computer-keyboard notes.
extern int octave;
// 0 until the V-Piano window is first opened, then 1 for the rest of the run.
extern int VPiano_Win;
// Indexed by ASCII code (0-256): 1 while the note of that computer key
// sounds, else 0. Set by the note-on of a computer key, cleared by its
// note-off; the note release reads it.
extern std::array<int, 257> notes;

// Module initialiser for the values above: every channel 0, velocity 100,
// octave 36, no V-Piano yet, no computer-key note sounding.
void initializeNoteState();

} // namespace Key_Piano_Module
