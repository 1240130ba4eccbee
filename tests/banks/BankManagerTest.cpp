/*
 * Drives the bank manager window against in-memory stores and a fake synth, and checks what
 * reaches the banks, the library, the lists on screen and the MIDI output. The fixture rebuilds
 * the global stores for each test, shows bank B with row 9 chosen, and empties the record of sent
 * messages last, so a test sees just its own traffic. Tests call the window's handlers directly or
 * through menu item names, with questions answered from a prepared script. The stores, marks and
 * some windows are global, so a test that changes a setting the fixture does not reset has to put
 * it back itself.
 */
#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/MBANK.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "controls/ManagerGrid.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/MsgTr.h"
#include "files/Libraries.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/gui/MIDI_IO.h"
#include "platform/PopupMenus.h"
#include "platform/SoundDrags.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/GridRows.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedAnswers.h"
#include "transfer/M_TRN.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QProgressBar>
#include <QToolButton>


#include <gtest/gtest.h>

#include <optional>

using namespace Declaration_Module;

namespace {

using Answers = TestSupport::ScriptedAnswers;

// Names are fixed fields of 16 bytes: "PB9" gets 13 trailing spaces, and a longer text is cut
// because of the last argument. Checks that read a name back therefore trim it or compare it with
// 16 spaces.
QByteArray name16(const QString &text)
{
    return text.toLatin1().leftJustified(16, ' ', true);
}

// A library program of its own, named and in a category.
void addToLibrary(int cat, const QString &name)
{
    // The pattern number comes from the category and its present size, so the third program added
    // to category 3 is built from 302 and entries of one category get different numbers. LIB_SIZE
    // has to be read before the add, which changes it.
    Rodev_program program;
    program.CopyFrom(*TestRecords::patternProgram(cat * 100 + PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]));
    program.SetName(name16(name));
    PRG_Lib_Module::AddPresetToLibLg(program, cat);
}

// Reads by position in the category and trims the padding, so the result can be compared with the
// short names the tests use.
QString libraryName(int cat, int index)
{
    return QString::fromLatin1(PRG_Lib_Module::entry(cat, index)->Name()).trimmed();
}

// The bank and slot of each program dump (command 02) sent to the synth.
QList<QPair<int, int>> writtenSlots(const QList<QByteArray> &sent)
{
    // Both numbers count from 0, so B127 appears as bank 1, slot 126. Messages come out in the
    // order they were sent, which lets a test check the order of writes as well as their targets.
    QList<QPair<int, int>> slots;
    for (const QByteArray &m : sent) {
        // The size test comes first so that bytes 3 to 5 exist; a three-byte controller message
        // stops there. The cast is needed because char may be signed, and 0xF0 would then never
        // compare equal. Edit dumps, with 0x03 in byte 3, are not counted.
        if (m.size() > 6 && quint8(m[0]) == 0xF0 && m[3] == 0x02)
            slots << qMakePair(int(m[4]), int(m[5]));
    }
    return slots;
}

// Dismisses any message box that opens, noting its text.
QStringList *messagesSeen = nullptr;
// A zero timer that sets itself again each time it fires, so it also runs inside the nested event
// loop of a modal box, where the test's own code is blocked. The chain does not end with a test;
// only the pointer to the list of texts is taken away.
void dismissMessagesSoon()
{
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Accepting a box hides it, so the visibility test keeps a closed box that still
            // exists from being noted a second time.
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                if (messagesSeen)
                    *messagesSeen << box->text();
                box->accept();
            }
        }
        dismissMessagesSoon();
    });
}

// Holds the surroundings of one test. Members are built from top to bottom and destroyed in
// reverse, so the script of answers must stay above the registration that holds its address;
// swapped, the registration would outlive what it points to.
class BankManager : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    // Answers use 0 for Cancel, 1 for OK or Yes and 2 for No. A test fills the buttons before the
    // action and reads the questions that were put from the asked list.
    Answers answers;
    Views::Registration<MessageQuestionView> answersRegistration{&answers};
    MBANK *window = nullptr;
    QStringList messages;

    // Stores are reset and filled before the windows are installed and shown, so the first display
    // already has the test's names. The steps that choose the bank and row come after the window
    // exists, and the clearing of sent messages comes after all of them.
    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        TestRecords::fillBanks();
        PRG_Lib_Module::initialize();
        // Gives the 24 categories distinct labels, Cat0 to Cat23. Category 0 does not show its
        // label: the window's caption for it is "Library (Not Assigned)".
        for (int i = 0; i < 24; ++i)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(i)] = QStringLiteral("Cat%1").arg(i);
        // The name tells where a program came from: bank 1, slot 9 becomes "PB9" and bank 3, slot
        // 50 becomes "PD50". A test can so see from a name alone which slot was copied or
        // overwritten.
        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 128; ++s)
                EVL_PROG[b][s]->SetName(name16(QStringLiteral("P%1%2").arg(QChar('A' + b)).arg(s)));
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        TMAIN::install();
        MBANK::install();
        // The current bank and slot agree with the bank button and the row chosen below, so the
        // tests start from one consistent position.
        Program_Module::Cur_SBn = 1;
        Program_Module::Cur_SPr = 9;
        window = MBANK::accessor();
        window->BankButton_Action(1);
        // With both boxes off, choosing a row does not send its program to the edit buffer. They
        // are set here because a window kept from an earlier test could still have them on.
        window->AutoA->setChecked(false);
        window->AutoL->setChecked(false);
        window->RadioButton1[0]->click();
        selectBankRows({9});
        PRG_Lib_Module::Libra_DisplayCat(0);
        window->show();
        QApplication::processEvents();
        // Pending events are handled just before this, so messages caused by setting up and
        // showing the window are dropped too and do not count against the test.
        world->clearSent();
        messagesSeen = &messages;
        dismissMessagesSoon();
    }

    // Undoes what would reach into the next test: pointers to this fixture's members, open dialogs
    // and the fake MIDI service.
    void TearDown() override
    {
        // The timer chain goes on after the fixture is gone, and its list of texts is a member, so
        // the pointer has to be cleared before that member is destroyed.
        messagesSeen = nullptr;
        // A chooser may hold references to a test's local variables, as the one for the context
        // menu does, so it must not stay installed once the test body has returned.
        PopupMenus::setChooser({});
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->close();
        }
        // Lets the closing dialogs finish their work while the fake MIDI service is still
        // installed; it is removed on the next line.
        QApplication::processEvents();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    // Reads from whichever world is current, so after a test opens new fake ports this gives the
    // traffic of the new ones only.
    QList<QByteArray> sent() const { return world->sentToSynth(); }

    // Selects rows without the change handlers (no audition).
    void selectBankRows(const QList<int> &rows) { TestSupport::selectRowsQuietly(window->PrGrid, rows); }
    void selectLibraryRows(const QList<int> &rows) { TestSupport::selectRowsQuietly(window->LbGrid, rows); }

    // Appends to what the category already holds and numbers the names from 0 again, so "L4-0" is
    // entry 0 only if the category was empty. It also leaves this category shown: after filling 4
    // and then 2, the list shows 2.
    void fillCategory(int cat, int count)
    {
        for (int i = 0; i < count; ++i)
            addToLibrary(cat, QStringLiteral("L%1-%2").arg(cat).arg(i));
        PRG_Lib_Module::Libra_DispNumsInCat();
        PRG_Lib_Module::Libra_DisplayCat(cat);
    }

    // Drops data with that tag on a widget. A drop event made here carries
    // no drag source, as a drag from another program does.
    static void dropFromOutside(QWidget *target, const QString &tag, QPoint at)
    {
        // The event only refers to the data and does not take it over, so the data must live until
        // sendEvent has returned and is then deleted here.
        QMimeData *data = SoundDrags::make(SoundDrags::Kind::Program, tag);
        QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        delete data;
    }

    // The drop handlers as a drop of this program's drag reaches them.
    void dragLibraryRows(const QList<int> &rows)
    {
        // The rows must be selected first, because the drag picks up the whole selection and the
        // row passed is only the one under the mouse. A failed assertion leaves this helper but
        // not the test that called it.
        selectLibraryRows(rows);
        ASSERT_TRUE(window->LbGrid_DragRow(rows.first()));
    }
};

