/*
 * Holds the behaviour that the program and the combo bank windows share, written once as a
 * template over a shelf type that supplies the lists, flags and titles of one kind of sound.
 * Opening a window fills its library pane, shows it and then reads its bank list, which is read
 * again at each activation. In between, registered views carry single changes into the two grids.
 * Closing only hides a window until the application quits, so its state and registrations live on.
 * The explicit instantiations at the end produce the code for both kinds.
 */
#include "CBANK.h"
#include "MBANK.h"
#include "BankManagerShared.h"
#include "ModeSwitch.h"

#include "controls/ManagerGrid.h"
#include "controls/NoteKeys.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/RecordNames.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SlotMarks.h"
#include "core/SoundPlaces.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "dialogs/TransWin.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "platform/SoundDrags.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace BankManagerShared;

// The library pane as the library code fills it.
template <typename Shelf>
struct ManagerLibraryPane : Shelf::PaneView
{
    BankManager<Shelf> *window;
    explicit ManagerLibraryPane(BankManager<Shelf> *w) : window(w) {}

    void displayCategory(int cat, const QList<LibraryPane::Row> &rows) override
    {
        // The category indexes CatN below, so a number outside 0 to Categories - 1 is dropped
        // before anything changes.
        if (cat < 0 || cat >= Libraries::Categories)
            return;
        ManagerGrid *list = window->LbGrid;
        // The list stays hidden while its rows are replaced, so no half-filled state is painted;
        // the last line shows it again.
        list->setVisible(false);
        list->clearSelection();
        list->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            list->setCell(r, 0, rows[r].number);
            list->setCell(r, 1, RecordNames::shown(rows[r].name));
            list->setCell(r, 2, rows[r].index);
        }
        // Every label is set, not just the new one, so the category shown before loses its bold 13
        // point font and returns to 12.
        for (int i = 0; i < Libraries::Categories; ++i)
            window->CatN[static_cast<size_t>(i)]->setFont(Skin::font(QStringLiteral("System"), i == cat ? 13 : 12, i == cat));
        window->CatArr->move(window->CatArr->x(), categoryTop(cat) + 4);
        window->showLibraryCategory(cat, static_cast<int>(rows.size()));
        list->setVisible(true);
    }

    void setCountCaption(int cat, const QString &caption) override
    {
        if (cat >= 0 && cat < Libraries::Categories)
            window->CatNu[static_cast<size_t>(cat)]->setText(caption);
    }

    void clearList(bool headingOnly) override
    {
        window->LbGrid->setRowCount(0);
        // With headingOnly the heading is also redone, for the current category with a count of 0;
        // otherwise only the rows go.
        if (headingOnly)
            window->showLibraryCategory(Shelf::category(), 0);
    }
};

// What the window follows while it exists: bank slots changed (its bank list
// shows the rows of the bank it shows), a renamed library entry, a mode switch
// (leaving the window's mode hides it).
template <typename Shelf>
struct ManagerFollowers : BankSlotView, SlotMarkView, ModeWindowsView, SoundPlaceOwner
{
    BankManager<Shelf> *window;
    explicit ManagerFollowers(BankManager<Shelf> *w) : window(w) {}

    void showMark(int bank, int row, bool marked)
    {
        if (bank == window->shownBank_)
            SlotMarkLook::show(window->PrGrid, row, marked);
    }
    void programMarkChanged(int bank, int slot, bool marked) override
    {
        // Both kinds of window implement this same view, so the test on the shelf's kind makes the
        // call an empty one in the combo window. The combo versions below mirror it.
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Program)
            showMark(bank, slot, marked);
    }
    void comboMarkChanged(int bank, int slot, bool marked) override
    {
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Combo)
            showMark(bank, slot, marked);
    }

    void setRow(int bank, int row, const QByteArray &name, const QString &category)
    {
        // A notice for a bank that is not on show must not touch the grid, since its row number
        // would hit another bank's slot. With bank 2 shown, a change to row 5 of bank 3 is
        // ignored.
        if (bank != window->shownBank_ || row < 0 || row >= window->PrGrid->rowCount())
            return;
        window->PrGrid->setCell(row, 1, RecordNames::shown(name));
        window->PrGrid->setCell(row, 2, category);
        SlotMarkLook::show(window->PrGrid, row, Shelf::marked(bank, row));
    }
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Program)
            setRow(bank, row, name, category);
    }
    void setComboRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Combo)
            setRow(bank, row, name, category);
    }

    void hideForMode(int mode) override
    {
        // The flag is above 0 from Event_Open() until a close during quitting, so a window that
        // was never opened is left alone.
        if (Shelf::hidesIn(mode) && Shelf::windowFlag() > 0)
            window->hide();
    }

    ProgramRef program(int cat, int index) override
    {
        // This has to be if constexpr: the branch not taken is discarded at compile time, so an
        // entry of the other kind never has to convert to this return type.
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Program)
            return Shelf::entry(cat, index);
        return nullptr;
    }
    ComboRef combo(int cat, int index) override
    {
        if constexpr (Shelf::DragKind == SoundDrags::Kind::Combo)
            return Shelf::entry(cat, index);
        return nullptr;
    }
    void renamed(int cat, int index, const QString &) override
    {
        if (cat != Shelf::category())
            return;
        const auto entry = Shelf::entry(cat, index);
        ManagerGrid *list = window->LbGrid;
        // The row is found by the library index it carries, not by its position, which may differ.
        // A null entry ends the loop before its first pass and the list stays as it is.
        for (int r = 0; entry && r < list->rowCount(); ++r) {
            if (list->hiddenIndex(r) == index)
                list->setCell(r, 1, RecordNames::shown(entry->Name()));
        }
    }
};

