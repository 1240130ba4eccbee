/*
 * Makes a bank slot current in a fixed order: check the numbers, record the slot, move the
 * highlight in the registered browser views, then deal with the synth. GONOT ends the work after
 * the highlight, so the selection still counts while nothing is sent. On the synth's side the slot
 * switch comes first, followed either by sending the computer's copy of a marked slot or by asking
 * for the synth's dump.
 */
#include "Selection.h"

#include "BankBrowserViews.h"
#include "MidiLink.h"
#include "SlotMarks.h"
#include "SoundSenders.h"
#include "Stores.h"
#include "ViewRegistry.h"

namespace Program_Module {

bool ProgramSlotKnown = false;
bool ComboSlotKnown = false;

void SelectPrg(int bank, int program)
{
    SelectPrg(bank, program, Requests::Twice);
}

void SelectPrg(int bank, int program, Requests requests)
{
    if (program == -1)
        return;
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks || program < 0 || program >= Declaration_Module::BankSlots)
        return;
    Cur_SBn = bank;
    Cur_SPr = program;
    ProgramSlotKnown = true;
    Views::notify<BankBrowserSelectionView>([&](BankBrowserSelectionView &view) {
        // Each program bank has its own list, so the other lists are cleared with row -1 to leave
        // a single selected row across all of them.
        for (int list = 0; list < Declaration_Module::ProgramBanks; ++list) {
            if (list != bank)
                view.selectProgramRow(list, -1);
        }
        view.selectProgramRow(bank, program);
    });
    if (Declarations::GONOT)
        return;
    // Has to precede the dump request and the edit buffer send, as both concern the slot switched
    // to here.
    Midi::selectSlot(Cur_SBn, Cur_SPr);
    if (SlotMarks::programMarked(bank, program)) {
        // The synth's copy is not the one in the bank: the computer's copy
        // is auditioned in the edit buffer instead of asking for the synth's.
        const ProgramRef sound = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)];
        // With no complete record nothing is sent, yet the return below still applies: a marked
        // slot never leads to a dump request here.
        if (sound && sound->OK())
            ZZZZZ::Send_Edit_Program(*sound, true);
        return;
    }
    Midi::requestDump(5, Cur_SBn, Cur_SPr);
    if (requests == Requests::Twice)
        Midi::requestDump(5, Cur_SBn, Cur_SPr);
}

void SelectCmb(int bank, int combo)
{
    if (combo == -1)
        return;
    // Combos have a single bank, so any bank but 0 is refused before the current slot is touched.
    if (bank != 0 || combo < 0 || combo >= Declaration_Module::BankSlots)
        return;
    Cur_CBn = bank;
    Cur_CPr = combo;
    ComboSlotKnown = true;
    Views::notify<BankBrowserSelectionView>([&](BankBrowserSelectionView &view) { view.selectComboRow(bank, combo); });
    if (Declarations::GONOT)
        return;
    Midi::selectSlot(Cur_CBn, Cur_CPr);
    if (SlotMarks::comboMarked(bank, combo)) {
        const ComboRef sound = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(combo)];
        // Same rule as for programs: an incomplete combo is not sent, and its dump is not
        // requested either.
        if (sound && sound->OK())
            ZZZZZ::Send_Edit_Combo(*sound, true);
        return;
    }
    Midi::requestDump(0x21, Cur_CBn, Cur_CPr);
}

} // namespace Program_Module
