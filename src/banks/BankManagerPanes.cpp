/*
 * Fills the window's two lists, the slots of a bank and the entries of a library category, and
 * carries out what is done in them: choosing, copying, pasting, renaming, deleting and
 * initializing. A list row is turned into a slot or library index by hiddenIndex, and the Shelf
 * then reaches the records of its kind. Both panes copy to the shelf's one clipboard, so sounds
 * can pass between bank and library. The bank pane works on shownBank_, which can differ from the
 * shelf's current bank until a slot is chosen. Questions are answered through the shared OKSelect,
 * and NoGo is set while a category name is being edited.
 */
#include "BankManagerShared.h"

#include "controls/ManagerGrid.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/RecordNames.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/Clipboards.h"
#include "dialogs/Commands.h"
#include "dialogs/MessageQuestion.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "files/ListActions.h"
#include "platform/MenuTables.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace BankManagerShared;

// ------------------------------------------------------------ bank pane

template <typename Shelf>
int BankManager<Shelf>::chosenSlot() const
{
    // Gives the slot behind the chosen row, or -1 when no row is chosen, which callers must test
    // before using it.
    const int row = PrGrid->listIndex();
    return row < 0 ? -1 : PrGrid->hiddenIndex(row);
}

// Row and slot have the same number here. For slot 0 of bank 0 the label is "A001" for a program
// and "001" for a combo, while column 3 holds the plain "0". A slot without a record gets an empty
// name and category but keeps its label and mark.
template <typename Shelf>
void BankManager<Shelf>::setBankRow(int slot)
{
    const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
    PrGrid->setCell(slot, 0, Shelf::slotLabel(shownBank_, slot));
    PrGrid->setCell(slot, 1, sound ? RecordNames::shown(sound->Name()) : QString());
    PrGrid->setCell(slot, 2, sound ? Program_Module::shownCategory(sound->Cat()) : QString());
    PrGrid->setCell(slot, 3, QString::number(slot));
    SlotMarkLook::show(PrGrid, slot, Shelf::marked(shownBank_, slot));
}

template <typename Shelf>
void BankManager<Shelf>::Bank_DisplayAll()
{
    // The guard lives until the function returns, so it covers clearing the selection as well as
    // refilling the rows.
    const Declarations::ShowingGuard showing;
    const QString letter = Shelf::bankSuffix(shownBank_);
    PrGrid->clearSelection();
    PrGrid->setRowCount(Declaration_Module::BankSlots);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
        setBankRow(slot);
    // An item that is not found in the menu bar is passed over.
    auto retitle = [this](const char *name, const QString &text) {
        if (QAction *item = Menus::findItem(MenuBank, QString::fromLatin1(name)))
            item->setText(text);
    };
    // With the second program bank shown this reads "Load to Bank B". The combo shelf's suffix is
    // empty, so there the caption ends after "Bank".
    retitle("mnuLUD", QStringLiteral("Load to Bank ") + letter);
    retitle("mnuSUD", QStringLiteral("Save Bank ") + letter);
    retitle("mnuTR", QStringLiteral("Transmit Bank ") + letter);
    retitle("mnuRC", QStringLiteral("Receive Bank ") + letter);
}

template <typename Shelf>
void BankManager<Shelf>::BankButton_Action(int index)
{
    if (index < 0 || index >= Shelf::Banks)
        return;
    // The shelf's current bank and the window's shown bank are set together, before the redraw
    // that reads shownBank_. The check above lets only index 0 through for combos.
    Shelf::currentBank() = index;
    shownBank_ = index;
    Bank_DisplayAll();
}