// Checks the state the fixture leaves: titles, labels, the list of bank B and the menu texts that
// carry the bank letter.
TEST_F(BankManager, OpensWithTheShownBankAndTheLibrary)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rodev Program Bank Manager"));
    EXPECT_EQ(window->CatN[0]->text(), QStringLiteral("Library (Not Assigned)"));
    EXPECT_EQ(window->CatN[5]->text(), QStringLiteral("Cat5"));
    EXPECT_EQ(window->CatN[23]->y(), 499);
    EXPECT_EQ(Win_Lib, 1);
    ASSERT_EQ(window->PrGrid->rowCount(), 128);
    // The number column counts from 1 and the hidden index from 0: row 0 shows "B001" and row 127
    // shows "B128", while row 9 has hidden index 9.
    EXPECT_EQ(window->PrGrid->cellText(0, 0), QStringLiteral("B001"));
    EXPECT_EQ(window->PrGrid->cellText(127, 0), QStringLiteral("B128"));
    EXPECT_EQ(window->PrGrid->cellText(9, 1).trimmed(), QStringLiteral("PB9"));
    EXPECT_EQ(window->PrGrid->hiddenIndex(9), 9);
    EXPECT_EQ(window->maximumSize().width(), 910);
    for (QAction *a : window->MenuBank->actions())
        EXPECT_FALSE(a->text().isEmpty());
    EXPECT_EQ(Menus::findItem(window->MenuBank, QStringLiteral("mnuTR"))->text(), QStringLiteral("Transmit Bank B"));
    EXPECT_TRUE(sent().isEmpty());
    // Router code 501 in program mode brings back the same window.
    window->hide();
    // The pointer is compared as well as the visibility, since a second window would also be
    // visible but would have lost the state of the first.
    Access_Module::Access(501, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(MBANK::accessor(), window);
}

// Fills four categories in turn and checks the caption, the row count and the height of the list
// for each. A short list shrinks to its content, and a long one stays at 376 pixels with a scroll
// bar.
TEST_F(BankManager, LibraryCategoriesShowTheirCountsAndListHeight)
{
    struct Case
    {
        int count;
        QString caption;
        bool scrolls; // else the list is as tall as its heading and rows
    };
    // Rows as tall as the list's font needs (more than 16 pixels here): 22
    // of them no longer fit the 376 pixels of the list's place.
    const QList<Case> cases{{0, QStringLiteral("-"), false}, {3, QStringLiteral("(3)"), false},
                            {22, QStringLiteral("(22)"), true}, {23, QStringLiteral("(23)"), true}};
    // Each case uses the next category, because filling appends: reusing one would show 25 rows in
    // the third case instead of 22. The four cases end up in categories 1 to 4 with 0, 3, 22 and
    // 23 programs.
    int cat = 1;
    for (const Case &c : cases) {
        fillCategory(cat, c.count);
        window->CatN_MouseDown(cat);
        EXPECT_EQ(window->CatNu[static_cast<size_t>(cat)]->text(), c.caption) << c.count;
        EXPECT_EQ(window->LbGrid->rowCount(), c.count);
        // The part of the height that does not depend on the rows: the heading, and the frame
        // counted twice for top and bottom. With no rows the product below is 0 and only this part
        // remains.
        const int chrome = window->LbGrid->horizontalHeader()->height() + 2 * window->LbGrid->frameWidth();
        const int rows = c.count * window->LbGrid->rowHeight(0);
        EXPECT_EQ(window->LbGrid->height(), c.scrolls ? 376 : chrome + rows) << c.count;
        EXPECT_EQ(window->LbGrid->verticalScrollBarPolicy(), c.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(window->CatArr->y(), window->CatN[static_cast<size_t>(cat)]->y() + 4);
        EXPECT_TRUE(window->CatN[static_cast<size_t>(cat)]->font().bold());
        ++cat;
    }
    // Category 3 holds the 22 programs of the third case. Row 2 is its third entry, shown as
    // "003", named "L3-2" and with hidden index 2.
    window->CatN_MouseDown(3);
    EXPECT_EQ(window->LbGrid->cellText(2, 0), QStringLiteral("003"));
    EXPECT_EQ(window->LbGrid->cellText(2, 1).trimmed(), QStringLiteral("L3-2"));
    EXPECT_EQ(window->LbGrid->hiddenIndex(2), 2);
    // Category 1 was made bold in the first case, so this shows that choosing another category
    // takes the bold type away again.
    EXPECT_FALSE(window->CatN[1]->font().bold());
    EXPECT_TRUE(sent().isEmpty());
}

// Follows three transfers: bank to library appends copies, library to bank asks first and may
// send, and a move between categories takes the programs out of the old one. Later steps rely on
// the contents left by earlier ones.
TEST_F(BankManager, TransferButtonsBetweenBankAndLibrary)
{
    fillCategory(4, 5);
    fillCategory(2, 3);
    // Bank to library: rows 3, 7, 9 of bank B at the end of category 2.
    selectBankRows({3, 7, 9});
    window->SSCommand1_Action(0);
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[2], 6);
    EXPECT_EQ(libraryName(2, 3), QStringLiteral("PB3"));
    EXPECT_EQ(libraryName(2, 5), QStringLiteral("PB9"));
    // Entry 4 came from slot 7. Its category byte has to follow the category it was put in, not
    // the one it carried in the bank.
    EXPECT_EQ(PRG_Lib_Module::entry(2, 4)->Cat(), 2);
    EXPECT_EQ(window->CatNu[2]->text(), QStringLiteral("(6)"));
    EXPECT_TRUE(sent().isEmpty());

    // Library to bank: two library rows from bank row 126, each answer.
    struct Case
    {
        int answer;
        QStringList bankNames;
        int dumps;
    };
    // Cancel keeps the bank, No stores without sending, and OK stores and sends two dumps. Three
    // library rows are chosen, but from slot 126 only two slots are left, so the third row is
    // dropped.
    const QList<Case> cases{{0, {QStringLiteral("PB126"), QStringLiteral("PB127")}, 0},
                            {2, {QStringLiteral("L2-1"), QStringLiteral("L2-2")}, 0},
                            {1, {QStringLiteral("L2-1"), QStringLiteral("L2-2")}, 2}};
    for (const Case &c : cases) {
        // Each case starts from fresh banks, as the case before may have replaced slots 126 and
        // 127. Filling does not give the names used here, so those two are set again and the list
        // redrawn.
        TestRecords::fillBanks();
        for (int s : {126, 127})
            EVL_PROG[1][s]->SetName(name16(QStringLiteral("PB%1").arg(s)));
        window->Bank_DisplayAll();
        world->clearSent();
        answers.buttons = {c.answer};
        // Emptied for each case, so that entry 0 is this case's question. Reading it with value
        // gives an empty string rather than a crash if no question was put.
        answers.asked.clear();
        selectBankRows({126});
        selectLibraryRows({1, 2, 4});
        window->SSCommand1_Action(1);
        EXPECT_EQ(answers.asked.value(0), QStringLiteral("Write/Replace Programs: \nB127...B128\n in the Bank?"
                                                             "\nNO puts them into the bank without sending them to the synth."));
        EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][126]->Name()).trimmed(), c.bankNames[0]) << c.answer;
        EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][127]->Name()).trimmed(), c.bankNames[1]) << c.answer;
        EXPECT_EQ(window->PrGrid->cellText(127, 1).trimmed(), c.bankNames[1]);
        EXPECT_EQ(writtenSlots(sent()).size(), c.dumps) << c.answer;
    }
    // The written slots hold programs of their own.
    EXPECT_NE(EVL_PROG[1][126], PRG_Lib_Module::entry(2, 1));

    // Move: the marker beside category 4, two rows of category 2 go there.
    window->CatN_MouseDown(2);
    window->CatNu_MouseDown(4);
    EXPECT_EQ(window->SSCommand1[2]->y(), window->CatNu[4]->y());
    // The move does not use the bank row, but the transfer buttons act only while one is chosen,
    // which the end of this test checks.
    selectBankRows({0});
    // Category 2 now holds L2-0, L2-1, L2-2, PB3, PB7 and PB9, so rows 0 and 5 are L2-0 and PB9.
    // They become entries 5 and 6 of category 4, giving sizes 7 and 4.
    selectLibraryRows({0, 5});
    window->SSCommand1_Action(2);
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[4], 7);
    EXPECT_EQ(libraryName(4, 5), QStringLiteral("L2-0"));
    EXPECT_EQ(libraryName(4, 6), QStringLiteral("PB9"));
    EXPECT_EQ(PRG_Lib_Module::entry(4, 6)->Cat(), 4);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 4);
    EXPECT_EQ(window->CatNu[4]->text(), QStringLiteral("(7)"));
    EXPECT_EQ(window->CatNu[2]->text(), QStringLiteral("(4)"));
    // Without a chosen bank row no transfer button acts.
    selectBankRows({});
    selectLibraryRows({0});
    window->SSCommand1_Action(2);
    window->SSCommand1_Action(0);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 4);
}

