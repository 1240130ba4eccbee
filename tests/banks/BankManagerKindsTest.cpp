// What the program and the combo bank manager share, run against both
// windows: each case is written once and runs for programs and for combos.

#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/CBANK.h"
#include "banks/MBANK.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "controls/ManagerGrid.h"
#include "core/BankLists.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "dialogs/MessageQuestion.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "files/PreferenceFile.h"
#include "midi/MidiState.h"
#include "platform/MenuTables.h"
#include "platform/SoundDrags.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/GridRows.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedAnswers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Declaration_Module;

namespace {

using Answers = TestSupport::ScriptedAnswers;

// Names are stored as exactly 16 bytes: shorter text is padded with spaces and longer text is cut.
// "S5" becomes S5 followed by 14 spaces, which is why readers such as bankName trim before
// comparing.
QByteArray name16(const QString &text)
{
    return text.toLatin1().leftJustified(16, ' ', true);
}

// The program side: bank B of four, shown as "B001".
struct Programs
{
    using Window = MBANK;
    static constexpr SoundDrags::Kind Kind = SoundDrags::Kind::Program;
    // The kind this side must refuse. DragsOfTheOtherKindAreRefused builds its foreign drags from
    // it.
    static constexpr SoundDrags::Kind Other = SoundDrags::Kind::Combo;
    // This is the index into EVL_PROG and also the bank byte expected in a dump. Tests compare it
    // with 1 to choose the caption suffix "B" and the transfer kind, so the combo side must keep a
    // different value.
    static constexpr int Bank = 1;
    static constexpr int Mode = Program_Module::ModeProgram;
    static QString word() { return QStringLiteral("Program"); }
    // Slots are counted from 0 in code and from 1 on screen, padded to three digits: slot 0 reads
    // "B001" and slot 127 reads "B128".
    static QString slotNumber(int slot) { return QStringLiteral("B%1").arg(slot + 1, 3, 10, QLatin1Char('0')); }
    static std::shared_ptr<Rodev_program> bank(int slot) { return EVL_PROG[Bank][slot]; }
    static void refreshRow(int slot) { Program_Module::PrgBankList(Bank, slot); }
    static int &windowFlag() { return Win_Lib; }
    // The pattern number is the category times 100 plus the category's present size, so successive
    // sounds differ in content as well as in name. The third sound added to category 6 is built
    // from 602.
    static void addToLibrary(int cat, const QString &name)
    {
        Rodev_program program;
        program.CopyFrom(*TestRecords::patternProgram(cat * 100 + PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]));
        // The name is set after the copy, so that the pattern's own name does not end up in the
        // library.
        program.SetName(name16(name));
        PRG_Lib_Module::AddPresetToLibLg(program, cat);
    }
    static int librarySize(int cat) { return PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]; }
    static void display(int cat)
    {
        PRG_Lib_Module::Libra_DispNumsInCat();
        PRG_Lib_Module::Libra_DisplayCat(cat);
    }
    static void initializeLibrary() { PRG_Lib_Module::initialize(); }
    // The slots of the bank dumps sent to the synth.
    static QList<int> writtenSlots(const QList<QByteArray> &sent)
    {
        QList<int> slots;
        // The size test guards the indexed reads below it. The first byte is compared as quint8
        // because a plain char may be signed, and 0xF0 would then read as a negative number. Byte
        // 4 must match the bank, so a dump for another program bank is not counted.
        for (const QByteArray &m : sent)
            if (m.size() > 6 && quint8(m[0]) == 0xF0 && m[3] == 0x02 && m[4] == Bank)
                slots << int(m[5]);
        return slots;
    }
    // The bank is set both in the stored number and through the window's own button, so that the
    // window shows bank B whatever an earlier test left in it.
    static void openWindow()
    {
        Program_Module::Cur_SBn = Bank;
        Window::accessor()->BankButton_Action(Bank);
    }
};

// The combo side: the one combo bank, shown as "001".
struct Combos
{
    using Window = CBANK;
    static constexpr SoundDrags::Kind Kind = SoundDrags::Kind::Combo;
    static constexpr SoundDrags::Kind Other = SoundDrags::Kind::Program;
    static constexpr int Bank = 0;
    static constexpr int Mode = Program_Module::ModeCombo;
    static QString word() { return QStringLiteral("Combo"); }
    // The same count from 1 as on the program side but without a bank letter, so slot 0 reads
    // "001".
    static QString slotNumber(int slot) { return QStringLiteral("%1").arg(slot + 1, 3, 10, QLatin1Char('0')); }
    static std::shared_ptr<Rodev_Combo> bank(int slot) { return TRT_COMB[0][slot]; }
    static void refreshRow(int slot) { Program_Module::CmbBankList(0, slot); }
    static int &windowFlag() { return Win_LibC; }
    // Works as the program side does, but counts with LIC_SIZE, the combo library's own sizes. The
    // two libraries grow independently.
    static void addToLibrary(int cat, const QString &name)
    {
        Rodev_Combo combo;
        combo.CopyFrom(*TestRecords::patternCombo(cat * 100 + CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)]));
        combo.SetName(name16(name));
        CMB_Lib_Module::AddPresetToLibLg(combo, cat);
    }
    static int librarySize(int cat) { return CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)]; }
    static void display(int cat)
    {
        CMB_Lib_Module::Libra_DispNumsInCat();
        CMB_Lib_Module::Libra_DisplayCat(cat);
    }
    static void initializeLibrary() { CMB_Lib_Module::initialize(); }
    // A combo dump is told by 0x22 in byte 3 and has its slot in byte 4, one place earlier than a
    // program dump, because no bank number is checked or needed here.
    static QList<int> writtenSlots(const QList<QByteArray> &sent)
    {
        QList<int> slots;
        for (const QByteArray &m : sent)
            if (m.size() > 6 && quint8(m[0]) == 0xF0 && m[3] == 0x22)
                slots << int(m[4]);
        return slots;
    }
    // There is only one combo bank, so no bank button is pressed; the accessor is called for its
    // effect and its result is dropped.
    static void openWindow()
    {
        Program_Module::Cur_CBn = 0;
        Window::accessor();
    }
};