template <typename Shelf>
void BankManager<Shelf>::Change_BankSelection(int row)
{
    // A change of selection is ignored while GONOT is set, as well as when there is no row.
    if (row < 0 || PrGrid->rowCount() == 0 || Declarations::GONOT)
        return;
    const int slot = PrGrid->hiddenIndex(row);
    if (!isSlot(slot))
        return;
    PRG_Lib_Module::Cur_InBank = slot;
    // Without the automatic option the slot is only selected through the shelf. With it, the
    // current bank and slot are set directly and the sound is sent to the edit buffer.
    if (!AutoA->isChecked()) {
        Shelf::select(shownBank_, slot);
        return;
    }
    Shelf::currentBank() = shownBank_;
    Shelf::currentSlot() = slot;
    const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
    // The current position has already moved by now, even if the slot holds no complete sound to
    // send.
    if (sound && sound->OK()) {
        const Declarations::ShowingGuard showing;
        Shelf::Send_Edit(*sound, false);
    }
}

template <typename Shelf>
void BankManager<Shelf>::RenameB()
{
    const int slot = chosenSlot();
    if (slot < 0)
        return;
    // The bank is the one shown, which need not be the shelf's current bank.
    Shelf::ListMenu(ModPop::ListAction::Rename, shownBank_, slot);
}

template <typename Shelf>
void BankManager<Shelf>::CopyFromBank()
{
    // The count is reset before the rows are copied one call at a time in list order. With no row
    // selected it stays 0, and PasteToBank then has nothing to do.
    Shelf::clipboardCount() = 0;
    for (const int row : PrGrid->selectedRowsInOrder())
        Shelf::ListMenu(ModPop::ListAction::Copy, shownBank_, PrGrid->hiddenIndex(row));
}

// Writes the clipboard into consecutive rows from the chosen one. OK (1) sends each sound to the
// synth, NO (2) only stores it in the bank, and any other answer changes nothing.
template <typename Shelf>
void BankManager<Shelf>::PasteToBank()
{
    if (!Shelf::clipboardFirst())
        return;
    const int first = PrGrid->listIndex();
    const int n = Shelf::clipboardCount();
    if (first < 0 || n <= 0)
        return;
    // Used for the question only: from row 10 three sounds reach row 12, and a longer run is cut
    // off at the bank's last row.
    const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
    const QString text = writeReplaceQuestion(Shelf::word(), PrGrid->cellText(first, 0), PrGrid->cellText(last, 0), n > 1);
    ZZZZZ::MqBOXReplacing(text);
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    // Taken once, so that all the sounds of one paste go to the same bank.
    const int bank = shownBank_;
    // Copies first: a write may change the clipboard's neighbours' rows.
    std::vector<Ref<Shelf>> copies;
    for (int k = 0; k < n && first + k < Declaration_Module::BankSlots; ++k) {
        // The count and the vector's size are separate, so an index past the vector gives null.
        // Null entries are kept as placeholders below, so that each later sound still lands at its
        // own distance from the first row.
        const Ref<Shelf> entry = k < static_cast<int>(Shelf::clipboard().size())
            ? Shelf::clipboard()[static_cast<size_t>(k)] : nullptr;
        if (entry)
            copies.push_back(copyOf(*entry));
        else
            copies.push_back(nullptr);
    }
    for (size_t k = 0; k < copies.size(); ++k) {
        const int slot = PrGrid->hiddenIndex(first + static_cast<int>(k));
        // A placeholder leaves its slot untouched; an invalid slot is skipped as well.
        if (!copies[k] || !isSlot(slot))
            continue;
        if (answer == 1)
            Shelf::Send_Write(*copies[k], bank, slot);
        else
            storeInBank<Shelf>(*copies[k], bank, slot);
    }
}

template <typename Shelf>
void BankManager<Shelf>::InitializeChosenSlot()
{
    const int slot = chosenSlot();
    if (slot < 0)
        return;
    // The bank and the sending call use this same record, so the slot holds exactly what is sent.
    // Nothing is asked beforehand.
    auto sound = std::make_shared<Record<Shelf>>();
    sound->INITIALIZE();
    Shelf::store(shownBank_, slot, sound);
    Shelf::Send_Write(*sound, shownBank_, slot);
}

