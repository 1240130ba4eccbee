#pragma once

#include <array>

// The note state of the virtual piano that the MIDI layer reads.
namespace Key_Piano_Module {

// MIDI channel (0-15) of each part, indexed by the part (CUR_CHANNEL, 0-3);
// entries 4-16 are not used.
extern std::array<int, 17> MIDI_CH;
// 0 until the V-Piano window is first opened, then 1 for the rest of the run.
extern int VPiano_Win;

// Module initialiser for the values above: every channel 0, no V-Piano yet.
void initializeNoteState();

} // namespace Key_Piano_Module