// A drop of several programs asks once, then writes as many as fit. The question counts slots from
// 1, "127 to 128", while the dumps carry 126 and 127; the third program has no slot and is left
// out.
TEST_F(BankManager, DropOfThreeProgramsAtTheBanksEndWritesTwoAndSendsThem)
{
    fillCategory(6, 3);
    dragLibraryRows({0, 1, 2});
    answers.buttons = {1};
    // Dropped on row B127 (slot 126).
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 126);
    EXPECT_EQ(answers.asked.value(0), QStringLiteral("Write/Replace Programs: \n127 to 128\n in the Bank?"
                                                         "\nNO writes nothing, as Cancel does."));
    EXPECT_EQ(writtenSlots(sent()), (QList<QPair<int, int>>{{1, 126}, {1, 127}}));
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][126]->Name()).trimmed(), QStringLiteral("L6-0"));
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][127]->Name()).trimmed(), QStringLiteral("L6-1"));
    EXPECT_EQ(window->PrGrid->cellText(127, 1).trimmed(), QStringLiteral("L6-1"));
}

// For a drop of several, No means the same as Cancel. This differs from the transfer button and
// from paste, where No still stores the programs in the bank.
TEST_F(BankManager, AnsweringNoOrCancelToADropOfSeveralWritesNothing)
{
    fillCategory(6, 3);
    for (int answer : {2, 0}) {
        // The rows are picked up anew for each answer, so the second pass does not depend on what
        // the refused drop left of the first drag.
        dragLibraryRows({0, 2});
        answers.buttons = {answer};
        window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 4);
        EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][4]->Name()).trimmed(), QStringLiteral("PB4")) << answer;
        EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][5]->Name()).trimmed(), QStringLiteral("PB5")) << answer;
        EXPECT_TRUE(sent().isEmpty()) << answer;
    }
}

// The target of a drop is the bank the list shows, not the global current bank and slot. Those are
// moved to bank D first, so a handler using them would hit slot 50 there and PD50 would be gone.
TEST_F(BankManager, DropsGoToTheShownBankWhateverTheCurrentBankBecame)
{
    fillCategory(6, 2);
    // Another window made bank D's slot 50 current meanwhile.
    Program_Module::Cur_SBn = 3;
    Program_Module::Cur_SPr = 50;
    PRG_Lib_Module::Cur_InBank = 50;
    // A program stored into bank D meanwhile leaves the shown bank B's rows alone.
    EVL_PROG[3][20]->SetName(name16(QStringLiteral("Elsewhere")));
    // This refresh names bank 3, while the list shows bank 1. If only the slot were looked at, row
    // 20 would take the name "Elsewhere".
    Program_Module::PrgBankList(3, 20);
    EXPECT_EQ(window->PrGrid->cellText(20, 1).trimmed(), QStringLiteral("PB20"));

    // One library program dropped on bank B's row 12: into B slot 12, at once.
    dragLibraryRows({1});
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 12);
    EXPECT_EQ(writtenSlots(sent()), (QList<QPair<int, int>>{{1, 12}}));
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][12]->Name()).trimmed(), QStringLiteral("L6-1"));
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[3][50]->Name()).trimmed(), QStringLiteral("PD50"));
    // A single program is written without a question, unlike a drop of several.
    EXPECT_TRUE(answers.asked.isEmpty());

    // Dropped below the rows: the chosen row of the shown bank; none chosen: nothing.
    world->clearSent();
    selectBankRows({30});
    dragLibraryRows({0});
    // Row -1 stands for a drop below the last row. The chosen row 30 is then the target; with no
    // row chosen, as in the next step, neither the drop nor the initialising writes a slot.
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), -1);
    EXPECT_EQ(writtenSlots(sent()), (QList<QPair<int, int>>{{1, 30}}));
    world->clearSent();
    selectBankRows({});
    dragLibraryRows({0});
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), -1);
    window->InitializeChosenSlot();
    EXPECT_TRUE(sent().isEmpty());

    // Initialise writes the chosen slot of the shown bank.
    selectBankRows({7});
    window->chooseItem(QStringLiteral("mnuIni"));
    EXPECT_EQ(writtenSlots(sent()), (QList<QPair<int, int>>{{1, 7}}));
    // An initialised program has a name of 16 spaces, not an empty one, because the field keeps
    // its length.
    EXPECT_EQ(EVL_PROG[1][7]->Name(), QByteArray(16, ' '));
}