// Turns the answer in OKSelect into go on (true) or stop (false). After OK the result of the save
// decides, so a bank that could not be saved is not replaced.
template <typename Shelf>
bool BankManager<Shelf>::Bank_Warning()
{
    switch (Declaration_Module::OKSelect) {
    case 1:
        return Files_Module::F_SAVE(Shelf::BankFile, QString(), shownBank_, QByteArray());
    case 2:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------- library pane

template <typename Shelf>
void BankManager<Shelf>::showLibraryCategory(int cat, int rows)
{
    // The height and the scroll bar are worked out from the same three numbers and therefore
    // agree. The chrome is the header plus the frame at top and bottom: a header of 20 and a frame
    // of 1 give 22.
    const int rowHeight = LbGrid->verticalHeader()->defaultSectionSize();
    const int chrome = LbGrid->horizontalHeader()->height() + 2 * LbGrid->frameWidth();
    LbGrid->resize(LbGrid->width(), LibraryPane::listHeight(rows, rowHeight, chrome));
    LbGrid->setVerticalScrollBarPolicy(LibraryPane::listScrolls(rows, rowHeight, chrome) ? Qt::ScrollBarAlwaysOn
                                                                                          : Qt::ScrollBarAlwaysOff);
    // The caption counts the library's entries, not the rows passed in.
    CatNu[static_cast<size_t>(cat)]->setText(LibraryPane::countCaption(Shelf::size(cat)));
}

template <typename Shelf>
void BankManager<Shelf>::CatN_MouseDown(int index)
{
    // Choosing a category ends a name edit without storing what was typed, and clears NoGo.
    EditCat->hide();
    closeCategoryField();
    Shelf::Libra_DisplayCat(index);
    LbGrid->scrollToTop();
}

template <typename Shelf>
void BankManager<Shelf>::CatN_DblClick(int index)
{
    if (index < 0 || index >= Libraries::Categories)
        return;
    // The edit field is laid exactly over the category's label. RenTxTNo remembers which category
    // it belongs to, because storeCategoryName receives only the text.
    const QLabel *name = CatN[static_cast<size_t>(index)];
    EditCat->setGeometry(name->x(), name->y(), name->width(), 22);
    RenTxTNo = index;
    // The category's own name, not the label's caption (category 0's label
    // reads "Library (Not Assigned)"): Return without typing keeps the name.
    EditCat->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(index)]);
    EditCat->show();
    EditCat->raise();
    EditCat->setFocus(Qt::OtherFocusReason);
    // Stays set until closeCategoryField; until then "Edit From Bank" does nothing.
    NoGo = true;
}

template <typename Shelf>
void BankManager<Shelf>::storeCategoryName(const QString &text)
{
    if (RenTxTNo < 0 || RenTxTNo >= Libraries::Categories)
        return;
    // Nothing typed: the name and its label stay as they are.
    if (text == PRG_Lib_Module::CatLabel[static_cast<size_t>(RenTxTNo)])
        return;
    // The label is then filled from the stored name, not from the typed text, so it shows what
    // setCategoryName has kept.
    PRG_Lib_Module::setCategoryName(RenTxTNo, text);
    CatN[static_cast<size_t>(RenTxTNo)]->setText(RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(RenTxTNo)]));
}

template <typename Shelf>
void BankManager<Shelf>::closeCategoryField()
{
    // RenTxTNo keeps its value; hiding the field does not store the name.
    EditCat->hide();
    NoGo = false;
}

template <typename Shelf>
void BankManager<Shelf>::CatNu_MouseDown(int index)
{
    // The third button moves beside the clicked count, and Cur_MoveTo records that category as the
    // target.
    SSCommand1[2]->move(SSCommand1[2]->x(), CatNu[static_cast<size_t>(index)]->y());
    Cur_MoveTo = index;
}