// Member order matters. The pane and the followers are built before the registrations that hold
// their addresses, and are destroyed after them, so a registration never points at a dead object.
template <typename Shelf>
struct BankManager<Shelf>::Registrations
{
    ManagerLibraryPane<Shelf> pane;
    ManagerFollowers<Shelf> followers;
    Views::Registration<typename Shelf::PaneView> paneRegistration;
    Views::Registration<BankSlotView> slotRegistration;
    Views::Registration<SlotMarkView> markRegistration;
    Views::Registration<ModeWindowsView> modeRegistration;
    SoundPlaces::Registration libraryPlace;

    explicit Registrations(BankManager<Shelf> *window)
        : pane(window)
        , followers(window)
        , paneRegistration(&pane)
        , slotRegistration(&followers)
        , markRegistration(&followers)
        , modeRegistration(&followers)
        , libraryPlace(Shelf::LibraryPlace, &followers)
    {
    }
};

// ------------------------------------------------------------ the windows

namespace {
// One flag for both windows; setQuitting() of either class changes it for both.
bool quitting = false;
SingleWindow<MBANK> programWindow;
SingleWindow<CBANK> comboWindow;

void followQuit()
{
    // Both install() functions come through here, and the static flag keeps the second from
    // connecting again.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
    }
}
} // namespace

MBANK *MBANK::accessor()
{
    return programWindow.get([] { return new MBANK; }, [](MBANK &window) { window.openNew(); });
}

MBANK *MBANK::current()
{
    return programWindow;
}

void MBANK::install()
{
    Access_Module::setWindowOpener(Access_Module::Window::MBANK, [] { showInFront(*accessor()); });
    followQuit();
}

void MBANK::setQuitting(bool value)
{
    quitting = value;
}

MBANK::MBANK()
{
    // Recorded by the constructor itself, so current() already finds the window while openNew() is
    // still filling it.
    programWindow = this;
}

CBANK *CBANK::accessor()
{
    return comboWindow.get([] { return new CBANK; }, [](CBANK &window) { window.openNew(); });
}

CBANK *CBANK::current()
{
    return comboWindow;
}

void CBANK::install()
{
    Access_Module::setWindowOpener(Access_Module::Window::CBANK, [] { showInFront(*accessor()); });
    followQuit();
}

void CBANK::setQuitting(bool value)
{
    quitting = value;
}

CBANK::CBANK()
{
    comboWindow = this;
}

template <typename Shelf>
void BankManager<Shelf>::openNew()
{
    // The labels and the library list are filled before the window is shown, so it does not appear
    // empty first.
    Event_Open();
    showInFront(*this);
    // The first showing is an activation too, whether or not the window
    // system reports it.
    Event_Activate();
}

template <typename Shelf>
BankManager<Shelf>::BankManager()
{
    NoteKeys::playIn(this);
    setObjectName(Shelf::ObjectName);
    setWindowTitle(Shelf::Title);
    setFocusPolicy(Qt::StrongFocus);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(910, 566);
    layout_->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    buildMenuBar();
    buildControls();
    // The menu bar must be built by now, because its height is added to each limit. The client
    // keeps its fixed 910 by 566, so a smaller window cuts it off instead of rearranging it.
    const int barHeight = MenuBank->sizeHint().height();
    setMinimumSize(343, 100 + barHeight);
    setMaximumSize(910, 566 + barHeight);
    resize(910, 566 + barHeight);
    // Last step: from here on notices can arrive, and the followers use the grids and labels
    // without checking that they exist.
    registrations_ = std::make_unique<Registrations>(this);
}

// Defaulted here and not in the class, because destroying registrations_ needs the complete
// Registrations type defined above.
template <typename Shelf>
BankManager<Shelf>::~BankManager() = default;

template <typename Shelf>
void BankManager<Shelf>::Event_Open()
{
    Shelf::windowFlag() = 1;
    for (int i = 0; i < Libraries::Categories; ++i)
        CatN[static_cast<size_t>(i)]->setText(RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(i)]));
    // Overwrites the stored label the loop has just set: category 0 always carries this fixed
    // text.
    CatN[0]->setText(QStringLiteral("Library (Not Assigned)"));
    shownBank_ = Shelf::currentBank();
    // The library was kept while the window did not exist: show it as it is.
    Shelf::Libra_DispNumsInCat();
    Shelf::Libra_DisplayCat(Shelf::category());
}