// The fixture behind every case. Side supplies the window type, the bank, the library and the dump
// format, so a test body names none of them directly. In typed tests the inherited members need
// "this->", because the base class depends on the type parameter.
template <typename Side>
class BankManagers : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    // Declared before its registration, which holds a pointer to it. Members are destroyed in
    // reverse order, so the registration goes first and does not outlast the object it points to.
    Answers answers;
    Views::Registration<MessageQuestionView> answersRegistration{&answers};
    // Not owned: the window lives on between tests, and SetUp fetches it anew each time.
    typename Side::Window *window = nullptr;

    void SetUp() override
    {
        // The stores are emptied before the banks are filled and renamed, and the window is
        // redrawn after that, so each test starts from the same 128 sounds however the last one
        // ended.
        TestRecords::resetStores();
        MIDI_Module::initialize();
        TestRecords::fillBanks();
        Side::initializeLibrary();
        // Both windows take their category names from this one table, so it is filled on the combo
        // side too, and the rename tests read it for both kinds.
        for (int i = 0; i < 24; ++i)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(i)] = QStringLiteral("Cat%1").arg(i);
        // Each sound is named after its slot, so a test can tell where a copied or overwritten
        // sound came from: "S7" found in a library was taken from slot 7.
        for (int s = 0; s < 128; ++s)
            Side::bank(s)->SetName(name16(QStringLiteral("S%1").arg(s)));
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        TMAIN::install();
        MBANK::install();
        CBANK::install();
        Side::openWindow();
        window = Side::Window::accessor();
        // The windows outlive each test, the stores were reset: the windows
        // are open.
        Win_Lib = MBANK::current() ? 1 : 0;
        Win_LibC = CBANK::current() ? 1 : 0;
        // The check boxes keep their state with the window, so a test that ticks one would change
        // the next. With AutoA ticked, selecting a combo row sends a different message, as
        // SelectingARowAuditionsTheCombo shows.
        window->AutoA->setChecked(false);
        window->AutoL->setChecked(false);
        window->RadioButton1[0]->click();
        // The window may still show rows of an earlier test, so it is redrawn now that the stores
        // hold the new names.
        window->Bank_DisplayAll();
        // Gives each test a known chosen row, away from the slots most of them write.
        selectBankRows({9});
        window->show();
        QApplication::processEvents();
        // Comes last, so that whatever opening and showing the window sent does not count in a
        // test's checks.
        world->clearSent();
    }

    // The window is only hidden, and its pending events are handled while the fake ports still
    // exist. The MIDI state is reset after the ports are gone.
    void TearDown() override
    {
        window->hide();
        QApplication::processEvents();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    QList<QByteArray> sent() const { return world->sentToSynth(); }
    // Reads the store and not the grid, so tests can check separately that the data changed and
    // that the screen followed.
    QString bankName(int slot) const { return QString::fromLatin1(Side::bank(slot)->Name()).trimmed(); }

    // Used where the selection is only preparation. SelectingARowAuditionsTheCombo calls selectRow
    // on the grid itself, since the messages that follow are what it checks.
    static void selectRows(ManagerGrid *grid, const QList<int> &rows) { TestSupport::selectRowsQuietly(grid, rows); }
    void selectBankRows(const QList<int> &rows) { selectRows(window->PrGrid, rows); }

    // Adds sounds named by category and position, so category 6 gets L6-0, L6-1 and so on, then
    // shows that category. Tests rely on the list being left on it when they select or drag
    // library rows next. It adds to what is there and does not empty the category first.
    void fillCategory(int cat, int count)
    {
        for (int i = 0; i < count; ++i)
            Side::addToLibrary(cat, QStringLiteral("L%1-%2").arg(cat).arg(i));
        Side::display(cat);
    }
    // Selects the rows and starts the drag from the first of them, so the list must not be empty.
    // The drop that follows takes its sounds from this selection.
    void dragLibraryRows(const QList<int> &rows)
    {
        selectRows(window->LbGrid, rows);
        // A failed ASSERT leaves only this helper; the calling test goes on and its own checks
        // then fail as well.
        ASSERT_TRUE(window->LbGrid_DragRow(rows.first()));
    }
};