// Finds the category for a click in the column of the transfer button. Both edges are excluded: a
// count at y 39 answers to y from 40 to 54, and a click in the gap between two rows does nothing.
template <typename Shelf>
void BankManager<Shelf>::transferColumnClick(int x, int y)
{
    const QToolButton *button = SSCommand1[2];
    if (x <= button->x() || x >= button->x() + button->width())
        return;
    for (int i = 0; i < Libraries::Categories; ++i) {
        const int top = CatNu[static_cast<size_t>(i)]->y();
        if (y > top && y < top + 16) {
            CatNu_MouseDown(i);
            return;
        }
    }
}

template <typename Shelf>
void BankManager<Shelf>::Change_LibSelection(int row)
{
    if (row < 0 || LbGrid->rowCount() == 0)
        return;
    // The entry is looked up even when the automatic option is off, but it is sent only if that
    // option is on and the sound is complete.
    const Ref<Shelf> sound = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(row));
    if (!AutoL->isChecked() || !sound || !sound->OK())
        return;
    const Declarations::ShowingGuard showing;
    Shelf::Send_Edit(*sound, true);
}

template <typename Shelf>
void BankManager<Shelf>::mnuLCopyAction()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    // This is the clipboard the bank pane uses too, so a library copy replaces a bank copy.
    Shelf::clipboardCount() = 0;
    for (const int row : LbGrid->selectedRowsInOrder())
        Shelf::ListMenu(ModPop::ListAction::CopyLibrary, Shelf::category(), LbGrid->hiddenIndex(row));
}

template <typename Shelf>
void BankManager<Shelf>::mnuLDelAction()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    // The indices are gathered before anything is deleted, while the rows still match the library.
    QList<int> indices;
    for (const int row : LbGrid->selectedRowsInOrder())
        indices << LbGrid->hiddenIndex(row);
    // Highest index first, so that a deletion cannot shift an entry still waiting. With 2 and 5
    // chosen, removing 2 first could move the other entry to 4.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (const int index : indices)
        Shelf::Libra_DeleteItemS(index, Shelf::category());
    Shelf::Libra_DisplayCat(Shelf::category());
}

template <typename Shelf>
void BankManager<Shelf>::mnuLPasteAction()
{
    if (!Shelf::clipboardFirst())
        return;
    const int cat = Shelf::category();
    // The loop is bounded by both the count and the vector's size, and null entries are skipped. A
    // refused sound ends the paste only when the category has no room left.
    for (int k = 0; k < Shelf::clipboardCount() && k < static_cast<int>(Shelf::clipboard().size()); ++k) {
        if (const Ref<Shelf> entry = Shelf::clipboard()[static_cast<size_t>(k)])
            if (!Shelf::Libra_AddItem(*entry, cat) && Shelf::roomIn(cat) == 0)
                break;
    }
}

template <typename Shelf>
void BankManager<Shelf>::RenameL()
{
    if (LbGrid->rowCount() == 0 || LbGrid->listIndex() < 0)
        return;
    // The dialog gets the library index, not the row, together with the category and the place.
    const int index = LbGrid->hiddenIndex(LbGrid->listIndex());
    const Ref<Shelf> entry = Shelf::entry(Shelf::category(), index);
    if (!entry)
        return;
    Shelf::rename(entry, Shelf::category(), index, Shelf::LibraryPlace);
}

template <typename Shelf>
void BankManager<Shelf>::CopyFromTopToLib()
{
    std::vector<Ref<Shelf>> &kids = Shelf::topKids();
    // The smaller of count and size keeps the index inside the vector; the test below raises a
    // negative count to 0 so that its range is not reversed.
    const int count = std::min(Shelf::topKidsCount(), static_cast<int>(kids.size()));
    // The genetics window open, and its Top Offspring list holding at least
    // one whole sound: entries past the count or left incomplete are not.
    const bool usable = std::any_of(kids.begin(), kids.begin() + std::max(count, 0),
                                    [](const Ref<Shelf> &kid) { return kid && kid->OK(); });
    if (Declaration_Module::Win_GENE == 0 || !usable) {
        message(this, QStringLiteral("Nothing to paste!"));
        return;
    }
    const int cat = Shelf::category();
    for (int k = 0; k < count; ++k) {
        const Ref<Shelf> kid = kids[static_cast<size_t>(k)];
        if (!kid || !kid->OK())
            continue;
        // The category is set on the offspring itself before it is added, so the sound handed to
        // the library already carries it.
        kid->SetCat(cat);
        if (!Shelf::Libra_AddItem(*kid, cat) && Shelf::roomIn(cat) == 0)
            break;
    }
    // Sent once after the loop, also when the category filled up before the last offspring.
    Commands::run(501);
}

