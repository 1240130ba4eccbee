#pragma once

// How a bank slot is named to the user wherever a message, a status line or
// the MIDI monitor speaks of it: "Program A005" for slot 4 of program bank A,
// "Combo 012" for slot 11 of the combo bank (slots counted from 0 in the
// code, shown from 1).

#include <QString>

namespace SlotLabels {

// A program slot of bank 0-3 (A-D); a bank outside them shows as "?".
QString programSlot(int bank, int slot);
// A slot of the one combo bank.
QString comboSlot(int slot);

} // namespace SlotLabels