using Sides = ::testing::Types<Programs, Combos>;
// Each TYPED_TEST below is compiled and run twice, with TypeParam standing for Programs and then
// for Combos.
TYPED_TEST_SUITE(BankManagers, Sides);

TYPED_TEST(BankManagers, OpenWithTheirBankAndCaptions)
{
    auto *window = this->window;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rodev %1 Bank Manager").arg(TypeParam::word()));
    // SetUp named this category "Cat0", yet its label shows the fixed caption.
    // TheRenameFieldHoldsTheCategorysOwnName depends on that difference.
    EXPECT_EQ(window->CatN[0]->text(), QStringLiteral("Library (Not Assigned)"));
    EXPECT_EQ(window->PrGrid->rowCount(), 128);
    EXPECT_EQ(window->PrGrid->cellText(0, 0), TypeParam::slotNumber(0));
    EXPECT_EQ(window->PrGrid->cellText(127, 0), TypeParam::slotNumber(127));
    // Column 3 counts from 0 while column 0 counts from 1, so the last row shows 127 here and 128
    // there.
    EXPECT_EQ(window->PrGrid->cellText(127, 3), QStringLiteral("127"));
    EXPECT_EQ(window->PrGrid->cellText(5, 1).trimmed(), QStringLiteral("S5"));
    EXPECT_EQ(window->PushB[0]->text(), QStringLiteral("Add Current ") + TypeParam::word());
    EXPECT_EQ(TypeParam::windowFlag(), 1);
    // For combos the suffix is empty, and the expected captions then end in the space after
    // "Bank".
    const QString suffix = TypeParam::Bank == 1 ? QStringLiteral("B") : QString();
    EXPECT_EQ(Menus::findItem(window->MenuBank, QStringLiteral("mnuLUD"))->text(), QStringLiteral("Load to Bank ") + suffix);
    EXPECT_EQ(Menus::findItem(window->MenuBank, QStringLiteral("mnuRC"))->text(), QStringLiteral("Receive Bank ") + suffix);
    ASSERT_NE(Menus::findItem(window->MenuBank, QStringLiteral("Edit%1FromLib").arg(TypeParam::word())), nullptr);
    EXPECT_EQ(Menus::findItem(window->MenuBank, QStringLiteral("mnuLRen"))->text(), QStringLiteral("Rename ") + TypeParam::word());
    // Code 501 in the window's own mode shows it again after a close.
    window->chooseItem(QStringLiteral("FileClose"));
    EXPECT_FALSE(window->isVisible());
    Program_Module::Rodev_Mode = TypeParam::Mode;
    Commands::run(501);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(this->sent().isEmpty());
}

// A category's list shows every one of its sounds: the list is as tall as
// its rows in the list's own font (and no taller than its place), or it
// scrolls to the last one. What the count says is what can be seen.
TYPED_TEST(BankManagers, TheLibraryListShowsEveryRowOfTheCategory)
{
    auto *window = this->window;
    ManagerGrid *list = window->LbGrid;
    // The greatest height in pixels the list may take. A list that scrolls must fill it exactly,
    // while one without a scroll bar may be shorter.
    const int tallest = 376;
    // Each count gets a fresh category, because fillCategory only adds. The seven counts use
    // categories 1 to 7.
    int cat = 1;
    for (const int count : {0, 1, 6, 19, 22, 23, 40}) {
        SCOPED_TRACE(count);
        this->fillCategory(cat, count);
        window->CatN_MouseDown(cat);
        // Lets pending layout work finish before positions and heights are measured.
        QApplication::processEvents();
        EXPECT_EQ(window->CatNu[static_cast<size_t>(cat)]->text(), LibraryPane::countCaption(count));
        // An ASSERT, because the checks below ask for the position of the last row by its number.
        ASSERT_EQ(list->rowCount(), count);
        EXPECT_LE(list->height(), tallest);
        EXPECT_GE(list->viewport()->y(), list->horizontalHeader()->height());
        // Whether a count needs scrolling depends on the row height of the font in use, so the
        // test does not fix it. It reads the policy the list chose and checks what that choice
        // promises.
        const int viewportHeight = list->viewport()->height();
        if (count == 0) {
            EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        } else if (list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            // No scroll bar: the last row lies whole in the list.
            const int last = count - 1;
            // The bottom edge of the last row is its top plus its height. With rows of 15 pixels,
            // the sixth row starts at 75 and ends at 90, so the viewport must be at least 90 high.
            EXPECT_LE(list->rowViewportPosition(last) + list->rowHeight(last), viewportHeight);
            EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
        } else {
            // The scroll bar reaches the last row.
            EXPECT_EQ(list->height(), tallest);
            list->scrollToBottom();
            const int last = count - 1;
            // After scrolling to the end the last row must lie whole in view, so its top is
            // checked as well as its bottom.
            EXPECT_GE(list->rowViewportPosition(last), 0);
            EXPECT_LE(list->rowViewportPosition(last) + list->rowHeight(last), viewportHeight);
        }
        ++cat;
    }
}