// Covers each pairing of drag source and target. Programs from the bank are copied into the
// library, while programs from the library are moved between categories, so only the second kind
// makes a category smaller.
TEST_F(BankManager, DropsOnTheLibraryAndTheCategoryNames)
{
    fillCategory(3, 5);
    // Bank rows 5, 9 and 20 onto category 7's name.
    window->BankButton_Action(1);
    selectBankRows({5, 9, 20});
    // Row 5 is part of the selection, so the drag takes all three chosen rows, 5, 9 and 20, and
    // not only the one under the mouse.
    ASSERT_TRUE(window->PrGrid_DragRow(5));
    window->CatN_DropObject(7, QStringLiteral("Bank Preset"));
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[7], 3);
    EXPECT_EQ(libraryName(7, 0), QStringLiteral("PB5"));
    EXPECT_EQ(libraryName(7, 2), QStringLiteral("PB20"));
    EXPECT_EQ(PRG_Lib_Module::entry(7, 1)->Cat(), 7);
    EXPECT_EQ(window->CatNu[7]->text(), QStringLiteral("(3)"));
    // A finished drop empties the drag, which is why the same rows have to be picked up again
    // before the next drop.
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
    // The same rows onto the list while category 3 is shown.
    ASSERT_TRUE(window->PrGrid_DragRow(5));
    window->LbGrid_DropObject(QStringLiteral("Bank Preset"));
    // Category 3 had five programs and gets three more. The list still shows it, since a drop on
    // the name of category 7 does not change the category on view.
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[3], 8);
    EXPECT_EQ(window->LbGrid->rowCount(), 8);
    // Library rows 1 and 3 moved onto category 9; onto their own category nothing.
    dragLibraryRows({1, 3});
    // A drop on the rows' own category changes nothing and also keeps the drag, so the drop on
    // category 9 that follows can use it without a new pick-up.
    window->CatN_DropObject(3, QStringLiteral("Lib Panel"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[3], 8);
    window->CatN_DropObject(9, QStringLiteral("Lib Panel"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[9], 2);
    // L3-1 and L3-3 leave category 3. The entries behind them close up, so L3-2 is now entry 1 and
    // L3-4 entry 2, with the three bank copies after them: six in all.
    EXPECT_EQ(libraryName(9, 0), QStringLiteral("L3-1"));
    EXPECT_EQ(libraryName(3, 1), QStringLiteral("L3-2"));
    EXPECT_EQ(libraryName(3, 2), QStringLiteral("L3-4"));
    // Library rows onto the library list or bank rows onto the bank list: nothing.
    dragLibraryRows({0});
    window->LbGrid_DropObject(QStringLiteral("Lib Panel"));
    ASSERT_TRUE(window->PrGrid_DragRow(0));
    window->PrGrid_DropObject(QStringLiteral("Bank Preset"), 3);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[3], 6);
    EXPECT_TRUE(sent().isEmpty());
}

// A drop is accepted only if it comes from a drag of this program and is of the right kind; a
// matching tag alone is not enough.
TEST_F(BankManager, ForeignAndComboDragsAreRefused)
{
    fillCategory(3, 2);
    selectBankRows({5});
    // Programs are already picked up when the outside drops arrive. Without the check of the
    // source, a matching tag would be enough to put these held programs into the library.
    ASSERT_TRUE(window->PrGrid_DragRow(5));
    // The point is taken in viewport coordinates, since the event is sent to the viewport; it lies
    // in the middle of row 2.
    const QPoint onRow = window->PrGrid->visualRect(window->PrGrid->model()->index(2, 1)).center();
    dropFromOutside(window->PrGrid->viewport(), QStringLiteral("Lib Panel"), onRow);
    dropFromOutside(window->LbGrid->viewport(), QStringLiteral("Bank Preset"), QPoint(10, 10));
    dropFromOutside(window->CatN[4], QStringLiteral("Bank Preset"), QPoint(5, 5));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[3], 2);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 0);
    EXPECT_TRUE(sent().isEmpty());
    // The tag is read only from this program's drags of programs.
    QMimeData programs;
    programs.setData(SoundDrags::mimeType(SoundDrags::Kind::Program), "Bank Preset");
    // The second argument is the widget the drag started from. The same data gives a tag with a
    // source widget, and none without one or when another kind is asked for.
    EXPECT_EQ(SoundDrags::tagOf(&programs, window, SoundDrags::Kind::Program), QStringLiteral("Bank Preset"));
    EXPECT_TRUE(SoundDrags::tagOf(&programs, nullptr, SoundDrags::Kind::Program).isEmpty());
    EXPECT_TRUE(SoundDrags::tagOf(&programs, window, SoundDrags::Kind::Combo).isEmpty());
    QMimeData text;
    text.setText(QStringLiteral("Bank Preset"));
    EXPECT_TRUE(SoundDrags::tagOf(&text, window, SoundDrags::Kind::Program).isEmpty());
}

// Typing stores the label at once, not only when editing ends. Return and a click on another
// category both close the editor, and NoGo holds back other actions while it is open.
TEST_F(BankManager, RenamingACategoryStoresTheWholeText)
{
    window->CatN_MouseDown(5);
    window->chooseItem(QStringLiteral("mnuRenCat"));
    ASSERT_TRUE(window->EditCat->isVisible());
    EXPECT_TRUE(window->NoGo);
    EXPECT_EQ(window->EditCat->text(), QStringLiteral("Cat5"));
    window->EditCat->selectAll();
    QTest::keyClicks(window->EditCat, QStringLiteral("Strings"));
    EXPECT_EQ(PRG_Lib_Module::CatLabel[5], QStringLiteral("Strings"));
    // While the name is edited, Edit does nothing.
    window->PushB1_Action();
    EXPECT_TRUE(sent().isEmpty());
    QTest::keyClick(window->EditCat, Qt::Key_Return);
    EXPECT_FALSE(window->EditCat->isVisible());
    EXPECT_FALSE(window->NoGo);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[5], QStringLiteral("Strings"));
    EXPECT_EQ(window->CatN[5]->text(), QStringLiteral("Strings"));
    // A name left by a click elsewhere keeps everything typed too.
    window->CatN_DblClick(5);
    QTest::keyClicks(window->EditCat, QStringLiteral(" Pad"));
    window->CatN_MouseDown(2);
    EXPECT_FALSE(window->EditCat->isVisible());
    EXPECT_EQ(PRG_Lib_Module::CatLabel[5], QStringLiteral("Strings Pad"));
}

// A category byte comes from the program data and can hold values beyond the 24 categories. It
// must not be used as an index unchecked; here 200 shows an empty cell and files into category 0.
TEST_F(BankManager, DamagedCategoryBytesShowNoCategory)
{
    EVL_PROG[1][3]->SetCat(200);
    Program_Module::PrgBankList(1, 3);
    EXPECT_TRUE(window->PrGrid->cellText(3, 2).isEmpty());
    // The row is drawn by two routes, the refresh of one slot above and the redraw of the whole
    // list here, and both have to handle the value.
    window->Bank_DisplayAll();
    EXPECT_TRUE(window->PrGrid->cellText(3, 2).isEmpty());
    // Sorted into the library it files into category 0.
    for (int s = 0; s < 128; ++s)
        EVL_PROG[1][s]->SetCat(s == 3 ? 200 : 5);
    answers.buttons = {1};
    // Answer 1 sorts by category byte: the 127 programs with byte 5 go to category 5 and the one
    // with 200 goes to category 0, together the 128 of the bank.
    window->mnuLFUBAction();
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[0], 1);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[5], 127);
    EXPECT_EQ(window->CatNu[5]->text(), QStringLiteral("(127)"));
}

