#pragma once

// Making a bank slot the current program or combo.
namespace Program_Module {

// True once a program slot (a combo slot) has been made the current one since
// start: chosen, followed from the synth's program change, put into the edit
// buffer as the current slot or received as the current slot's dump. Until
// then the edit buffer's slot is not known (the synth's edit buffer says
// nothing of where it came from) and the LCDs show EditBufferLabel in place
// of the slot. Reset by Program_Module::initialize.
extern bool ProgramSlotKnown;
extern bool ComboSlotKnown;
// What the LCDs show in place of the slot while it is not known.
inline constexpr const char *EditBufferLabel = "EDIT";

// Records the selection, shows it as the selected row of the bank browser's
// lists and, unless GONOT is set, switches the synth to that slot (bank
// select and program change on the current part's channel) and asks for its
// dump (twice for a program, once for a combo). A slot marked as changed on
// the computer (SlotMarks.h) is not asked for: its sound goes to the synth's
// edit buffer and the editor's instead, so the computer's copy is heard and
// kept. Number -1 does nothing; so does a bank or number outside the banks.
void SelectPrg(int bank, int program);
void SelectCmb(int bank, int combo);

// As SelectPrg, but the program is asked for once: where nothing has just
// changed on the synth that a second answer could bring (after a transmit,
// which leaves the synth holding what the computer holds).
enum class Requests { Twice, Once };
void SelectPrg(int bank, int program, Requests requests);

} // namespace Program_Module