// Reads the whole bank list anew, so it also picks up changes made while another window was
// active.
template <typename Shelf>
void BankManager<Shelf>::Event_Activate()
{
    PrGrid->setVisible(false);
    Bank_DisplayAll();
    PrGrid->setVisible(true);
    {
        // The inner block ends the guard's life before the focus moves; it covers only the
        // clearing, selecting and scrolling.
        const Declarations::ShowingGuard showing;
        PrGrid->clearSelection();
        // The current slot belongs to the current bank. With bank 1 shown and bank 3 current, the
        // same row would be a different sound, so nothing is selected.
        if (shownBank_ == Shelf::currentBank() && isSlot(Shelf::currentSlot())) {
            PrGrid->selectRow(Shelf::currentSlot());
            PrGrid->scrollToItem(PrGrid->item(Shelf::currentSlot(), 0));
        }
    }
    setFocus(Qt::ActiveWindowFocusReason);
}

template <typename Shelf>
void BankManager<Shelf>::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event comes on losing activation as well, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

template <typename Shelf>
void BankManager<Shelf>::closeEvent(QCloseEvent *event)
{
    if (quitting) {
        Shelf::windowFlag() = 0;
        event->accept();
        return;
    }
    // The window object survives and its flag stays 1; ignoring the event keeps Qt from carrying
    // out the close. Only while quitting is the close accepted and the flag cleared.
    hide();
    event->ignore();
}

template <typename Shelf>
void BankManager<Shelf>::keyPressEvent(QKeyEvent *event)
{
    // Return presses the default button, the bank's Edit (the category
    // field takes its own Return first).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushB1->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

template <typename Shelf>
void BankManager<Shelf>::mousePressEvent(QMouseEvent *event)
{
    // The column test works in client coordinates, which start below the menu bar. If the client
    // begins 22 pixels down, a click at y 122 becomes 100.
    const QPoint at = client->mapFrom(this, event->position().toPoint());
    transferColumnClick(at.x(), at.y());
    QWidget::mousePressEvent(event);
}

// Returning true consumes the event: a press on a count label or the arrow then goes no further,
// and does not reach mousePressEvent() as a click on the transfer column.
template <typename Shelf>
bool BankManager<Shelf>::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < Libraries::Categories; ++i) {
            if (watched == CatNu[static_cast<size_t>(i)]) {
                CatNu_MouseDown(i);
                return true;
            }
        }
        if (watched == CatArr)
            return true;
        if (watched == ChangeTrans) {
            TransWin::accessor()->ShowMe(this, 7);
            // Not consumed, so the control still handles the press itself after the transfer
            // window is shown.
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == CatArr) {
        CatN_DblClick(Shelf::category());
        return true;
    } else if (watched == EditCat) {
        // Focus events are only noted here and still reach the field. Leaving it closes it without
        // storing; of the events handled here, only Return stores the text.
        if (event->type() == QEvent::FocusIn)
            NoGo = true;
        else if (event->type() == QEvent::FocusOut)
            closeCategoryField();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Enter || key == Qt::Key_Return) {
                // The text is stored before the field closes. Consuming the key keeps it from also
                // pressing the bank's Edit button.
                storeCategoryName(EditCat->text());
                closeCategoryField();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The members above, for both kinds of sound.
template struct BankManager<ProgramShelf>::Registrations;
// These bodies are in a source file, so other files can link to them only if they are instantiated
// here. A member added above needs one line for each shelf.
template void BankManager<ProgramShelf>::openNew();
template BankManager<ProgramShelf>::BankManager();
template void BankManager<ProgramShelf>::Event_Open();
template void BankManager<ProgramShelf>::Event_Activate();
template void BankManager<ProgramShelf>::changeEvent(QEvent *event);
template void BankManager<ProgramShelf>::closeEvent(QCloseEvent *event);
template void BankManager<ProgramShelf>::keyPressEvent(QKeyEvent *event);
template void BankManager<ProgramShelf>::mousePressEvent(QMouseEvent *event);
template bool BankManager<ProgramShelf>::eventFilter(QObject *watched, QEvent *event);
template BankManager<ProgramShelf>::~BankManager();
template struct BankManager<ComboShelf>::Registrations;
template void BankManager<ComboShelf>::openNew();
template BankManager<ComboShelf>::BankManager();
template void BankManager<ComboShelf>::Event_Open();
template void BankManager<ComboShelf>::Event_Activate();
template void BankManager<ComboShelf>::changeEvent(QEvent *event);
template void BankManager<ComboShelf>::closeEvent(QCloseEvent *event);
template void BankManager<ComboShelf>::keyPressEvent(QKeyEvent *event);
template void BankManager<ComboShelf>::mousePressEvent(QMouseEvent *event);
template bool BankManager<ComboShelf>::eventFilter(QObject *watched, QEvent *event);
template BankManager<ComboShelf>::~BankManager();
