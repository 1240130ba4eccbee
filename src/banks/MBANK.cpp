/*
 * Builds and runs the program bank manager window: a bank list on the left, the shown library
 * category on the right, and the category names with their counts in between. Menu items, buttons,
 * context menus and drops end in a shared set of actions that copy or move programs between bank,
 * library and clipboard. Each list keeps an index in its last column, and the actions translate a
 * row through it before they touch the stores. Library code fills the right-hand list through a
 * registered pane, and the list's selection handlers stay quiet while GONOT is set.
 */
#include "MBANK.h"

#include "BankManagerParts.h"
#include "ModeSwitch.h"
#include "TMAIN.h"

#include "core/BankLists.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/Clipboards.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/MsgTr.h"
#include "dialogs/TransWin.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "files/ListActions.h"
#include "midi/VPianoView.h"
#include "platform/MenuTables.h"
#include "platform/PopupMenus.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "platform/SoundDrags.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The constructor stores the window here itself. The menu callbacks and current() read it, so they
// have to expect an empty value before the first opening.
SingleWindow<MBANK> instance;
// Decides in closeEvent whether closing really closes the window or only hides it. It is set when
// the application is about to quit, or through setQuitting.
bool quitting = false;

using Declaration_Module::EVL_PROG;
using PRG_Lib_Module::Cur_Cat;

using SoundDrags::BankPreset;
using SoundDrags::TopOffspring;
const QString &LibPanel = SoundDrags::LibraryPanel;
const QString &TheKid = SoundDrags::Kid;

// Tops of the category rows: 20 pixels apart, the last one two lower.
int categoryTop(int i)
{
    return i == 23 ? 499 : 37 + 20 * i;
}

int countTop(int i)
{
    // Rows 0 to 2 lie at 39, 59 and 79 and row 3 at 37 + 60 = 97. The smallest distance is
    // therefore 18 pixels, more than the 16 that transferColumnClick tests, so no click can match
    // two rows.
    return i == 23 ? 499 : i < 3 ? 39 + 20 * i : 37 + 20 * i;
}

QString bankLetter(int bank)
{
    // Bank 0 gives "A" and bank 3 gives "D". The number is not checked, so callers pass a valid
    // bank.
    return QString(QChar(char16_t(u'A' + bank)));
}

QString slotLabel(int bank, int slot)
{
    // Slots count from 0 in the stores and from 1 on screen: bank 1, slot 4 becomes "B005".
    return bankLetter(bank) + QStringLiteral("%1").arg(slot + 1, 3, 10, QLatin1Char('0'));
}

QString twoDigits(int n)
{
    // Two is the least width, not a limit: 7 gives "07", while 100 stays "100".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isSlot(int slot)
{
    return slot >= 0 && slot < Declaration_Module::BankSlots;
}

ProgramRef bankProgram(int bank, int slot)
{
    // A bank or slot out of range and an empty slot all give null, so callers need one test only.
    // The result refers to the stored record itself; code that wants to change the program without
    // touching the bank makes a copy first.
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks || !isSlot(slot))
        return nullptr;
    return EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
}

void emptyDragBuffer()
{
    // Only the count is reset. The old entries stay in drag_prg, but dragged() returns null for
    // them because it tests the count first.
    Program_Module::drag_prg_count = 0;
}

// Program k of the drag buffer, or null.
ProgramRef dragged(int k)
{
    if (k < 0 || k >= Program_Module::drag_prg_count || k >= static_cast<int>(PRG_Lib_Module::drag_prg.size()))
        return nullptr;
    return PRG_Lib_Module::drag_prg[static_cast<size_t>(k)];
}

void message(const QString &text)
{
    // Waits until the user presses OK, so the calling loop or method stands still meanwhile.
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, MBANK::current());
    box.setObjectName(QStringLiteral("MBANKMessage"));
    box.exec();
}

// A record of its own holding a copy of the program.
std::shared_ptr<Rodev_program> copyOf(const Rodev_program &program)
{
    auto copy = std::make_shared<Rodev_program>();
    copy->CopyFrom(program);
    return copy;
}

// Stores a copy of the program into the bank slot without sending it; the
// slot's rows show it.
void storeInBank(const Rodev_program &program, int bank, int slot)
{
    // bankProgram returns null for an empty slot as well as for a bad number, so this replaces
    // programs but never fills an empty slot.
    if (!bankProgram(bank, slot))
        return;
    EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = copyOf(program);
    Program_Module::PrgBankList(bank, slot);
}

// The menu bar's table: menus left to right, items top to bottom.
const std::vector<Menus::ItemSpec> &menuBankTable()
{
    // Each line gives the parent's name, the item's own name, the caption and the shortcut; an
    // empty parent makes a top menu. The item names are also the keys that runHandler compares and
    // that Bank_DisplayAll looks up to change captions, so a name altered here must be altered
    // there too.
    static const std::vector<Menus::ItemSpec> table = {
        {"", "UntitledMenu8", "File", nullptr},
        {"UntitledMenu8", "FileLoadAllRodevData", "Load All Rodev Data", "Cmd+O"},
        {"UntitledMenu8", "FileSaveAllRodevData", "Save All Rodev Data", "Cmd+S"},
        {"UntitledMenu8", "UntitledSeparator", "-", nullptr},
        {"UntitledMenu8", "FileLoadFactoryPresets", "Load Factory Presets", nullptr},
        {"FileLoadFactoryPresets", "LoadFactoryPresetsRodev", "Rodev", nullptr},
        {"UntitledMenu8", "UntitledSeparator0", "-", nullptr},
        {"UntitledMenu8", "FileProgramBanks", "Program Banks", "Cmd+B"},
        {"UntitledMenu8", "FilePhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L"},
        {"UntitledMenu8", "UntitledSeparator1", "-", nullptr},
        {"UntitledMenu8", "FileClose", "Close", "Cmd+W"},
        {"", "FileMenu", "&Bank", nullptr},
        {"FileMenu", "mnuCopy", "Copy", "Cmd+C"},
        {"FileMenu", "mnuPaste", "Paste", "Cmd+V"},
        {"FileMenu", "mnuRen", "Rename", "Cmd+N"},
        {"FileMenu", "mnuIni", "Initialize", "Cmd+I"},
        {"FileMenu", "EditProgramFromBank", "Edit Program From Bank", "Cmd+E"},
        {"FileMenu", "UntitledMenu6", "-", nullptr},
        {"FileMenu", "BankNewBank", "New Bank", nullptr},
        {"FileMenu", "UntitledMenu5", "-", nullptr},
        {"FileMenu", "mnuLUD", "Load User Bank Data", "Cmd+Shift+O"},
        {"FileMenu", "mnuSUD", "Save User Bank Data As", "Cmd+Shift+S"},
        {"", "LibrarianMenu", "Librarian", nullptr},
        {"LibrarianMenu", "mnuLCopy", "Copy", "Cmd+Shift+Option+C"},
        {"LibrarianMenu", "mnuLPaste", "Paste", "Cmd+Shift+Option+V"},
        {"LibrarianMenu", "mnuLCut", "Cut", "Cmd+Shift+Option+X"},
        {"LibrarianMenu", "mnuLDel", "Delete", "Cmd+Shift+Option+D"},
        {"LibrarianMenu", "EditProgramFromLib", "Edit Program From Lib", "Cmd+Shift+Option+E"},
        {"LibrarianMenu", "mnuLRen", "Rename Program", "Cmd+Shift+Option+N"},
        {"LibrarianMenu", "UntitledMenu3", "-", nullptr},
        {"LibrarianMenu", "mnuNEWL", "New Library", nullptr},
        {"LibrarianMenu", "UntitledMenu2", "-", nullptr},
        {"LibrarianMenu", "mnuRenCat", "Rename Category", nullptr},
        {"LibrarianMenu", "EditClearCategory", "Clear Category", nullptr},
        {"LibrarianMenu", "UntitledMenu1", "-", nullptr},
        {"LibrarianMenu", "mnuLibLoad", "Load Rodev File", nullptr},
        {"LibrarianMenu", "mnuLibSave", "Save Rodev File As", nullptr},
        {"LibrarianMenu", "UntitledMenu0", "-", nullptr},
        {"LibrarianMenu", "mnuLFUB", "Load From User Bank Data", nullptr},
        {"LibrarianMenu", "mnuAFT", "Add From Top Offspring", nullptr},
        {"", "MIDIMenu", "MIDI", nullptr},
        {"MIDIMenu", "mnuRC", "Receive User Bank", "Cmd+R"},
        {"MIDIMenu", "mnuTR", "Transmit User Bank", "Cmd+T"},
        {"MIDIMenu", "UntitledSeparator2", "-", nullptr},
        {"MIDIMenu", "MIDIMidiSetup", "MIDI Setup", "Cmd+M"},
        {"MIDIMenu", "MIDIGlobalSettings", "Global Settings", "Cmd+G"},
        {"", "Options", "Options", nullptr},
        {"Options", "OptionsGenetics", "Program Genetics", "Cmd+Shift+G"},
        {"Options", "OptionsPiano", "V-Piano", "Cmd+P"},
        {"", "HelpMenu", "Help", nullptr},
        {"HelpMenu", "HelpRodevHelp", "Rodev Help", nullptr},
        {"HelpMenu", "FileAbout", "About", nullptr},
    };
    return table;
}

