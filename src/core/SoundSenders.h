#pragma once

#include "Rodev_Combo.h"
#include "Rodev_program.h"

#include <QByteArray>

#include <optional>

// Putting one program or combo into the synth, keeping the editor's stores
// and displays in line with it.
namespace ZZZZZ {

// Replace the synth's edit buffer; with copy true the editor's current edit
// buffer takes the sound as well and shows it.
void Send_Edit_Program(Rodev_program &program, bool copy);
void Send_Edit_Combo(Rodev_Combo &combo, bool copy);

// Write the sound into a bank slot of the synth and of the editor's banks,
// and refresh that slot's rows. The slot is marked as changed on the computer
// only when the dump did not go out to the synth; otherwise its mark clears.
// The edit buffers, the current selection and any transfer in progress stay
// as they were.
void Send_Write_Program(Rodev_program &program, int bank, int slot);
void Send_Write_Combo(Rodev_Combo &combo, int bank, int slot);

// A bank slot's sound takes a new name (none: it keeps its name) and
// category in place: the slot's record changes, is written to that slot of
// the synth with Send_Write_Program / Send_Write_Combo (its rows show it),
// and the bank browser's LCD shows the name and category when the slot is
// the current one. The edit buffers, the selection and a transfer in progress
// stay as they were. False, changing nothing, for an empty or unknown slot.
bool Rename_Program_Slot(int bank, int slot, const std::optional<QByteArray> &name, int category);
bool Rename_Combo_Slot(int bank, int slot, const std::optional<QByteArray> &name, int category);

// Put a copy of the sound into a bank slot of the editor's banks (a new
// record), and nowhere else: the slot is marked as changed on the computer.
void PUSHpr(const Rodev_program &program, int bank, int slot);
void PUSHcb(const Rodev_Combo &combo, int bank, int slot);

} // namespace ZZZZZ
