#include "CBANK.h"
#include "MBANK.h"

#include "ModeSwitch.h"
#include "TMAIN.h"

#include "controls/ManagerGrid.h"
#include "controls/NoteKeys.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SlotMarks.h"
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
#include <deque>

namespace {

bool quitting = false;

template <typename Shelf>
using Ref = typename Shelf::Ref;
template <typename Shelf>
using Record = typename Shelf::Record;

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
    return i == 23 ? 499 : i < 3 ? 39 + 20 * i : 37 + 20 * i;
}

QString bankLetter(int bank)
{
    return QString(QChar(char16_t(u'A' + bank)));
}

QString threeDigits(int slot)
{
    return QStringLiteral("%1").arg(slot + 1, 3, 10, QLatin1Char('0'));
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isSlot(int slot)
{
    return slot >= 0 && slot < Declaration_Module::BankSlots;
}

void message(QWidget *window, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, window);
    box.setObjectName(window->objectName() + QStringLiteral("Message"));
    box.exec();
}

// A record of its own holding a copy of the sound.
template <typename Record>
std::shared_ptr<Record> copyOf(const Record &sound)
{
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(sound);
    return copy;
}

} // namespace

// The four program banks, the program library, the program clipboard and
// drag buffer, the program senders.
struct ProgramShelf
{
    using Record = Rodev_program;
    using Ref = ProgramRef;
    using PaneView = ProgramLibraryPaneView;
    static constexpr int Banks = Declaration_Module::ProgramBanks;
    static constexpr SoundDrags::Kind DragKind = SoundDrags::Kind::Program;
    static constexpr int BankFile = Files_Module::Kind::ProgramBank;
    static constexpr int IntoLibraryFile = Files_Module::Kind::ProgramsIntoLibrary;
    static constexpr int LibraryFile = Files_Module::Kind::ProgramLibrary;
    static constexpr int ReceiveCode = 403;
    static constexpr int TransmitCode = 604;
    static inline const QString ObjectName = QStringLiteral("MBANK");
    static inline const QString Title = QStringLiteral("Rodev Program Bank Manager");
    static inline const QString MenuBarName = QStringLiteral("MenuBank");
    static inline const QString LibraryPlace = QStringLiteral("LL");
    static inline const QString ToolTipPlural = QStringLiteral("programs");
    static inline const QString SortQuestion = QStringLiteral("Sort bank programs into corresponding library categories?");
    static constexpr const char *GeneticsCaption = "Program Genetics";
    // Layout where the two windows differ: the bank list sits below the bank buttons.
    static constexpr int AutoTop = 33, RadioTop = 32, EditLeft = 236, EditWidth = 65, LibraryEditLeft = 745;
    static constexpr int SeparatorLeft = 325, ListTop = 89, ListHeight = 470;
    static constexpr std::array<int, 8> ButtonLefts{335, 11, 86, 161, 236, 595, 670, 520};

    static QString word() { return QStringLiteral("Program"); }
    static QString slotLabel(int bank, int slot) { return bankLetter(bank) + threeDigits(slot); }
    static QString bankSuffix(int bank) { return bankLetter(bank); }
    static bool hidesIn(int mode) { return mode == Program_Module::ModeCombo; }
    static int &windowFlag() { return Declaration_Module::Win_Lib; }
    static int &currentBank() { return Program_Module::Cur_SBn; }
    static int &currentSlot() { return Program_Module::Cur_SPr; }
    static void select(int bank, int slot) { Program_Module::SelectPrg(bank, slot); }
    static Ref bankRecord(int bank, int slot)
    {
        if (bank < 0 || bank >= Banks || !isSlot(slot))
            return nullptr;
        return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    }
    // Into the bank on the computer only: the slot is marked as changed there.
    static void store(int bank, int slot, Ref sound)
    {
        if (!bankRecord(bank, slot))
            return;
        Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(sound);
        SlotMarks::setProgramMark(bank, slot, true);
    }
    static void refreshRow(int bank, int slot) { Program_Module::PrgBankList(bank, slot); }
    static bool marked(int bank, int slot) { return SlotMarks::programMarked(bank, slot); }
    static void initialBank(int bank, bool refresh) { Program_Module::initial_PRG_bank(bank, refresh); }
    static void Send_Write(Record &sound, int bank, int slot) { ZZZZZ::Send_Write_Program(sound, bank, slot); }
    static void Send_Edit(Record &sound, bool copy) { ZZZZZ::Send_Edit_Program(sound, copy); }
    static void ListMenu(int action, int bank, int slot) { ModPop::ProgramListMenu(action, bank, slot); }
    static Ref clipboardFirst() { return ModPop::clipboardProgram(); }
    static std::vector<Ref> &clipboard() { return Declaration_Module::COPY_PRG; }
    static int &clipboardCount() { return Declaration_Module::COPY_PROG_COUNT; }
    static std::vector<Ref> &topKids() { return Declaration_Module::TopPKids; }
    static int topKidsCount() { return Declaration_Module::TopPKidsCount; }
    static void rename(const Ref &sound, int cat, int index, const QString &place)
    {
        Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { dialog.Set_RenameP(sound, cat, index, place); });
    }

    static int category() { return PRG_Lib_Module::Cur_Cat; }
    static int size(int cat) { return PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]; }
    static Ref entry(int cat, int index) { return PRG_Lib_Module::entry(cat, index); }
    static int roomIn(int cat) { return PRG_Lib_Module::roomIn(cat); }
    static bool Libra_AddItem(const Record &sound, int cat) { return PRG_Lib_Module::Libra_AddItem(sound, cat); }
    static bool AddPresetToLibLg(const Record &sound, int cat) { return PRG_Lib_Module::AddPresetToLibLg(sound, cat); }
    static bool Libra_AddCurrent() { return PRG_Lib_Module::Libra_AddCurrent(); }
    static void Libra_DisplayCat(int cat) { PRG_Lib_Module::Libra_DisplayCat(cat); }
    static void Libra_DispNumsInCat() { PRG_Lib_Module::Libra_DispNumsInCat(); }
    static void Libra_DeleteItemS(int index, int cat) { PRG_Lib_Module::Libra_DeleteItemS(index, cat); }
    static void Libra_ClearCat(int cat) { PRG_Lib_Module::Libra_ClearCat(cat); }
    static bool Libra_NewLibrary() { return PRG_Lib_Module::Libra_NewLibrary(); }

    static bool drag(const Record *sound) { return PRG_Lib_Module::DragProgram(sound); }
    static int &dragCount() { return Program_Module::drag_prg_count; }
    static void emptyDragBuffer() { dragCount() = 0; }
    // Sound k of the drag buffer, or null.
    static Ref dragged(int k)
    {
        if (k < 0 || k >= dragCount() || k >= static_cast<int>(PRG_Lib_Module::drag_prg.size()))
            return nullptr;
        return PRG_Lib_Module::drag_prg[static_cast<size_t>(k)];
    }
};

