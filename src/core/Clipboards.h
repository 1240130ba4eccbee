#pragma once

// The program and combo clipboards (Declaration_Module::COPY_PRG with
// COPY_PROG_COUNT, COPY_CMB with COPY_CMB_COUNT) and how every window copies
// whole sounds into them and pastes from them. They live for the whole run,
// shared by every window, and are never saved; sounds never go to the
// system's clipboard.
//
// - The contents are entries 0 .. count - 1, in the order they were copied.
// - Each entry is a record of its own holding a copy of the source's data;
//   a paste copies the entry's data again, so nothing is ever shared.
// - A copy that starts a new clipboard sets the count to 0 first. Entries at
//   or above the count keep what they held: no entry is ever removed.
// - A clipboard holds something once entry 0 exists, whatever the count:
//   pastes of one sound take entry 0, pastes of the whole clipboard take
//   entries 0 .. count - 1 (none while the count is 0).

#include "Rodev_Combo.h"
#include "Rodev_program.h"

namespace ModPop {

// With reset, the count goes to 0 first. Then a new record holding a copy of
// the source's whole data (name and category included) goes in at index
// count, and the count goes up by one. Nothing is sent or shown. False, with
// nothing changed (not even the reset), for a source that holds no whole
// record or a clipboard already holding 10,001 sounds.
bool CopyProgram(const Rodev_program &program, bool reset);
bool CopyCombo(const Rodev_Combo &combo, bool reset);

// The target takes a copy of the source's whole data. Nothing is sent or
// shown: the caller does that.
void PasteProgram(Rodev_program &target, const Rodev_program &source);
void PasteCombo(Rodev_Combo &target, const Rodev_Combo &source);

// Entry 0 of a clipboard, or null before the first copy of the run.
ProgramRef clipboardProgram();
ComboRef clipboardCombo();

} // namespace ModPop

namespace Window_Menus {

// When the clipboard holds something: a copy of entry 0 goes into the
// current bank slot (Cur_SBn, Cur_SPr), whose row shows it, and then into
// the current part's edit buffer, which is shown and sent to the synth's
// edit buffer. Nothing is written into the synth's bank. Otherwise nothing.
void Menu_Paste_Program_Single();
// The same with the combo clipboard, the current combo slot and T4_CMBE.
void Menu_Paste_Combo_Single();

} // namespace Window_Menus
