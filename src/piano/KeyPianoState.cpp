/*
 * Holds the virtual piano's shared note values and the function that restores their defaults.
 */
#include "piano/KeyPianoState.h"

namespace Key_Piano_Module {

std::array<int, 17> MIDI_CH{};
int MIDIVolume = 100;
int octave = 36;
int VPiano_Win = 0;

void initializeNoteState()
{
    MIDI_CH = {};
    MIDIVolume = 100;
    octave = 36;
    VPiano_Win = 0;
}

} // namespace Key_Piano_Module