bool same(const QString &a, const char *b)
{
    // Case is ignored, so two item names that differ only in case would reach the same handler.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The library pane as the library code fills it.
struct MBankLibraryPane : ProgramLibraryPaneView
{
    // Not owned. The window owns the Registrations object that holds this pane, so the pointer
    // stays valid for as long as the pane exists.
    MBANK *window;
    explicit MBankLibraryPane(MBANK *w) : window(w) {}

    void displayCategory(int cat, const QList<LibraryPane::Row> &rows) override
    {
        // Fills the list for one category and then moves every mark of the current category to it:
        // the larger bold name, the arrow and the count. A category out of range leaves the old
        // contents standing.
        if (cat < 0 || cat >= Libraries::Categories)
            return;
        ManagerGrid *list = window->LbGrid;
        // Hidden while the rows change, so the list is not repainted cell by cell; it is shown
        // again as the last step.
        list->setVisible(false);
        list->clearSelection();
        list->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            list->setCell(r, 0, rows[r].number);
            list->setCell(r, 1, QString::fromLatin1(rows[r].name));
            // The index of the entry in its category. Selection, copying, deleting and renaming
            // use this value rather than the row number to find the program again.
            list->setCell(r, 2, rows[r].index);
        }
        // All names are set, not just the new one, because the previously marked name has to lose
        // its bold font.
        for (int i = 0; i < Libraries::Categories; ++i)
            window->CatN[static_cast<size_t>(i)]->setFont(Skin::font(QStringLiteral("System"), i == cat ? 13 : 12, i == cat));
        // The arrow is 10 pixels high and sits 4 below the top of the name: category 2 has its top
        // at 77, so the arrow goes to 81.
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
        // The rows go in either case. With headingOnly set, showLibraryCategory also fits the
        // list's height to zero rows and rewrites the count of the current category.
        window->LbGrid->setRowCount(0);
        if (headingOnly)
            window->showLibraryCategory(Cur_Cat, 0);
    }
};

// What the window follows while it exists: bank slots changed (its bank list
// shows the rows of the bank it shows), a renamed library entry, a mode switch
// (leaving program mode hides it).
struct MBankFollowers : BankSlotView, ModeWindowsView, SoundPlaceOwner
{
    MBANK *window;
    explicit MBankFollowers(MBANK *w) : window(w) {}

    void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        // A change in a bank that is not shown needs no work here, since Bank_DisplayAll reads the
        // store again when that bank is chosen. The row count test covers calls that come before
        // the list has been filled.
        if (bank != window->shownBank_ || row < 0 || row >= window->PrGrid->rowCount())
            return;
        window->PrGrid->setCell(row, 1, QString::fromLatin1(name));
        window->PrGrid->setCell(row, 2, category);
    }
    void setComboRow(int, int, const QByteArray &, const QString &) override {}

    void hideForMode(int mode) override
    {
        // Win_Lib is set to 1 by Event_Open and back to 0 only when the window closes for good, so
        // a merely hidden window still passes this test.
        if (mode == Program_Module::ModeCombo && Declaration_Module::Win_Lib > 0)
            window->hide();
    }

    // For the place "LL", under which this object is registered, bank means a library category and
    // slot an index within it.
    ProgramRef program(int bank, int slot) override { return PRG_Lib_Module::entry(bank, slot); }
    void renamed(int cat, int index, const QString &) override
    {
        // Entries of a category that is not shown have no row to update; displayCategory brings in
        // the new name when that category is chosen.
        if (cat != Cur_Cat)
            return;
        const ProgramRef entry = PRG_Lib_Module::entry(cat, index);
        ManagerGrid *list = window->LbGrid;
        // Rows are matched by their stored index, and the name is read back from the library
        // entry, not taken from the argument. If the entry is gone, the loop does not run at all.
        for (int r = 0; entry && r < list->rowCount(); ++r) {
            if (list->hiddenIndex(r) == index)
                list->setCell(r, 1, QString::fromLatin1(entry->Name()));
        }
    }
};

struct MBANK::Registrations
{
    // The order of the members matters. The pane and the followers come first, so they exist
    // before the registrations take their addresses, and they are destroyed only after the
    // registrations are gone.
    MBankLibraryPane pane;
    MBankFollowers followers;
    Views::Registration<ProgramLibraryPaneView> paneRegistration;
    Views::Registration<BankSlotView> slotRegistration;
    Views::Registration<ModeWindowsView> modeRegistration;
    SoundPlaces::Registration libraryPlace;

    explicit Registrations(MBANK *window)
        : pane(window)
        , followers(window)
        , paneRegistration(&pane)
        , slotRegistration(&followers)
        , modeRegistration(&followers)
        , libraryPlace(QStringLiteral("LL"), &followers)
    {
    }
};

// ------------------------------------------------------------ the window

MBANK *MBANK::accessor()
{
    // The first function creates the window and the second opens it. Event_Open has to come before
    // the showing and the activation, because it sets shownBank_, from which Event_Activate fills
    // the bank list.
    return instance.get([] { return new MBANK; }, [](MBANK &window) {
        window.Event_Open();
        showInFront(window);
        // The first showing is an activation too, whether or not the window
        // system reports it.
        window.Event_Activate();
    });
}

MBANK *MBANK::current()
{
    return instance;
}

void MBANK::install()
{
    Access_Module::setWindowOpener(Access_Module::Window::MBANK, [] {
        MBANK *window = accessor();
        showInFront(*window);
    });
    // Keeps the connection single however often install is called. The application object must
    // exist by then, since qApp is the sender.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
    }
}

void MBANK::setQuitting(bool value)
{
    quitting = value;
}

MBANK::MBANK()
{
    // Set before anything is built, so that the menu callbacks and current() find the window while
    // the constructor is still running and accessor() has not yet returned.
    instance = this;
    setObjectName(QStringLiteral("MBANK"));
    setWindowTitle(QStringLiteral("Rodev Program Bank Manager"));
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
    // The client area is fixed at 910 by 566 pixels and the menu bar lies above it, so its height
    // is added to the limits. With a bar 24 pixels high the window can grow to 590 and shrink to
    // 124.
    const int barHeight = MenuBank->sizeHint().height();
    setMinimumSize(343, 100 + barHeight);
    setMaximumSize(910, 566 + barHeight);
    resize(910, 566 + barHeight);
    // Comes last because registering lets other code call in, and those calls write to the lists
    // and labels that buildControls has just created.
    registrations_ = std::make_unique<Registrations>(this);
}

// Defined here, where Registrations is a complete type; the unique_ptr to it could not be
// destroyed from the header alone.
MBANK::~MBANK() = default;

void MBANK::buildMenuBar()
{
    // Goes through instance instead of holding a pointer to the window, so a choice made without a
    // window does nothing.
    auto choose = [](const QString &name) {
        if (instance)
            instance->chooseItem(name);
    };
    // The question mark makes runHandler answer without running anything. An item counts as
    // available if either this window or the application has a handler for its name.
    auto enabled = [](const QString &name) {
        bool handled = false;
        MBANK *window = instance;
        return (window && window->runHandler(QStringLiteral("?") + name, handled)) || Menus::applicationHandlerAvailable(name);
    };
    MenuBank = Menus::buildBar(menuBankTable(), choose, enabled, this);
    MenuBank->setObjectName(QStringLiteral("MenuBank"));
    // As the layout's menu bar it takes its own strip above the client area, which is why
    // coordinates in the window and in the client differ by its height.
    layout_->setMenuBar(MenuBank);
}