// Runs the menu items in one sequence in which the clipboard and the categories carry over from
// step to step, so the order of the blocks matters.
TEST_F(BankManager, MenuCommands)
{
    fillCategory(2, 3);
    // Sort answered No: all 128 into the current category, with its byte.
    window->CatN_MouseDown(2);
    answers.buttons = {2};
    window->chooseItem(QStringLiteral("mnuLFUB"));
    // Three programs plus the whole bank of 128 make 131, so entry 130 is the last one copied. The
    // Cancel that follows must leave this number as it is.
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 131);
    EXPECT_EQ(PRG_Lib_Module::entry(2, 130)->Cat(), 2);
    answers.buttons = {0};
    window->chooseItem(QStringLiteral("mnuLFUB"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 131);

    // Copy two bank rows, paste them into the library.
    selectBankRows({10, 11});
    window->chooseItem(QStringLiteral("mnuCopy"));
    EXPECT_EQ(COPY_PROG_COUNT, 2);
    // The library paste goes into the current category, so category 8 is chosen after the copy and
    // before the paste.
    window->CatN_MouseDown(8);
    window->chooseItem(QStringLiteral("mnuLPaste"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[8], 2);
    EXPECT_EQ(libraryName(8, 1), QStringLiteral("PB11"));
    // Library copy / cut / delete.
    selectLibraryRows({0});
    // Category 8 holds PB10 and PB11. Cutting row 0 puts PB10 alone on the clipboard and leaves
    // PB11 as the only entry.
    window->chooseItem(QStringLiteral("mnuLCut"));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[8], 1);
    // Delete removes PB11 without touching the clipboard, which is why the paste into the bank
    // below still brings PB10.
    selectLibraryRows({0});
    window->chooseItem(QStringLiteral("mnuLDel"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[8], 0);
    EXPECT_EQ(window->CatNu[8]->text(), QStringLiteral("-"));
    // Paste into bank rows, answered No: stored, not sent.
    selectBankRows({40});
    answers.buttons = {2};
    window->chooseItem(QStringLiteral("mnuPaste"));
    EXPECT_EQ(answers.asked.last(), QStringLiteral("Write/Replace Program: \nB041\n in the Bank?"
                                                   "\nNO puts it into the bank without sending it to the synth."));
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][40]->Name()).trimmed(), QStringLiteral("PB10"));
    EXPECT_TRUE(sent().isEmpty());
    // Clear category.
    window->CatN_MouseDown(2);
    window->chooseItem(QStringLiteral("EditClearCategory"));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[2], 0);
    // Edit program from the library.
    fillCategory(2, 1);
    selectLibraryRows({0});
    window->chooseItem(QStringLiteral("EditProgramFromLib"));
    // No message had been sent before this step, as checked above, so the one dump found here
    // belongs to the edit command. Byte 3 is 0x03 for the edit buffer, against 0x02 for a stored
    // slot.
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0][3], 0x03);
    // The bank buttons retitle the bank items and switch the shown bank.
    window->BankButton_Action(2);
    EXPECT_EQ(Menus::findItem(window->MenuBank, QStringLiteral("mnuLUD"))->text(), QStringLiteral("Load to Bank C"));
    EXPECT_EQ(window->PrGrid->cellText(0, 0), QStringLiteral("C001"));
    // Close only hides.
    window->chooseItem(QStringLiteral("FileClose"));
    EXPECT_FALSE(window->isVisible());
    // Closing keeps the window object and its flag, so opening it again brings back the same
    // window with its state.
    EXPECT_EQ(Win_Lib, 1);
}

// A new bank replaces all slots of the shown bank, so it must not go on when the user meant to
// save and did not. Cancelling either the question or the save dialog keeps the old programs.
TEST_F(BankManager, NewBankGoesOnOnlyAfterASuccessfulSaveOrNo)
{
    FakeFileDialogs dialogs;
    struct Case
    {
        int answer;
        QString savePath; // empty: the save dialog is cancelled
        bool renewed;
    };
    const QString path = configHome.path() + QStringLiteral("/bank.t4b");
    const QList<Case> cases{{0, {}, false}, {1, {}, false}, {2, {}, true}, {1, path, true}};
    for (const Case &c : cases) {
        // Refilled for each case, because a case that goes on leaves blank names, and the next one
        // could not then tell a kept bank from a renewed one.
        TestRecords::fillBanks();
        EVL_PROG[1][3]->SetName(name16(QStringLiteral("Keep")));
        answers.buttons = {c.answer};
        if (!c.savePath.isEmpty())
            dialogs.savePaths << c.savePath;
        window->chooseItem(QStringLiteral("BankNewBank"));
        // Both sides are true or false, so one check covers both outcomes: the name is blank
        // exactly when the bank should have been renewed.
        EXPECT_EQ(EVL_PROG[1][3]->Name() == QByteArray(16, ' '), c.renewed) << c.answer << c.savePath.toStdString();
        EXPECT_EQ(window->PrGrid->cellText(3, 1) == QString(16, QChar(' ')), c.renewed);
    }
    EXPECT_TRUE(QFile::exists(path));
    // All new slots have the same content, so this compares the programs themselves: two slots
    // sharing one would change together when either is edited.
    EXPECT_NE(EVL_PROG[1][0], EVL_PROG[1][1]);
    EXPECT_TRUE(sent().isEmpty());
}

// Loading the factory presets replaces programs and combos. The own names "Mine" and "My Combo"
// are set first, and the lists of both windows must then show the new names; none of it is sent to
// the synth.
TEST_F(BankManager, FactoryPresetsAskFirstAndRefreshEveryList)
{
    TMAIN *browser = TMAIN::accessor();
    TMAIN::refreshAllRows();
    EVL_PROG[1][0]->SetName(name16(QStringLiteral("Mine")));
    TRT_COMB[0][0]->SetName(name16(QStringLiteral("My Combo")));
    // The names were changed directly in the stores, so the lists are told of it here and do not
    // start out with older text.
    Program_Module::PrgBankList(1, 0);
    Program_Module::CmbBankList(0, 0);
    answers.buttons = {2};
    window->chooseItem(QStringLiteral("LoadFactoryPresetsRodev"));
    EXPECT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(QString::fromLatin1(EVL_PROG[1][0]->Name()).trimmed(), QStringLiteral("Mine"));
    answers.buttons = {1};
    window->chooseItem(QStringLiteral("LoadFactoryPresetsRodev"));
    EXPECT_NE(QString::fromLatin1(EVL_PROG[1][0]->Name()).trimmed(), QStringLiteral("Mine"));
    EXPECT_EQ(window->PrGrid->cellText(0, 1), QString::fromLatin1(EVL_PROG[1][0]->Name()));
    EXPECT_EQ(browser->PRX->PrgGrd[1]->item(0, 1)->text(), QString::fromLatin1(EVL_PROG[1][0]->Name()));
    EXPECT_EQ(browser->CRX->CmbGrd[0]->item(0, 1)->text(), QString::fromLatin1(TRT_COMB[0][0]->Name()));
    EXPECT_TRUE(sent().isEmpty());
}

// Uses selectRow and not the fixture's quiet selection, because the change handlers are what is
// tested.
TEST_F(BankManager, SelectingRowsAuditions)
{
    fillCategory(1, 2);
    // A bank row: the synth switches to it and is asked for it.
    window->PrGrid->selectRow(20);
    QList<QByteArray> s = sent();
    ASSERT_GE(s.size(), 2);
    // B0 20 01 is controller 32, the low byte of the bank number, with value 1 for bank B. C0 14
    // is the program change to 20, as 14 is hexadecimal. The bank must go first, since the synth
    // applies it at the next program change.
    EXPECT_EQ(s[0], QByteArray::fromHex("B02001"));
    EXPECT_EQ(s[1], QByteArray::fromHex("C014"));
    EXPECT_EQ(PRG_Lib_Module::Cur_InBank, 20);
    // With "Use Bank Data" the stored program goes to the edit buffer.
    world->clearSent();
    window->AutoA->setChecked(true);
    // A different row is needed, since selecting row 20 again would be no change and the handlers
    // would not run.
    window->PrGrid->selectRow(21);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0][3], 0x03);
    // A library row sends only with "Auto Dump".
    world->clearSent();
    window->LbGrid->selectRow(1);
    EXPECT_TRUE(sent().isEmpty());
    window->AutoL->setChecked(true);
    window->LbGrid->selectRow(0);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0][3], 0x03);
}

