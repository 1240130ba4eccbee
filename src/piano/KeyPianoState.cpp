#include "piano/KeyPianoState.h"

namespace Key_Piano_Module {

std::array<int, 17> MIDI_CH{};
int VPiano_Win = 0;

void initializeNoteState()
{
    MIDI_CH = {};
    VPiano_Win = 0;
}

} // namespace Key_Piano_Module