void MBANK::buildControls()
{
    const SoundDrags::Kind kind = SoundDrags::Kind::Program;
    auto place = [](QWidget *w, const char *name, int x, int y, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(x, y, width, height);
    };
    auto check = [&](const char *name, const char *caption, int x, int y) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), client);
        place(box, name, x, y, 90, 14);
        box->setFont(Skin::font(QStringLiteral("System"), 10));
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    AutoA = check("AutoA", "Use Bank Data", 6, 33);
    AutoA->setToolTip(QStringLiteral("Use loaded data in the bank"));

    for (int i = 0; i < Libraries::Categories; ++i) {
        auto *name = new CategoryLabel(kind, i, client);
        place(name, "CatN", 387, categoryTop(i), 170, 15);
        name->setObjectName(QStringLiteral("CatN%1").arg(i));
        name->setFont(Skin::font(QStringLiteral("System"), i == 0 ? 13 : 12, i == 0));
        connect(name, &CategoryLabel::pressed, this, &MBANK::CatN_MouseDown);
        // The index is captured by value, so each label reports its own category after the loop
        // has ended.
        name->dropped = [this, i](const QString &tag) { CatN_DropObject(i, tag); };
        CatN[static_cast<size_t>(i)] = name;
        auto *count = new QLabel(QStringLiteral("-"), client);
        place(count, "CatNu", 566, countTop(i), 34, 13);
        count->setObjectName(QStringLiteral("CatNu%1").arg(i));
        count->setAlignment(Qt::AlignCenter);
        count->setFont(Skin::font(QStringLiteral("System"), 11));
        // A QLabel has no click signal, so eventFilter catches the press and passes it to
        // CatNu_MouseDown.
        count->installEventFilter(this);
        CatNu[static_cast<size_t>(i)] = count;
    }

    LbGrid = new ManagerGrid(kind, 3, 16, client);
    // A height of 18 is just the header row. showLibraryCategory sets the real height whenever a
    // category is displayed.
    place(LbGrid, "LbGrid", 641, 37, 249, 18);
    LbGrid->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Program"), QString()});
    LbGrid->setColumnWidth(0, 50);
    LbGrid->setColumnWidth(1, 200);
    LbGrid->setFont(Skin::font(QStringLiteral("System"), 13));
    LbGrid->horizontalHeader()->setFixedHeight(18);
    LbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LbGrid->setItemDelegate(new ManagerCellColours(
        [](int, int, bool, bool) { return QColor(Qt::black); },
        [](int, int, bool selected, bool) { return selected ? QColor(Qt::black) : QColor(255, 204, 102); }, LbGrid));
    // Fills the drag buffer first and then names the source. The drop methods choose their action
    // by this tag; an empty one reports that nothing was buffered.
    LbGrid->dragTag = [this](int row) { return LbGrid_DragRow(row) ? LibPanel : QString(); };
    LbGrid->dropped = [this](const QString &tag, int) { LbGrid_DropObject(tag); };
    // Each press empties the buffer, so programs left from an earlier drag cannot be dropped by a
    // later one.
    connect(LbGrid, &ManagerGrid::pressed, this, [] { emptyDragBuffer(); });
    connect(LbGrid, &ManagerGrid::itemSelectionChanged, this, [this] {
        // Selections also change when the code clears or refills the list. Those changes are
        // filtered out here, and only a row that is really chosen goes on.
        if (Declarations::GONOT || LbGrid->rowCount() == 0 || LbGrid->listIndex() < 0)
            return;
        Change_LibSelection(LbGrid->listIndex());
    });
    connect(LbGrid, &ManagerGrid::rowDoubleClicked, this, [this](int) { RenameL(); });
    connect(LbGrid, &ManagerGrid::contextClicked, this, [this](QPoint at) {
        const QList<PopupMenus::Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                                            {QStringLiteral("Paste"), QStringLiteral("P")},
                                            {QStringLiteral("Cut"), QStringLiteral("X")},
                                            {QStringLiteral("Delete"), QStringLiteral("D")},
                                            {QStringLiteral("Rename"), QStringLiteral("R")},
                                            {QStringLiteral("-"), QString()},
                                            {QStringLiteral("Select All"), QStringLiteral("A")}};
        const int chosen = PopupMenus::pop(items, at);
        if (chosen < 0)
            return;
        // The choice is tested by tag and not by position, so items can be reordered without
        // touching the code below.
        const QString tag = items[chosen].tag;
        if (tag == QLatin1String("C"))
            mnuLCopyAction();
        else if (tag == QLatin1String("P"))
            mnuLPasteAction();
        else if (tag == QLatin1String("X")) {
            // Cut copies before it deletes, because the copy reads the entries that the deletion
            // removes.
            mnuLCopyAction();
            mnuLDelAction();
        } else if (tag == QLatin1String("D"))
            mnuLDelAction();
        else if (tag == QLatin1String("R"))
            RenameL();
        else if (tag == QLatin1String("A"))
            LbGrid->selectAll();
    });

    PrGrid = new ManagerGrid(kind, 4, 18, client);
    place(PrGrid, "PrGrid", 7, 89, 302, 470);
    PrGrid->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"), QString()});
    PrGrid->setColumnWidth(0, 36);
    PrGrid->setColumnWidth(1, 114);
    PrGrid->setColumnWidth(2, 200);
    PrGrid->setFont(Skin::font(QStringLiteral("System"), 13));
    PrGrid->setItemDelegate(new ManagerCellColours(
        [](int, int, bool, bool) { return QColor(0, 7, 17); },
        [](int, int column, bool, bool first) {
            if (first)
                return QColor(Qt::black);
            return column == 0 ? QColor(216, 202, 24) : column == 1 ? QColor(0, 255, 255) : QColor(52, 168, 237);
        },
        PrGrid));
    // The bank list drags its whole selection, while the library list buffers just the dragged
    // row; the drop methods read the other library rows from the selection.
    PrGrid->dragTag = [this](int row) { return PrGrid_DragRow(row) ? BankPreset : QString(); };
    PrGrid->dropped = [this](const QString &tag, int row) { PrGrid_DropObject(tag, row); };
    connect(PrGrid, &ManagerGrid::pressed, this, [] { emptyDragBuffer(); });
    connect(PrGrid, &ManagerGrid::itemSelectionChanged, this, [this] {
        if (Declarations::GONOT || PrGrid->rowCount() == 0 || PrGrid->listIndex() < 0)
            return;
        Change_BankSelection(PrGrid->listIndex());
    });
    connect(PrGrid, &ManagerGrid::rowDoubleClicked, this, [this](int) { RenameB(); });
    connect(PrGrid, &ManagerGrid::contextClicked, this, [this](QPoint at) {
        const QList<PopupMenus::Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                                            {QStringLiteral("Paste"), QStringLiteral("P")},
                                            {QStringLiteral("Rename"), QStringLiteral("R")},
                                            {QStringLiteral("Initialize"), QStringLiteral("I")}};
        const int chosen = PopupMenus::pop(items, at);
        if (chosen < 0)
            return;
        // Every tag other than C, P and R ends in InitializeChosenSlot, which overwrites the slot.
        // A new menu item therefore needs its own test before the final else.
        const QString tag = items[chosen].tag;
        if (tag == QLatin1String("C"))
            CopyFromBank();
        else if (tag == QLatin1String("P"))
            PasteToBank();
        else if (tag == QLatin1String("R"))
            RenameB();
        else
            InitializeChosenSlot();
    });

    auto *separator = new QFrame(client);
    place(separator, "Separator1", 325, 2, 3, 705);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);

    // One field serves all categories. It stays hidden until CatN_DblClick lays it over the name
    // to be changed.
    EditCat = new QLineEdit(client);
    place(EditCat, "EditCat", 628, 186, 80, 22);
    EditCat->setFont(Skin::font(QStringLiteral("System"), 12));
    EditCat->hide();
    EditCat->installEventFilter(this);
    // Stored at every edit, so closing the field by a click elsewhere keeps what was typed. There
    // is no way back to the old name once typing has begun.
    connect(EditCat, &QLineEdit::textEdited, this, [this](const QString &text) { storeCategoryName(text); });
    connect(EditCat, &QLineEdit::returnPressed, this, [this] {
        storeCategoryName(EditCat->text());
        closeCategoryField();
    });

    CatArr = new QLabel(client);
    place(CatArr, "CatArr", 377, 43, 10, 10);
    {
        QPixmap arrow(10, 10);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(9, 5), QPointF(1, 9)}));
        CatArr->setPixmap(arrow);
    }
    // The filter opens the name field when the mouse button is released on the arrow.
    CatArr->installEventFilter(this);

    auto push = [&](const char *name, const char *caption, int x, int y, int width) {
        auto *button = new QPushButton(QString::fromLatin1(caption), client);
        place(button, name, x, y, width, 20);
        button->setFont(Skin::font(QStringLiteral("System"), 11));
        // A click on a button leaves the keyboard focus where it is, so the window goes on
        // receiving the keys that keyPressEvent turns into notes.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    PushB1 = push("PushB1", "Edit", 236, 36, 65);
    PushB1->setDefault(true);
    connect(PushB1, &QPushButton::clicked, this, &MBANK::PushB1_Action);
    AutoL = check("AutoL", "Auto Dump", 6, 52);
    PushB2 = push("PushB2", "Edit", 745, 4, 65);
    connect(PushB2, &QPushButton::clicked, this, &MBANK::PushB2_Action);

    auto arrowIcon = [](bool right, QColor colour, QSize size) {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        // The arrow has a shaft half as high as the picture and a head that begins at the middle.
        // For 26 by 26, m is 13, the shaft runs from 6.5 to 19.5, and the head goes from x = 13 to
        // its tip at x = 25.
        const qreal w = size.width(), h = size.height(), m = h / 2;
        if (right)
            painter.drawPolygon(QPolygonF({QPointF(1, m - h / 4), QPointF(w / 2, m - h / 4), QPointF(w / 2, 1),
                                           QPointF(w - 1, m), QPointF(w / 2, h - 1), QPointF(w / 2, m + h / 4),
                                           QPointF(1, m + h / 4)}));
        else
            painter.drawPolygon(QPolygonF({QPointF(w - 1, m - h / 4), QPointF(w / 2, m - h / 4), QPointF(w / 2, 1),
                                           QPointF(1, m), QPointF(w / 2, h - 1), QPointF(w / 2, m + h / 4),
                                           QPointF(w - 1, m + h / 4)}));
        return QIcon(picture);
    };
    auto bevel = [&](const char *name, int x, int y, int width, int height) {
        auto *button = new QToolButton(client);
        place(button, name, x, y, width, height);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Skin::font(QStringLiteral("System"), 12));
        return button;
    };
    // Buttons 0 and 1 are the tall arrows between the bank list and the categories: right for bank
    // to library, left for library to bank. Button 2 is the small red arrow beside the counts; it
    // starts at 39, level with the first count, and CatNu_MouseDown moves it.
    const std::array<int, 3> transferTops{91, 247, 39};
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = bevel("SSCommand1", i == 2 ? 605 : 335, transferTops[static_cast<size_t>(i)], i == 2 ? 30 : 34,
                                    i == 2 ? 14 : 141);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        const QSize iconSize = i == 2 ? QSize(22, 10) : QSize(26, 26);
        button->setIcon(arrowIcon(i == 0, i == 2 ? QColor(200, 0, 0) : QColor(40, 40, 40), iconSize));
        button->setIconSize(iconSize);
        connect(button, &QToolButton::clicked, this, [this, i] { SSCommand1_Action(i); });
        SSCommand1[static_cast<size_t>(i)] = button;
    }

    // Entry 0 allows dragging and starts checked; RadioButton1_Action looks at that one alone,
    // since two radio buttons with the same parent exclude each other.
    const std::array<const char *, 2> radioCaptions{"Drag and Drop", "Multi Select"};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(radioCaptions[static_cast<size_t>(i)]), client);
        place(radio, "RadioButton1", 101, i == 0 ? 50 : 32, 93, i == 0 ? 16 : 17);
        radio->setObjectName(QStringLiteral("RadioButton1_%1").arg(i));
        radio->setFont(Skin::font(QStringLiteral("System"), 10));
        radio->setToolTip(i == 0 ? QStringLiteral("Enable Drag and Drop of programs")
                                 : QStringLiteral("Enable multi select of programs"));
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setChecked(i == 0);
        connect(radio, &QRadioButton::clicked, this, &MBANK::RadioButton1_Action);
        RadioButton1[static_cast<size_t>(i)] = radio;
    }

    for (int i = 0; i < 4; ++i) {
        // Buttons are 77 pixels apart, which leaves gaps of 7: "Bank D" starts at 8 + 231 = 239.
        QToolButton *button = bevel("BankButton", 8 + 77 * i, 68, 70, 20);
        button->setObjectName(QStringLiteral("BankButton%1").arg(i));
        button->setText(QStringLiteral("Bank ") + bankLetter(i));
        connect(button, &QToolButton::clicked, this, [this, i] { BankButton_Action(i); });
        BankButton[static_cast<size_t>(i)] = button;
    }

    ChangeTrans = new QWidget(client);
    place(ChangeTrans, "ChangeTrans", 893, 5, 17, 18);
    ChangeTrans->setToolTip(QStringLiteral("Window Transparency"));
    ChangeTrans->installEventFilter(this);

    // Captions and left edges run in parallel, and the position is the number PushB_Action
    // switches on. Load and Save occur twice: 1 and 2 work on the shown bank, 5 and 6 on the
    // library.
    const std::array<const char *, 8> captions{"Add Current Program", "Load", "Save", "Receive", "Transmit", "Load", "Save", "New"};
    const std::array<int, 8> lefts{335, 11, 86, 161, 236, 595, 670, 520};
    for (int i = 0; i < 8; ++i) {
        QPushButton *button = push("PushB", captions[static_cast<size_t>(i)], lefts[static_cast<size_t>(i)], 4, i == 0 ? 149 : 65);
        button->setObjectName(QStringLiteral("PushB%1_").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { PushB_Action(i); });
        PushB[static_cast<size_t>(i)] = button;
    }
}

