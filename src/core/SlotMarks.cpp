/*
 * Keeps one bit per bank slot and tells the registered views when a bit flips. The single setters
 * compare before they write, and store the bit before they notify, so a listener that asks back
 * sees the new state. The bank-wide setters go through them slot by slot, which means one
 * notification per changed row.
 */
#include "SlotMarks.h"

#include "ViewRegistry.h"

#include <bitset>

namespace SlotMarks {

namespace {

std::array<std::bitset<Slots>, ProgramBanks> programMarks;
std::bitset<Slots> comboMarks;

bool isSlot(int slot)
{
    return slot >= 0 && slot < Slots;
}

bool isProgramBank(int bank)
{
    return bank >= 0 && bank < ProgramBanks;
}

} // namespace

bool programMarked(int bank, int slot)
{
    // The range tests come first because bitset::test throws for a position past the end, and a
    // negative slot cast to size_t becomes huge.
    return isProgramBank(bank) && isSlot(slot) && programMarks[static_cast<size_t>(bank)].test(static_cast<size_t>(slot));
}

bool comboMarked(int bank, int slot)
{
    return bank == 0 && isSlot(slot) && comboMarks.test(static_cast<size_t>(slot));
}

void setProgramMark(int bank, int slot, bool marked)
{
    // A slot outside the banks reads as unmarked, so the comparison alone would let marked = true
    // through to the write.
    if (!isProgramBank(bank) || !isSlot(slot) || programMarked(bank, slot) == marked)
        return;
    programMarks[static_cast<size_t>(bank)].set(static_cast<size_t>(slot), marked);
    Views::notify<SlotMarkView>([&](SlotMarkView &view) { view.programMarkChanged(bank, slot, marked); });
}

void setComboMark(int bank, int slot, bool marked)
{
    if (bank != 0 || !isSlot(slot) || comboMarked(bank, slot) == marked)
        return;
    comboMarks.set(static_cast<size_t>(slot), marked);
    Views::notify<SlotMarkView>([&](SlotMarkView &view) { view.comboMarkChanged(bank, slot, marked); });
}

void setProgramBankMarks(int bank, bool marked)
{
    for (int slot = 0; slot < Slots; ++slot)
        setProgramMark(bank, slot, marked);
}

void setComboBankMarks(int bank, bool marked)
{
    for (int slot = 0; slot < Slots; ++slot)
        setComboMark(bank, slot, marked);
}

int markedCount()
{
    size_t count = comboMarks.count();
    for (const auto &bank : programMarks)
        count += bank.count();
    return static_cast<int>(count);
}

void initialize()
{
    for (auto &bank : programMarks)
        bank.reset();
    comboMarks.reset();
}

} // namespace SlotMarks
