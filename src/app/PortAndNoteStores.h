#pragma once

// Stores that the settings file feeds but other modules own: the chosen MIDI
// port numbers and the driver flag of the MIDI layer, and the note state of the
// computer-keyboard piano. Declared here so that the settings file can be read
// and written before those modules are in place; their owners define them.

#include <array>

namespace MIDI_Module {
// Numbers (from 0) of the chosen synth input, synth output and keyboard input
// in the port lists; -1 when none is chosen.
extern int MIDI_IN_NUMBER;
extern int MIDI_OUT_NUMBER;
extern int MIDI_KBD_NUMBER;
// A MIDI driver flag kept by the settings file and not used on this platform.
extern bool XP_ON;
} // namespace MIDI_Module

namespace Key_Piano_Module {
// MIDI channel (0-15) of each part, indexed by the part 0-3; 4-16 unused.
extern std::array<int, 17> MIDI_CH;
// Note velocity of the computer keyboard and the V-Piano.
extern int MIDIVolume;
// Semitone offset of the computer-keyboard notes.
extern int octave;
} // namespace Key_Piano_Module