void MBANK::Event_Open()
{
    Declaration_Module::Win_Lib = 1;
    for (int i = 0; i < Libraries::Categories; ++i)
        CatN[static_cast<size_t>(i)]->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(i)]);
    // Changes only the text on the label; CatLabel[0] keeps its own name.
    CatN[0]->setText(QStringLiteral("Library (Not Assigned)"));
    shownBank_ = Program_Module::Cur_SBn;
    // The library was kept while the window did not exist: show it as it is.
    PRG_Lib_Module::Libra_DispNumsInCat();
    // The counts of the categories are refreshed first, then the current category is listed. Both
    // need the pane registered in the constructor to have anything to write to.
    PRG_Lib_Module::Libra_DisplayCat(Cur_Cat);
}

void MBANK::Event_Activate()
{
    // The whole list is written again, since bank contents may have changed while another window
    // was active. It is hidden meanwhile to avoid repainting row by row.
    PrGrid->setVisible(false);
    Bank_DisplayAll();
    PrGrid->setVisible(true);
    {
        // The selection restored here only mirrors the current program. It is not a choice by the
        // user, which Change_BankSelection would pass on, so it is made under the guard.
        const Declarations::ShowingGuard showing;
        PrGrid->clearSelection();
        // Cur_SPr is a slot of bank Cur_SBn, so it may be marked only while that bank is the one
        // shown.
        if (shownBank_ == Program_Module::Cur_SBn && isSlot(Program_Module::Cur_SPr)) {
            PrGrid->selectRow(Program_Module::Cur_SPr);
            PrGrid->scrollToItem(PrGrid->item(Program_Module::Cur_SPr, 0));
        }
    }
    setFocus(Qt::ActiveWindowFocusReason);
}

void MBANK::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this event both when the window becomes active and when it loses that state; only
    // the first refreshes the list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void MBANK::closeEvent(QCloseEvent *event)
{
    // While quitting, the close is accepted and Win_Lib tells other code that the window is gone.
    if (quitting) {
        Declaration_Module::Win_Lib = 0;
        event->accept();
        return;
    }
    // An ordinary close only hides the window and refuses the event, so the shown bank, the lists
    // and the registrations stay as they are for the next showing.
    hide();
    event->ignore();
}

void MBANK::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys such as Shift produce no text and play nothing. Of a longer text only the first
    // character counts, and the event still goes on to the base class.
    if (!text.isEmpty())
        Views::notify<ComputerKeyNotesView>([&](ComputerKeyNotesView &notes) { notes.PlayNoteON(text.at(0).unicode()); });
    QWidget::keyPressEvent(event);
}

void MBANK::mousePressEvent(QMouseEvent *event)
{
    // The event counts from the top of the window, menu bar included, while the controls count
    // from the client area. With a bar of 24 pixels, a click at y = 70 is at y = 46 for the
    // controls.
    const QPoint at = client->mapFrom(this, event->position().toPoint());
    transferColumnClick(at.x(), at.y());
    QWidget::mousePressEvent(event);
}

