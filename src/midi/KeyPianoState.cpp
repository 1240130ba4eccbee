/*
 * Holds the shared piano state and can reset it to the values it starts with.
 */
#include "midi/KeyPianoState.h"

namespace Key_Piano_Module {

std::array<int, 17> MIDI_CH{};
int MIDIVolume = 100;
int octave = 36;
int VPiano_Win = 0;
std::array<int, 257> notes{};

void initializeNoteState()
{
    MIDI_CH = {};
    MIDIVolume = 100;
    octave = 36;
    VPiano_Win = 0;
    notes = {};
}

} // namespace Key_Piano_Module
