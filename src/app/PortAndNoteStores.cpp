// Definitions of the stores declared in PortAndNoteStores.h, at the start
// values their owners give them. When the MIDI layer and the piano module
// define these themselves, this file goes.
#include "PortAndNoteStores.h"

namespace MIDI_Module {
int MIDI_IN_NUMBER = -1;
int MIDI_OUT_NUMBER = -1;
int MIDI_KBD_NUMBER = -1;
bool XP_ON = false;
} // namespace MIDI_Module

namespace Key_Piano_Module {
std::array<int, 17> MIDI_CH{};
int MIDIVolume = 100;
int octave = 36;
} // namespace Key_Piano_Module
