#pragma once

// Switching the editor between program (48), combo (49) and multi (100)
// mode: the bank browser's panel, mode buttons and menu bar, the synth's
// "Multi Mode" global parameter, the other mode's windows and the editor's
// panels, and on request the synth's own mode and a fresh edit buffer (the
// editor's edit-buffer request, midi/EditBufferRequest.h). The windows that
// follow a switch register the views of core/ModeViews.h.

#include "core/ModeViews.h"

namespace Module_Conf {

// The one operation that changes the mode. With request true the synth is
// told the mode too and, 100 ms later, asked for its edit buffer.
void Switch_Mode(int mode, bool request);
void Mode_Prog();
void Mode_Comb();
void Mode_Mult();

// Registers the mode switch as the ModeSwitchHandler, through which the MIDI
// layer and the windows switch the mode. Once at start.
void install();

} // namespace Module_Conf