// Each window takes drops only of this program's drags of its own kind:
// a program dragged onto the combo window, or a combo onto the program
// window, is refused, however its tag reads.
TYPED_TEST(BankManagers, DragsOfTheOtherKindAreRefused)
{
    auto *window = this->window;
    this->fillCategory(3, 2);
    // Both sets of data carry the same tag and differ only in MIME type, so the type alone must
    // decide which one the window accepts.
    QMimeData own;
    own.setData(SoundDrags::mimeType(TypeParam::Kind), "Bank Preset");
    QMimeData other;
    other.setData(SoundDrags::mimeType(TypeParam::Other), "Bank Preset");
    EXPECT_EQ(SoundDrags::tagOf(&own, window, TypeParam::Kind), QStringLiteral("Bank Preset"));
    EXPECT_TRUE(SoundDrags::tagOf(&other, window, TypeParam::Kind).isEmpty());
    EXPECT_NE(SoundDrags::mimeType(TypeParam::Kind), SoundDrags::mimeType(TypeParam::Other));

    // Every list and category label of the window reads drops as its kind,
    // and its drags carry only its kind.
    EXPECT_EQ(window->PrGrid->kind(), TypeParam::Kind);
    EXPECT_EQ(window->LbGrid->kind(), TypeParam::Kind);
    for (const CategoryLabel *label : window->CatN)
        EXPECT_EQ(label->kind(), TypeParam::Kind);
    this->selectBankRows({4, 6});
    QMimeData *started = nullptr;
    // The hook receives the data of the drag that would start, so the test can look at it without
    // a real drag. The data then belongs to the test, which deletes it below.
    window->PrGrid->dragStarted = [&](QMimeData *data) { started = data; };
    ASSERT_TRUE(window->PrGrid->startRowDrag(4));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(SoundDrags::tagOf(started, window, TypeParam::Kind), QStringLiteral("Bank Preset"));
    EXPECT_TRUE(SoundDrags::tagOf(started, window, TypeParam::Other).isEmpty());
    delete started;
    // The window outlives the test and the hook refers to a local variable, so it must be taken
    // off again.
    window->PrGrid->dragStarted = nullptr;

    // Data of the other kind dropped on each target changes nothing.
    const QList<QPair<QWidget *, QPoint>> targets{{window->CatN[5], QPoint(5, 5)},
                                                  {window->LbGrid->viewport(), QPoint(10, 10)},
                                                  {window->PrGrid->viewport(), QPoint(40, 30)}};
    for (const auto &[target, at] : targets) {
        QMimeData *data = SoundDrags::make(TypeParam::Other, QStringLiteral("Lib Panel"));
        // The event is sent straight to the target, so its drop handler has to refuse the data by
        // itself. The event does not own the data, which is why the test deletes it.
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_FALSE(drop.isAccepted());
        delete data;
    }
    // Category 5 was the label dropped on and stays empty; category 3, shown in the list, keeps
    // the two sounds it was given.
    EXPECT_EQ(TypeParam::librarySize(5), 0);
    EXPECT_EQ(TypeParam::librarySize(3), 2);
    EXPECT_EQ(this->bankName(2), QStringLiteral("S2"));
    EXPECT_TRUE(this->sent().isEmpty());
}

// Drops three library sounds on a bank row, once for each answer. Only OK may change the bank or
// send anything, and sounds that would fall past slot 128 are left out.
TYPED_TEST(BankManagers, DropsOfSeveralAskAndOnlyOkWrites)
{
    auto *window = this->window;
    this->fillCategory(6, 3);
    struct Case
    {
        // The scripted button: 1 is OK, 2 is No and 0 is Cancel.
        int answer;
        int row;      // the row dropped on
        QString asked;
        QList<int> written;
    };
    const QString write = QStringLiteral("Write/Replace %1s: \n").arg(TypeParam::word());
    const QString onlyOk = QStringLiteral("\nNO writes nothing, as Cancel does.");
    // The question counts slots from 1, so three sounds dropped on row 4 ask for "05 to 07".
    // Dropped on row 126, only two of them fit, so it asks for "127 to 128" and writes slots 126
    // and 127.
    const QList<Case> cases{
        {2, 4, write + QStringLiteral("05 to 07\n in the Bank?") + onlyOk, {}},
        {0, 4, write + QStringLiteral("05 to 07\n in the Bank?") + onlyOk, {}},
        {1, 126, write + QStringLiteral("127 to 128\n in the Bank?") + onlyOk, {126, 127}},
    };
    for (const Case &c : cases) {
        this->world->clearSent();
        this->answers.asked.clear();
        this->dragLibraryRows({0, 1, 2});
        this->answers.buttons = {c.answer};
        window->PrGrid_DropObject(QStringLiteral("Lib Panel"), c.row);
        // value(0) yields an empty string if nothing was asked, so a missing question fails this
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(this->answers.asked.value(0), c.asked) << c.answer;
        EXPECT_EQ(TypeParam::writtenSlots(this->sent()), c.written) << c.answer;
        if (c.written.isEmpty()) {
            EXPECT_TRUE(this->sent().isEmpty()) << c.answer;
            EXPECT_EQ(this->bankName(4), QStringLiteral("S4")) << c.answer;
            EXPECT_EQ(this->bankName(5), QStringLiteral("S5")) << c.answer;
        }
    }
    // The first two sounds land in the last two slots. L6-2 has no slot left and is not written.
    EXPECT_EQ(this->bankName(126), QStringLiteral("L6-0"));
    EXPECT_EQ(this->bankName(127), QStringLiteral("L6-1"));
    EXPECT_EQ(window->PrGrid->cellText(127, 1).trimmed(), QStringLiteral("L6-1"));
}

