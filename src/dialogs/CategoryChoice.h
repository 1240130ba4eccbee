#pragma once

// The category menu that every window picking a sound's category shows: the
// rename dialog's category labels, the bank browser's category column and
// LCD, the phantom bank and snapshot windows.

namespace ModPop {

// Shows the 24 category names (PRG_Lib_Module::CatLabel 0-23, exactly as
// stored) at the mouse and returns the index of the one chosen, or -1 when the
// menu is dismissed. A name "-" is a separator line and cannot be chosen.
int SetCategory();

} // namespace ModPop
