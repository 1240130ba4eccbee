#pragma once

// Which bank slots hold a sound that was changed on the computer and not
// written to the synth since: the computer's copy is then known to differ
// from the synth's. A marked slot is never replaced by a dump the program
// asked for on its own (a click on its row auditions the computer's copy);
// a write of the slot to the synth clears its mark, and so does a receive of
// it that the user asked for.
//
// The marks belong to the bank stores: Declaration_Module::initialize()
// clears them with the banks, without telling anyone.

#include <array>

// Every window that lists bank slots follows the marks and repaints a row
// whose mark changed.
struct SlotMarkView
{
    static constexpr bool severalListeners = true;
    virtual ~SlotMarkView() = default;
    // Program bank 0-3 / the combo bank (0), slot 0-127.
    virtual void programMarkChanged(int bank, int slot, bool marked) = 0;
    virtual void comboMarkChanged(int bank, int slot, bool marked) = 0;
};

namespace SlotMarks {

constexpr int ProgramBanks = 4;
constexpr int Slots = 128;

// False for a slot outside the banks.
bool programMarked(int bank, int slot);
bool comboMarked(int bank, int slot);

// Sets or clears one mark; the listeners hear of it only when it changed.
// A slot outside the banks is ignored.
void setProgramMark(int bank, int slot, bool marked);
void setComboMark(int bank, int slot, bool marked);
// Every slot of a bank at once.
void setProgramBankMarks(int bank, bool marked);
void setComboBankMarks(int bank, bool marked);

// How many slots are marked, over all banks.
int markedCount();

// All marks cleared, no listener told (the stores' initialiser).
void initialize();

} // namespace SlotMarks