// The one combo bank, the combo library, the combo clipboard and drag
// buffer, the combo senders.
struct ComboShelf
{
    using Record = Rodev_Combo;
    using Ref = ComboRef;
    using PaneView = ComboLibraryPaneView;
    static constexpr int Banks = 1;
    static constexpr SoundDrags::Kind DragKind = SoundDrags::Kind::Combo;
    static constexpr int BankFile = Files_Module::Kind::ComboBank;
    static constexpr int IntoLibraryFile = Files_Module::Kind::CombosIntoLibrary;
    static constexpr int LibraryFile = Files_Module::Kind::ComboLibrary;
    static constexpr int ReceiveCode = 401;
    static constexpr int TransmitCode = 603;
    static inline const QString ObjectName = QStringLiteral("CBANK");
    static inline const QString Title = QStringLiteral("Rodev Combo Bank Manager");
    static inline const QString MenuBarName = QStringLiteral("MenuBankC");
    static inline const QString LibraryPlace = QStringLiteral("LC");
    static inline const QString ToolTipPlural = QStringLiteral("Combos");
    static inline const QString SortQuestion = QStringLiteral("Sort bank Combos into corresponding library categories?");
    static constexpr const char *GeneticsCaption = "Genetics";
    // Layout where the two windows differ: one bank, so no bank buttons, and a longer list.
    static constexpr int AutoTop = 34, RadioTop = 33, EditLeft = 240, EditWidth = 60, LibraryEditLeft = 724;
    static constexpr int SeparatorLeft = 320, ListTop = 72, ListHeight = 487;
    static constexpr std::array<int, 8> ButtonLefts{335, 11, 86, 159, 236, 588, 656, 520};