// The slot written is the one the user dropped on, or else the row chosen in
// the list, never a slot current elsewhere.
TYPED_TEST(BankManagers, OneDropWritesTheSlotShown)
{
    auto *window = this->window;
    this->fillCategory(6, 2);
    // A decoy: the shared current slot points elsewhere, and slot 50 must still hold S50 after the
    // drop.
    PRG_Lib_Module::Cur_InBank = 50;
    this->dragLibraryRows({1});
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 5);
    EXPECT_EQ(TypeParam::writtenSlots(this->sent()), QList<int>{5});
    EXPECT_EQ(this->bankName(5), QStringLiteral("L6-1"));
    EXPECT_EQ(this->bankName(50), QStringLiteral("S50"));
    // A single sound dropped on a row is written without a question, unlike several.
    EXPECT_TRUE(this->answers.asked.isEmpty());
    this->world->clearSent();
    this->selectBankRows({30});
    this->dragLibraryRows({0});
    // Row -1 stands for a drop that hit no row, so the sound goes to the chosen row, 30.
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), -1);
    EXPECT_EQ(TypeParam::writtenSlots(this->sent()), QList<int>{30});
}

// Asks about saving before the bank is cleared. Cancel, or a save dialog that is cancelled, must
// leave the bank as it was; No clears it without saving.
TYPED_TEST(BankManagers, NewBankGoesOnOnlyAfterASuccessfulSaveOrNo)
{
    auto *window = this->window;
    FakeFileDialogs dialogs;
    struct Case
    {
        int answer;
        QString savePath; // empty: the save dialog is cancelled
        bool renewed;
    };
    const QString path = this->configHome.path() + QStringLiteral("/saved");
    // In order: Cancel; Yes with the save dialog cancelled; No; and Yes with a path to save to.
    // Only the last two renew the bank.
    const QList<Case> cases{{0, {}, false}, {1, {}, false}, {2, {}, true}, {1, path, true}};
    for (const Case &c : cases) {
        // Set anew in each round, because a renewed bank has blanked it and the next round could
        // not tell old from new.
        TypeParam::bank(3)->SetName(name16(QStringLiteral("Keep")));
        this->answers.buttons = {c.answer};
        if (!c.savePath.isEmpty())
            dialogs.savePaths << c.savePath;
        window->chooseItem(QStringLiteral("BankNewBank"));
        // An empty slot's name is 16 spaces, not an empty string, in the store and in the grid
        // alike.
        EXPECT_EQ(TypeParam::bank(3)->Name() == QByteArray(16, ' '), c.renewed) << c.answer << c.savePath.toStdString();
        EXPECT_EQ(window->PrGrid->cellText(3, 1) == QString(16, QChar(' ')), c.renewed) << c.answer;
    }
    // The saved bank file, under whatever extension its kind takes.
    EXPECT_FALSE(QDir(this->configHome.path()).entryList({QStringLiteral("saved*")}, QDir::Files).isEmpty());
    // Each slot of the new bank must have its own object. If two slots shared one, changing the
    // first would change the second.
    EXPECT_NE(TypeParam::bank(0), TypeParam::bank(1));
    EXPECT_TRUE(this->sent().isEmpty());
}

TYPED_TEST(BankManagers, RenamingACategoryStoresTheWholeTextOnOneLine)
{
    auto *window = this->window;
    window->CatN_MouseDown(5);
    window->chooseItem(QStringLiteral("mnuRenCat"));
    ASSERT_TRUE(window->EditCat->isVisible());
    window->EditCat->selectAll();
    QTest::keyClicks(window->EditCat, QStringLiteral("Bell"));
    // Left by a click elsewhere: all four letters are kept.
    window->CatN_MouseDown(2);
    EXPECT_FALSE(window->EditCat->isVisible());
    EXPECT_FALSE(window->NoGo);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[5], QStringLiteral("Bell"));
    EXPECT_EQ(window->CatN[5]->text(), QStringLiteral("Bell"));
    // A pasted line break never reaches the name or the settings file.
    window->CatN_MouseDown(5);
    // A double click on the label opens the same field as the menu item used above.
    window->CatN_DblClick(5);
    window->EditCat->selectAll();
    // Inserts the text in one piece, as a paste does, so the line break does not arrive as a
    // Return key that would close the field.
    window->EditCat->insert(QStringLiteral("Two\nLines"));
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_FALSE(PRG_Lib_Module::CatLabel[5].contains(QLatin1Char('\n')));
    EXPECT_FALSE(PRG_Lib_Module::CatLabel[5].contains(QLatin1Char('\r')));
}