namespace {

// Whether a list row shows the mark of a slot changed on the computer.
bool rowMarked(QTableWidget *list, int row)
{
    // The mark is kept as data on the item of the number column. A row without such an item counts
    // as unmarked.
    const QTableWidgetItem *number = list->item(row, 0);
    return number && number->data(SlotMarkLook::Role).toBool();
}

// The tests count all marks together, so one left from an earlier step would spoil the number. The
// four program banks and combo bank 0 are cleared.
void clearAllMarks()
{
    for (int b = 0; b < 4; ++b)
        SlotMarks::setProgramBankMarks(b, false);
    SlotMarks::setComboBankMarks(0, false);
}

} // namespace

// Every road from the window into bank B marks the slots it changes on the
// computer only, and leaves unmarked those it wrote to the synth; the
// window's list and the bank browser's show it.
TEST_F(BankManager, EveryRoadIntoTheBankMarksWhatIsNotOnTheSynth)
{
    // Supplies the rows for the roads that start in the library. The cases run one after another
    // on the same bank without refilling it, as they check marks and writes rather than names.
    fillCategory(3, 3);
    TMAIN *browser = TMAIN::accessor();
    TMAIN::refreshAllRows(); // the browser lives on from test to test
    struct Case
    {
        const char *road;
        int answer;
        std::function<void()> run;
        int marked; // how many slots are marked after it, all in bank B from slot 40 on
        int written;
    };
    const std::vector<Case> cases{
        {"paste answered No", 2, [&] {
             selectBankRows({10});
             window->chooseItem(QStringLiteral("mnuCopy"));
             selectBankRows({40});
             window->chooseItem(QStringLiteral("mnuPaste"));
         }, 1, 0},
        {"paste answered OK", 1, [&] {
             selectBankRows({10});
             window->chooseItem(QStringLiteral("mnuCopy"));
             selectBankRows({40});
             window->chooseItem(QStringLiteral("mnuPaste"));
         }, 0, 1},
        {"library to bank answered No", 2, [&] {
             selectBankRows({40});
             selectLibraryRows({0, 2});
             window->SSCommand1_Action(1);
         }, 2, 0},
        {"library to bank answered OK", 1, [&] {
             selectBankRows({40});
             selectLibraryRows({0, 2});
             window->SSCommand1_Action(1);
         }, 0, 2},
        {"one library program dropped", 1, [&] {
             dragLibraryRows({1});
             window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 40);
         }, 0, 1},
        {"initialise a slot", 1, [&] {
             selectBankRows({40});
             window->chooseItem(QStringLiteral("mnuIni"));
         }, 0, 1},
        {"a new bank, not saved first", 2, [&] { window->chooseItem(QStringLiteral("BankNewBank")); }, 128, 0},
    };
    for (const Case &c : cases) {
        window->CatN_MouseDown(3);
        clearAllMarks();
        // For a road that writes, slot 40 is marked beforehand; otherwise finding it unmarked
        // would not show that the write cleared the mark. Roads that only store start with no
        // marks, so those counted come from the road.
        if (c.written > 0)
            SlotMarks::setProgramMark(1, 40, true); // a write clears a mark set before it
        world->clearSent();
        answers.buttons = {c.answer};
        c.run();
        EXPECT_EQ(SlotMarks::markedCount(), c.marked) << c.road;
        EXPECT_EQ(writtenSlots(sent()).size(), c.written) << c.road;
        // A new bank marks from slot 0, the other roads from 40. With two marked, slots 40 and 41
        // give 0 and 1, both below 2, while 127 gives 87 and must be unmarked. With 128 marked,
        // all three slots checked must be.
        const int first = c.marked == 128 ? 0 : 40;
        for (int slot : {first, first + 1, 127}) {
            const bool marked = slot - first < c.marked;
            EXPECT_EQ(SlotMarks::programMarked(1, slot), marked) << c.road << " slot " << slot;
            EXPECT_EQ(rowMarked(window->PrGrid, slot), marked) << c.road << " slot " << slot;
            EXPECT_EQ(rowMarked(browser->PRX->PrgGrd[1], slot), marked) << c.road << " slot " << slot;
        }
    }
}

// A write, a paste or a drop made while the MIDI service opens is held: its
// slot stays marked until the dump has left for the synth's port. When the
// service does not open, or opens without the synth's port, or MIDI Setup's
// Reset closes it before it opened, the slot stays marked and the user is
// told so once.
TEST_F(BankManager, AWritePasteOrDropWhileTheServiceOpensIsMarkedUntilItLeaves)
{
    using TestMidi::OpeningEnd;
    // Each of three roads into slot B041 is combined with each of four ways the opening can end,
    // so twelve passes run through the same checks.
    fillCategory(3, 3);
    TMAIN *browser = TMAIN::accessor();
    TestMidi::FakeNotice notice;
    TestMidi::Registration<MidiUserNotice> noticeRegistration(&notice);
    struct Road
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Road> roads{
        {"paste answered OK", [&] {
             selectBankRows({10});
             window->chooseItem(QStringLiteral("mnuCopy"));
             selectBankRows({40});
             window->chooseItem(QStringLiteral("mnuPaste"));
         }},
        {"one library program dropped", [&] {
             dragLibraryRows({1});
             window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 40);
         }},
        {"Write Program", [&] {
             Access_Module::Access(701, 0);
             writesnd *dialog = writesnd::current();
             ASSERT_NE(dialog, nullptr);
             // The dialog gets its activation by hand before the bank and slot are set, so that
             // what activation does comes before those choices and not after them. Index 1 is bank
             // B, and slot 40 is B041.
             dialog->Event_Activate();
             dialog->Combo2->setCurrentIndex(1);
             dialog->selectSlot(40);
             dialog->oks_Action();
         }},
    };
    struct End
    {
        const char *name;
        // An optional without a value stands for the Reset case, which is not an outcome of the
        // opening itself and so needs a branch of its own below.
        std::optional<OpeningEnd> end; // none: MIDI Setup's Reset, then the opening ends
        QString said; // after what the service's opening itself says
    };
    const QList<End> ends{
        {"fails to open", OpeningEnd::Fails,
         QStringLiteral("Not sent to the synth: Program B041 (the MIDI service did not open); marked as changed on the "
                        "computer.")},
        {"opens without the synth's port", OpeningEnd::SynthPortsGone,
         QStringLiteral("Not sent to the synth: Program B041 (the synth's port \"Synth:in\" is not connected); marked "
                        "as changed on the computer. Choose the synth's port in MIDI Setup.")},
        {"opens", OpeningEnd::Opens, QString()},
        {"MIDI Setup's Reset", std::nullopt,
         QStringLiteral("Not sent to the synth: Program B041 (the MIDI service had not opened when MIDI Setup's Reset "
                        "closed it); marked as changed on the computer.")},
    };
    for (const Road &road : roads) {
        for (const End &end : ends) {
            SCOPED_TRACE(std::string(road.name) + ", " + end.name);
            // Each pass gets new fake ports, because the pass before may have left the service
            // closed or the synth's port missing. The fixture's world is replaced, so the sent
            // messages are read from the new one.
            world = TestMidi::openFakeSynthPorts();
            clearAllMarks();
            // Notices still on their way from the pass before are delivered here, before the list
            // is emptied, and so do not count in this pass.
            QApplication::processEvents();
            notice.messages.clear();
            // From here until the opening ends, a write is held back. The road has to run in
            // between, or it would be sent or refused at once.
            TestMidi::beginOpening(*world);
            answers.buttons = {1};
            road.run();
            QApplication::processEvents();
            EXPECT_TRUE(SlotMarks::programMarked(1, 40)) << "held, not sent";
            EXPECT_TRUE(rowMarked(window->PrGrid, 40));

            if (end.end) {
                TestMidi::endOpening(*world, *end.end);
            } else {
                MIDI_IO::showWindow();
                MIDI_IO *setup = MIDI_IO::current();
                ASSERT_NE(setup, nullptr);
                // Reset comes while the service is still opening, and the opening is finished only
                // afterwards. That late end must not send the held write after all.
                setup->GtReset->click();
                setup->close();
                world->finishOpening();
            }
            // The held write leaves, or is given up, through the event loop, so events have to run
            // before the results are read.
            TestSupport::runEventsFor(100);
            // An optional without a value is not equal to any value, so the Reset case counts as
            // not sent, like the two failures.
            const bool left = end.end == OpeningEnd::Opens;
            const QList<QPair<int, int>> written = left ? QList<QPair<int, int>>{{1, 40}} : QList<QPair<int, int>>();
            EXPECT_EQ(writtenSlots(sent()), written);
            EXPECT_EQ(SlotMarks::programMarked(1, 40), !left);
            EXPECT_EQ(rowMarked(window->PrGrid, 40), !left);
            EXPECT_EQ(rowMarked(browser->PRX->PrgGrd[1], 40), !left);
            EXPECT_EQ(notice.messages.size(), left ? 0 : 1);
            // Only the end is compared, since the service's own text about the opening can stand
            // before the part tested here.
            EXPECT_TRUE(notice.messages.value(0).endsWith(end.said)) << notice.messages.value(0).toStdString();
        }
    }
}