    static QString word() { return QStringLiteral("Combo"); }
    static QString slotLabel(int, int slot) { return threeDigits(slot); }
    static QString bankSuffix(int) { return QString(); }
    static bool hidesIn(int mode) { return mode != Program_Module::ModeCombo; }
    static int &windowFlag() { return Declaration_Module::Win_LibC; }
    static int &currentBank() { return Program_Module::Cur_CBn; }
    static int &currentSlot() { return Program_Module::Cur_CPr; }
    static void select(int bank, int slot) { Program_Module::SelectCmb(bank, slot); }
    static Ref bankRecord(int bank, int slot)
    {
        if (bank < 0 || bank >= Banks || !isSlot(slot))
            return nullptr;
        return Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    }
    static void store(int bank, int slot, Ref sound)
    {
        if (!bankRecord(bank, slot))
            return;
        Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(sound);
        SlotMarks::setComboMark(bank, slot, true);
    }
    static void refreshRow(int bank, int slot) { Program_Module::CmbBankList(bank, slot); }
    static bool marked(int bank, int slot) { return SlotMarks::comboMarked(bank, slot); }
    static void initialBank(int bank, bool refresh) { Program_Module::initial_CMB_bank(bank, refresh); }
    static void Send_Write(Record &sound, int bank, int slot) { ZZZZZ::Send_Write_Combo(sound, bank, slot); }
    static void Send_Edit(Record &sound, bool copy) { ZZZZZ::Send_Edit_Combo(sound, copy); }
    static void ListMenu(int action, int bank, int slot) { ModPop::ComboListMenu(action, bank, slot); }
    static Ref clipboardFirst() { return ModPop::clipboardCombo(); }
    static std::vector<Ref> &clipboard() { return Declaration_Module::COPY_CMB; }
    static int &clipboardCount() { return Declaration_Module::COPY_CMB_COUNT; }
    static std::vector<Ref> &topKids() { return Declaration_Module::TopCKids; }
    static int topKidsCount() { return Declaration_Module::TopCKidsCount; }
    static void rename(const Ref &sound, int cat, int index, const QString &place)
    {
        Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { dialog.Set_RenameC(sound, cat, index, place); });
    }

    static int category() { return CMB_Lib_Module::Cur_CCat; }
    static int size(int cat) { return CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)]; }
    static Ref entry(int cat, int index) { return CMB_Lib_Module::entry(cat, index); }
    static int roomIn(int cat) { return CMB_Lib_Module::roomIn(cat); }
    static bool Libra_AddItem(const Record &sound, int cat) { return CMB_Lib_Module::Libra_AddItem(sound, cat); }
    static bool AddPresetToLibLg(const Record &sound, int cat) { return CMB_Lib_Module::AddPresetToLibLg(sound, cat); }
    static bool Libra_AddCurrent() { return CMB_Lib_Module::Libra_AddCurrent(); }
    static void Libra_DisplayCat(int cat) { CMB_Lib_Module::Libra_DisplayCat(cat); }
    static void Libra_DispNumsInCat() { CMB_Lib_Module::Libra_DispNumsInCat(); }
    static void Libra_DeleteItemS(int index, int cat) { CMB_Lib_Module::Libra_DeleteItemS(index, cat); }
    static void Libra_ClearCat(int cat) { CMB_Lib_Module::Libra_ClearCat(cat); }
    static bool Libra_NewLibrary() { return CMB_Lib_Module::Libra_NewLibrary(); }

    static bool drag(const Record *sound) { return CMB_Lib_Module::DragCombo(sound); }
    static int &dragCount() { return CMB_Lib_Module::drag_Cmb_count; }
    static void emptyDragBuffer() { dragCount() = 0; }
    static Ref dragged(int k)
    {
        if (k < 0 || k >= dragCount() || k >= static_cast<int>(CMB_Lib_Module::drag_Cmb.size()))
            return nullptr;
        return CMB_Lib_Module::drag_Cmb[static_cast<size_t>(k)];
    }
};

