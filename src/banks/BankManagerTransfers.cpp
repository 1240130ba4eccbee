/*
 * Carries out the bank manager's buttons for programs and combos alike, with the Shelf parameter
 * supplying the record type, the file codes and the library calls. One group of buttons loads,
 * saves, receives or transmits, a second brings a sound into the editor, and a third copies or
 * moves sounds between the shown bank and the library. List rows are display positions, so library
 * entries are looked up through hiddenIndex before a record is fetched. Transfers work on copies,
 * so changing a category never touches the record the copy came from.
 */
#include "BankManagerShared.h"
#include "ModeSwitch.h"

#include "controls/ManagerGrid.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "dialogs/Commands.h"
#include "dialogs/MessageQuestion.h"
#include "files/FilesModule.h"
#include "files/LibraryViews.h"
#include "files/ListActions.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace BankManagerShared;

// ------------------------------------------- command buttons and transfers

template <typename Shelf>
void BankManager<Shelf>::PushB_Action(int index)
{
    namespace Kind = Files_Module::Kind;
    // Cases 1 to 4 act on the shown bank. Cases 5 and 6 concern the library and pass 0 in the
    // bank's place. An index without a case does nothing.
    switch (index) {
    case 0:
        Shelf::Libra_AddCurrent();
        break;
    case 1:
        Files_Module::F_LOAD(Shelf::BankFile, QString(), shownBank_, 0);
        break;
    case 2:
        Files_Module::F_SAVE(Shelf::BankFile, QString(), shownBank_, QByteArray());
        break;
    case 3:
        Commands::run(Shelf::ReceiveCode, shownBank_);
        break;
    case 4:
        Commands::run(Shelf::TransmitCode, shownBank_);
        break;
    case 5:
        Files_Module::F_LOAD(Shelf::IntoLibraryFile, QString(), 0, 0);
        break;
    case 6:
        Files_Module::F_SAVE(Shelf::LibraryFile, QString(), 0, QByteArray());
        break;
    case 7:
        Shelf::Libra_NewLibrary();
        break;
    default:
        break;
    }
}

// Edits the shelf's current bank and slot, which need not be the row selected in this window.
// While NoGo is set the window stays open and nothing is sent.
template <typename Shelf>
void BankManager<Shelf>::PushB1_Action()
{
    if (NoGo)
        return;
    Shelf::ListMenu(ModPop::ListAction::EditCurrent, Shelf::currentBank(), Shelf::currentSlot());
    hide();
    Module_Conf::Switch_Edit();
}

// Sends the selected library sound to the editor. The window hides only after a record was found,
// so a missing entry leaves it open.
template <typename Shelf>
void BankManager<Shelf>::PushB2_Action()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    const Ref<Shelf> sound = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(LbGrid->listIndex()));
    if (!sound)
        return;
    Shelf::Send_Edit(*sound, true);
    hide();
    Module_Conf::Switch_Edit();
}

// Index 0 copies bank sounds into the shown category, 1 writes library sounds into the bank, and 2
// moves sounds to another category.
template <typename Shelf>
void BankManager<Shelf>::SSCommand1_Action(int index)
{
    const int bank = shownBank_;
    const int first = PrGrid->listIndex();
    if (first < 0)
        return;
    switch (index) {
    case 0: {
        const int cat = Shelf::category();
        for (const int row : PrGrid->selectedRowsInOrder()) {
            const Ref<Shelf> sound = Shelf::bankRecord(bank, PrGrid->hiddenIndex(row));
            if (!sound)
                continue;
            Record<Shelf> copy;
            copy.CopyFrom(*sound);
            copy.SetCat(cat);
            // A failed add ends the loop only when the category has no room left; otherwise that
            // sound is passed over and the next is tried. Sounds already added stay.
            if (!Shelf::AddPresetToLibLg(copy, cat) && Shelf::roomIn(cat) == 0) {
                message(this, QStringLiteral("The category is full: no more %1 can be added to it.").arg(Shelf::word().toLower() + QLatin1Char('s')));
                break;
            }
        }
        Shelf::Libra_DisplayCat(cat);
        break;
    }
    case 1: {
        const QList<int> rows = LbGrid->selectedRowsInOrder();
        if (rows.isEmpty())
            return;
        const int n = static_cast<int>(rows.size());
        // The range is cut at the bank's end: five sounds starting at BankSlots - 2 give a last
        // slot of BankSlots - 1, and only two are written.
        const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
        const QString text = writeReplaceQuestion(Shelf::word(), PrGrid->cellText(first, 0), PrGrid->cellText(last, 0), n > 1);
        ZZZZZ::MqBOXReplacing(text);
        // The question leaves its answer in OKSelect: 1 sends the sounds with Send_Write, 2 goes
        // through storeInBank, and anything else ends here with nothing written.
        const int answer = Declaration_Module::OKSelect;
        if (answer != 1 && answer != 2)
            return;
        // Every copy is taken before the first write. A missing entry leaves no gap: with slot 10
        // first and the second of three entries missing, the others go to 10 and 11.
        std::vector<Ref<Shelf>> sounds;
        for (const int r : rows) {
            if (const Ref<Shelf> entry = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(r)))
                sounds.push_back(copyOf(*entry));
        }
        int slot = first;
        for (const auto &sound : sounds) {
            if (slot >= Declaration_Module::BankSlots)
                break;
            if (answer == 1)
                Shelf::Send_Write(*sound, bank, slot);
            else
                storeInBank<Shelf>(*sound, bank, slot);
            setBankRow(slot);
            ++slot;
        }
        break;
    }
    case 2: {
        const int target = Cur_MoveTo;
        if (Shelf::category() == target || LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
            return;
        QList<int> moved;
        for (const int row : LbGrid->selectedRowsInOrder()) {
            const int i = LbGrid->hiddenIndex(row);
            const Ref<Shelf> sound = Shelf::entry(Shelf::category(), i);
            if (!sound)
                continue;
            Record<Shelf> copy;
            copy.CopyFrom(*sound);
            copy.SetCat(target);
            // The index is noted only after the add succeeded, so a sound that did not arrive
            // keeps its place in the shown category.
            if (Shelf::AddPresetToLibLg(copy, target))
                moved << i;
            else if (Shelf::roomIn(target) == 0)
                break;
        }
        CatNu[static_cast<size_t>(target)]->setText(LibraryPane::countCaption(Shelf::size(target)));
        // Only the sounds that arrived leave the shown category.
        std::sort(moved.begin(), moved.end(), std::greater<int>());
        // Working from the highest index down, no deletion can shift an index still waiting: 2, 5
        // and 7 are deleted as 7, 5, 2.
        for (const int i : moved)
            Shelf::Libra_DeleteItemS(i, Shelf::category());
        Shelf::Libra_DisplayCat(Shelf::category());
        break;
    }
    default:
        break;
    }
}

// The members above, for both kinds of sound.
template void BankManager<ProgramShelf>::PushB_Action(int index);
// Template bodies in a source file are compiled only for the types named here, so a new member or
// shelf needs its own line or linking fails.
template void BankManager<ProgramShelf>::PushB1_Action();
template void BankManager<ProgramShelf>::PushB2_Action();
template void BankManager<ProgramShelf>::SSCommand1_Action(int index);
template void BankManager<ComboShelf>::PushB_Action(int index);
template void BankManager<ComboShelf>::PushB1_Action();
template void BankManager<ComboShelf>::PushB2_Action();
template void BankManager<ComboShelf>::SSCommand1_Action(int index);