// A click on a marked row selects the slot on the synth and auditions the
// computer's copy; the synth's copy, if it comes, changes nothing. Another
// bank shows its own marks.
TEST_F(BankManager, AClickOnAMarkedRowAuditionsTheComputersCopy)
{
    // The marks are in two banks: slot 20 in the shown bank B and slot 5 in bank C. Each list must
    // show its own and not the other's.
    SlotMarks::setProgramMark(1, 20, true);
    SlotMarks::setProgramMark(2, 5, true);
    // Kept before the click, so that both the edit buffer and the slot can be compared with the
    // state from before the synth's answer.
    const QByteArray computers = EVL_PROG[1][20]->Data;
    EXPECT_TRUE(rowMarked(window->PrGrid, 20));
    EXPECT_FALSE(rowMarked(window->PrGrid, 5));

    window->PrGrid->selectRow(20);
    // The whole list is compared: bank, program change, then the computer's program as an edit
    // dump. A request for the synth's copy in place of the dump, or in addition to it, would fail
    // here.
    EXPECT_EQ(sent(), (QList<QByteArray>{QByteArray::fromHex("B02001"), QByteArray::fromHex("C014"),
                                        ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[1][20])}));
    EXPECT_EQ(T4_PRGE[0]->Data, computers);
    // Plays the synth's copy of the slot with other content, pattern 77. For an unmarked slot such
    // a dump could be taken over; a marked one has to keep the computer's version.
    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(77), 1, 20));
    QApplication::processEvents();
    EXPECT_EQ(EVL_PROG[1][20]->Data, computers);
    EXPECT_EQ(window->PrGrid->cellText(20, 1).trimmed(), QStringLiteral("PB20"));

    window->BankButton_Action(2);
    EXPECT_TRUE(rowMarked(window->PrGrid, 5));
    EXPECT_FALSE(rowMarked(window->PrGrid, 20));
}

// A right click on row 3, outside the selection, must leave rows 1 and 2 selected, and the menu
// command then acts on those. It must not start a drag either.
TEST_F(BankManager, ContextMenusActOnTheSelectionMadeBefore)
{
    fillCategory(1, 4);
    selectLibraryRows({1, 2});
    QStringList shown;
    // The chooser takes the place of the real popup, which would wait for the user. It notes the
    // captions and returns the position of the chosen item.
    PopupMenus::setChooser([&](const QList<PopupMenus::Item> &items, QPoint) {
        for (const auto &item : items)
            shown << item.caption;
        return 0; // Copy
    });
    const QPoint row3 = window->LbGrid->visualRect(window->LbGrid->model()->index(3, 1)).center();
    QTest::mouseClick(window->LbGrid->viewport(), Qt::RightButton, Qt::NoModifier, row3);
    EXPECT_EQ(shown, (QStringList{"Copy", "Paste", "Cut", "Delete", "Rename", "-", "Select All"}));
    EXPECT_EQ(window->LbGrid->selectedRowsInOrder(), (QList<int>{1, 2}));
    ASSERT_EQ(COPY_PROG_COUNT, 2);
    // Copied rows keep their order, so position 1 holds row 2, which is "L1-2".
    EXPECT_EQ(QString::fromLatin1(COPY_PRG[1]->Name()).trimmed(), QStringLiteral("L1-2"));
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
}

// A click counts only inside a narrow strip: x 620 lies in it, 605 and 635 lie beside it. The
// height of the click then gives the category.
TEST_F(BankManager, TransferColumnClicksMoveTheMarker)
{
    struct Case
    {
        QPoint at;
        int top;
        int target;
    };
    // The order matters. The first click puts the marker on 23, and the next two, beside the
    // strip, must leave it there; that is why they expect 499 and 23 although y 40 belongs to
    // category 0.
    const QList<Case> cases{{{620, 500}, 499, 23}, {{605, 40}, 499, 23}, {{635, 40}, 499, 23},
                            {{620, 40}, 39, 0}, {{620, 57}, 39, 0}, {{620, 100}, 97, 3}};
    for (const Case &c : cases) {
        window->transferColumnClick(c.at.x(), c.at.y());
        EXPECT_EQ(window->SSCommand1[2]->y(), c.top) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(window->Cur_MoveTo, c.target);
    }
}