// The rename field opens with the category's own name, whatever its label
// reads, and holds no more than a name keeps: Return without typing changes
// nothing, and what the field showed is what is stored.
TYPED_TEST(BankManagers, TheRenameFieldHoldsTheCategorysOwnName)
{
    auto *window = this->window;
    ASSERT_EQ(window->CatN[0]->text(), QStringLiteral("Library (Not Assigned)"));
    window->CatN_MouseDown(0);
    window->chooseItem(QStringLiteral("mnuRenCat"));
    ASSERT_TRUE(window->EditCat->isVisible());
    EXPECT_EQ(window->EditCat->text(), QStringLiteral("Cat0"));
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_FALSE(window->EditCat->isVisible());
    EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QStringLiteral("Cat0"));
    // The name did not change, so the label keeps its fixed caption instead of switching to
    // "Cat0".
    EXPECT_EQ(window->CatN[0]->text(), QStringLiteral("Library (Not Assigned)"));

    window->CatN_DblClick(0);
    window->EditCat->selectAll();
    QTest::keyClicks(window->EditCat, QStringLiteral("Unassigned Sounds Pool"));
    // The 22 characters typed are cut in the field itself at 16, so the user sees the shortened
    // name before confirming it.
    EXPECT_EQ(window->EditCat->text(), QStringLiteral("Unassigned Sound"));
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QStringLiteral("Unassigned Sound"));
    // Once category 0 has a name given by the user, its label shows that name in place of the
    // fixed caption.
    EXPECT_EQ(window->CatN[0]->text(), QStringLiteral("Unassigned Sound"));

    // Another category keeps its own name in the field, too.
    window->CatN_MouseDown(7);
    window->chooseItem(QStringLiteral("mnuRenCat"));
    EXPECT_EQ(window->EditCat->text(), QStringLiteral("Cat7"));
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[7], QStringLiteral("Cat7"));
    EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QStringLiteral("Unassigned Sound"));
}

TYPED_TEST(BankManagers, ReturnPressesEditButNotWhileACategoryNameIsTyped)
{
    auto *window = this->window;
    QSignalSpy edits(window->PushB1, &QPushButton::clicked);
    // The category field takes its own Return.
    window->CatN_DblClick(5);
    ASSERT_TRUE(window->EditCat->isVisible());
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_FALSE(window->EditCat->isVisible());
    // The button is pressed through the event loop and not at once, so the test waits before it
    // can say that no click came.
    QTest::qWait(300);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_TRUE(window->isVisible());

    // On the window and on its bank list, Return presses Edit: the chosen
    // sound goes to the editor and the window hides.
    for (QWidget *at : {static_cast<QWidget *>(window), static_cast<QWidget *>(window->PrGrid)}) {
        // Each pass hides the window when Edit is pressed, so it is shown again before the next.
        window->show();
        edits.clear();
        QTest::keyClick(at, Qt::Key_Return);
        // The wait counts only clicks that come after it starts. This works because the press is
        // finished later, in the event loop, and not inside keyClick.
        EXPECT_TRUE(edits.wait(1000)) << at->objectName().toStdString();
        EXPECT_FALSE(window->isVisible());
    }
}

TYPED_TEST(BankManagers, DamagedCategoryBytesShowNoCategory)
{
    auto *window = this->window;
    // SetUp fills 24 labels, so categories run from 0 to 23 and 200 has no name. The row must come
    // out blank both when refreshed alone and when the whole bank is redrawn.
    TypeParam::bank(3)->SetCat(200);
    TypeParam::refreshRow(3);
    EXPECT_TRUE(window->PrGrid->cellText(3, 2).isEmpty());
    window->Bank_DisplayAll();
    EXPECT_TRUE(window->PrGrid->cellText(3, 2).isEmpty());
    // The last category that exists, to show that the limit does not shut out a good value.
    TypeParam::bank(4)->SetCat(23);
    TypeParam::refreshRow(4);
    EXPECT_EQ(window->PrGrid->cellText(4, 2), QStringLiteral("Cat23"));
    // Sorted into the library, the damaged one files into category 0.
    for (int s = 0; s < 128; ++s)
        TypeParam::bank(s)->SetCat(s == 3 ? 200 : 5);
    // OK sorts each sound by its own category. Only slot 3 holds 200, so one sound goes to
    // category 0 and the other 127 to category 5.
    this->answers.buttons = {1};
    window->mnuLFUBAction();
    EXPECT_EQ(TypeParam::librarySize(0), 1);
    EXPECT_EQ(TypeParam::librarySize(5), 127);
    EXPECT_EQ(window->CatNu[5]->text(), QStringLiteral("(127)"));
}