bool MBANK::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < Libraries::Categories; ++i) {
            if (watched == CatNu[static_cast<size_t>(i)]) {
                CatNu_MouseDown(i);
                return true;
            }
        }
        // The press is swallowed; the name field opens on the release, handled below.
        if (watched == CatArr)
            return true;
        if (watched == ChangeTrans) {
            TransWin::accessor()->ShowMe(this, 7);
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == CatArr) {
        // The arrow stands beside the shown category, so a click on it renames that one.
        CatN_DblClick(Cur_Cat);
        return true;
    } else if (watched == EditCat) {
        // NoGo blocks the commands that edit the current program while a category name is being
        // typed. It is cleared again when the field closes.
        if (event->type() == QEvent::FocusIn)
            NoGo = true;
        else if (event->type() == QEvent::FocusOut)
            closeCategoryField();
        else if (event->type() == QEvent::KeyPress) {
            // Returning true keeps the key from the line edit, so its returnPressed signal does
            // not store the name and close the field a second time.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Enter || key == Qt::Key_Return) {
                storeCategoryName(EditCat->text());
                closeCategoryField();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ bank pane

int MBANK::chosenSlot() const
{
    // Gives the slot number kept in the row, or -1 when no row is chosen. Callers have to test for
    // that before they index the bank.
    const int row = PrGrid->listIndex();
    return row < 0 ? -1 : PrGrid->hiddenIndex(row);
}

void MBANK::setBankRow(int slot)
{
    // The slot is also the row number, so the list must already have a row for it. An empty slot
    // keeps its label and index but shows no name and no category.
    const ProgramRef program = bankProgram(shownBank_, slot);
    PrGrid->setCell(slot, 0, slotLabel(shownBank_, slot));
    PrGrid->setCell(slot, 1, program ? QString::fromLatin1(program->Name()) : QString());
    PrGrid->setCell(slot, 2, program ? Program_Module::shownCategory(program->Cat()) : QString());
    PrGrid->setCell(slot, 3, QString::number(slot));
}

void MBANK::Bank_DisplayAll()
{
    const Declarations::ShowingGuard showing;
    const QString letter = bankLetter(shownBank_);
    PrGrid->clearSelection();
    // The rows must exist before setBankRow writes their cells.
    PrGrid->setRowCount(Declaration_Module::BankSlots);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
        setBankRow(slot);
    // The captions of these four items name the shown bank, so the user sees which bank a command
    // will affect. An item that is not found is passed over.
    auto retitle = [this](const char *name, const QString &text) {
        if (QAction *item = Menus::findItem(MenuBank, QString::fromLatin1(name)))
            item->setText(text);
    };
    retitle("mnuLUD", QStringLiteral("Load to Bank ") + letter);
    retitle("mnuSUD", QStringLiteral("Save Bank ") + letter);
    retitle("mnuTR", QStringLiteral("Transmit Bank ") + letter);
    retitle("mnuRC", QStringLiteral("Receive Bank ") + letter);
}

void MBANK::BankButton_Action(int index)
{
    // There are four buttons whatever ProgramBanks says, so the index is checked before it becomes
    // the current bank.
    if (index < 0 || index >= Declaration_Module::ProgramBanks)
        return;
    // Only the bank changes. Cur_SPr keeps its slot number, and no program is chosen until the
    // user picks a row.
    Program_Module::Cur_SBn = index;
    shownBank_ = index;
    Bank_DisplayAll();
}

void MBANK::Change_BankSelection(int row)
{
    if (row < 0 || PrGrid->rowCount() == 0 || Declarations::GONOT)
        return;
    const int slot = PrGrid->hiddenIndex(row);
    if (!isSlot(slot))
        return;
    // Recorded in both modes, before the two ways part.
    PRG_Lib_Module::Cur_InBank = slot;
    // Unchecked, the program is chosen by its bank and slot through SelectPrg. Checked, the
    // current position is set here and the program held in the bank store is handed to
    // Send_Edit_Program instead.
    if (!AutoA->isChecked()) {
        Program_Module::SelectPrg(shownBank_, slot);
        return;
    }
    Program_Module::Cur_SBn = shownBank_;
    Program_Module::Cur_SPr = slot;
    const ProgramRef program = bankProgram(shownBank_, slot);
    // An empty or incomplete program is not sent, although the current position has already moved
    // to its slot.
    if (program && program->OK()) {
        const Declarations::ShowingGuard showing;
        ZZZZZ::Send_Edit_Program(*program, false);
    }
}

void MBANK::RenameB()
{
    const int slot = chosenSlot();
    if (slot < 0)
        return;
    ModPop::ProgramListMenu(ModPop::ListAction::Rename, shownBank_, slot);
}

void MBANK::CopyFromBank()
{
    // Reset once before the loop and not per row, because the paste methods take this count as the
    // number of programs on the clipboard.
    Declaration_Module::COPY_PROG_COUNT = 0;
    for (const int row : PrGrid->selectedRowsInOrder())
        ModPop::ProgramListMenu(ModPop::ListAction::Copy, shownBank_, PrGrid->hiddenIndex(row));
}

void MBANK::PasteToBank()
{
    if (!ModPop::clipboardProgram())
        return;
    const int first = PrGrid->listIndex();
    const int n = Declaration_Module::COPY_PROG_COUNT;
    if (first < 0 || n <= 0)
        return;
    const QString nl = QStringLiteral("\n");
    // The range named in the question stops at the end of the bank. With 128 slots, five programs
    // pasted at row 126 give min(130, 127) = 127, so the text names the last two slots only.
    const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
    const QString text = n == 1
        ? QStringLiteral("Write/Replace Program: ") + nl + PrGrid->cellText(first, 0) + nl + QStringLiteral(" in the Bank?")
        : QStringLiteral("Write/Replace Programs: ") + nl + PrGrid->cellText(first, 0) + QStringLiteral("...")
              + PrGrid->cellText(last, 0) + nl + QStringLiteral(" in the Bank?");
    ZZZZZ::MqBOX(text);
    // Read straight after the question, as OKSelect is shared by all such boxes. Answer 1 writes
    // through Send_Write_Program, 2 stores in the bank without sending, and anything else cancels.
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    const int bank = shownBank_;
    // Copies first: a write may change the clipboard's neighbours' rows.
    std::vector<std::shared_ptr<Rodev_program>> copies;
    for (int k = 0; k < n && first + k < Declaration_Module::BankSlots; ++k) {
        // A missing entry is kept as null so that the following programs hold their distance:
        // copies A, null, C pasted at row 10 go to 10 and 12, and row 11 is left alone.
        const ProgramRef entry = k < static_cast<int>(Declaration_Module::COPY_PRG.size())
            ? Declaration_Module::COPY_PRG[static_cast<size_t>(k)] : nullptr;
        if (entry)
            copies.push_back(copyOf(*entry));
        else
            copies.push_back(nullptr);
    }
    for (size_t k = 0; k < copies.size(); ++k) {
        const int slot = PrGrid->hiddenIndex(first + static_cast<int>(k));
        if (!copies[k] || !isSlot(slot))
            continue;
        if (answer == 1)
            ZZZZZ::Send_Write_Program(*copies[k], bank, slot);
        else
            storeInBank(*copies[k], bank, slot);
    }
}

void MBANK::InitializeChosenSlot()
{
    const int slot = chosenSlot();
    if (slot < 0)
        return;
    // A new record takes the slot and the old one is not reset in place, so code that still holds
    // the old program keeps it unchanged. The store is updated before the program is sent.
    auto program = std::make_shared<Rodev_program>();
    program->INITIALIZE();
    EVL_PROG[static_cast<size_t>(shownBank_)][static_cast<size_t>(slot)] = program;
    ZZZZZ::Send_Write_Program(*program, shownBank_, slot);
}

bool MBANK::Bank_Warning()
{
    // Reads the answer of the question asked just before, so no other box may come in between.
    // Answer 1 goes on only if the save succeeds, 2 goes on without saving, and anything else
    // stops the caller.
    switch (Declaration_Module::OKSelect) {
    case 1:
        return Files_Module::F_SAVE(Files_Module::Kind::ProgramBank, QString(), shownBank_, QByteArray());
    case 2:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------- library pane

void MBANK::showLibraryCategory(int cat, int rows)
{
    // The list is as high as its rows need, and the scroll bar appears only when listScrolls says
    // so. The count comes from LIB_SIZE and not from rows. cat is used as an index unchecked, so
    // callers pass a valid one.
    LbGrid->resize(LbGrid->width(), LibraryPane::listHeight(rows));
    LbGrid->setVerticalScrollBarPolicy(LibraryPane::listScrolls(rows) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    CatNu[static_cast<size_t>(cat)]->setText(LibraryPane::countCaption(PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]));
}

void MBANK::CatN_MouseDown(int index)
{
    EditCat->hide();
    // Ends any renaming before the category changes, which also clears NoGo.
    closeCategoryField();
    // The display call fills the list through the pane; only then does scrolling to the top apply
    // to the new rows.
    PRG_Lib_Module::Libra_DisplayCat(index);
    LbGrid->scrollToTop();
}

void MBANK::CatN_DblClick(int index)
{
    if (index < 0 || index >= Libraries::Categories)
        return;
    const QLabel *name = CatN[static_cast<size_t>(index)];
    EditCat->setGeometry(name->x(), name->y(), name->width(), 22);
    // The field takes its place and text from index, but the name is stored under the current
    // category, so index has to be Cur_Cat. Keeping the number here means that a later change of
    // category does not send the typed text to another one.
    RenTxTNo = Cur_Cat;
    EditCat->setText(name->text().trimmed());
    EditCat->show();
    EditCat->raise();
    EditCat->setFocus(Qt::OtherFocusReason);
    NoGo = true;
}

void MBANK::storeCategoryName(const QString &text)
{
    // RenTxTNo is checked because it is used as an index both in the library and in CatN.
    if (RenTxTNo < 0 || RenTxTNo >= Libraries::Categories)
        return;
    PRG_Lib_Module::setCategoryName(RenTxTNo, text);
    // Read back from CatLabel, so the label shows what was really stored and not simply what was
    // typed.
    CatN[static_cast<size_t>(RenTxTNo)]->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(RenTxTNo)]);
}

void MBANK::closeCategoryField()
{
    EditCat->hide();
    // Nothing is stored here; the text was saved while it was typed. Clearing NoGo lets the edit
    // commands work again.
    NoGo = false;
}

void MBANK::CatNu_MouseDown(int index)
{
    // Brings the small arrow level with the clicked count and remembers the category as the target
    // for SSCommand1_Action(2). Nothing moves until that button is pressed.
    SSCommand1[2]->move(SSCommand1[2]->x(), CatNu[static_cast<size_t>(index)]->y());
    Cur_MoveTo = index;
}

void MBANK::transferColumnClick(int x, int y)
{
    const QToolButton *button = SSCommand1[2];
    // Lets the user click in the empty column above or below the small arrow. With the button at x
    // = 605 and 30 wide, 606 to 634 count as a hit.
    if (x <= button->x() || x >= button->x() + button->width())
        return;
    for (int i = 0; i < Libraries::Categories; ++i) {
        const int top = CatNu[static_cast<size_t>(i)]->y();
        // The band is open at both ends: a row with its top at 39 takes y from 40 to 54, and a
        // click between two rows chooses nothing.
        if (y > top && y < top + 16) {
            CatNu_MouseDown(i);
            return;
        }
    }
}

void MBANK::Change_LibSelection(int row)
{
    if (row < 0 || LbGrid->rowCount() == 0)
        return;
    const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, LbGrid->hiddenIndex(row));
    // Choosing a library row sends the program only while Auto Dump is checked, and only if the
    // entry exists and is complete.
    if (!AutoL->isChecked() || !program || !program->OK())
        return;
    const Declarations::ShowingGuard showing;
    ZZZZZ::Send_Edit_Program(*program, true);
}

void MBANK::mnuLCopyAction()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    Declaration_Module::COPY_PROG_COUNT = 0;
    // These copies share the clipboard with those from the bank, so library programs can be pasted
    // into a bank and the other way round.
    for (const int row : LbGrid->selectedRowsInOrder())
        ModPop::ProgramListMenu(ModPop::ListAction::CopyLibrary, Cur_Cat, LbGrid->hiddenIndex(row));
}