namespace {

// The menu bar's table: menus left to right, items top to bottom. In the
// shared table "@" stands for the kind's word and "#" for the genetics item.
template <typename Shelf>
const std::vector<Menus::ItemSpec> &menuBankTable()
{
    static const std::vector<Menus::ItemSpec> shared = {
        {"", "UntitledMenu8", "File", nullptr},
        {"UntitledMenu8", "FileLoadAllRodevData", "Load All Rodev Data", "Cmd+O"},
        {"UntitledMenu8", "FileSaveAllRodevData", "Save All Rodev Data", "Cmd+S"},
        {"UntitledMenu8", "UntitledSeparator", "-", nullptr},
        {"UntitledMenu8", "FileLoadFactoryPresets", "Load Factory Presets", nullptr},
        {"FileLoadFactoryPresets", "LoadFactoryPresetsRodev", "Rodev", nullptr},
        {"UntitledMenu8", "UntitledSeparator0", "-", nullptr},
        {"UntitledMenu8", "FileProgramBanks", "@ Banks", "Cmd+B"},
        {"UntitledMenu8", "FilePhantom@Banks", "Phantom @ Banks", "Cmd+Shift+L"},
        {"UntitledMenu8", "UntitledSeparator1", "-", nullptr},
        {"UntitledMenu8", "FileClose", "Close", "Cmd+W"},
        {"", "FileMenu", "&Bank", nullptr},
        {"FileMenu", "mnuCopy", "Copy", "Cmd+C"},
        {"FileMenu", "mnuPaste", "Paste", "Cmd+V"},
        {"FileMenu", "mnuRen", "Rename", "Cmd+N"},
        {"FileMenu", "mnuIni", "Initialize", "Cmd+I"},
        {"FileMenu", "Edit@FromBank", "Edit @ From Bank", "Cmd+E"},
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
        {"LibrarianMenu", "Edit@FromLib", "Edit @ From Lib", "Cmd+Shift+Option+E"},
        {"LibrarianMenu", "mnuLRen", "Rename @", "Cmd+Shift+Option+N"},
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
        {"Options", "OptionsGenetics", "#", "Cmd+Shift+G"},
        {"Options", "OptionsPiano", "V-Piano", "Cmd+P"},
        {"", "HelpMenu", "Help", nullptr},
        {"HelpMenu", "HelpRodevHelp", "Rodev Help", nullptr},
        {"HelpMenu", "FileAbout", "About", nullptr},
    };
    static std::deque<QByteArray> texts;
    static const std::vector<Menus::ItemSpec> table = [] {
        auto fill = [](const char *text) -> const char * {
            if (!text)
                return nullptr;
            QByteArray filled(text);
            filled.replace("@", Shelf::word().toLatin1()).replace("#", Shelf::GeneticsCaption);
            texts.push_back(filled);
            return texts.back().constData();
        };
        std::vector<Menus::ItemSpec> items;
        for (const Menus::ItemSpec &item : shared)
            items.push_back({fill(item.parent), fill(item.name), fill(item.caption), fill(item.shortcut)});
        return items;
    }();
    return table;
}

// Stores a copy of the sound into the bank slot without sending it; the
// slot's rows show it.
template <typename Shelf>
void storeInBank(const Record<Shelf> &sound, int bank, int slot)
{
    if (!Shelf::bankRecord(bank, slot))
        return;
    Shelf::store(bank, slot, copyOf(sound));
    Shelf::refreshRow(bank, slot);
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The library pane as the library code fills it.
template <typename Shelf>
struct ManagerLibraryPane : Shelf::PaneView
{
    BankManager<Shelf> *window;
    explicit ManagerLibraryPane(BankManager<Shelf> *w) : window(w) {}

    void displayCategory(int cat, const QList<LibraryPane::Row> &rows) override
    {
        if (cat < 0 || cat >= Libraries::Categories)
            return;
        ManagerGrid *list = window->LbGrid;
        list->setVisible(false);
        list->clearSelection();
        list->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            list->setCell(r, 0, rows[r].number);
            list->setCell(r, 1, QString::fromLatin1(rows[r].name));
            list->setCell(r, 2, rows[r].index);
        }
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
        if (bank != window->shownBank_ || row < 0 || row >= window->PrGrid->rowCount())
            return;
        window->PrGrid->setCell(row, 1, QString::fromLatin1(name));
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
        if (Shelf::hidesIn(mode) && Shelf::windowFlag() > 0)
            window->hide();
    }

    ProgramRef program(int cat, int index) override
    {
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
        for (int r = 0; entry && r < list->rowCount(); ++r) {
            if (list->hiddenIndex(r) == index)
                list->setCell(r, 1, QString::fromLatin1(entry->Name()));
        }
    }
};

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
SingleWindow<MBANK> programWindow;
SingleWindow<CBANK> comboWindow;

void followQuit()
{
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
    const int barHeight = MenuBank->sizeHint().height();
    setMinimumSize(343, 100 + barHeight);
    setMaximumSize(910, 566 + barHeight);
    resize(910, 566 + barHeight);
    registrations_ = std::make_unique<Registrations>(this);
}

template <typename Shelf>
BankManager<Shelf>::~BankManager() = default;

template <typename Shelf>
void BankManager<Shelf>::buildMenuBar()
{
    auto choose = [this](const QString &name) { chooseItem(name); };
    auto enabled = [this](const QString &name) {
        bool handled = false;
        return runHandler(QStringLiteral("?") + name, handled) || Menus::applicationHandlerAvailable(name);
    };
    MenuBank = Menus::buildBar(menuBankTable<Shelf>(), choose, enabled, this);
    MenuBank->setObjectName(Shelf::MenuBarName);
    layout_->setMenuBar(MenuBank);
}

template <typename Shelf>
void BankManager<Shelf>::buildControls()
{
    const SoundDrags::Kind kind = Shelf::DragKind;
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
    AutoA = check("AutoA", "Use Bank Data", 6, Shelf::AutoTop);
    AutoA->setToolTip(QStringLiteral("Use loaded data in the bank"));

    for (int i = 0; i < Libraries::Categories; ++i) {
        auto *name = new CategoryLabel(kind, i, client);
        place(name, "CatN", 387, categoryTop(i), 170, 15);
        name->setObjectName(QStringLiteral("CatN%1").arg(i));
        name->setFont(Skin::font(QStringLiteral("System"), i == 0 ? 13 : 12, i == 0));
        connect(name, &CategoryLabel::pressed, this, &BankManager::CatN_MouseDown);
        name->dropped = [this, i](const QString &tag) { CatN_DropObject(i, tag); };
        CatN[static_cast<size_t>(i)] = name;
        auto *count = new QLabel(QStringLiteral("-"), client);
        place(count, "CatNu", 566, countTop(i), 34, 13);
        count->setObjectName(QStringLiteral("CatNu%1").arg(i));
        count->setAlignment(Qt::AlignCenter);
        count->setFont(Skin::font(QStringLiteral("System"), 11));
        count->installEventFilter(this);
        CatNu[static_cast<size_t>(i)] = count;
    }

    LbGrid = new ManagerGrid(kind, 3, 16, client);
    place(LbGrid, "LbGrid", 641, 37, 249, 18);
    LbGrid->setHorizontalHeaderLabels({QStringLiteral("No."), Shelf::word(), QString()});
    LbGrid->setColumnWidth(0, 50);
    LbGrid->setColumnWidth(1, 200);
    LbGrid->setFont(Skin::font(QStringLiteral("System"), 13));
    LbGrid->horizontalHeader()->setFixedHeight(LibraryPane::ListHeadingHeight);
    // Rows of 16 pixels where the font fits them, else as tall as the font
    // needs: the list's height is reckoned from the rows as they are drawn.
    LbGrid->verticalHeader()->setDefaultSectionSize(
        std::max(LibraryPane::ListRowHeight, LbGrid->verticalHeader()->minimumSectionSize()));
    LbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LbGrid->setItemDelegate(new ManagerCellColours(
        [](int, int, bool, bool) { return QColor(Qt::black); },
        [](int, int, bool selected, bool) { return selected ? QColor(Qt::black) : QColor(255, 204, 102); }, LbGrid));
    LbGrid->dragTag = [this](int row) { return LbGrid_DragRow(row) ? LibPanel : QString(); };
    LbGrid->dropped = [this](const QString &tag, int) { LbGrid_DropObject(tag); };
    connect(LbGrid, &ManagerGrid::pressed, this, [] { Shelf::emptyDragBuffer(); });
    connect(LbGrid, &ManagerGrid::itemSelectionChanged, this, [this] {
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
        const QString tag = items[chosen].tag;
        if (tag == QLatin1String("C"))
            mnuLCopyAction();
        else if (tag == QLatin1String("P"))
            mnuLPasteAction();
        else if (tag == QLatin1String("X")) {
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
    place(PrGrid, "PrGrid", 7, Shelf::ListTop, 302, Shelf::ListHeight);
    PrGrid->setHorizontalHeaderLabels({QStringLiteral("No."), Shelf::word(), QStringLiteral("Category"), QString()});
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
    PrGrid->dragTag = [this](int row) { return PrGrid_DragRow(row) ? BankPreset : QString(); };
    PrGrid->dropped = [this](const QString &tag, int row) { PrGrid_DropObject(tag, row); };
    connect(PrGrid, &ManagerGrid::pressed, this, [] { Shelf::emptyDragBuffer(); });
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
    place(separator, "Separator1", Shelf::SeparatorLeft, 2, 3, 705);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);

    EditCat = new QLineEdit(client);
    place(EditCat, "EditCat", 628, 186, 80, 22);
    EditCat->setFont(Skin::font(QStringLiteral("System"), 12));
    // The field takes no more than a category name keeps.
    EditCat->setMaxLength(PRG_Lib_Module::CategoryNameWidth);
    EditCat->hide();
    EditCat->installEventFilter(this);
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
    CatArr->installEventFilter(this);

    auto push = [&](const char *name, const char *caption, int x, int y, int width) {
        auto *button = new QPushButton(QString::fromLatin1(caption), client);
        place(button, name, x, y, width, 20);
        button->setFont(Skin::font(QStringLiteral("System"), 11));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    PushB1 = push("PushB1", "Edit", Shelf::EditLeft, 36, Shelf::EditWidth);
    PushB1->setDefault(true);
    connect(PushB1, &QPushButton::clicked, this, &BankManager::PushB1_Action);
    AutoL = check("AutoL", "Auto Dump", 6, Shelf::AutoTop + 19);
    PushB2 = push("PushB2", "Edit", Shelf::LibraryEditLeft, 4, 65);
    connect(PushB2, &QPushButton::clicked, this, &BankManager::PushB2_Action);

    auto arrowIcon = [](bool right, QColor colour, QSize size) {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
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

    const std::array<const char *, 2> radioCaptions{"Drag and Drop", "Multi Select"};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(radioCaptions[static_cast<size_t>(i)]), client);
        place(radio, "RadioButton1", 101, i == 0 ? Shelf::RadioTop + 18 : Shelf::RadioTop, 93, i == 0 ? 16 : 17);
        radio->setObjectName(QStringLiteral("RadioButton1_%1").arg(i));
        radio->setFont(Skin::font(QStringLiteral("System"), 10));
        radio->setToolTip(i == 0 ? QStringLiteral("Enable Drag and Drop of ") + Shelf::ToolTipPlural
                                 : QStringLiteral("Enable multi select of ") + Shelf::ToolTipPlural);
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setChecked(i == 0);
        connect(radio, &QRadioButton::clicked, this, &BankManager::RadioButton1_Action);
        RadioButton1[static_cast<size_t>(i)] = radio;
    }

    for (int i = 0; Shelf::Banks > 1 && i < Shelf::Banks; ++i) {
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

    const std::array<const char *, 8> captions{"Add Current ", "Load", "Save", "Receive", "Transmit", "Load", "Save", "New"};
    const std::array<int, 8> lefts = Shelf::ButtonLefts;
    for (int i = 0; i < 8; ++i) {
        QPushButton *button = push("PushB", captions[static_cast<size_t>(i)], lefts[static_cast<size_t>(i)], 4, i == 0 ? 149 : 65);
        button->setObjectName(QStringLiteral("PushB%1_").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { PushB_Action(i); });
        PushB[static_cast<size_t>(i)] = button;
    }
    PushB[0]->setText(QStringLiteral("Add Current ") + Shelf::word());
}

template <typename Shelf>
void BankManager<Shelf>::Event_Open()
{
    Shelf::windowFlag() = 1;
    for (int i = 0; i < Libraries::Categories; ++i)
        CatN[static_cast<size_t>(i)]->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(i)]);
    CatN[0]->setText(QStringLiteral("Library (Not Assigned)"));
    shownBank_ = Shelf::currentBank();
    // The library was kept while the window did not exist: show it as it is.
    Shelf::Libra_DispNumsInCat();
    Shelf::Libra_DisplayCat(Shelf::category());
}

template <typename Shelf>
void BankManager<Shelf>::Event_Activate()
{
    PrGrid->setVisible(false);
    Bank_DisplayAll();
    PrGrid->setVisible(true);
    {
        const Declarations::ShowingGuard showing;
        PrGrid->clearSelection();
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
    const QPoint at = client->mapFrom(this, event->position().toPoint());
    transferColumnClick(at.x(), at.y());
    QWidget::mousePressEvent(event);
}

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
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == CatArr) {
        CatN_DblClick(Shelf::category());
        return true;
    } else if (watched == EditCat) {
        if (event->type() == QEvent::FocusIn)
            NoGo = true;
        else if (event->type() == QEvent::FocusOut)
            closeCategoryField();
        else if (event->type() == QEvent::KeyPress) {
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

template <typename Shelf>
int BankManager<Shelf>::chosenSlot() const
{
    const int row = PrGrid->listIndex();
    return row < 0 ? -1 : PrGrid->hiddenIndex(row);
}

template <typename Shelf>
void BankManager<Shelf>::setBankRow(int slot)
{
    const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
    PrGrid->setCell(slot, 0, Shelf::slotLabel(shownBank_, slot));
    PrGrid->setCell(slot, 1, sound ? QString::fromLatin1(sound->Name()) : QString());
    PrGrid->setCell(slot, 2, sound ? Program_Module::shownCategory(sound->Cat()) : QString());
    PrGrid->setCell(slot, 3, QString::number(slot));
    SlotMarkLook::show(PrGrid, slot, Shelf::marked(shownBank_, slot));
}

template <typename Shelf>
void BankManager<Shelf>::Bank_DisplayAll()
{
    const Declarations::ShowingGuard showing;
    const QString letter = Shelf::bankSuffix(shownBank_);
    PrGrid->clearSelection();
    PrGrid->setRowCount(Declaration_Module::BankSlots);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
        setBankRow(slot);
    auto retitle = [this](const char *name, const QString &text) {
        if (QAction *item = Menus::findItem(MenuBank, QString::fromLatin1(name)))
            item->setText(text);
    };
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
    Shelf::currentBank() = index;
    shownBank_ = index;
    Bank_DisplayAll();
}

template <typename Shelf>
void BankManager<Shelf>::Change_BankSelection(int row)
{
    if (row < 0 || PrGrid->rowCount() == 0 || Declarations::GONOT)
        return;
    const int slot = PrGrid->hiddenIndex(row);
    if (!isSlot(slot))
        return;
    PRG_Lib_Module::Cur_InBank = slot;
    if (!AutoA->isChecked()) {
        Shelf::select(shownBank_, slot);
        return;
    }
    Shelf::currentBank() = shownBank_;
    Shelf::currentSlot() = slot;
    const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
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
    Shelf::ListMenu(ModPop::ListAction::Rename, shownBank_, slot);
}

template <typename Shelf>
void BankManager<Shelf>::CopyFromBank()
{
    Shelf::clipboardCount() = 0;
    for (const int row : PrGrid->selectedRowsInOrder())
        Shelf::ListMenu(ModPop::ListAction::Copy, shownBank_, PrGrid->hiddenIndex(row));
}

template <typename Shelf>
void BankManager<Shelf>::PasteToBank()
{
    if (!Shelf::clipboardFirst())
        return;
    const int first = PrGrid->listIndex();
    const int n = Shelf::clipboardCount();
    if (first < 0 || n <= 0)
        return;
    const QString nl = QStringLiteral("\n");
    const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
    const QString text = n == 1
        ? QStringLiteral("Write/Replace ") + Shelf::word() + QStringLiteral(": ") + nl + PrGrid->cellText(first, 0) + nl + QStringLiteral(" in the Bank?")
        : QStringLiteral("Write/Replace ") + Shelf::word() + QStringLiteral("s: ") + nl + PrGrid->cellText(first, 0) + QStringLiteral("...")
              + PrGrid->cellText(last, 0) + nl + QStringLiteral(" in the Bank?");
    ZZZZZ::MqBOX(text);
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    const int bank = shownBank_;
    // Copies first: a write may change the clipboard's neighbours' rows.
    std::vector<Ref<Shelf>> copies;
    for (int k = 0; k < n && first + k < Declaration_Module::BankSlots; ++k) {
        const Ref<Shelf> entry = k < static_cast<int>(Shelf::clipboard().size())
            ? Shelf::clipboard()[static_cast<size_t>(k)] : nullptr;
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
    auto sound = std::make_shared<Record<Shelf>>();
    sound->INITIALIZE();
    Shelf::store(shownBank_, slot, sound);
    Shelf::Send_Write(*sound, shownBank_, slot);
}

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
    const int rowHeight = LbGrid->verticalHeader()->defaultSectionSize();
    const int chrome = LbGrid->horizontalHeader()->height() + 2 * LbGrid->frameWidth();
    LbGrid->resize(LbGrid->width(), LibraryPane::listHeight(rows, rowHeight, chrome));
    LbGrid->setVerticalScrollBarPolicy(LibraryPane::listScrolls(rows, rowHeight, chrome) ? Qt::ScrollBarAlwaysOn
                                                                                          : Qt::ScrollBarAlwaysOff);
    CatNu[static_cast<size_t>(cat)]->setText(LibraryPane::countCaption(Shelf::size(cat)));
}

template <typename Shelf>
void BankManager<Shelf>::CatN_MouseDown(int index)
{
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
    const QLabel *name = CatN[static_cast<size_t>(index)];
    EditCat->setGeometry(name->x(), name->y(), name->width(), 22);
    RenTxTNo = index;
    // The category's own name, not the label's caption (category 0's label
    // reads "Library (Not Assigned)"): Return without typing keeps the name.
    EditCat->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(index)]);
    EditCat->show();
    EditCat->raise();
    EditCat->setFocus(Qt::OtherFocusReason);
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
    PRG_Lib_Module::setCategoryName(RenTxTNo, text);
    CatN[static_cast<size_t>(RenTxTNo)]->setText(PRG_Lib_Module::CatLabel[static_cast<size_t>(RenTxTNo)]);
}

template <typename Shelf>
void BankManager<Shelf>::closeCategoryField()
{
    EditCat->hide();
    NoGo = false;
}

template <typename Shelf>
void BankManager<Shelf>::CatNu_MouseDown(int index)
{
    SSCommand1[2]->move(SSCommand1[2]->x(), CatNu[static_cast<size_t>(index)]->y());
    Cur_MoveTo = index;
}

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
    Shelf::clipboardCount() = 0;
    for (const int row : LbGrid->selectedRowsInOrder())
        Shelf::ListMenu(ModPop::ListAction::CopyLibrary, Shelf::category(), LbGrid->hiddenIndex(row));
}

template <typename Shelf>
void BankManager<Shelf>::mnuLDelAction()
{
    if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
        return;
    QList<int> indices;
    for (const int row : LbGrid->selectedRowsInOrder())
        indices << LbGrid->hiddenIndex(row);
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
        kid->SetCat(cat);
        if (!Shelf::Libra_AddItem(*kid, cat) && Shelf::roomIn(cat) == 0)
            break;
    }
    Commands::run(501);
}

