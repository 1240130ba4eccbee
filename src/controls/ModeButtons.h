#pragma once

// The mode buttons PROGRAM, COMBO and MULTI, in the bank browser and in the
// editor's toolbar alike.

class QWidget;

namespace Module_Conf {

// A click on mode button 0 PROGRAM, 1 COMBO or 2 MULTI: the mode switch
// (ModeSwitchHandler) with requests, MULTI after its notice (shown over
// `parent`). The mode in force is switched to again.
void modeButtonClicked(int index, QWidget *parent);

} // namespace Module_Conf