void MBANK::mnuLDelAction()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    QList<int> indices;
    for (const int row : LbGrid->selectedRowsInOrder())
        indices << LbGrid->hiddenIndex(row);
    // Highest index first: a deletion may move later entries up, but the lower indices still to
    // come stay correct. With 2 and 5 chosen, 5 goes first and 2 still means the same program.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (const int index : indices)
        PRG_Lib_Module::Libra_DeleteItemS(index, Cur_Cat);
    // Shown once after all deletions, because the rows still carry the old indices until then.
    PRG_Lib_Module::Libra_DisplayCat(Cur_Cat);
}

void MBANK::mnuLPasteAction()
{
    if (!ModPop::clipboardProgram())
        return;
    const int cat = Cur_Cat;
    // Bounded by the count and by the size of the array, so a count that is too large cannot read
    // past the clipboard.
    for (int k = 0; k < Declaration_Module::COPY_PROG_COUNT && k < static_cast<int>(Declaration_Module::COPY_PRG.size()); ++k) {
        // A failed addition ends the loop only when the category has no room left. If it failed
        // for another reason, just that program is skipped.
        if (const ProgramRef entry = Declaration_Module::COPY_PRG[static_cast<size_t>(k)])
            if (!PRG_Lib_Module::Libra_AddItem(*entry, cat) && PRG_Lib_Module::roomIn(cat) == 0)
                break;
    }
}

void MBANK::RenameL()
{
    if (LbGrid->rowCount() == 0 || LbGrid->listIndex() < 0)
        return;
    const int index = LbGrid->hiddenIndex(LbGrid->listIndex());
    const ProgramRef entry = PRG_Lib_Module::entry(Cur_Cat, index);
    if (!entry)
        return;
    // The dialog gets the place "LL" along with category and index. The new name comes back
    // through MBankFollowers::renamed, which is registered for that place and updates the row.
    Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { dialog.Set_RenameP(entry, Cur_Cat, index, QStringLiteral("LL")); });
}

void MBANK::CopyFromTopToLib()
{
    using Declaration_Module::TopPKids;
    // The stored count is limited to the array, and the search below raises a negative count to 0
    // so that its end cannot lie before its beginning.
    const int count = std::min(Declaration_Module::TopPKidsCount, static_cast<int>(TopPKids.size()));
    // The genetics window open, and its Top Offspring list holding at least
    // one whole program: entries past the count or left incomplete are not.
    const bool usable = std::any_of(TopPKids.begin(), TopPKids.begin() + std::max(count, 0),
                                    [](const ProgramRef &kid) { return kid && kid->OK(); });
    if (Declaration_Module::Win_GENE == 0 || !usable) {
        message(QStringLiteral("Nothing to paste!"));
        return;
    }
    const int cat = Cur_Cat;
    for (int k = 0; k < count; ++k) {
        const ProgramRef kid = TopPKids[static_cast<size_t>(k)];
        if (!kid || !kid->OK())
            continue;
        // Sets the category on the offspring itself and not on a copy, so the entry in TopPKids
        // changes too.
        kid->SetCat(cat);
        if (!PRG_Lib_Module::Libra_AddItem(*kid, cat) && PRG_Lib_Module::roomIn(cat) == 0)
            break;
    }
    Commands::run(501);
}

// -------------------------------------------------------- drag and drop

bool MBANK::PrGrid_DragRow(int)
{
    // The row argument is not used: the whole selection goes into the buffer, so one drag can
    // carry several bank programs. Emptying it first keeps earlier programs out.
    emptyDragBuffer();
    bool buffered = false;
    for (const int row : PrGrid->selectedRowsInOrder()) {
        const ProgramRef program = bankProgram(shownBank_, PrGrid->hiddenIndex(row));
        buffered = PRG_Lib_Module::DragProgram(program.get());
    }
    return buffered;
}

bool MBANK::LbGrid_DragRow(int row)
{
    emptyDragBuffer();
    if (row < 0 || row >= LbGrid->rowCount())
        return false;
    const int index = LbGrid->hiddenIndex(row);
    const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, index);
    if (!PRG_Lib_Module::DragProgram(program.get()))
        return false;
    // Remembers which entry was dragged, since the buffer holds only the program. CatN_DropObject
    // needs the index to take the entry out of its old category, so it is set only after buffering
    // has worked.
    PRG_Lib_Module::DragPosition = index;
    return true;
}

void MBANK::CatN_DropObject(int index, const QString &tag)
{
    if (index < 0 || index >= Libraries::Categories || Program_Module::drag_prg_count <= 0)
        return;
    // Programs from the bank or the genetics lists are added and stay where they came from. Only a
    // drag within the library, handled further down, is a move.
    if (tag == BankPreset || tag == TopOffspring || tag == TheKid) {
        for (int k = 0; k < Program_Module::drag_prg_count; ++k) {
            if (const ProgramRef program = dragged(k)) {
                program->SetCat(index);
                if (!PRG_Lib_Module::Libra_AddItem(*program, index) && PRG_Lib_Module::roomIn(index) == 0)
                    break;
            }
        }
        emptyDragBuffer();
        return;
    }
    // Dropping on the category the program is already in changes nothing.
    if (tag != LibPanel || index == Cur_Cat)
        return;
    // Moved: the selected library programs, into category index in row
    // order; only those that arrived leave the shown category.
    const QList<int> rows = LbGrid->selectedRowsInOrder();
    if (rows.isEmpty())
        return;
    QList<int> moved;
    // With a single row selected, the entry recorded when the drag began is taken. With more, the
    // buffer holds only one of them, so the indices come from all selected rows.
    const QList<int> indices = rows.size() == 1 ? QList<int>{PRG_Lib_Module::DragPosition} : [&] {
        QList<int> all;
        for (const int row : rows)
            all << LbGrid->hiddenIndex(row);
        return all;
    }();
    for (const int i : indices) {
        const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, i);
        if (!program)
            continue;
        // The category is set on a copy, so the original is unchanged if the target refuses it.
        Rodev_program copy;
        copy.CopyFrom(*program);
        copy.SetCat(index);
        if (PRG_Lib_Module::Libra_AddItem(copy, index))
            moved << i;
        else if (PRG_Lib_Module::roomIn(index) == 0)
            break;
    }
    emptyDragBuffer();
    // Deleting waits until all additions are done, then runs from the highest index down. If 3, 7
    // and 9 are chosen and the target fills up after two, moved holds 3 and 7; 7 goes, then 3, and
    // 9 stays in its category.
    std::sort(moved.begin(), moved.end(), std::greater<int>());
    for (const int i : moved)
        PRG_Lib_Module::Libra_DeleteItemS(i, Cur_Cat);
    PRG_Lib_Module::Libra_DisplayCat(Cur_Cat);
}