// Receive and Transmit, by button and by menu, fetch and send the bank the
// window shows: the transfer kind is the bank's (program bank B: 2, the
// combo bank: 9).
TYPED_TEST(BankManagers, ReceiveAndTransmitTheShownBank)
{
    auto *window = this->window;
    QStringList opened;
    // The openers are replaced by ones that only note the call, so no transfer window opens and
    // the order of the calls can be checked at the end.
    Access_Module::setWindowOpener(Access_Module::Window::M_REC, [&] { opened << QStringLiteral("receive"); });
    Access_Module::setWindowOpener(Access_Module::Window::M_TRN, [&] { opened << QStringLiteral("transmit"); });
    const int kind = TypeParam::Bank == 1 ? 2 : 9;
    const QList<std::function<void()>> commands{[&] { window->PushB_Action(3); },
                                                [&] { window->PushB_Action(4); },
                                                [&] { window->chooseItem(QStringLiteral("mnuRC")); },
                                                [&] { window->chooseItem(QStringLiteral("mnuTR")); }};
    for (const auto &command : commands) {
        // Cleared before each command, so that a value left by the one before cannot pass for this
        // one's.
        MIDI_Module::Receive_TYPE = 0;
        command();
        EXPECT_EQ(MIDI_Module::Receive_TYPE, kind);
    }
    EXPECT_EQ(opened, (QStringList{"receive", "transmit", "receive", "transmit"}));
}

} // namespace

namespace {

// What only the combo window does: its one bank, its transfers and commands
// on combos, and its mode.
class ComboBankManager : public BankManagers<Combos>
{
protected:
    // The index counts from 0 within the category, in the order the list shows, and the padding of
    // the stored name is removed.
    static QString libraryName(int cat, int index)
    {
        return QString::fromLatin1(CMB_Lib_Module::entry(cat, index)->Name()).trimmed();
    }
};

// Follows the same few combos through bank, library and back, so the later checks depend on the
// earlier steps. Button 0 copies bank rows to the library, 1 copies library rows to the bank, and
// 2 moves library rows to another category.
TEST_F(ComboBankManager, TransferButtonsBetweenBankAndLibrary)
{
    fillCategory(5, 1);
    // Bank rows 3 and 7 into category 5, each with category byte 5.
    selectBankRows({3, 7});
    window->SSCommand1_Action(0);
    ASSERT_EQ(CMB_Lib_Module::LIC_SIZE[5], 3);
    EXPECT_EQ(libraryName(5, 1), QStringLiteral("S3"));
    EXPECT_EQ(libraryName(5, 2), QStringLiteral("S7"));
    // The combos came with their own category byte; filing them must rewrite it to the category
    // they now belong to.
    EXPECT_EQ(CMB_Lib_Module::entry(5, 2)->Cat(), 5);
    EXPECT_EQ(window->CatNu[5]->text(), QStringLiteral("(3)"));
    EXPECT_TRUE(sent().isEmpty());

    // Library rows into the bank from the chosen row: OK writes and sends,
    // No stores separate copies without sending.
    struct Case
    {
        int answer;
        int first;
        QList<int> rows;
        QString asked;
        QList<int> sentSlots;
    };
    // The list holds L5-0, S3 and S7 at rows 0, 1 and 2. Three rows written from 126 fill only 126
    // and 127, so 127 receives S3. Rows 1 and 2 written from 4 put S3 into 4 and S7 into 5, and
    // with No they are stored but not sent.
    const QList<Case> cases{
        {1, 0, {0}, QStringLiteral("Write/Replace Combo: \n001\n in the Bank?\nNO puts it into the bank without sending it to the synth."), {0}},
        {1, 126, {0, 1, 2}, QStringLiteral("Write/Replace Combos: \n127...128\n in the Bank?\nNO puts them into the bank without sending them to the synth."), {126, 127}},
        {2, 4, {1, 2}, QStringLiteral("Write/Replace Combos: \n005...006\n in the Bank?\nNO puts them into the bank without sending them to the synth."), {}},
        {0, 10, {0}, QStringLiteral("Write/Replace Combo: \n011\n in the Bank?\nNO puts it into the bank without sending it to the synth."), {}},
    };
    for (const Case &c : cases) {
        world->clearSent();
        selectBankRows({c.first});
        selectRows(window->LbGrid, c.rows);
        answers.buttons = {c.answer};
        window->SSCommand1_Action(1);
        EXPECT_EQ(answers.asked.last(), c.asked);
        EXPECT_EQ(Combos::writtenSlots(sent()), c.sentSlots) << c.answer;
    }
    EXPECT_EQ(bankName(0), QStringLiteral("L5-0"));
    EXPECT_EQ(bankName(127), QStringLiteral("S3"));
    EXPECT_EQ(bankName(4), QStringLiteral("S3"));
    EXPECT_EQ(window->PrGrid->cellText(5, 1).trimmed(), QStringLiteral("S7"));
    // Both slots were filled from the same library entry, yet each must hold its own copy, so that
    // editing one leaves the other alone.
    EXPECT_NE(TRT_COMB[0][4], TRT_COMB[0][127]);
    EXPECT_EQ(bankName(10), QStringLiteral("S10"));

    // Two rows moved to the marked category 8.
    window->CatNu_MouseDown(8);
    // Marking category 8 by its count leaves category 5 in the list, so these are rows of category
    // 5. L5-0 and S7 move out, and S3 closes up from row 1 to row 0.
    selectRows(window->LbGrid, {0, 2});
    window->SSCommand1_Action(2);
    EXPECT_EQ(CMB_Lib_Module::LIC_SIZE[8], 2);
    EXPECT_EQ(CMB_Lib_Module::entry(8, 1)->Cat(), 8);
    EXPECT_EQ(window->CatNu[8]->text(), QStringLiteral("(2)"));
    ASSERT_EQ(CMB_Lib_Module::LIC_SIZE[5], 1);
    EXPECT_EQ(libraryName(5, 0), QStringLiteral("S3"));
}

TEST_F(ComboBankManager, CommandsOnCombos)
{
    // Initialize writes one initial combo into the chosen slot.
    selectBankRows({7});
    window->chooseItem(QStringLiteral("mnuIni"));
    EXPECT_EQ(Combos::writtenSlots(sent()), QList<int>{7});
    // Only the one slot is sent, not the whole bank.
    EXPECT_EQ(sent().size(), 1);
    EXPECT_EQ(window->PrGrid->cellText(7, 1).trimmed(), bankName(7));
    // Sorting the bank answered No: all 128 into the current category.
    window->CatN_MouseDown(2);
    answers.buttons = {2};
    window->chooseItem(QStringLiteral("mnuLFUB"));
    EXPECT_EQ(answers.asked.last(), QStringLiteral("Sort bank Combos into corresponding library categories? NO puts them all into "
                                                   "the category shown."));
    EXPECT_EQ(CMB_Lib_Module::LIC_SIZE[2], 128);
    // The program library has the same category numbers but its own contents, which a combo
    // command must not touch.
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 0);
    // Copy bank rows, paste them into the library; then into bank rows with No.
    selectBankRows({10, 11});
    window->chooseItem(QStringLiteral("mnuCopy"));
    EXPECT_EQ(COPY_CMB_COUNT, 2);
    window->CatN_MouseDown(8);
    window->chooseItem(QStringLiteral("mnuLPaste"));
    EXPECT_EQ(CMB_Lib_Module::LIC_SIZE[8], 2);
    selectBankRows({40});
    answers.buttons = {2};
    world->clearSent();
    window->chooseItem(QStringLiteral("mnuPaste"));
    EXPECT_EQ(answers.asked.last(), QStringLiteral("Write/Replace Combos: \n041...042\n in the Bank?"
                                                   "\nNO puts them into the bank without sending them to the synth."));
    // Two combos pasted at row 40 fill 40 and 41, so the second one copied, S11, is found in slot
    // 41.
    EXPECT_EQ(bankName(41), QStringLiteral("S11"));
    EXPECT_TRUE(sent().isEmpty());
    // A library combo into the synth's combo edit buffer.
    selectRows(window->LbGrid, {0});
    window->chooseItem(QStringLiteral("EditComboFromLib"));
    ASSERT_EQ(sent().size(), 1);
    // The message is told from a bank dump by byte 3, which is 0x22 in a dump to a slot. The same
    // 0x37 is expected when AutoA is ticked.
    EXPECT_EQ(sent()[0][3], 0x37);
    // Nothing in the top offspring: a message, nothing added.
    TopCKidsCount = 0;
    // The message box blocks inside chooseItem, so its closing must be arranged beforehand. The
    // timer fires once the box runs its own event loop, and accepts it there.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->accept();
    });
    window->chooseItem(QStringLiteral("mnuAFT"));
    EXPECT_EQ(CMB_Lib_Module::LIC_SIZE[8], 2);
}