// The members above, for both kinds of sound.
template int BankManager<ProgramShelf>::chosenSlot() const;
template void BankManager<ProgramShelf>::setBankRow(int slot);
template void BankManager<ProgramShelf>::Bank_DisplayAll();
template void BankManager<ProgramShelf>::BankButton_Action(int index);
template void BankManager<ProgramShelf>::Change_BankSelection(int row);
template void BankManager<ProgramShelf>::RenameB();
template void BankManager<ProgramShelf>::CopyFromBank();
template void BankManager<ProgramShelf>::PasteToBank();
template void BankManager<ProgramShelf>::InitializeChosenSlot();
template bool BankManager<ProgramShelf>::Bank_Warning();
template void BankManager<ProgramShelf>::showLibraryCategory(int cat, int rows);
template void BankManager<ProgramShelf>::CatN_MouseDown(int index);
template void BankManager<ProgramShelf>::CatN_DblClick(int index);
template void BankManager<ProgramShelf>::storeCategoryName(const QString &text);
template void BankManager<ProgramShelf>::closeCategoryField();
template void BankManager<ProgramShelf>::CatNu_MouseDown(int index);
template void BankManager<ProgramShelf>::transferColumnClick(int x, int y);
template void BankManager<ProgramShelf>::Change_LibSelection(int row);
template void BankManager<ProgramShelf>::mnuLCopyAction();
template void BankManager<ProgramShelf>::mnuLDelAction();
template void BankManager<ProgramShelf>::mnuLPasteAction();
template void BankManager<ProgramShelf>::RenameL();
template void BankManager<ProgramShelf>::CopyFromTopToLib();
// One line per member is needed for combos as well, since the template bodies are visible in this
// source file only.
template int BankManager<ComboShelf>::chosenSlot() const;
template void BankManager<ComboShelf>::setBankRow(int slot);
template void BankManager<ComboShelf>::Bank_DisplayAll();
template void BankManager<ComboShelf>::BankButton_Action(int index);
template void BankManager<ComboShelf>::Change_BankSelection(int row);
template void BankManager<ComboShelf>::RenameB();
template void BankManager<ComboShelf>::CopyFromBank();
template void BankManager<ComboShelf>::PasteToBank();
template void BankManager<ComboShelf>::InitializeChosenSlot();
template bool BankManager<ComboShelf>::Bank_Warning();
template void BankManager<ComboShelf>::showLibraryCategory(int cat, int rows);
template void BankManager<ComboShelf>::CatN_MouseDown(int index);
template void BankManager<ComboShelf>::CatN_DblClick(int index);
template void BankManager<ComboShelf>::storeCategoryName(const QString &text);
template void BankManager<ComboShelf>::closeCategoryField();
template void BankManager<ComboShelf>::CatNu_MouseDown(int index);
template void BankManager<ComboShelf>::transferColumnClick(int x, int y);
template void BankManager<ComboShelf>::Change_LibSelection(int row);
template void BankManager<ComboShelf>::mnuLCopyAction();
template void BankManager<ComboShelf>::mnuLDelAction();
template void BankManager<ComboShelf>::mnuLPasteAction();
template void BankManager<ComboShelf>::RenameL();
template void BankManager<ComboShelf>::CopyFromTopToLib();
