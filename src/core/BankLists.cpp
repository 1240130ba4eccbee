/*
 * Connects the bank stores with the windows that list them. Resetting a bank replaces its records,
 * marks its slots and, if asked, announces every row. Announcing a row reads the record from the
 * store and sends its name and category to the registered views, so the store must be up to date
 * first.
 */
#include "BankLists.h"

#include "RecordNames.h"
#include "SlotMarks.h"
#include "Stores.h"
#include "ViewRegistry.h"

namespace Program_Module {

namespace {

bool validProgramSlot(int bank, int slot)
{
    return bank >= 0 && bank < Declaration_Module::ProgramBanks && slot >= 0 && slot < Declaration_Module::BankSlots;
}

bool validComboSlot(int bank, int slot)
{
    // There is a single combo bank, so only index 0 passes.
    return bank == 0 && slot >= 0 && slot < Declaration_Module::BankSlots;
}

} // namespace

void initial_PRG_bank(int bank, bool refresh)
{
    // Slot 0 is always in range, so this tests the bank alone.
    if (!validProgramSlot(bank, 0))
        return;
    Rodev_program initial;
    initial.INITIALIZE();
    auto &slots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    for (auto &slot : slots) {
        // Each slot gets an object of its own; sharing one would let an edit in one slot show up
        // in all the others.
        slot = std::make_shared<Rodev_program>();
        slot->CopyFrom(initial);
    }
    // Records and marks are both in place before the rows are announced, so a listener that looks
    // at either finds the new state.
    SlotMarks::setProgramBankMarks(bank, true);
    if (refresh) {
        for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
            PrgBankList(bank, slot);
    }
}

void initial_CMB_bank(int bank, bool refresh)
{
    if (!validComboSlot(bank, 0))
        return;
    Rodev_Combo initial;
    initial.INITIALIZE();
    auto &slots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    for (auto &slot : slots) {
        slot = std::make_shared<Rodev_Combo>();
        slot->CopyFrom(initial);
    }
    // Same order as for programs: records, then marks, then rows.
    SlotMarks::setComboBankMarks(bank, true);
    if (refresh) {
        for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
            CmbBankList(bank, slot);
    }
}

QString shownCategory(int cat)
{
    // Also guards the array index below, for negative numbers too.
    if (cat < 0 || cat > 23)
        return QString();
    // A category's name may come from the settings file: shown by the name rule.
    return RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(cat)]);
}

void PrgBankList(int bank, int slot)
{
    if (!validProgramSlot(bank, slot))
        return;
    const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    if (!program)
        return;
    // Both texts are taken before any view is called, so all listeners get the same ones.
    const QByteArray name = program->Name();
    const QString category = shownCategory(program->Cat());
    Views::notify<BankSlotView>([&](BankSlotView &v) { v.setProgramRow(bank, slot, name, category); });
    // The manager's row carries no bank number, so it is told only about the bank it shows: with
    // Cur_SBn 2, a change in bank 1 reaches the BankSlotView listeners alone.
    if (Declaration_Module::Win_Lib > 0 && Cur_SBn == bank)
        Views::notify<ProgramBankManagerListView>([&](ProgramBankManagerListView &v) { v.setBankRow(slot, name, category); });
}

void CmbBankList(int bank, int slot)
{
    if (!validComboSlot(bank, slot))
        return;
    const ComboRef &combo = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    // A slot without a record announces nothing, and its row stays as it was.
    if (!combo)
        return;
    const QByteArray name = combo->Name();
    const QString category = shownCategory(combo->Cat());
    Views::notify<BankSlotView>([&](BankSlotView &v) { v.setComboRow(bank, slot, name, category); });
    if (Declaration_Module::Win_LibC > 0 && Cur_CBn == bank)
        Views::notify<ComboBankManagerListView>([&](ComboBankManagerListView &v) { v.setBankRow(slot, name, category); });
}

} // namespace Program_Module
