/*
 * Carries sounds between the bank list, the library list and the category labels. A drag puts
 * sounds into the Shelf's drag buffer, and the tag of its source then decides in the drop handler
 * whether they are added to a category, moved between categories or written to bank slots. Drops
 * do nothing while the buffer is empty, so the drag handler has to run first. When several library
 * rows are selected, the drop reads them from the list's selection, because the buffer holds only
 * the row that was grabbed.
 */
#include "BankManagerShared.h"

#include "controls/ManagerGrid.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/MsgTr.h"
#include "files/Libraries.h"

#include <QLabel>
#include <QRadioButton>

#include <algorithm>

using namespace BankManagerShared;

// -------------------------------------------------------- drag and drop

template <typename Shelf>
bool BankManager<Shelf>::PrGrid_DragRow(int)
{
    // The row that was grabbed is ignored: the selected rows go into the buffer in list order.
    // With none selected the loop does not run and no drag starts.
    Shelf::emptyDragBuffer();
    bool buffered = false;
    for (const int row : PrGrid->selectedRowsInOrder()) {
        const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, PrGrid->hiddenIndex(row));
        buffered = Shelf::drag(sound.get());
    }
    return buffered;
}

template <typename Shelf>
bool BankManager<Shelf>::LbGrid_DragRow(int row)
{
    // Emptied before the checks, so a drag that fails leaves nothing behind for a drop to use.
    Shelf::emptyDragBuffer();
    if (row < 0 || row >= LbGrid->rowCount())
        return false;
    const int index = LbGrid->hiddenIndex(row);
    const Ref<Shelf> sound = Shelf::entry(Shelf::category(), index);
    if (!Shelf::drag(sound.get()))
        return false;
    // Remembers the library index for CatN_DropObject, which needs it to move a single sound. Both
    // kinds of window share this one variable.
    PRG_Lib_Module::DragPosition = index;
    return true;
}

template <typename Shelf>
void BankManager<Shelf>::CatN_DropObject(int index, const QString &tag)
{
    if (index < 0 || index >= Libraries::Categories || Shelf::dragCount() <= 0)
        return;
    if (tag == BankPreset || tag == TopOffspring || tag == TheKid) {
        for (int k = 0; k < Shelf::dragCount(); ++k) {
            if (const Ref<Shelf> sound = Shelf::dragged(k)) {
                sound->SetCat(index);
                // A refused sound ends the loop only when the category is full. If there is still
                // room, the refusal concerned that sound alone and the next one is tried.
                if (!Shelf::Libra_AddItem(*sound, index) && Shelf::roomIn(index) == 0)
                    break;
            }
        }
        Shelf::emptyDragBuffer();
        return;
    }
    if (tag != LibPanel || index == Shelf::category())
        return;
    // Moved: the selected library sounds, into category index in row
    // order; only those that arrived leave the shown category.
    const QList<int> rows = LbGrid->selectedRowsInOrder();
    if (rows.isEmpty())
        return;
    QList<int> moved;
    // A single sound is found by the index noted when the drag began, several by their selected
    // rows.
    const QList<int> indices = rows.size() == 1 ? QList<int>{PRG_Lib_Module::DragPosition} : [&] {
        QList<int> all;
        for (const int row : rows)
            all << LbGrid->hiddenIndex(row);
        return all;
    }();
    for (const int i : indices) {
        const Ref<Shelf> sound = Shelf::entry(Shelf::category(), i);
        if (!sound)
            continue;
        // The new category is set on a copy, so the stored sound keeps its own if the target
        // refuses it.
        Record<Shelf> copy;
        copy.CopyFrom(*sound);
        copy.SetCat(index);
        if (Shelf::Libra_AddItem(copy, index))
            moved << i;
        else if (Shelf::roomIn(index) == 0)
            break;
    }
    Shelf::emptyDragBuffer();
    // Highest index first, so that a deletion cannot shift the entries still to be deleted. With
    // 2, 5 and 7 moved, 7 goes first; starting with 2 could turn the old 5 into 4.
    std::sort(moved.begin(), moved.end(), std::greater<int>());
    for (const int i : moved)
        Shelf::Libra_DeleteItemS(i, Shelf::category());
    Shelf::Libra_DisplayCat(Shelf::category());
}