void MBANK::LbGrid_DropObject(const QString &tag)
{
    // A drag from the library list itself is refused here, so a program dropped back on its own
    // list is not doubled.
    if (Program_Module::drag_prg_count <= 0 || (tag != BankPreset && tag != TopOffspring && tag != TheKid))
        return;
    const int cat = Cur_Cat;
    for (int k = 0; k < Program_Module::drag_prg_count; ++k) {
        if (const ProgramRef program = dragged(k)) {
            program->SetCat(cat);
            if (!PRG_Lib_Module::Libra_AddItem(*program, cat) && PRG_Lib_Module::roomIn(cat) == 0)
                break;
        }
    }
}

void MBANK::PrGrid_DropObject(const QString &tag, int row)
{
    if (Program_Module::drag_prg_count <= 0)
        return;
    // The slot the user dropped on, or else the row chosen in the list.
    const int target = row >= 0 ? PrGrid->hiddenIndex(row) : chosenSlot();
    // Covers both a drop outside the rows with nothing chosen, which gives -1, and a row whose
    // index is no slot.
    if (!isSlot(target))
        return;
    const int bank = shownBank_;
    // Offspring are written one at a time: only the first buffered program is used, without a
    // question. The copy keeps the written record apart from the drag buffer.
    if (tag == TopOffspring || tag == TheKid) {
        if (const ProgramRef program = dragged(0))
            ZZZZZ::Send_Write_Program(*copyOf(*program), bank, target);
        return;
    }
    // A drag that began in the bank list ends here, so programs are not rearranged by dropping
    // them within it.
    if (tag != LibPanel)
        return;
    const QList<int> rows = LbGrid->selectedRowsInOrder();
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return;
    // One selected row means that the buffered program is the whole selection, so it is written at
    // once without asking.
    if (n == 1) {
        if (const ProgramRef program = dragged(0))
            ZZZZZ::Send_Write_Program(*copyOf(*program), bank, target);
        return;
    }
    const QString nl = QStringLiteral("\n");
    // target counts from 0, the text from 1. Three programs at target 10 fill slots 10 to 12,
    // shown as 11 to 13; at target 126 the sum 130 passes 128 and the text ends at "128".
    const QString last = target + 1 + n > Declaration_Module::BankSlots ? QStringLiteral("128") : twoDigits(target + n);
    ZZZZZ::MqBOX(QStringLiteral("Write/Replace Programs: ") + nl + twoDigits(target + 1) + QStringLiteral(" to ") + last
                 + nl + QStringLiteral(" in the Bank?"));
    // Unlike the other transfers, this one has no choice of storing without sending; any answer
    // but 1 cancels.
    if (Declaration_Module::OKSelect != 1)
        return;
    MsgTr *status = MsgTr::accessor();
    status->Stat->setText(QStringLiteral("Transmitting..."));
    status->show();
    // The programs are read before the first write changes anything.
    std::vector<std::shared_ptr<Rodev_program>> programs;
    for (const int r : rows) {
        if (const ProgramRef entry = PRG_Lib_Module::entry(Cur_Cat, LbGrid->hiddenIndex(r)))
            programs.push_back(copyOf(*entry));
    }
    int slot = target;
    // Entries that were missing are not in the list, so the programs close up without gaps. Those
    // that would pass the end of the bank are dropped.
    for (const auto &program : programs) {
        if (slot >= Declaration_Module::BankSlots)
            break;
        // Asked for again in each round, because the status window may have been closed during the
        // transfer.
        if (MsgTr *open = MsgTr::current())
            open->Stat->setText(QStringLiteral("Transmitting... %1").arg(slot));
        ZZZZZ::Send_Write_Program(*program, bank, slot);
        ++slot;
    }
    if (MsgTr *open = MsgTr::current())
        open->close();
    emptyDragBuffer();
}

void MBANK::RadioButton1_Action()
{
    const bool drag = RadioButton1[0]->isChecked();
    PrGrid->setDragEnabled(drag);
    // Both lists follow the same setting, so a drag can begin in either of them or in neither.
    LbGrid->setDragEnabled(drag);
}

// ------------------------------------------- command buttons and transfers

void MBANK::PushB_Action(int index)
{
    namespace Kind = Files_Module::Kind;
    // Cases 1 to 7 do the same as the menu items mnuLUD, mnuSUD, mnuRC, mnuTR, mnuLibLoad,
    // mnuLibSave and mnuNEWL in runHandler, so a change here usually belongs there as well.
    switch (index) {
    case 0:
        PRG_Lib_Module::Libra_AddCurrent();
        break;
    case 1:
        Files_Module::F_LOAD(Kind::ProgramBank, QString(), shownBank_, 0);
        break;
    case 2:
        Files_Module::F_SAVE(Kind::ProgramBank, QString(), shownBank_, QByteArray());
        break;
    case 3:
        Commands::run(403, shownBank_);
        break;
    case 4:
        Commands::run(604, shownBank_);
        break;
    case 5:
        Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
        break;
    case 6:
        Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray());
        break;
    case 7:
        PRG_Lib_Module::Libra_NewLibrary();
        break;
    default:
        break;
    }
}

void MBANK::PushB1_Action()
{
    // While a category name is being typed, the Edit button does nothing.
    if (NoGo)
        return;
    ModPop::ProgramListMenu(ModPop::ListAction::EditCurrent, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
    hide();
    Module_Conf::Switch_Edit();
}

void MBANK::PushB2_Action()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, LbGrid->hiddenIndex(LbGrid->listIndex()));
    // Leaves before the window is hidden, so a missing entry does not take the user to the edit
    // view.
    if (!program)
        return;
    ZZZZZ::Send_Edit_Program(*program, true);
    hide();
    Module_Conf::Switch_Edit();
}

void MBANK::SSCommand1_Action(int index)
{
    const int bank = shownBank_;
    const int first = PrGrid->listIndex();
    if (first < 0)
        return;
    switch (index) {
    case 0: {
        const int cat = Cur_Cat;
        for (const int row : PrGrid->selectedRowsInOrder()) {
            // The current category gets copies; the bank programs keep their own category, because
            // SetCat works on the copy.
            const ProgramRef program = bankProgram(bank, PrGrid->hiddenIndex(row));
            if (!program)
                continue;
            Rodev_program copy;
            copy.CopyFrom(*program);
            copy.SetCat(cat);
            if (!PRG_Lib_Module::AddPresetToLibLg(copy, cat) && PRG_Lib_Module::roomIn(cat) == 0) {
                message(QStringLiteral("The category is full: no more programs can be added to it."));
                break;
            }
        }
        // Reached also after a full category has ended the loop, so the programs added before that
        // are listed.
        PRG_Lib_Module::Libra_DisplayCat(cat);
        break;
    }
    case 1: {
        const QList<int> rows = LbGrid->selectedRowsInOrder();
        if (rows.isEmpty())
            return;
        const int n = static_cast<int>(rows.size());
        const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
        const QString nl = QStringLiteral("\n");
        const QString text = n == 1
            ? QStringLiteral("Write/Replace Program: ") + nl + PrGrid->cellText(first, 0) + nl + QStringLiteral(" in the Bank?")
            : QStringLiteral("Write/Replace Programs: ") + nl + PrGrid->cellText(first, 0) + QStringLiteral("...")
                  + PrGrid->cellText(last, 0) + nl + QStringLiteral(" in the Bank?");
        ZZZZZ::MqBOX(text);
        // The same answers as in PasteToBank: 1 writes through Send_Write_Program, 2 changes the
        // store alone.
        const int answer = Declaration_Module::OKSelect;
        if (answer != 1 && answer != 2)
            return;
        // All selected entries are copied before the first write. Missing ones are left out, so
        // here, unlike in PasteToBank, later programs move up to fill the gap.
        std::vector<std::shared_ptr<Rodev_program>> programs;
        for (const int r : rows) {
            if (const ProgramRef entry = PRG_Lib_Module::entry(Cur_Cat, LbGrid->hiddenIndex(r)))
                programs.push_back(copyOf(*entry));
        }
        // The first chosen row serves as the slot number, which holds because Bank_DisplayAll puts
        // every slot in the row of the same number.
        int slot = first;
        for (const auto &program : programs) {
            if (slot >= Declaration_Module::BankSlots)
                break;
            if (answer == 1)
                ZZZZZ::Send_Write_Program(*program, bank, slot);
            else
                EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = copyOf(*program);
            // Storing directly in the bank does not touch the list, so the row is rewritten here.
            setBankRow(slot);
            ++slot;
        }
        break;
    }
    case 2: {
        const int target = Cur_MoveTo;
        // Moving a category's programs to itself would add copies and then delete the originals,
        // so it is refused.
        if (Cur_Cat == target || LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
            return;
        QList<int> moved;
        for (const int row : LbGrid->selectedRowsInOrder()) {
            const int i = LbGrid->hiddenIndex(row);
            const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, i);
            if (!program)
                continue;
            Rodev_program copy;
            copy.CopyFrom(*program);
            copy.SetCat(target);
            if (PRG_Lib_Module::AddPresetToLibLg(copy, target))
                moved << i;
            else if (PRG_Lib_Module::roomIn(target) == 0)
                break;
        }
        // Displaying the current category below refreshes only that category's count, so the
        // target's is written here.
        CatNu[static_cast<size_t>(target)]->setText(LibraryPane::countCaption(PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(target)]));
        // Only the programs that arrived leave the shown category.
        std::sort(moved.begin(), moved.end(), std::greater<int>());
        for (const int i : moved)
            PRG_Lib_Module::Libra_DeleteItemS(i, Cur_Cat);
        PRG_Lib_Module::Libra_DisplayCat(Cur_Cat);
        break;
    }
    default:
        break;
    }
}