TEST_F(ComboBankManager, SelectingARowAuditionsTheCombo)
{
    window->PrGrid->selectRow(5);
    const QList<QByteArray> s = sent();
    // At least two messages, since others may follow; only the first two and their order are
    // fixed.
    ASSERT_GE(s.size(), 2);
    // Bank select comes before program change, because a program change picks from the bank
    // already selected. B0 20 00 selects bank 0 on the first channel, and C0 05 then picks number
    // 5, the row counted from 0.
    EXPECT_EQ(s[0], QByteArray::fromHex("B02000"));
    EXPECT_EQ(s[1], QByteArray::fromHex("C005"));
    EXPECT_EQ(PRG_Lib_Module::Cur_InBank, 5);
    EXPECT_EQ(Program_Module::Cur_CPr, 5);
    world->clearSent();
    window->AutoA->setChecked(true);
    window->PrGrid->selectRow(6);
    // With AutoA ticked the combo itself is sent in a single message, in place of the bank select
    // and program change.
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0][3], 0x37);
}

TEST_F(ComboBankManager, LeavingComboModeHidesItAndOnlyIt)
{
    // The accessor supplies the program window even if no earlier test opened it, so both windows
    // can be visible before the mode changes.
    MBANK *programs = MBANK::accessor();
    programs->show();
    window->show();
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(programs->isVisible());
    // The first switch hid the combo window, so it is shown again. Switching to combo mode must
    // then leave it open and hide the program window.
    window->show();
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(programs->isVisible());
    // Hiding a window on a mode change is not closing it, so its open flag stays set.
    EXPECT_EQ(Win_LibC, 1);
}

} // namespace
