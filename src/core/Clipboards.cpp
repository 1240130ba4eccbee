/*
 * Copies whole programs and combos into the shared clipboards and pastes entry 0 back into the
 * current bank slot. Both copy calls go through one template, so the two kinds follow the same
 * checks. The menu pastes run in a fixed order: fill the slot, refresh its row, then send the
 * slot's record to the edit buffer.
 */
#include "Clipboards.h"

#include "BankLists.h"
#include "SoundSenders.h"
#include "Stores.h"

namespace ModPop {

namespace {

template <typename Record, typename Ref>
bool copyInto(std::vector<Ref> &clipboard, int &count, const Record &source, bool reset)
{
    if (source.Data.size() != Record::Size)
        return false;
    const int at = reset ? 0 : count;
    // Checked before the count moves, so a refused copy leaves even a requested reset undone. With
    // a count of 3 and reset set, the new record goes in at index 0.
    if (at < 0 || at >= Declaration_Module::ClipboardLimit)
        return false;
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(source);
    copy->SetCat(source.Cat());
    count = at;
    return Declaration_Module::appendLimited(clipboard, count, Declaration_Module::ClipboardLimit, std::move(copy));
}

template <typename Ref>
Ref entryZero(const std::vector<Ref> &clipboard)
{
    // Goes by the vector and not by the count, so entry 0 is still found while the count is 0.
    return clipboard.empty() ? nullptr : clipboard.front();
}

} // namespace

bool CopyProgram(const Rodev_program &program, bool reset)
{
    using namespace Declaration_Module;
    return copyInto(COPY_PRG, COPY_PROG_COUNT, program, reset);
}

bool CopyCombo(const Rodev_Combo &combo, bool reset)
{
    using namespace Declaration_Module;
    return copyInto(COPY_CMB, COPY_CMB_COUNT, combo, reset);
}

void PasteProgram(Rodev_program &target, const Rodev_program &source)
{
    target.CopyFrom(source);
}

void PasteCombo(Rodev_Combo &target, const Rodev_Combo &source)
{
    target.CopyFrom(source);
}

ProgramRef clipboardProgram()
{
    return entryZero(Declaration_Module::COPY_PRG);
}

ComboRef clipboardCombo()
{
    return entryZero(Declaration_Module::COPY_CMB);
}

} // namespace ModPop

namespace Window_Menus {

void Menu_Paste_Program_Single()
{
    using namespace Program_Module;
    const ProgramRef entry = ModPop::clipboardProgram();
    if (!entry || Cur_SBn < 0 || Cur_SBn >= Declaration_Module::ProgramBanks || Cur_SPr < 0
        || Cur_SPr >= Declaration_Module::BankSlots)
        return;
    ZZZZZ::PUSHpr(*entry, Cur_SBn, Cur_SPr);
    PrgBankList(Cur_SBn, Cur_SPr);
    // Sends the slot's record rather than the clipboard entry, so it has to come after PUSHpr.
    ZZZZZ::Send_Edit_Program(*Declaration_Module::EVL_PROG[static_cast<size_t>(Cur_SBn)][static_cast<size_t>(Cur_SPr)],
                             true);
}

void Menu_Paste_Combo_Single()
{
    using namespace Program_Module;
    const ComboRef entry = ModPop::clipboardCombo();
    if (!entry || Cur_CBn != 0 || Cur_CPr < 0 || Cur_CPr >= Declaration_Module::BankSlots)
        return;
    ZZZZZ::PUSHcb(*entry, Cur_CBn, Cur_CPr);
    CmbBankList(Cur_CBn, Cur_CPr);
    ZZZZZ::Send_Edit_Combo(*Declaration_Module::TRT_COMB[0][static_cast<size_t>(Cur_CPr)], true);
}

} // namespace Window_Menus