// -------------------------------------------------------- drag and drop

template <typename Shelf>
bool BankManager<Shelf>::PrGrid_DragRow(int)
{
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
    Shelf::emptyDragBuffer();
    if (row < 0 || row >= LbGrid->rowCount())
        return false;
    const int index = LbGrid->hiddenIndex(row);
    const Ref<Shelf> sound = Shelf::entry(Shelf::category(), index);
    if (!Shelf::drag(sound.get()))
        return false;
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
        Record<Shelf> copy;
        copy.CopyFrom(*sound);
        copy.SetCat(index);
        if (Shelf::Libra_AddItem(copy, index))
            moved << i;
        else if (Shelf::roomIn(index) == 0)
            break;
    }
    Shelf::emptyDragBuffer();
    std::sort(moved.begin(), moved.end(), std::greater<int>());
    for (const int i : moved)
        Shelf::Libra_DeleteItemS(i, Shelf::category());
    Shelf::Libra_DisplayCat(Shelf::category());
}

template <typename Shelf>
void BankManager<Shelf>::LbGrid_DropObject(const QString &tag)
{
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
    const QString nl = QStringLiteral("\n");
    const QString last = target + 1 + n > Declaration_Module::BankSlots ? QStringLiteral("128") : twoDigits(target + n);
    ZZZZZ::MqBOX(QStringLiteral("Write/Replace ") + Shelf::word() + QStringLiteral("s: ") + nl + twoDigits(target + 1) + QStringLiteral(" to ") + last
                 + nl + QStringLiteral(" in the Bank?"));
    if (Declaration_Module::OKSelect != 1)
        return;
    MsgTr *status = MsgTr::accessor();
    status->Stat->setText(QStringLiteral("Transmitting..."));
    status->show();
    // The sounds are read before the first write changes anything.
    std::vector<Ref<Shelf>> sounds;
    for (const int r : rows) {
        if (const Ref<Shelf> entry = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(r)))
            sounds.push_back(copyOf(*entry));
    }
    int slot = target;
    for (const auto &sound : sounds) {
        if (slot >= Declaration_Module::BankSlots)
            break;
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
    const bool drag = RadioButton1[0]->isChecked();
    PrGrid->setDragEnabled(drag);
    LbGrid->setDragEnabled(drag);
}