template <typename Shelf>
void BankManager<Shelf>::LbGrid_DropObject(const QString &tag)
{
    // Sounds dragged from the library are turned away here, since they already belong to the
    // category on show.
    if (Shelf::dragCount() <= 0 || (tag != BankPreset && tag != TopOffspring && tag != TheKid))
        return;
    const int cat = Shelf::category();
    for (int k = 0; k < Shelf::dragCount(); ++k) {
        if (const Ref<Shelf> sound = Shelf::dragged(k)) {
            sound->SetCat(cat);
            if (!Shelf::Libra_AddItem(*sound, cat) && Shelf::roomIn(cat) == 0)
                break;
        }
    }
}

template <typename Shelf>
void BankManager<Shelf>::PrGrid_DropObject(const QString &tag, int row)
{
    if (Shelf::dragCount() <= 0)
        return;
    // The slot the user dropped on, or else the row chosen in the list.
    const int target = row >= 0 ? PrGrid->hiddenIndex(row) : chosenSlot();
    if (!isSlot(target))
        return;
    // Noted once, so that all writes go to the bank shown at the drop, even if another is shown
    // before they finish.
    const int bank = shownBank_;
    if (tag == TopOffspring || tag == TheKid) {
        if (const Ref<Shelf> sound = Shelf::dragged(0))
            Shelf::Send_Write(*copyOf(*sound), bank, target);
        return;
    }
    if (tag != LibPanel)
        return;
    const QList<int> rows = LbGrid->selectedRowsInOrder();
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return;
    if (n == 1) {
        if (const Ref<Shelf> sound = Shelf::dragged(0))
            Shelf::Send_Write(*copyOf(*sound), bank, target);
        return;
    }
    // The question counts slots from 1: three sounds dropped on slot 10 fill slots 10 to 12 and
    // are announced as 11 to 13. A run that would pass the end is announced as ending at 128.
    const QString last = target + 1 + n > Declaration_Module::BankSlots ? QStringLiteral("128") : twoDigits(target + n);
    ZZZZZ::MqBOXReplacing(dropQuestion(Shelf::word(), twoDigits(target + 1), last));
    if (Declaration_Module::OKSelect != 1)
        return;
    MsgTr *status = MsgTr::accessor();
    status->Stat->setText(QStringLiteral("Transmitting..."));
    status->show();
    // The sounds are read before the first write changes anything.
    std::vector<Ref<Shelf>> sounds;
    for (const int r : rows) {
        // Rows without an entry are skipped, so the sounds that remain still fill consecutive
        // slots.
        if (const Ref<Shelf> entry = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(r)))
            sounds.push_back(copyOf(*entry));
    }
    int slot = target;
    for (const auto &sound : sounds) {
        // Sounds that would fall beyond the last slot are left out rather than wrapped round to
        // the start.
        if (slot >= Declaration_Module::BankSlots)
            break;
        // The status window is looked up again for each sound and may be gone by then; the writing
        // goes on without it.
        if (MsgTr *open = MsgTr::current())
            open->Stat->setText(QStringLiteral("Transmitting... %1").arg(slot));
        Shelf::Send_Write(*sound, bank, slot);
        ++slot;
    }
    if (MsgTr *open = MsgTr::current())
        open->close();
    Shelf::emptyDragBuffer();
}

template <typename Shelf>
void BankManager<Shelf>::RadioButton1_Action()
{
    // Button 0 alone decides, as the two exclude each other. With dragging off, moving the mouse
    // over the rows can extend the selection instead of starting a drag.
    const bool drag = RadioButton1[0]->isChecked();
    PrGrid->setDragEnabled(drag);
    LbGrid->setDragEnabled(drag);
}

// The members above, for both kinds of sound.
template bool BankManager<ProgramShelf>::PrGrid_DragRow(int);
template bool BankManager<ProgramShelf>::LbGrid_DragRow(int row);
template void BankManager<ProgramShelf>::CatN_DropObject(int index, const QString &tag);
template void BankManager<ProgramShelf>::LbGrid_DropObject(const QString &tag);
template void BankManager<ProgramShelf>::PrGrid_DropObject(const QString &tag, int row);
template void BankManager<ProgramShelf>::RadioButton1_Action();
template bool BankManager<ComboShelf>::PrGrid_DragRow(int);
template bool BankManager<ComboShelf>::LbGrid_DragRow(int row);
template void BankManager<ComboShelf>::CatN_DropObject(int index, const QString &tag);
template void BankManager<ComboShelf>::LbGrid_DropObject(const QString &tag);
template void BankManager<ComboShelf>::PrGrid_DropObject(const QString &tag, int row);
// A member added to this file, or a changed signature, must be entered in both lists, or the
// callers in other files will not link.
template void BankManager<ComboShelf>::RadioButton1_Action();