TEST_F(BankManager, AddFromTopOffspringTakesOnlyWholeProgramsOfAnOpenGeneticsWindow)
{
    // Top Offspring entries: W whole, H half a record (the rest missing).
    auto topOffspring = [](const QString &kinds) {
        // Replaces the global list. Byte 9 is set as category on each entry so that a later value
        // of 4 can only come from the command.
        TopPKids.clear();
        for (int k = 0; k < kinds.size(); ++k) {
            const ProgramRef entry = TestRecords::program(TestRecords::pattern(kinds[k] == 'W' ? 400 : 200, 3, k));
            entry->SetCat(9);
            TopPKids.push_back(entry);
        }
    };
    struct Case
    {
        int geneticsOpen;
        QString entries;
        int count;
        int added; // -1: "Nothing to paste!"
    };
    // The command adds only with the window open, and only whole entries among the first count.
    // HWHW with count 4 gives two, WWW with count 2 gives two as well, and WW with count 0 gives
    // none even though entries exist.
    const QList<Case> cases{{0, QStringLiteral("WW"), 2, -1}, {1, QString(), 0, -1}, {1, QStringLiteral("HH"), 2, -1},
                            {1, QStringLiteral("WW"), 0, -1}, {1, QStringLiteral("HWHW"), 4, 2},
                            {1, QStringLiteral("WWW"), 2, 2}};
    for (const Case &c : cases) {
        PRG_Lib_Module::Libra_ClearCat(4);
        window->CatN_MouseDown(4);
        Win_GENE = c.geneticsOpen;
        topOffspring(c.entries);
        TopPKidsCount = c.count;
        messages.clear();
        // Hidden first, so that finding the window visible afterwards shows that the command
        // brought it up.
        window->hide();
        window->chooseItem(QStringLiteral("mnuAFT"));
        // Gives the timer chain time to find and accept a box that did not block the command,
        // before the texts are compared.
        QTest::qWait(20);
        const QString text = c.entries + QString::number(c.count);
        if (c.added < 0) {
            EXPECT_EQ(messages, QStringList{QStringLiteral("Nothing to paste!")}) << text.toStdString();
            EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 0) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(messages.isEmpty()) << text.toStdString();
        ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[4], c.added) << text.toStdString();
        EXPECT_EQ(window->LbGrid->rowCount(), c.added);
        // Each whole entry in order, it and its copy in the shown category;
        // the manager comes to the front.
        EXPECT_EQ(PRG_Lib_Module::entry(4, 0)->Cat(), 4);
        // Finds the source of the second program added. In HWHW the whole entries are at 1 and 3,
        // so it is 3; in WWW it is 1.
        const ProgramRef second = TopPKids[c.entries == QStringLiteral("HWHW") ? 3 : 1];
        EXPECT_EQ(second->Cat(), 4);
        EXPECT_EQ(PRG_Lib_Module::entry(4, 1)->Data, second->Data);
        EXPECT_TRUE(window->isVisible());
    }
    // The flag is global and the fixture does not reset it, so it is put back for the tests that
    // follow.
    Win_GENE = 0;
    EXPECT_TRUE(sent().isEmpty());
}


TEST_F(BankManager, ADropOfSeveralShowsEachWriteAsItGoesOut)
{
    // What the status window says as each program dump leaves.
    struct StatusAtEachSend : MidiMonitorView
    {
        QStringList shown;
        void PrintXR(const QByteArray &) override {}
        // Called as a message goes out, so it catches the text on the status window at that
        // moment. After the drop the window is gone and the texts could no longer be read.
        void PrintXS(const QByteArray &) override
        {
            shown << (MsgTr::current() ? MsgTr::current()->Stat->text() : QStringLiteral("(none)"));
        }
    } status;
    Views::Registration<MidiMonitorView> monitoring(&status);
    // Switched on only for the drop and off straight after it, as the flag is global and would
    // otherwise affect later tests.
    Declarations::DebugOn = true;
    fillCategory(6, 3);
    dragLibraryRows({0, 1, 2});
    answers.buttons = {1};
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 4);
    Declarations::DebugOn = false;
    EXPECT_EQ(answers.asked.value(0), QStringLiteral("Write/Replace Programs: \n05 to 07\n in the Bank?"
                                                         "\nNO writes nothing, as Cancel does."));
    // The status text counts from 0 and the question from 1, so "05 to 07" and 4 to 6 are the same
    // three slots. Exactly three entries also mean that no other message went out in between.
    EXPECT_EQ(status.shown, (QStringList{QStringLiteral("Transmitting... 4"), QStringLiteral("Transmitting... 5"),
                                         QStringLiteral("Transmitting... 6")}));
    EXPECT_EQ(writtenSlots(sent()), (QList<QPair<int, int>>{{1, 4}, {1, 5}, {1, 6}}));
    QApplication::processEvents();
    EXPECT_EQ(MsgTr::current(), nullptr);
}

TEST_F(BankManager, ABankSentToASilentSynthEndsWithAMessageAndKeepsEverySlot)
{
    // The fake synth never answers. Bank B goes out from the Transmit button.
    Access_Module::setWindowOpener(Access_Module::Window::M_TRN, [] { M_TRN::accessor()->Show(); });
    // Holds the bytes of all 128 programs before sending, to show afterwards that a missing answer
    // changed none of them.
    std::vector<QByteArray> before;
    for (int s = 0; s < 128; ++s)
        before.push_back(EVL_PROG[1][static_cast<size_t>(s)]->Data);
    window->PushB_Action(4);
    M_TRN *transmit = M_TRN::current();
    ASSERT_NE(transmit, nullptr);
    transmit->StartCom->click();
    // The window's own timer is stopped and its handler called directly, so the test does not wait
    // for real time and the number of steps is known. The 129 calls cover all 128 dumps and the
    // closing message.
    transmit->Timer1->stop();
    for (int tick = 0; tick < 129; ++tick)
        transmit->Timer1_Action();
    EXPECT_EQ(transmit->Stat->text(), QStringLiteral("Program Bank B Sent!"));
    EXPECT_EQ(writtenSlots(sent()).size(), 128);
    // The window closes on its own; the request that follows gets no answer.
    EXPECT_TRUE(QTest::qWaitFor([] { return M_TRN::current() == nullptr; }, 2000));
    // Leaves time for the request that follows the transfer to go unanswered, so the slots are
    // compared after it and not before.
    QTest::qWait(100);
    for (int s = 0; s < 128; ++s) {
        ASSERT_EQ(EVL_PROG[1][static_cast<size_t>(s)]->Data, before[static_cast<size_t>(s)]) << s;
        ASSERT_EQ(window->PrGrid->cellText(s, 1), QString::fromLatin1(EVL_PROG[1][static_cast<size_t>(s)]->Name()));
    }
    // The opener is global, so the one set at the start is taken out again for later tests.
    Access_Module::setWindowOpener(Access_Module::Window::M_TRN, {});
}


// Tries the menu item, its shortcut and the router code, and checks that the manager keeps its
// state while hidden.
TEST_F(BankManager, OpensFromTheBrowserAndTheRouterInProgramModeOnly)
{
    // The bank browser's "Rodev Bank Manager/Librarian" (Ctrl+L) is there and
    // brings the hidden manager back as it was.
    window->CatN_MouseDown(3);
    window->hide();
    TMAIN::showWindow();
    TMAIN::accessor()->showMode(Program_Module::ModeProgram); // as the editor's opening does
    QAction *item = Menus::findItem(TMAIN::accessor()->MenuProg, QStringLiteral("FileProgramPhantomBanks"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut().toString(), QStringLiteral("Ctrl+L"));
    item->trigger();
    EXPECT_TRUE(window->isVisible());
    // Category 3 was chosen before the window was hidden, so it tells a window that was brought
    // back from one that was built anew.
    EXPECT_EQ(PRG_Lib_Module::Cur_Cat, 3);
    EXPECT_TRUE(AppMenuHandlers::available(QStringLiteral("FileProgramPhantomBanks")));

    // Code 501 opens this window in program mode only; leaving program mode hides it.
    struct Case
    {
        int mode;
        bool shown;
    };
    // Program mode comes last on purpose: it leaves the window visible, and only then can the call
    // after the loop show that leaving the mode hides it.
    for (const Case c : {Case{Program_Module::ModeCombo, false}, Case{Program_Module::ModeMulti, false},
                         Case{Program_Module::ModeProgram, true}}) {
        // Hidden before each case, so that a window left open by the case before is not taken for
        // one opened by this one.
        window->hide();
        Program_Module::Rodev_Mode = c.mode;
        Access_Module::Access(501, 0);
        EXPECT_EQ(window->isVisible(), c.shown) << c.mode;
    }
    Views::notify<ModeWindowsView>([](ModeWindowsView &v) { v.hideForMode(Program_Module::ModeCombo); });
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