// ------------------------------------------- command buttons and transfers

template <typename Shelf>
void BankManager<Shelf>::PushB_Action(int index)
{
    namespace Kind = Files_Module::Kind;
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

template <typename Shelf>
void BankManager<Shelf>::PushB1_Action()
{
    if (NoGo)
        return;
    Shelf::ListMenu(ModPop::ListAction::EditCurrent, Shelf::currentBank(), Shelf::currentSlot());
    hide();
    Module_Conf::Switch_Edit();
}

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
        const int last = std::min(first + n - 1, Declaration_Module::BankSlots - 1);
        const QString nl = QStringLiteral("\n");
        const QString text = n == 1
            ? QStringLiteral("Write/Replace ") + Shelf::word() + QStringLiteral(": ") + nl + PrGrid->cellText(first, 0) + nl + QStringLiteral(" in the Bank?")
            : QStringLiteral("Write/Replace ") + Shelf::word() + QStringLiteral("s: ") + nl + PrGrid->cellText(first, 0) + QStringLiteral("...")
                  + PrGrid->cellText(last, 0) + nl + QStringLiteral(" in the Bank?");
        ZZZZZ::MqBOX(text);
        const int answer = Declaration_Module::OKSelect;
        if (answer != 1 && answer != 2)
            return;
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
            if (Shelf::AddPresetToLibLg(copy, target))
                moved << i;
            else if (Shelf::roomIn(target) == 0)
                break;
        }
        CatNu[static_cast<size_t>(target)]->setText(LibraryPane::countCaption(Shelf::size(target)));
        // Only the sounds that arrived leave the shown category.
        std::sort(moved.begin(), moved.end(), std::greater<int>());
        for (const int i : moved)
            Shelf::Libra_DeleteItemS(i, Shelf::category());
        Shelf::Libra_DisplayCat(Shelf::category());
        break;
    }
    default:
        break;
    }
}