// ------------------------------------------------------------------ menus

void MBANK::chooseItem(const QString &name)
{
    Menus::dispatch(name, [this](const QString &item, bool &handled) { return runHandler(item, handled); });
}

bool MBANK::runHandler(const QString &request, bool &handled)
{
    // "?name" only asks whether the window has a handler of that name.
    const bool asking = request.startsWith(QLatin1Char('?'));
    // Both kinds of request compare the same bare name, so what is offered as available and what
    // runs cannot drift apart.
    const QString name = asking ? request.mid(1) : request;
    handled = false;
    // The chain below only picks an action. It stays empty for an unknown name, and the code at
    // the end decides whether to run it, so asking has no side effect. The return value says that
    // a handler exists; handled says that it has run.
    std::function<void()> run;
    // Code and argument are captured by value, since the action runs after route has returned.
    auto route = [](int code, int arg = 0) { return [code, arg] { Commands::run(code, arg); }; };
    namespace Kind = Files_Module::Kind;
    if (same(name, "mnuLUD"))
        run = [this] { Files_Module::F_LOAD(Kind::ProgramBank, QString(), shownBank_, 0); };
    else if (same(name, "mnuSUD"))
        run = [this] { Files_Module::F_SAVE(Kind::ProgramBank, QString(), shownBank_, QByteArray()); };
    else if (same(name, "mnuLFUB"))
        run = [this] { mnuLFUBAction(); };
    else if (same(name, "mnuMS") || same(name, "MIDIMidiSetup"))
        run = route(502);
    else if (same(name, "mnuPaste"))
        run = [this] { PasteToBank(); };
    else if (same(name, "mnuLPaste"))
        run = [this] { mnuLPasteAction(); };
    else if (same(name, "mnuLibSave"))
        run = [] { Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()); };
    else if (same(name, "mnuLibLoad"))
        run = [] { Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0); };
    else if (same(name, "mnuNEWL"))
        run = [] { PRG_Lib_Module::Libra_NewLibrary(); };
    else if (same(name, "mnuRC"))
        run = [this] { Commands::run(403, shownBank_); };
    else if (same(name, "mnuTR"))
        run = [this] { Commands::run(604, shownBank_); };
    else if (same(name, "mnuLCopy"))
        run = [this] { mnuLCopyAction(); };
    else if (same(name, "mnuLDel"))
        run = [this] { mnuLDelAction(); };
    else if (same(name, "mnuLCut"))
        run = [this] {
            mnuLCopyAction();
            mnuLDelAction();
        };
    else if (same(name, "mnuRenCat"))
        run = [this] { CatN_DblClick(Cur_Cat); };
    else if (same(name, "mnuCopy"))
        run = [this] { CopyFromBank(); };
    else if (same(name, "mnuLRen"))
        run = [this] { RenameL(); };
    else if (same(name, "mnuIni"))
        run = [this] { InitializeChosenSlot(); };
    else if (same(name, "mnuRen"))
        run = [this] { RenameB(); };
    else if (same(name, "mnuAFT"))
        run = [this] { CopyFromTopToLib(); };
    else if (same(name, "BankNewBank"))
        run = [this] { BankNewBankAction(); };
    else if (same(name, "OptionsGenetics"))
        run = route(503);
    else if (same(name, "OptionsPiano"))
        run = route(504);
    else if (same(name, "MIDIGlobalSettings"))
        run = route(507);
    else if (same(name, "FilePhantomProgramBanks"))
        run = route(508);
    else if (same(name, "EditClearCategory"))
        run = [this] {
            if (LbGrid->rowCount() > 0)
                PRG_Lib_Module::Libra_ClearCat(Cur_Cat);
        };
    else if (same(name, "LoadFactoryPresetsRodev"))
        run = [this] { LoadFactoryPresetsAction(); };
    else if (same(name, "FileLoadAllRodevData"))
        run = route(300);
    else if (same(name, "FileSaveAllRodevData"))
        run = route(200);
    else if (same(name, "EditProgramFromLib"))
        run = [this] {
            // Unlike the Edit button above the library list, this sends the program but keeps the
            // window open and does not switch to the edit view.
            if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
                return;
            if (const ProgramRef program = PRG_Lib_Module::entry(Cur_Cat, LbGrid->hiddenIndex(LbGrid->listIndex())))
                ZZZZZ::Send_Edit_Program(*program, true);
        };
    else if (same(name, "EditProgramFromBank"))
        run = [this] {
            // The same block as in PushB1_Action while a category name is being typed, but without
            // hiding the window.
            if (!NoGo)
                ModPop::ProgramListMenu(ModPop::ListAction::EditCurrent, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        };
    else if (same(name, "FileAbout"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("AppleAbout")); };
    else if (same(name, "HelpRodevHelp") || same(name, "HelpOnLine"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("HelpHelpOnLine")); };
    else if (same(name, "FileClose")) {
        // Asking whether Close is available must not close the window, so both steps wait for a
        // real choice.
        if (!asking) {
            close();
            handled = true;
        }
        return true;
    } else if (same(name, "CloseMenu")) {
        run = [this] { close(); };
    }
    if (!run)
        return false;
    if (!asking) {
        run();
        // Handled here: the application's handler of the same name does not
        // run it a second time.
        handled = true;
    }
    return true;
}

void MBANK::mnuLFUBAction()
{
    ZZZZZ::MOKBox(QStringLiteral("Sort bank programs into corresponding library categories?"));
    // Answer 1 sorts each program by its own category, 2 puts them all into the shown category,
    // and anything else cancels.
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    const bool sorted = answer == 1;
    LbGrid->setVisible(false);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot) {
        const ProgramRef program = bankProgram(shownBank_, slot);
        if (!program)
            continue;
        // With sorting on, fileCategory turns the category stored in the program into a library
        // category; without it, every program gets Cur_Cat.
        const int cat = sorted ? Libraries::fileCategory(program->Cat()) : Cur_Cat;
        if (!PRG_Lib_Module::AddPresetToLibLg(*program, cat) && PRG_Lib_Module::roomIn(cat) == 0) {
            message(QStringLiteral("The category is full: no more programs can be added to it."));
            // Breaks instead of returning, so that the counts are refreshed and the hidden list is
            // shown again below.
            break;
        }
    }
    // Sorting can reach several categories, so the counts are refreshed for the library and not
    // just for the one on display.
    PRG_Lib_Module::Libra_DispNumsInCat();
    PRG_Lib_Module::Libra_DisplayCat(Cur_Cat);
    LbGrid->setVisible(true);
}

void MBANK::BankNewBankAction()
{
    ZZZZZ::MOKBox(QStringLiteral("Would you like to save changes to the Rodev Bank?"));
    // Uses the answer to the question above. The bank is emptied only after a successful save or
    // an explicit choice not to save.
    if (!Bank_Warning())
        return;
    Program_Module::initial_PRG_bank(shownBank_, true);
    Bank_DisplayAll();
}

void MBANK::LoadFactoryPresetsAction()
{
    TMAIN::loadFactoryPresets();
    // The rows hold copies of names and categories, so they keep showing the old programs until
    // the list is built again.
    Bank_DisplayAll();
}