// ------------------------------------------------------------------ menus

template <typename Shelf>
void BankManager<Shelf>::chooseItem(const QString &name)
{
    Menus::dispatch(name, [this](const QString &item, bool &handled) { return runHandler(item, handled); });
}

template <typename Shelf>
bool BankManager<Shelf>::runHandler(const QString &request, bool &handled)
{
    // "?name" only asks whether the window has a handler of that name.
    const bool asking = request.startsWith(QLatin1Char('?'));
    const QString name = asking ? request.mid(1) : request;
    handled = false;
    std::function<void()> run;
    auto route = [](int code, int arg = 0) { return [code, arg] { Commands::run(code, arg); }; };
    namespace Kind = Files_Module::Kind;
    if (same(name, "mnuLUD"))
        run = [this] { Files_Module::F_LOAD(Shelf::BankFile, QString(), shownBank_, 0); };
    else if (same(name, "mnuSUD"))
        run = [this] { Files_Module::F_SAVE(Shelf::BankFile, QString(), shownBank_, QByteArray()); };
    else if (same(name, "mnuLFUB"))
        run = [this] { mnuLFUBAction(); };
    else if (same(name, "mnuMS") || same(name, "MIDIMidiSetup"))
        run = route(502);
    else if (same(name, "mnuPaste"))
        run = [this] { PasteToBank(); };
    else if (same(name, "mnuLPaste"))
        run = [this] { mnuLPasteAction(); };
    else if (same(name, "mnuLibSave"))
        run = [] { Files_Module::F_SAVE(Shelf::LibraryFile, QString(), 0, QByteArray()); };
    else if (same(name, "mnuLibLoad"))
        run = [] { Files_Module::F_LOAD(Shelf::IntoLibraryFile, QString(), 0, 0); };
    else if (same(name, "mnuNEWL"))
        run = [] { Shelf::Libra_NewLibrary(); };
    else if (same(name, "mnuRC"))
        run = [this] { Commands::run(Shelf::ReceiveCode, shownBank_); };
    else if (same(name, "mnuTR"))
        run = [this] { Commands::run(Shelf::TransmitCode, shownBank_); };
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
        run = [this] { CatN_DblClick(Shelf::category()); };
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
    else if (same(name, "FilePhantom" + Shelf::word() + "Banks"))
        run = route(508);
    else if (same(name, "EditClearCategory"))
        run = [this] {
            if (LbGrid->rowCount() > 0)
                Shelf::Libra_ClearCat(Shelf::category());
        };
    else if (same(name, "LoadFactoryPresetsRodev"))
        run = [this] { LoadFactoryPresetsAction(); };
    else if (same(name, "FileLoadAllRodevData"))
        run = route(300);
    else if (same(name, "FileSaveAllRodevData"))
        run = route(200);
    else if (same(name, "Edit" + Shelf::word() + "FromLib"))
        run = [this] {
            if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
                return;
            if (const Ref<Shelf> sound = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(LbGrid->listIndex())))
                Shelf::Send_Edit(*sound, true);
        };
    else if (same(name, "Edit" + Shelf::word() + "FromBank"))
        run = [this] {
            if (!NoGo)
                Shelf::ListMenu(ModPop::ListAction::EditCurrent, Shelf::currentBank(), Shelf::currentSlot());
        };
    else if (same(name, "FileAbout"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("AppleAbout")); };
    else if (same(name, "HelpRodevHelp") || same(name, "HelpOnLine"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("HelpHelpOnLine")); };
    else if (same(name, "FileClose")) {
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

template <typename Shelf>
void BankManager<Shelf>::mnuLFUBAction()
{
    ZZZZZ::MOKBox(Shelf::SortQuestion);
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    const bool sorted = answer == 1;
    LbGrid->setVisible(false);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot) {
        const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
        if (!sound)
            continue;
        const int cat = sorted ? Libraries::fileCategory(sound->Cat()) : Shelf::category();
        if (!Shelf::AddPresetToLibLg(*sound, cat) && Shelf::roomIn(cat) == 0) {
            message(this, QStringLiteral("The category is full: no more %1 can be added to it.").arg(Shelf::word().toLower() + QLatin1Char('s')));
            break;
        }
    }
    Shelf::Libra_DispNumsInCat();
    Shelf::Libra_DisplayCat(Shelf::category());
    LbGrid->setVisible(true);
}

template <typename Shelf>
void BankManager<Shelf>::BankNewBankAction()
{
    ZZZZZ::MOKBox(QStringLiteral("Would you like to save changes to the Rodev Bank?"));
    if (!Bank_Warning())
        return;
    Shelf::initialBank(shownBank_, true);
    Bank_DisplayAll();
}

template <typename Shelf>
void BankManager<Shelf>::LoadFactoryPresetsAction()
{
    TMAIN::loadFactoryPresets();
    Bank_DisplayAll();
}

template class BankManager<ProgramShelf>;
template class BankManager<ComboShelf>;
