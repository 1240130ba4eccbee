/*
 * Drives the bank browser window through real mouse and key events and checks three things after
 * each action: the records in the stores, what the window shows, and the exact bytes that reached
 * a fake synth. A fixture fills the stores, opens the fake ports, installs the handlers and
 * forgets the messages sent so far, so each of its tests starts with an empty send log. Tests then
 * click rows, run menu items or write dialogs, inject replies as if the synth had answered, and
 * compare results. The stores, the current slot, the current part and the handlers are shared
 * static state, which is why order and clean-up matter in many tests. A few plain tests need no
 * window: the LCD's hit areas, the cutting of names and the menu tables.
 */
#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/BankMenus.h"
#include "controls/ButtonClass.h"
#include "controls/CategoryMenu.h"
#include "controls/LabelClass.h"
#include "controls/SlotMarkLook.h"
#include "dialogs/Intr.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/renwin.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "core/BankLists.h"
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/PendingRequests.h"
#include "core/ReceiveWindowView.h"
#include "core/RecordDisplay.h"
#include "core/RecordNames.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "files/DataContainer.h"
#include "files/gui/PatchView.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/ParameterDrain.h"
#include "midi/SysexDispatch.h"
#include "platform/NameField.h"
#include "platform/PopupMenus.h"
#include "platform/SkinFonts.h"
#include "support/GridRows.h"
#include "support/FakeMidiBackend.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ViewTestSupport.h"
#include "transfer/ADOSUP.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using TestMidi::hex;

namespace {

// The rename dialog, as a log of what it was opened on.
struct RenameLog : RenameDialogView
{
    // One entry per call, in call order. Tests compare the whole list, so a second, unwanted
    // opening fails them as surely as a wrong slot does.
    QStringList log;
    // Records pad their names with spaces, so the name is trimmed before it is logged. Opening
    // bank 3, slot 56 from a list gives "Set_RenameP", the name, then "3 56 BN"; bank and slot
    // count from 0.
    void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) override
    {
        log << QStringLiteral("Set_RenameP %1 %2 %3 %4")
                   .arg(QString::fromLatin1(program->Name()).trimmed())
                   .arg(bank)
                   .arg(slot)
                   .arg(source);
    }
    void Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &source) override
    {
        log << QStringLiteral("Set_RenameC %1 %2 %3 %4")
                   .arg(QString::fromLatin1(combo->Name()).trimmed())
                   .arg(bank)
                   .arg(slot)
                   .arg(source);
    }
};

// Answers every question with one button.
struct Answer : MessageQuestionView
{
    // 1 lets the asked action go on and 2 refuses it, as the tests below use them. It may be
    // changed between two questions.
    int button = 1;
    // The questions in the order they came, so a test can check both the wording and how often it
    // was asked.
    QStringList asked;
    // Returns at once with the answer already in OKSelect, so no dialog has to be run and the code
    // that asked carries on in the same call.
    void showQuestion(const QString &text) override
    {
        asked << text;
        OKSelect = button;
    }
};

// Types the text into the widget key by key, each key carrying its character
// (also those outside ASCII, which QTest::keyClicks cannot type).
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The key code says nothing; a line edit inserts the text the event carries. sendEvent
        // delivers before it returns, so the field has dealt with one character before the next
        // arrives and its limits act key by key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Gives a name the form a record stores: 16 bytes, padded with spaces, and cut when longer because
// of the last argument. "Short" becomes itself plus eleven spaces. The text ends at its first zero
// byte, so a name that contains one has to be built with an explicit length instead.
QByteArray name16(const char *text)
{
    return QByteArray(text).leftJustified(16, ' ', true);
}

// Common ground of the window tests: filled stores, fake MIDI ports and a visible browser in
// program mode with no row selected. Tests change the shared stores freely, because SetUp resets
// and refills them.
class BankBrowser : public ::testing::Test
{
protected:
    // Being a member, it is constructed before SetUp runs and destroyed after TearDown, so its
    // scope covers the whole test including the window work in both.
    TestSupport::ScopedConfigHome configHome;
    // The synth's side of the test: it keeps what was sent, injects what the synth would answer,
    // and lets a test take the port away through connectedDestination.
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    // Fetched from TMAIN::accessor(), not created here. A test that deletes the window must fetch
    // it again at once, because the remaining code goes on using this pointer.
    TMAIN *window = nullptr;

    // The order counts: records and category names come first, then the ports and handlers, then
    // the window that shows the former and uses the latter. The send log is emptied last.
    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        TestRecords::fillBanks();
        // Gives the valid categories 0 to 23 the captions "Cat0" to "Cat23", so an expected
        // caption can be read straight off the number a test sets.
        for (int i = 0; i < 24; ++i)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(i)] = QStringLiteral("Cat%1").arg(i);
        // A caption beyond the valid range. It lets a test tell a check on the range from a check
        // for an empty caption: category 30 must show nothing although there is text for it.
        PRG_Lib_Module::CatLabel[30] = QStringLiteral("Thirty");
        // The one record with a known name and category, used throughout: bank 2, slot 5, which
        // the LCD calls "C:006" and which shows "Cat3".
        EVL_PROG[2][5]->SetName(name16("Glass Choir"));
        EVL_PROG[2][5]->SetCat(3);
        world = TestMidi::openFakeSynthPorts();
        // The application's wiring that the browser relies on: the command
        // router and the menu handlers.
        Access_Module::install();
        AppMenuHandlers::install();
        TMAIN::install();
        window = TMAIN::accessor();
        // Writes the rows from the records filled above, so the lists hold this test's data before
        // anything is compared.
        TMAIN::refreshAllRows();
        Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
        // Selections are taken away with the lists' signals held back, so no list handler takes
        // this for a choice by the user.
        for (BankGrid *grid : window->PRX->PrgGrd)
            clearSelection(grid);
        clearSelection(window->CRX->CmbGrd[0]);
        window->show();
        QApplication::processEvents();
        // Whatever the wiring, the mode switch and showing the window sent is dropped here.
        // Without this, the tests that expect an empty or an exact send log would fail on traffic
        // of the set-up.
        world->clearSent();
    }

    void TearDown() override
    {
        // The choosers that tests set often capture their local variables by reference. Those are
        // gone once the test body has ended, so the chooser must not outlive it.
        Program_Module::setMenuChooser({});
        // A failed ASSERT leaves a test early, possibly with a dialog still open. Closing what is
        // left keeps it from being taken for the next test's dialog.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->close();
        }
        // Lets the work that closing the dialogs posted run while the fake MIDI ports are still in
        // place; they are taken away right after.
        QApplication::processEvents();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    static void clearSelection(QTableWidget *grid)
    {
        // Holds back the grid's own signals until the end of the function, so the selection
        // changes without the handlers that listen to the grid.
        const QSignalBlocker blocker(grid);
        grid->clearSelection();
    }

    // The messages since the last clearSent(), in sending order. Most tests compare the list as a
    // whole, which checks order and number as well as the bytes.
    QList<QByteArray> sent() const { return world->sentToSynth(); }

    // The Write Program dialog, opened as the menu opens it, on that bank and
    // slot; null where it did not open.
    static writesnd *openProgramWrite(int bank, int slot)
    {
        // Code 701 opens the Write Program dialog and 700 the Write Combo dialog; both go through
        // the same router the menu items use.
        Access_Module::Access(701, 0);
        writesnd *dialog = writesnd::current();
        if (dialog) {
            // Activation puts the dialog on the current program's bank and slot, so it has to come
            // before the choice made here or it would undo it.
            dialog->Event_Activate();
            // The bank goes before the slot: a change of bank refills the slot list and puts the
            // selection back on the current program's row.
            dialog->Combo2->setCurrentIndex(bank);
            dialog->selectSlot(slot);
        }
        return dialog;
    }
    // The Write Combo dialog, likewise, on that slot.
    static writeCmb *openComboWrite(int slot)
    {
        Access_Module::Access(700, 0);
        writeCmb *dialog = writeCmb::current();
        if (dialog) {
            // As for programs, activation first and the slot afterwards. There is one combo bank,
            // so no bank is chosen.
            dialog->Event_Activate();
            dialog->selectSlot(slot);
        }
        return dialog;
    }

    // Columns 0 and 1 select the row on a left click, while column 2 opens the category choice.
    // The column passed therefore decides which behaviour is tested.
    void clickCell(BankGrid *grid, int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        // A row outside the visible part has no point that can be clicked, so it is scrolled into
        // view before its rectangle is read.
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // visualRect() is in the viewport's coordinates and the viewport is what receives the
        // mouse events of an item view, so the click goes there and not to the grid.
        QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, cell.center());
    }
};

// What choosing a program sends: bank select, program change and the request for the slot, twice.
// Bank 2, program 5 gives B0 20 02, C0 05 and two times F0 01 26 05 02 05 F7. Both numbers count
// from 0.
QList<QByteArray> selectionBytes(int bank, int program)
{
    // A template with the two slot bytes at zero. Counting F0 as byte 0, byte 4 takes the bank and
    // byte 5 the program.
    QByteArray request = hex("F0 01 26 05 00 00 F7");
    request[4] = char(bank);
    request[5] = char(program);
    return {QByteArray::fromHex("B020") + char(bank), QByteArray::fromHex("C0") + char(program), request, request};
}

TEST_F(BankBrowser, ListsShowEveryBankAfterStart)
{
    // Row r is labelled with the bank letter and r + 1 in three digits, so rows 0 and 127 of bank
    // 0 read "A001" and "A128".
    for (int b = 0; b < 4; ++b) {
        BankGrid *grid = window->PRX->PrgGrd[static_cast<size_t>(b)];
        // An ASSERT, since the cells read below do not exist in a shorter list and item() would
        // give null.
        ASSERT_EQ(grid->rowCount(), 128);
        EXPECT_EQ(grid->item(0, 0)->text(), QString(QChar('A' + b)) + "001");
        EXPECT_EQ(grid->item(127, 0)->text(), QString(QChar('A' + b)) + "128");
        EXPECT_EQ(grid->columnWidth(0), 36);
        EXPECT_EQ(grid->columnWidth(1), 114);
        EXPECT_TRUE(grid->selectedRanges().isEmpty());
        // First, middle and last row stand for the bank. Each is compared with the record in the
        // store, through the same functions that turn a stored name or category into shown text.
        for (int r : {0, 64, 127}) {
            const ProgramRef &p = EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(r)];
            EXPECT_EQ(grid->item(r, 1)->text(), RecordNames::shown(p->Name()));
            EXPECT_EQ(grid->item(r, 2)->text(), Program_Module::shownCategory(p->Cat()));
        }
    }
    // The lists keep a name's padding: "Glass Choir" has 11 characters, so five spaces follow it.
    EXPECT_EQ(window->PRX->PrgGrd[2]->item(5, 1)->text(), QStringLiteral("Glass Choir     "));
    EXPECT_EQ(window->PRX->PrgGrd[2]->item(5, 2)->text(), QStringLiteral("Cat3"));
    BankGrid *combos = window->CRX->CmbGrd[0];
    ASSERT_EQ(combos->rowCount(), 128);
    EXPECT_EQ(combos->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(combos->item(127, 0)->text(), QStringLiteral("128"));
    EXPECT_EQ(combos->item(9, 1)->text(), RecordNames::shown(TRT_COMB[0][9]->Name()));
    // Filling and showing the lists must not ask the synth for anything.
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(BankBrowser, DamagedCategoryByteShowsNoCaption)
{
    // 24 is the first number past the last category, 255 the largest a byte holds, and 30 has a
    // caption in the table all the same. The blank cell must therefore come from the range, not
    // from a missing text.
    for (int cat : {24, 30, 200, 255}) {
        EVL_PROG[1][3]->SetCat(cat);
        TRT_COMB[0][3]->SetCat(cat);
        // SetCat() changes the record only; the row follows when it is listed again, so both rows
        // are refreshed before they are read.
        Program_Module::PrgBankList(1, 3);
        Program_Module::CmbBankList(0, 3);
        EXPECT_EQ(window->PRX->PrgGrd[1]->item(3, 2)->text(), QString()) << cat;
        EXPECT_EQ(window->CRX->CmbGrd[0]->item(3, 2)->text(), QString()) << cat;
    }
    // The other side of the limit: 23 is the last valid category and gets its caption back in a
    // cell that was blank a moment ago.
    EVL_PROG[1][3]->SetCat(23);
    Program_Module::PrgBankList(1, 3);
    EXPECT_EQ(window->PRX->PrgGrd[1]->item(3, 2)->text(), QStringLiteral("Cat23"));
}

TEST_F(BankBrowser, ClickOnBankCRowSixSelectsOnTheSynthAndTheAnswerReachesTheLcd)
{
    // Selecting the row through the grid runs the same handlers as a user's selection, so it sends
    // too. Those messages are dropped before the click under test.
    window->PRX->PrgGrd[0]->selectRow(9); // a selection elsewhere, made by the user
    world->clearSent();
    clickCell(window->PRX->PrgGrd[2], 5, 1);
    EXPECT_EQ(sent(), selectionBytes(2, 5));
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    // The four program lists share one selection: choosing in bank 2 has to clear the row chosen
    // in bank 0.
    for (int b : {0, 1, 3})
        EXPECT_TRUE(window->PRX->PrgGrd[static_cast<size_t>(b)]->selectedRanges().isEmpty()) << b;

    // Clicking the selected row again sends nothing.
    world->clearSent();
    // Column 0 this time: what counts is that the row is already selected, not which of its two
    // selecting cells is hit.
    clickCell(window->PRX->PrgGrd[2], 5, 0);
    EXPECT_TRUE(sent().isEmpty());

    // The synth answers with the program; it is shown on the LCD.
    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][5], 2, 5));
    // The reply comes in through the input port, so the test polls for its effect for up to two
    // seconds instead of counting on it being there when inject() returns.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->PRX->LCD.NamePrgX.startsWith("Glass Choir"); }, 2000));
    EXPECT_EQ(window->PRX->LCD.NameBankX, QStringLiteral("C:006"));
    EXPECT_EQ(window->PRX->LCD.NameCatX, QStringLiteral("Cat3"));
    // GONOT is up while something is being shown, to keep the display from sending. If it stayed
    // up after the reply, later choices by the user would no longer reach the synth.
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(BankBrowser, AReceivedRecordIsShownToEveryListenerWhileNothingIsSent)
{
    // Another window that shows whole records, registered after the browser.
    struct Follower : RecordDisplayView
    {
        // The state of GONOT at each call. One entry of true means the follower was called once
        // and was still covered by the guard.
        std::vector<bool> showing;
        // What the browser's LCD held at the moment the follower was called, which proves the
        // order of the two listeners; reading the LCD afterwards could not.
        QString browserLcd;
        void displayProgram(Rodev_program &) override
        {
            showing.push_back(Declarations::GONOT);
            browserLcd = TMAIN::current()->PRX->LCD.NamePrgX;
        }
        void displayCombo(Rodev_Combo &) override {}
    } follower;
    // Declared after the follower, so it is destroyed first and the list of views holds no pointer
    // to a follower that has ended.
    const Views::Registration<RecordDisplayView> following{&follower};
    world->clearSent();

    // Hands the message straight to the receiving code, so both listeners have been served when
    // the call returns and no waiting is needed.
    ZAD_MIDI_Module::MIDIExclRec(ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[2][5]));
    // The browser showed it first; its own guard ended without clearing the
    // dispatch's, so the follower too shows it without sending.
    EXPECT_EQ(follower.showing, std::vector<bool>{true});
    EXPECT_TRUE(follower.browserLcd.startsWith(QStringLiteral("Glass Choir")));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(Declarations::GONOT);
}

// The synth's edit buffer says nothing of the slot it came from. Until a slot
// has been made the current one the LCDs name none ("EDIT", not "A:001");
// every road that makes a slot current names it from then on, also for the
// synth's edit buffer that arrives afterwards.
TEST_F(BankBrowser, TheLcdNamesTheEditBuffersSlotOnlyOnceItIsKnown)
{
    struct Case
    {
        // Text for the failure trace only.
        const char *road;
        // Picks the mode the case runs in, and with it the kind of edit buffer sent and the LCD
        // that is read.
        bool combo;
        // The step that may or may not make a slot the current one. It runs after the flags have
        // been put back and before the edit buffer arrives.
        std::function<void()> choose;
        // Slot numbers are shown from 1: bank 1, row 3 is "B:004", and combo row 9 is "010",
        // without a bank letter because there is one combo bank.
        const char *label;
    };
    // The browser acts on a program change a little later, so the wait belongs to the injection.
    // Without it the edit buffer would arrive before the slot is known.
    const auto fromSynth = [this](const char *bytes) {
        world->inject(MidiPlatform::Input::Synth, hex(bytes));
        QTest::qWait(50); // the follow-up of a program change
    };
    const Case cases[] = {
        {"nothing chosen since start", false, [] {}, "EDIT"},
        {"nothing chosen since start, combo mode", true, [] {}, "EDIT"},
        {"a row clicked", false, [&] { clickCell(window->PRX->PrgGrd[1], 3, 1); }, "B:004"},
        {"a combo row clicked", true, [&] { clickCell(window->CRX->CmbGrd[0], 9, 1); }, "010"},
        {"the synth's bank select and program change", false,
         [&] {
             fromSynth("B0 20 02");
             fromSynth("C0 05");
         },
         "C:006"},
        {"the synth's program change, combo mode", true, [&] { fromSynth("C0 07"); }, "008"},
        {"Edit Program of the current slot", false,
         [&] { window->chooseItem(QStringLiteral("ProgramEditProgram")); }, "A:001"},
        {"Edit Combo of the current slot", true, [&] { window->chooseItem(QStringLiteral("ComboEditCombo")); },
         "001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        // Comes before the flags are cleared, so nothing the mode switch does can count as the
        // choice of a slot.
        Module_Conf::Switch_Mode(c.combo ? Program_Module::ModeCombo : Program_Module::ModeProgram, false);
        // Slot 0 is a real slot as well as the start value. The number alone thus cannot say
        // whether a slot was chosen; that is what the two flags set next are for.
        Program_Module::Cur_SBn = Program_Module::Cur_SPr = Program_Module::Cur_CPr = 0;
        Program_Module::ProgramSlotKnown = Program_Module::ComboSlotKnown = false; // as at start
        // Work still pending from the case before has to run now, or it could set a flag while
        // this case is under way.
        QApplication::processEvents();
        // The record sent afterwards is the same in each case of a mode, program C006 or combo
        // 021. A label such as "B:004" can therefore only come from this step and not from the
        // record.
        c.choose();
        // The synth's edit buffer, as it answers the editor's request.
        ZAD_MIDI_Module::MIDIExclRec(c.combo ? ZZZZZ::Format_Rodev_Combo_Edit(*TRT_COMB[0][20])
                                             : ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[2][5]));
        const LCDClass_V &lcd = c.combo ? window->CRX->LCD : window->PRX->LCD;
        EXPECT_EQ(lcd.NameBankX, QString::fromLatin1(c.label));
        // The editor's own label must agree with the LCD's, for both kinds of sound.
        EXPECT_EQ(c.combo ? T4_CMBE->BnPr : T4_PRGE[0]->BnPr, QString::fromLatin1(c.label));
    }
}

TEST_F(BankBrowser, SelectionsAndRefreshesMadeByTheProgramNeverEcho)
{
    // Sends once although it also moves the list's selection; the selection handler must not send
    // the same choice a second time.
    Program_Module::SelectPrg(1, 10);
    EXPECT_EQ(sent(), selectionBytes(1, 10)); // once, from the selector itself
    EXPECT_EQ(window->PRX->PrgGrd[1]->selectedRanges().first().topRow(), 10);
    world->clearSent();
    {
        // Inside this block a selection counts as showing something. The block ends the guard
        // before the next part, which needs to send again.
        const Declarations::ShowingGuard showing;
        Program_Module::SelectPrg(3, 1);
    }
    EXPECT_TRUE(sent().isEmpty());
    // The selection moved to bank 3 all the same: the guard holds back the messages, not the
    // change on the screen.
    EXPECT_TRUE(window->PRX->PrgGrd[1]->selectedRanges().isEmpty());
    TMAIN::refreshAllRows();
    Program_Module::SelectCmb(0, 7);
    // Also proves that refreshing the rows sent nothing, since the log was last emptied before it.
    // A combo is asked for once, where a program is asked for twice.
    EXPECT_EQ(sent().size(), 3); // bank select, program change, one request
    // The combo request carries the slot alone, here 07, and no bank byte.
    EXPECT_EQ(sent().last(), hex("F0 01 26 21 07 F7"));
}

// A category chosen in the list writes that slot's record to the synth and
// refreshes its row; the edit buffers, the current selection and the LCD of
// the current sound stay as they were.
TEST_F(BankBrowser, CategoryColumnChoosesWithoutSelecting)
{
    // Sets a current program and a current combo in rows other than those clicked below, so that a
    // click that selects would be seen to move them.
    Program_Module::SelectPrg(1, 20);
    Program_Module::SelectCmb(0, 30);
    // Puts other sounds into the edit buffers than those of the slots clicked later. A category
    // written through the buffer instead of the slot would then change the copies taken below.
    T4_PRGE[0]->SetData(TestRecords::patternProgram(61)->Data);
    T4_CMBE->SetData(TestRecords::patternCombo(61)->Data);
    T4_PRGE[0]->Display();
    const QByteArray programEdit = T4_PRGE[0]->Data;
    const QByteArray comboEdit = T4_CMBE->Data;
    const QString lcdCategory = window->PRX->LCD.NameCatX;
    world->clearSent();

    int offered = 0;
    // Stands in for the pop-up menu and picks the entry with index 7. The number of entries is
    // kept to check that the 24 valid categories are offered and no more.
    Program_Module::setMenuChooser([&](const QStringList &items, QPoint) {
        offered = items.size();
        return 7;
    });
    // Column 2 of an unselected row: it opens the choice for that row and leaves the selection
    // where it is.
    clickCell(window->PRX->PrgGrd[0], 3, 2);
    clickCell(window->CRX->CmbGrd[0], 9, 2);
    EXPECT_EQ(offered, 24);
    EXPECT_EQ(EVL_PROG[0][3]->Cat(), 7);
    EXPECT_EQ(TRT_COMB[0][9]->Cat(), 7);
    EXPECT_EQ(window->PRX->PrgGrd[0]->item(3, 2)->text(), QStringLiteral("Cat7"));
    EXPECT_EQ(window->CRX->CmbGrd[0]->item(9, 2)->text(), QStringLiteral("Cat7"));
    // Written to their slots, and nothing else sent.
    EXPECT_EQ(sent(), (QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[0][3], 0, 3),
                                         ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][9], 0, 9)}));
    // Compared byte for byte, so a category that slipped into the edit buffer would show, as would
    // any other change.
    EXPECT_EQ(T4_PRGE[0]->Data, programEdit);
    EXPECT_EQ(T4_CMBE->Data, comboEdit);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 20);
    EXPECT_EQ(Program_Module::Cur_CPr, 30);
    EXPECT_EQ(window->PRX->PrgGrd[1]->selectedRanges().first().topRow(), 20);
    EXPECT_TRUE(window->PRX->PrgGrd[0]->selectedRanges().isEmpty());
    EXPECT_EQ(window->CRX->CmbGrd[0]->selectedRanges().first().topRow(), 30);
    EXPECT_EQ(window->PRX->LCD.NameCatX, lcdCategory);

    // Dismissed: nothing changes and nothing is sent.
    world->clearSent();
    const int programCat = EVL_PROG[1][4]->Cat();
    const int comboCat = TRT_COMB[0][4]->Cat();
    // -1 is the answer of a menu closed without a choice. It must not be taken for an index and
    // stored as a category.
    Program_Module::setMenuChooser([](const QStringList &, QPoint) { return -1; });
    clickCell(window->CRX->CmbGrd[0], 4, 2);
    clickCell(window->PRX->PrgGrd[1], 4, 2);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(EVL_PROG[1][4]->Cat(), programCat);
    EXPECT_EQ(TRT_COMB[0][4]->Cat(), comboCat);
    EXPECT_EQ(window->CRX->CmbGrd[0]->selectedRanges().first().topRow(), 30);
}

// During a bulk receive a category change writes its slot and leaves the
// transfer where it was: the request in flight still waits for its reply.
TEST_F(BankBrowser, CategoryChangeDuringABulkReceiveLeavesTheTransferAlone)
{
    struct ReceiveLog : ReceiveWindowView
    {
        // One counter for all calls: the test asks only whether the receive window was touched, so
        // which call it was does not matter.
        int calls = 0;
        void Fire_Req(int, int, int) override { ++calls; }
        void setProgress(int) override { ++calls; }
        void setStatus(const QString &) override { ++calls; }
        void closeWindow() override { ++calls; }
        void askAgain() override { ++calls; }
        void duplicateCame(int, int, int) override { ++calls; }
    } receive;
    Views::Registration<ReceiveWindowView> receiveRegistration{&receive};
    // Puts the program into the middle of a bulk receive by hand: receiving is on and a request
    // waits for its reply. The 2 and 5 are also the bank and row clicked below, the case in which
    // a write could most easily disturb the request.
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 3;
    Program_Module::setRequestInFlight(5, 2, 5);
    Program_Module::setMenuChooser([](const QStringList &, QPoint) { return 9; });
    clickCell(window->PRX->PrgGrd[2], 5, 2);
    // Read before the clean-up, because clearing the request would wipe out the very answer the
    // test is after.
    const bool stillWaiting = Program_Module::isRequestInFlight();
    // This state is not part of the fixture, so the test puts it back itself before it checks its
    // results.
    Program_Module::Receive_ON = false;
    Program_Module::clearRequestInFlight();
    receiveRegistration.reset();

    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(receive.calls, 0);
    EXPECT_EQ(EVL_PROG[2][5]->Cat(), 9);
    EXPECT_EQ(window->PRX->PrgGrd[2]->item(5, 2)->text(), QStringLiteral("Cat9"));
    // A single message, the slot's own dump. No bank select, program change or request may come
    // between the parts of the transfer.
    EXPECT_EQ(sent(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][5], 2, 5)});
}

TEST_F(BankBrowser, ContextClickOpensTheListMenuForThatRecordOnly)
{
    // The menus' first items name the record; both are dismissed.
    QStringList firstItems;
    // Keeps the captions at positions 0 and 5, which shows in one string that the menu names the
    // right record and is the one for its kind, then closes without a choice.
    PopupMenus::setChooser([&](const QList<PopupMenus::Item> &items, QPoint) {
        firstItems << items.first().caption + QStringLiteral(" / ") + items.at(5).caption;
        return -1;
    });
    // The two lists are clicked in different columns, 1 and 0, because the row menu opens from
    // either.
    clickCell(window->PRX->PrgGrd[2], 5, 1, Qt::RightButton);
    clickCell(window->CRX->CmbGrd[0], 10, 0, Qt::RightButton);
    // Both entries are read by index next, so the test must stop here if a menu did not open.
    ASSERT_EQ(firstItems.size(), 2);
    EXPECT_EQ(firstItems[0], QStringLiteral("Copy Glass Choir / Load Program"));
    EXPECT_EQ(firstItems[1], QStringLiteral("Copy ") + RecordNames::shown(TRT_COMB[0][10]->Name()).trimmed()
                                 + QStringLiteral(" / Load Combo"));
    // Both variables describe the row whose menu opened last, here combo 10 of bank 0, and have
    // replaced the values of the program row before it.
    EXPECT_EQ(MenuBankNo, 0);
    EXPECT_EQ(MenuProgNo, 10);
    // A right click opens the menu without selecting the row, so nothing is sent either.
    EXPECT_TRUE(window->PRX->PrgGrd[2]->selectedRanges().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

// A click on the row that shows in part at the list's foot leaves the list
// where it is: a right click at the same place then opens that row's menu,
// and the item chosen acts on that row even when the list scrolls while the
// menu is open (a reply showing the current row elsewhere).
TEST_F(BankBrowser, ARowMenuActsOnTheRowItWasOpenedOn)
{
    // Receives the rename that the chosen item asks for. Its log shows which slot the item was
    // applied to, with no real dialog involved.
    RenameLog renamed;
    Views::Registration<RenameDialogView> renameRegistration{&renamed};
    BankGrid *grid = window->PRX->PrgGrd[1];
    grid->scrollToTop();
    const TestSupport::HalfShownRow half = TestSupport::showLastRowByHalf(grid);
    // Row 0 would mean that the list shows hardly anything and that no row stands half visible at
    // its foot.
    ASSERT_GT(half.row, 0);
    const int last = half.row;
    const QPoint at = half.at;
    // An item view may scroll a partly visible row into view after a click. The helper waits until
    // that could have happened, so the next check sees the final position.
    TestSupport::clickAndWaitPastTheListsScrolling(grid, at);
    EXPECT_EQ(grid->rowAt(at.y()), last);

    QString named;
    // Runs while the menu is open. It notes the caption, moves the current row to 100 and scrolls
    // the list, then chooses. A handler that looked the row up again at this point would find
    // another one.
    PopupMenus::setChooser([&](const QList<PopupMenus::Item> &items, QPoint) {
        named = items.at(2).caption;
        Program_Module::SelectPrg(1, 100);
        grid->scrollToBottom();
        return 2; // Rename
    });
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The chooser refers to local variables of this test, so it is taken away before they go out
    // of scope.
    PopupMenus::setChooser({});
    const QByteArray name = EVL_PROG[1][static_cast<size_t>(last)]->Name();
    EXPECT_EQ(named, QStringLiteral("Rename ") + RecordNames::shown(name).trimmed());
    // Bank 1 and the row that was clicked, not row 100, which was current by the time the item was
    // chosen.
    EXPECT_EQ(renamed.log,
              QStringList{QStringLiteral("Set_RenameP %1 1 %2 BN").arg(QString::fromLatin1(name).trimmed()).arg(last)});
}

TEST_F(BankBrowser, DoubleClickHidesTheBrowserAndBringsTheEditorForward)
{
    // Takes the place of the editor window and counts how often it is asked to come forward.
    struct Editor : EditorWindowOpenerView
    {
        int shown = 0;
        void showEditorWindow() override { ++shown; }
    } editor;
    TestMidi::Registration<EditorWindowOpenerView> registration(&editor);
    const QRect cell = window->PRX->PrgGrd[1]->visualRect(window->PRX->PrgGrd[1]->model()->index(2, 1));
    // Row 2 lies near the top of the list, so its rectangle is taken without scrolling first.
    QTest::mouseDClick(window->PRX->PrgGrd[1]->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 2);
    // Coming back must keep the choice the double click made, which is why the selected row is
    // read once more after this.
    TMAIN::showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->PRX->PrgGrd[1]->selectedRanges().first().topRow(), 2);
}

// Without a synth (no output port open) no reply brings the sound a double
// click chose: the computer's copy goes into the editor, as "Edit Program"
// does. With a synth the editor waits for the synth's copy.
TEST_F(BankBrowser, ADoubleClickWithoutASynthPutsTheComputersCopyIntoTheEditor)
{
    struct Editor : EditorWindowOpenerView
    {
        int shown = 0;
        void showEditorWindow() override { ++shown; }
    } editor;
    TestMidi::Registration<EditorWindowOpenerView> registration(&editor);
    // Kept so that the passes with a synth can connect it again after a pass without one.
    const QString synthPort = world->connectedDestination;
    for (const bool combo : {false, true}) {
        for (const bool synth : {true, false}) {
            SCOPED_TRACE(testing::Message() << (combo ? "combo" : "program") << (synth ? ", synth" : ", no synth"));
            Module_Conf::Switch_Mode(combo ? Program_Module::ModeCombo : Program_Module::ModeProgram, false);
            // An empty destination means that the port is not connected. The value is set anew in
            // each pass and does not depend on what the pass before left.
            world->connectedDestination = synth ? synthPort : QString();
            // The double click of the pass before hid the window, and a hidden window's rows
            // cannot be clicked as a user would.
            TMAIN::showWindow();
            QApplication::processEvents();
            BankGrid *grid = combo ? window->CRX->CmbGrd[0] : window->PRX->PrgGrd[1];
            // Two different rows, so the pass without a synth does not double-click the row the
            // pass before already selected.
            const int row = synth ? 2 : 5;
            const QByteArray before = combo ? T4_CMBE->Data : T4_PRGE[0]->Data;
            const QByteArray computers = combo ? TRT_COMB[0][static_cast<size_t>(row)]->Data
                                               : EVL_PROG[1][static_cast<size_t>(row)]->Data;
            // If both were equal, the final comparison would hold whichever copy ended up in the
            // editor and the test would prove nothing.
            ASSERT_NE(before, computers);
            grid->scrollToItem(grid->item(row, 1));
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // The counter runs on through all four passes, so each pass compares with its own
            // starting value.
            const int shown = editor.shown;
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QApplication::processEvents();
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(editor.shown, shown + 1);
            const QByteArray after = combo ? T4_CMBE->Data : T4_PRGE[0]->Data;
            // With a synth the buffer stays untouched, because no reply is injected here; without
            // one the slot's record is in it already.
            EXPECT_EQ(after, synth ? before : computers);
            if (!combo && !synth) {
                EXPECT_EQ(window->PRX->LCD.NameBankX, QStringLiteral("B:006"));
            }
        }
    }
}

// Without a synth no reply brings the sound of a clicked row: the LCD follows
// the row with the computer's copy, as it follows the synth's reply where
// there is one.
TEST_F(BankBrowser, WithoutASynthTheLcdFollowsTheClickedRow)
{
    const QString synthPort = world->connectedDestination;
    for (const bool combo : {false, true}) {
        for (const bool synth : {true, false}) {
            SCOPED_TRACE(testing::Message() << (combo ? "combo" : "program") << (synth ? ", synth" : ", no synth"));
            Module_Conf::Switch_Mode(combo ? Program_Module::ModeCombo : Program_Module::ModeProgram, false);
            world->connectedDestination = synth ? synthPort : QString();
            QApplication::processEvents();
            const LCDClass_V &lcd = combo ? window->CRX->LCD : window->PRX->LCD;
            // The label left by the pass before. With a synth connected it must still stand after
            // the click, since the reply that would change it is not injected.
            const QString labelBefore = lcd.NameBankX;
            BankGrid *grid = combo ? window->CRX->CmbGrd[0] : window->PRX->PrgGrd[2];
            // The passes click different rows for the same reason as above: a second click on a
            // selected row does nothing.
            const int row = synth ? 7 : 5;
            clickCell(grid, row, 1);
            QApplication::processEvents();
            if (synth) {
                // The synth's reply brings it.
                EXPECT_EQ(lcd.NameBankX, labelBefore);
                continue;
            }
            // Row 5 is the one clicked without a synth. In bank 2 that is "Glass Choir", so the
            // LCD must read "C:006" with "Cat3".
            const QByteArray name = combo ? TRT_COMB[0][5]->Name() : EVL_PROG[2][5]->Name();
            const int category = combo ? TRT_COMB[0][5]->Cat() : EVL_PROG[2][5]->Cat();
            EXPECT_EQ(lcd.NameBankX, combo ? QStringLiteral("006") : QStringLiteral("C:006"));
            EXPECT_EQ(lcd.NamePrgX, RecordNames::shown(name));
            EXPECT_EQ(lcd.NameCatX, Program_Module::shownCategory(category));
        }
    }
}

// The browser is made after the editor showed its first sound: its LCDs show
// the edit buffers as the editor does, with no slot named yet.
TEST_F(BankBrowser, ABrowserMadeAfterTheEditorShowsTheEditBuffersOnItsLcds)
{
    // Other tests may have made a slot current before this one, and these flags decide between
    // "EDIT" and a slot's name.
    Program_Module::ProgramSlotKnown = Program_Module::ComboSlotKnown = false; // as at start
    T4_PRGE[0]->SetName(name16("Edit Program"));
    T4_PRGE[0]->SetCat(4);
    T4_CMBE->SetName(name16("Edit Combo"));
    T4_CMBE->SetCat(7);
    // The browser has to be built after the edit buffers were filled, so the fixture's window goes
    // and a new one is fetched. No message or display call follows: the LCDs must be right from
    // the construction alone.
    delete window;
    window = TMAIN::accessor();
    EXPECT_EQ(window->PRX->LCD.NameBankX, QStringLiteral("EDIT"));
    EXPECT_EQ(window->PRX->LCD.NamePrgX, QStringLiteral("Edit Program    "));
    EXPECT_EQ(window->PRX->LCD.NameCatX, QStringLiteral("Cat4"));
    EXPECT_EQ(window->CRX->LCD.NameBankX, QStringLiteral("EDIT"));
    EXPECT_EQ(window->CRX->LCD.NamePrgX, QStringLiteral("Edit Combo      "));
    EXPECT_EQ(window->CRX->LCD.NameCatX, QStringLiteral("Cat7"));
}

// On a MIDI service that cannot tell whether the synth's port is still
// connected, an open port is a synth: a double click asks it for its sound
// and sends nothing of the computer's copy to its edit buffer.
TEST_F(BankBrowser, ADoubleClickOnAServiceThatCannotTellAsksTheSynth)
{
    struct Editor : EditorWindowOpenerView
    {
        void showEditorWindow() override {}
    } editor;
    TestMidi::Registration<EditorWindowOpenerView> registration(&editor);
    // The fake port stays open but reports nothing about its connection. An unknown state must
    // count as connected, or the computer's copy would be put in place of the synth's.
    world->knowsConnections = false;
    for (const bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "combo" : "program");
        Module_Conf::Switch_Mode(combo ? Program_Module::ModeCombo : Program_Module::ModeProgram, false);
        TMAIN::showWindow();
        QApplication::processEvents();
        // Emptied after the mode switch, which sends messages of its own, so what is looked at
        // below comes from the double click.
        world->clearSent();
        BankGrid *grid = combo ? window->CRX->CmbGrd[0] : window->PRX->PrgGrd[1];
        const int row = 5;
        const QByteArray before = combo ? T4_CMBE->Data : T4_PRGE[0]->Data;
        const QByteArray computers = combo ? TRT_COMB[0][static_cast<size_t>(row)]->Data
                                           : EVL_PROG[1][static_cast<size_t>(row)]->Data;
        ASSERT_NE(before, computers);
        grid->scrollToItem(grid->item(row, 1));
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
        EXPECT_EQ(combo ? T4_CMBE->Data : T4_PRGE[0]->Data, before);
        ASSERT_FALSE(sent().isEmpty()) << "the synth is asked";
        // A message shorter than one record's data cannot hold the record, so the size is enough
        // to rule out a dump whatever the messages are.
        for (const QByteArray &message : sent())
            EXPECT_LT(message.size(), computers.size()) << "no dump goes to the synth";
    }
}

// The category pop-up shows the user's names as they are: "R&B" is no
// mnemonic.
TEST_F(BankBrowser, CategoryMenuShowsAmpersandsAsTyped)
{
    // One label with a single ampersand and one with two. Both characters have a meaning in a
    // menu's text, so both have to be escaped to show as typed.
    PRG_Lib_Module::CatLabel[5] = QStringLiteral("R&B");
    PRG_Lib_Module::CatLabel[6] = QStringLiteral("Rock && Roll");
    QStringList shown;
    // Queued before the menu opens and run by the menu's own event loop. It has to be set up
    // first, because the call that opens the menu returns only after a choice.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions())
            shown << action->iconText(); // the text without its mnemonic marks
        // Makes the entry with index 5 the active one, so that Return triggers it and the menu
        // closes with that choice.
        menu->setActiveAction(menu->actions().at(5));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // No chooser is set in this test, so the real pop-up opens here.
    Program_Module::CategoryPop(QStringLiteral("BN"), 0, 3);
    ASSERT_EQ(shown.size(), 24);
    EXPECT_EQ(shown[5], QStringLiteral("R&B"));
    EXPECT_EQ(shown[6], QStringLiteral("Rock && Roll"));
    EXPECT_EQ(shown[7], QStringLiteral("Cat7"));
    EXPECT_EQ(EVL_PROG[0][3]->Cat(), 5);
    EXPECT_EQ(window->PRX->PrgGrd[0]->item(3, 2)->text(), QStringLiteral("R&B"));
}

// ----------------------------------------------------------- the LCD

struct LcdCase
{
    // 0 is the LCD with several fields, tested at a height of 41; 1 is the smaller one, tested at
    // 19.
    int kind;
    QPoint press;
    QPoint release;
    // What MouseDown() returns. It can be true while no field was hit, as for the press at 38,5.
    bool taken;
    // The field remembered in Down after the press; 0 means none.
    int down;
    // What MouseUp() returns: the field if press and release hit the same one, otherwise 0.
    int field;
};

TEST(LCD, HitAreas)
{
    // Kind 0 has fields 5, 15 and 10. A press at 10,5 gives field 5; released at 20,10 it reports
    // 5, released at 50,5 it reports 0. Kind 1 takes a press even at 500,500 as field 10, but the
    // release must be inside: x = 188 equals the width and gives 0.
    const LcdCase cases[] = {
        {0, {10, 5}, {50, 5}, true, 5, 0},   {0, {10, 5}, {20, 10}, true, 5, 5},
        {0, {100, 5}, {150, 10}, true, 15, 15}, {0, {50, 30}, {20, 25}, true, 10, 10},
        {0, {38, 5}, {38, 5}, true, 0, 0},   {0, {10, 14}, {10, 14}, true, 0, 0},
        {0, {50, 30}, {100, 5}, true, 10, 0}, {1, {500, 500}, {100, 10}, true, 10, 10},
        {1, {5, 5}, {188, 10}, true, 10, 0},
    };
    for (const LcdCase &c : cases) {
        LCDClass_V lcd(0, 0, 188, c.kind == 0 ? 41 : 19, c.kind, true);
        EXPECT_EQ(lcd.MouseDown(c.press.x(), c.press.y()), c.taken);
        EXPECT_EQ(lcd.Down, c.down) << c.press.x() << "," << c.press.y();
        EXPECT_EQ(lcd.MouseUp(c.release.x(), c.release.y()), c.field) << c.release.x() << "," << c.release.y();
    }
    // In the host's coordinates, and hidden.
    LCDClass_V lcd(290, 4, 188, 41, 0, true);
    // The LCD starts at x = 290, and that edge itself does not count as inside, while 300 does.
    EXPECT_TRUE(lcd.IsMe(300, 10));
    EXPECT_FALSE(lcd.IsMe(290, 10));
    // Less the origin 290,4 this is 10,5, the same spot as in the first cases, and the release at
    // 310,9 becomes 20,5. Both fall on field 5.
    lcd.MouseDown(300, 9);
    EXPECT_EQ(lcd.MouseUp(310, 9), 5);
    lcd.Visible = false;
    EXPECT_FALSE(lcd.IsMe(300, 10));
    // A hidden LCD takes no press, and Down is back at 0, so no field from an earlier press is
    // left over.
    EXPECT_FALSE(lcd.MouseDown(400, 9));
    EXPECT_EQ(lcd.Down, 0);
    // MouseUp() goes by Down and by where the release falls. With Down set by hand it reports
    // field 15 even while the LCD is hidden, since 400,9 is 110,5 inside it.
    lcd.Down = 15;
    EXPECT_EQ(lcd.MouseUp(400, 9), 15);
    // "*" keeps a line.
    lcd.Set_Names("A:001", "Old", "Keys");
    // Each of the three texts is judged on its own, so the name can change while number and
    // category stay.
    lcd.Set_Names("*", "Bass", "*");
    EXPECT_EQ(lcd.NameBankX, QStringLiteral("A:001"));
    EXPECT_EQ(lcd.NamePrgX, QStringLiteral("Bass"));
    EXPECT_EQ(lcd.NameCatX, QStringLiteral("Keys"));
    EXPECT_EQ(lcd.picture().size(), QSize(188, 41));
}

TEST_F(BankBrowser, LcdFieldsOpenRenameAndCategoryForTheCurrentProgram)
{
    RenameLog lists;
    Views::Registration<RenameDialogView> listsRegistration{&lists};
    // The fields act on the current program, so one away from slot 0 is chosen first; a field that
    // fell back to bank 0, slot 0 would be noticed.
    Program_Module::SelectPrg(3, 56);
    world->clearSent();
    PRXCon *panel = window->PRX;
    // Name field: press and release inside it.
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
    // Press and release need not be at the same point. Both lie in the name field, which is
    // enough.
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(320, 30));
    // Pressed on the name, released on the category: nothing.
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    // The number field never reacts.
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(305, 10));
    listsRegistration.reset();
    // Exactly one entry after three gestures: the drag to the category and the click on the number
    // opened nothing.
    EXPECT_EQ(lists.log, QStringList{QStringLiteral("Set_RenameP ") + QString::fromLatin1(EVL_PROG[3][56]->Name()).trimmed()
                                     + QStringLiteral(" 3 56 BN")});

    int asked = 0;
    // Counts its calls as well as answering, because one click on the category field must open the
    // choice once and not for press and release both.
    Program_Module::setMenuChooser([&](const QStringList &, QPoint) {
        ++asked;
        return 12;
    });
    // The copy is taken before the category is chosen, since the LCD and the slot are to change
    // while the buffer is not.
    const QByteArray editBuffer = T4_PRGE[0]->Data;
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(420, 12));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(EVL_PROG[3][56]->Cat(), 12);
    EXPECT_EQ(window->PRX->PrgGrd[3]->item(56, 2)->text(), QStringLiteral("Cat12"));
    // The LCD shows the current program's new category; the edit buffer
    // keeps what it held.
    EXPECT_EQ(window->PRX->LCD.NameCatX, QStringLiteral("Cat12"));
    EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
    EXPECT_EQ(sent(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[3][56], 3, 56)});
}

// ----------------------------------------------------- write dialogs

TEST(WriteDialogName, TypedNamesAreCutToPrintableAsciiAndSixteenBytes)
{
    // The function both drops and pads: what a record cannot hold is left out, and the result is
    // 16 bytes for short, empty and long input.
    EXPECT_EQ(typedRecordName(QStringLiteral("Short")), name16("Short"));
    // An empty name is stored as sixteen spaces and not as an empty array, so a record's name
    // field keeps its length.
    EXPECT_EQ(typedRecordName(QString()), QByteArray(16, ' '));
    EXPECT_EQ(typedRecordName(QStringLiteral("A very long program name")), QByteArray("A very long prog"));
    // The accented letter, the tab and the snowman vanish without a substitute. "Pad" and " X~"
    // close up, and ten spaces fill the rest.
    EXPECT_EQ(typedRecordName(QStringLiteral("Pad\u00e9\t\u2603 X~")), name16("Pad X~"));
}

// The name field takes only what a record's name can hold, as it is typed or
// pasted: what it shows is what OK stores.
TEST_F(BankBrowser, WriteDialogNameFieldTakesSixteenPrintableCharactersAsTyped)
{
    Access_Module::Access(701, 0);
    writesnd *dialog = writesnd::current();
    ASSERT_NE(dialog, nullptr);
    QLineEdit *field = dialog->sper;
    // Typed text goes in key by key and pasted text in one insert. Both must end in the same
    // filter. In the first case the dropped letter does not use up one of the 16 places, which is
    // why "and" still fits whole.
    const struct { const char *what; bool typed; QString text; QString shown; } cases[] = {
        {"typed, with a letter outside ASCII", true, QStringLiteral("Night Bells \u00e9 and more"),
         QStringLiteral("Night Bells  and")},
        {"pasted, with a tab, a control character and a snowman", false,
         QStringLiteral("Pad\u00e9\t\u0001\u2603 X~"), QStringLiteral("Pad X~")},
        {"pasted, too long", false, QStringLiteral("A very long program name"), QStringLiteral("A very long prog")},
        {"pasted, nothing printable", false, QStringLiteral("\u0001\u007f\u00ff"), QString()},
    };
    for (const auto &c : cases) {
        field->clear();
        if (c.typed)
            typeInto(field, c.text);
        else
            field->insert(c.text);
        EXPECT_EQ(field->text(), c.shown) << c.what;
        // The cursor must stand behind the last accepted character. If it counted the dropped ones
        // too, further typing would land in the wrong place.
        EXPECT_EQ(field->cursorPosition(), c.shown.size()) << c.what;
    }

    // A stored name (the edit buffer the dialog opens with) that holds bytes
    // a typed name cannot is shown as every name shows and, left as it is,
    // written byte for byte, as the rename dialog keeps it; an edited name is
    // what was typed.
    dialog->close();
    // Lets the closing finish, so the next Access() opens a new dialog that reads the edit buffer
    // afresh.
    QApplication::processEvents();
    // The length is given because the name holds a zero byte that would end it early. The literal
    // is split where a letter such as d or e follows a hex escape, since it would be read as part
    // of the number.
    const QByteArray stored("J\x01W\x7f" "dq~\xe9" "\0" "Nam\xff" "e  ", 16);
    const struct
    {
        const char *what;
        QString typed; // empty: left as shown
        QByteArray written;
    } names[] = {
        {"left as shown", QString(), stored},
        {"typed anew", QStringLiteral("New Name"), name16("New Name")},
    };
    for (const auto &c : names) {
        SCOPED_TRACE(c.what);
        // Put back in each round, because OK also writes the name into the edit buffer and the
        // second round would start from the first one's result.
        T4_PRGE[0]->SetName(stored);
        Access_Module::Access(701, 0);
        dialog = writesnd::current();
        ASSERT_NE(dialog, nullptr);
        field = dialog->sper;
        dialog->Event_Activate();
        // The field shows the readable form of the name, which differs from the stored bytes. OK
        // must therefore tell an untouched field from an edited one and cannot simply store the
        // shown text.
        EXPECT_EQ(field->text(), RecordNames::shown(stored));
        if (!c.typed.isEmpty()) {
            field->clear();
            typeInto(field, c.typed);
        }
        dialog->selectSlot(4);
        dialog->oks_Action();
        QApplication::processEvents();
        // No bank is chosen here, so the dialog keeps the one it opened on; after OK this is also
        // the current bank.
        EXPECT_EQ(EVL_PROG[Program_Module::Cur_SBn][4]->Name(), c.written);
        EXPECT_EQ(T4_PRGE[0]->Name(), c.written);
    }
}

TEST_F(BankBrowser, WriteProgramDialogWritesSlotAndName)
{
    Program_Module::SelectPrg(1, 20);
    // Set after the selection so that name and category differ from those of slot 20. The dialog
    // then shows whether it reads the edit buffer or the slot.
    T4_PRGE[0]->SetName(name16("Edit Buffer"));
    T4_PRGE[0]->SetCat(4);
    world->clearSent();
    Access_Module::Access(701, 0);
    writesnd *dialog = writesnd::current();
    ASSERT_NE(dialog, nullptr);
    dialog->Event_Activate();
    EXPECT_EQ(dialog->sper->text(), QStringLiteral("Edit Buffer     "));
    EXPECT_EQ(dialog->Combo2->currentIndex(), 1);
    EXPECT_EQ(dialog->selectedSlot(), 20);
    EXPECT_EQ(dialog->Categ->text(), QStringLiteral("Cat4"));

    // Another bank refills the list and keeps the current program's row.
    dialog->BankCombo->selectRow(3);
    dialog->Combo2->setCurrentIndex(2);
    // The dialog's list writes the slot without a colon, "C006", where the LCD has "C:006".
    EXPECT_EQ(dialog->BankCombo->item(5, 0)->text(), QStringLiteral("C006"));
    EXPECT_EQ(dialog->BankCombo->item(5, 1)->text(), QStringLiteral("Glass Choir     "));
    // Row 3 was selected before the bank changed, yet the list returns to 20, the current
    // program's row.
    EXPECT_EQ(dialog->selectedSlot(), 20);

    dialog->selectSlot(9);
    dialog->sper->clear();
    typeInto(dialog->sper, QStringLiteral("Night Bells \u00e9 and more"));
    Program_Module::setMenuChooser([](const QStringList &, QPoint) { return 17; });
    QTest::mouseClick(dialog->Categ, Qt::LeftButton);
    // The choice is held in the dialog until OK. Closing it without OK thus leaves the edit
    // buffer's category alone.
    EXPECT_EQ(dialog->WriteCat, 17);
    EXPECT_EQ(T4_PRGE[0]->Cat(), 4); // not before OK
    QTest::mouseClick(dialog->oks, Qt::LeftButton);
    // OK closes the dialog; its end is handled by the event loop, and the check for a null
    // current() at the bottom relies on that.
    QApplication::processEvents();

    EXPECT_EQ(EVL_PROG[2][9]->Name(), QByteArray("Night Bells  and"));
    EXPECT_EQ(EVL_PROG[2][9]->Cat(), 17);
    EXPECT_EQ(window->PRX->PrgGrd[2]->item(9, 1)->text(), QStringLiteral("Night Bells  and"));
    EXPECT_EQ(window->PRX->PrgGrd[2]->item(9, 2)->text(), QStringLiteral("Cat17"));
    EXPECT_EQ(window->PRX->PrgGrd[2]->selectedRanges().first().topRow(), 9);
    EXPECT_TRUE(window->PRX->PrgGrd[1]->selectedRanges().isEmpty());
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 9);
    ASSERT_FALSE(sent().isEmpty());
    // The dump goes out before the selection. In the other order the synth would be switched to
    // the slot and asked for it while it still held the old sound.
    EXPECT_EQ(sent().first(), ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][9], 2, 9));
    EXPECT_EQ(sent().mid(1), selectionBytes(2, 9));
    EXPECT_EQ(window->PRX->LCD.NameBankX, QStringLiteral("C:010"));
    EXPECT_EQ(writesnd::current(), nullptr);
}

// Each row of the Write dialogs' slot list names the category of the sound in
// that slot, whole; an empty slot's row stays empty.
TEST_F(BankBrowser, WriteDialogsListTheCategoryOfEverySlot)
{
    EVL_PROG[2][5]->SetCat(17);
    EVL_PROG[2][6]->SetCat(0);
    // A slot without a record. Filling the list has to pass over it instead of reading a name or
    // category from null.
    EVL_PROG[2][7].reset();
    TRT_COMB[0][3]->SetCat(9);
    PRG_Lib_Module::CatLabel[0] = QStringLiteral("- Not Assigned -"); // the longest name at start

    Access_Module::Access(701, 0);
    writesnd *program = writesnd::current();
    ASSERT_NE(program, nullptr);
    program->Combo2->setCurrentIndex(2);
    QTableWidget *list = program->BankCombo;
    EXPECT_EQ(list->item(5, 2)->text(), QStringLiteral("Cat17"));
    EXPECT_EQ(list->item(6, 2)->text(), QStringLiteral("- Not Assigned -"));
    EXPECT_EQ(list->item(7, 2)->text(), QString());
    const QFontMetrics metrics(list->font());
    // The cell needs the text's width plus 3 pixels beside it. Measuring with the list's own font
    // keeps the check valid whichever font is installed.
    EXPECT_GE(list->visualRect(list->model()->index(6, 2)).width(),
              metrics.horizontalAdvance(QStringLiteral("- Not Assigned -")) + 3)
        << "the name shows whole";
    program->close();
    QApplication::processEvents();

    Access_Module::Access(700, 0);
    writeCmb *combo = writeCmb::current();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->BankCombo->item(3, 2)->text(), QStringLiteral("Cat9"));
    combo->close();
    QApplication::processEvents();
}

// The user clicks A010, then C005 before the synth answers: A010's late
// reply fills its row only. The LCD, the editor and the Write dialog stay on
// C005, and Write writes into C005.
TEST_F(BankBrowser, ALateReplyToTheRowClickedBeforeFillsItsRowOnly)
{
    // Neither click is answered yet, so two replies are outstanding and the current program is the
    // second one, bank 2, slot 4.
    clickCell(window->PRX->PrgGrd[0], 9, 1);
    clickCell(window->PRX->PrgGrd[2], 4, 1);
    QApplication::processEvents();
    const QString lcdBefore = window->PRX->LCD.NameBankX;
    const QByteArray editBuffer = T4_PRGE[0]->Data;
    // A pattern of its own and a name of its own, so its arrival in the row, and its absence from
    // the edit buffer, can both be recognised.
    const ProgramRef late = TestRecords::patternProgram(3333);
    late->SetName(name16("Late Reply"));
    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(*late, 0, 9));
    QApplication::processEvents();

    EXPECT_EQ(window->PRX->PrgGrd[0]->item(9, 1)->text(), QStringLiteral("Late Reply      "));
    EXPECT_EQ(window->PRX->LCD.NameBankX, lcdBefore);
    // The comparison with the text before would also hold if that text had been "A:010" already;
    // this rules it out.
    EXPECT_NE(window->PRX->LCD.NameBankX, QStringLiteral("A:010"));
    EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
    EXPECT_EQ(window->PRX->PrgGrd[2]->selectedRanges().first().topRow(), 4);
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 4);

    Access_Module::Access(701, 0);
    writesnd *dialog = writesnd::current();
    ASSERT_NE(dialog, nullptr);
    dialog->Event_Activate();
    EXPECT_EQ(dialog->Combo2->currentIndex(), 2);
    EXPECT_EQ(dialog->selectedSlot(), 4);
    // Taken after the late reply was stored. Writing must leave the reply in A010 as it is.
    const QByteArray a010 = EVL_PROG[0][9]->Data;
    dialog->oks_Action();
    QApplication::processEvents();
    EXPECT_EQ(EVL_PROG[0][9]->Data, a010);
    EXPECT_EQ(EVL_PROG[2][4]->Data, T4_PRGE[0]->Data);
}

// A slow synth: the user clicks C016, then C017, and opens Write at once.
// The dialog and what OK writes are the edit buffer as it was then, under the
// name and category the dialog shows; the replies that come while it is open
// (C017's sound into the edit buffer) change nothing of that, and the dialog
// says that the edit buffer changed and what it now holds.
TEST_F(BankBrowser, TheWriteDialogWritesTheSoundItOpenedWithWhateverComesMeanwhile)
{
    for (const bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "combo" : "program");
        // The first round leaves requests that were not answered. They must not affect how the
        // replies of the second round are taken.
        Program_Module::forgetPendingRequests();
        auto editBuffer = [combo]() -> Rodev_program * { return combo ? nullptr : T4_PRGE[0].get(); };
        Rodev_Combo *const comboBuffer = T4_CMBE.get();
        // Reads the buffer afresh on each call, so the same expression serves for the copy taken
        // now and the check after the replies.
        auto bufferData = [&] { return combo ? comboBuffer->Data : editBuffer()->Data; };
        if (combo) {
            comboBuffer->CopyFrom(*TestRecords::patternCombo(606));
            comboBuffer->SetName(name16("Sim 006"));
            comboBuffer->SetCat(7);
        } else {
            editBuffer()->CopyFrom(*TestRecords::patternProgram(606));
            editBuffer()->SetName(name16("Sim C006"));
            editBuffer()->SetCat(7);
        }
        // The sound the dialog will open with. It is the yardstick for all that follows, because
        // the buffer itself changes while the dialog is open.
        const QByteArray opened = bufferData();
        // Slots 15 and 16 are C016 and C017. Selecting them only asks the synth, so the buffer
        // still holds the sound set above when the dialog opens.
        for (const int slot : {15, 16}) {
            if (combo)
                Program_Module::SelectCmb(0, slot);
            else
                Program_Module::SelectPrg(2, slot);
        }
        world->clearSent();

        // Both dialogs share this base, so one set of checks covers programs and combos.
        WriteDialogBase *dialog = nullptr;
        if (combo) {
            Access_Module::Access(700, 0);
            dialog = writeCmb::current();
        } else {
            Access_Module::Access(701, 0);
            dialog = writesnd::current();
        }
        ASSERT_NE(dialog, nullptr);
        dialog->Event_Activate();
        const QString shownName = combo ? QStringLiteral("Sim 006         ") : QStringLiteral("Sim C006        ");
        EXPECT_EQ(dialog->sper->text(), shownName);
        EXPECT_EQ(dialog->Categ->text(), QStringLiteral("Cat7"));
        EXPECT_EQ(dialog->selectedSlot(), 16);
        // The notice must be absent at first, or its presence later would say nothing.
        EXPECT_FALSE(dialog->Changed->isVisibleTo(dialog));

        // The late replies: C016's, then C017's, which the edit buffer takes.
        for (const int slot : {15, 16}) {
            // A program is asked for twice and a combo once, so the synth sends as many answers.
            // The dialog has to stay as it was after the repeated one too.
            const int replies = combo ? 1 : 2;
            for (int k = 0; k < replies; ++k) {
                if (combo) {
                    const ComboRef late = TestRecords::patternCombo(700 + slot);
                    late->SetName(name16(slot == 16 ? "Sim 017" : "Sim 016"));
                    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Combo(*late, 0, slot));
                } else {
                    const ProgramRef late = TestRecords::patternProgram(700 + slot);
                    late->SetName(name16(slot == 16 ? "Sim C017" : "Sim C016"));
                    late->SetCat(9);
                    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(*late, 2, slot));
                }
            }
        }
        QApplication::processEvents();
        // Guards the test's own premise: if the buffer had refused the reply, the dialog would
        // have had nothing to withstand.
        ASSERT_NE(bufferData(), opened) << "the edit buffer took C017's reply";
        EXPECT_TRUE(dialog->Changed->isVisibleTo(dialog));
        const QString now = combo ? QStringLiteral("Sim 017") : QStringLiteral("Sim C017");
        EXPECT_EQ(dialog->Changed->text(),
                  QStringLiteral("The edit buffer changed while this window was open: it now holds \"%1\". "
                                 "OK writes the sound this window opened with.")
                      .arg(now));
        // Activated again (back from another program): still the same sound.
        dialog->Event_Activate();
        // Activation normally loads the dialog from the edit buffer, as the other tests rely on.
        // Here it must not, although the buffer now holds C017's sound.
        EXPECT_EQ(dialog->sper->text(), shownName);
        EXPECT_EQ(dialog->Categ->text(), QStringLiteral("Cat7"));
        EXPECT_TRUE(dialog->Changed->isVisibleTo(dialog));

        world->clearSent();
        dialog->sper->setText(QStringLiteral("Kept Sound"));
        dialog->oks_Action();
        QApplication::processEvents();

        // What was written: the sound the dialog opened with, under its name
        // and category; the edit buffer holds the same.
        QByteArray written;
        QByteArray dump;
        if (combo) {
            Rodev_Combo expected;
            // Built from the copy taken before the dialog opened and given the new name; the
            // category 7 comes along in the data. The slot, the edit buffer and the dump are all
            // held against it.
            expected.CopyFrom(*TestRecords::combo(opened));
            expected.SetName(name16("Kept Sound"));
            written = expected.Data;
            dump = ZZZZZ::Format_Rodev_Combo(expected, 0, 16);
            EXPECT_EQ(TRT_COMB[0][16]->Data, written);
            EXPECT_EQ(T4_CMBE->Data, written);
        } else {
            Rodev_program expected;
            expected.CopyFrom(*TestRecords::program(opened));
            expected.SetName(name16("Kept Sound"));
            written = expected.Data;
            dump = ZZZZZ::Format_Rodev_Program(expected, 2, 16);
            EXPECT_EQ(EVL_PROG[2][16]->Data, written);
            EXPECT_EQ(T4_PRGE[0]->Data, written);
        }
        ASSERT_FALSE(sent().isEmpty());
        EXPECT_EQ(sent().first(), dump);
        // The cast gives both branches one pointer type, which the conditional expression needs.
        EXPECT_EQ(combo ? static_cast<QWidget *>(writeCmb::current()) : writesnd::current(), nullptr);
    }
}

TEST_F(BankBrowser, WriteDialogOkWithoutSlotDoesNothingAndCancelKeepsTheEditBuffer)
{
    const QByteArray before = T4_PRGE[0]->Data;
    Access_Module::Access(701, 0);
    writesnd *dialog = writesnd::current();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens with a row selected, so having no slot must be brought about by hand.
    dialog->BankCombo->clearSelection();
    dialog->sper->setText(QStringLiteral("Never"));
    dialog->oks_Action();
    // OK without a slot leaves the dialog open, so the user can still choose one and the typed
    // name is not lost.
    EXPECT_EQ(writesnd::current(), dialog);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(T4_PRGE[0]->Data, before);
    QTest::mouseClick(dialog->scl, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(writesnd::current(), nullptr);
    EXPECT_EQ(T4_PRGE[0]->Data, before);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(BankBrowser, AWriteThatDoesNotReachTheSynthSaysSoAndTheEditorsBankHoldsIt)
{
    TestMidi::FakeNotice notice;
    TestMidi::Registration<MidiUserNotice> registration(&notice);
    // The port stays open but leads nowhere, so the write cannot arrive and must be reported
    // instead of being taken for done.
    world->connectedDestination.clear();
    const QString said =
        QStringLiteral("Written to the editor's bank only. Not sent to the synth: the synth's port \"Synth:in\" is not connected.");

    writesnd *program = openProgramWrite(3, 40);
    ASSERT_NE(program, nullptr);
    program->sper->setText(QStringLiteral("Offline Pad"));
    program->oks_Action();
    QApplication::processEvents();
    // One notice for one write, although a write consists of a dump and the messages that select
    // the slot.
    EXPECT_EQ(notice.messages, QStringList{said});
    EXPECT_EQ(EVL_PROG[3][40]->Name(), name16("Offline Pad"));
    EXPECT_EQ(writesnd::current(), nullptr);

    writeCmb *combo = openComboWrite(12);
    ASSERT_NE(combo, nullptr);
    combo->sper->setText(QStringLiteral("Offline Stack"));
    combo->oks_Action();
    QApplication::processEvents();
    // The list now holds the same sentence twice, once for the program and once for the combo.
    EXPECT_EQ(notice.messages, QStringList(2, said));
    EXPECT_EQ(TRT_COMB[0][12]->Name(), name16("Offline Stack"));
    EXPECT_TRUE(sent().isEmpty());
}

// A write that the MIDI service took, whose dump then found the synth's port
// gone before it left: the slot is marked after all, and that is said.
TEST_F(BankBrowser, AWriteLostOnTheWayMarksItsSlotAgainAndSaysSo)
{
    TestMidi::FakeNotice notice;
    TestMidi::Registration<MidiUserNotice> registration(&notice);
    const QString said =
        QStringLiteral("Not sent to the synth: the synth's port was disconnected before the message left.");
    struct Case
    {
        const char *what;
        // What becomes of the messages the MIDI service has taken; it is announced only after both
        // writes have been checked as unmarked.
        MidiPlatform::Delivery outcome;
    };
    // The delivered case runs first and leaves no marks, so the second round can start with the
    // same check that neither slot is marked.
    for (const Case c : {Case{"left", MidiPlatform::Delivery::Delivered}, Case{"lost", MidiPlatform::Delivery::Lost}}) {
        SCOPED_TRACE(c.what);
        notice.messages.clear();
        // Messages are taken now and their outcome is held back until settle(), which opens the
        // gap between accepted and delivered that the test is about.
        world->leavesLater = true;
        writesnd *program = openProgramWrite(3, 40);
        ASSERT_NE(program, nullptr);
        program->oks_Action();
        writeCmb *combo = openComboWrite(12);
        ASSERT_NE(combo, nullptr);
        combo->oks_Action();
        QApplication::processEvents();
        // Taken by the MIDI service: not marked while it is on its way.
        EXPECT_FALSE(SlotMarks::programMarked(3, 40));
        EXPECT_FALSE(SlotMarks::comboMarked(0, 12));
        world->settle(c.outcome);
        // Gives the report time to come through the event loop before marks and notices are read.
        TestSupport::runEventsFor(150);
        const bool lost = c.outcome == MidiPlatform::Delivery::Lost;
        EXPECT_EQ(SlotMarks::programMarked(3, 40), lost);
        EXPECT_EQ(SlotMarks::comboMarked(0, 12), lost);
        // Two dumps were lost but one notice is expected: losses that come together are told once.
        EXPECT_EQ(notice.messages, lost ? QStringList{said} : QStringList());
    }
}

TEST_F(BankBrowser, ACurrentPartOutsideTheFourPartsWritesAndChangesNothing)
{
    Program_Module::setMenuChooser([](const QStringList &, QPoint) { return 5; });
    // One below the valid parts 0 to 3, the first one above them, and one far off.
    for (const int part : {-1, 4, 99}) {
        SCOPED_TRACE(part);
        Program_Module::CUR_CHANNEL = part;
        const QByteArray slot = EVL_PROG[1][3]->Data;
        const QByteArray editBuffer = T4_PRGE[0]->Data;
        writesnd *dialog = openProgramWrite(1, 3);
        ASSERT_NE(dialog, nullptr);
        dialog->oks_Action();
        // The dialog stays open, as it does for OK without a slot, so it does not look as if
        // something had been written.
        EXPECT_EQ(writesnd::current(), dialog);
        dialog->close();
        QApplication::processEvents();

        // The category choice for the edit buffer depends on the current part as well. The chooser
        // would answer 5, so a missing check would show as a changed record.
        Program_Module::CategoryPop(QStringLiteral("ED"), 0, 0);
        EXPECT_EQ(EVL_PROG[1][3]->Data, slot);
        EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
        EXPECT_TRUE(sent().isEmpty());
    }
    // The current part is shared by all tests and the fixture does not set it, so it is put back
    // to a valid one.
    Program_Module::CUR_CHANNEL = 0;
}

TEST_F(BankBrowser, WriteComboDialogWritesSlotAndName)
{
    Program_Module::SelectCmb(0, 56);
    world->clearSent();
    Access_Module::Access(700, 0);
    writeCmb *dialog = writeCmb::current();
    ASSERT_NE(dialog, nullptr);
    dialog->Event_Activate();
    EXPECT_EQ(dialog->BankCombo->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(dialog->selectedSlot(), 56);
    dialog->selectSlot(11);
    dialog->sper->setText(QStringLiteral("Split Stack"));
    dialog->oks_Action();
    QApplication::processEvents();
    EXPECT_EQ(TRT_COMB[0][11]->Name(), name16("Split Stack"));
    EXPECT_EQ(window->CRX->CmbGrd[0]->item(11, 1)->text(), QStringLiteral("Split Stack     "));
    EXPECT_EQ(window->CRX->CmbGrd[0]->selectedRanges().first().topRow(), 11);
    EXPECT_EQ(Program_Module::Cur_CPr, 11);
    // The dump, then the three messages that choose a combo: bank select, program change and one
    // request.
    ASSERT_EQ(sent().size(), 4);
    EXPECT_EQ(sent().first(), ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][11], 0, 11));
    EXPECT_EQ(window->CRX->LCD.NameBankX, QStringLiteral("012"));
    EXPECT_EQ(writeCmb::current(), nullptr);
}

// ---------------------------------------------------- mode switching

bool containsRun(const QList<QByteArray> &all, const QList<QByteArray> &run)
{
    // The condition stops where a full run no longer fits, so mid() is not cut short at the end.
    // Four messages searched in a list of three give false without a comparison.
    for (qsizetype i = 0; i + run.size() <= all.size(); ++i) {
        if (all.mid(i, run.size()) == run)
            return true;
    }
    return false;
}

// Controllers 99 and 98 (hex 63 and 62) choose the parameter: 3 * 128 + 23 = 407. Controllers 6
// and 38 (hex 06 and 26) carry the value, here with a zero high part, so value must be below 128.
QList<QByteArray> nrpn407(int value)
{
    return {hex("B0 63 03"), hex("B0 62 17"), hex("B0 06 00"), QByteArray::fromHex("B026") + char(value)};
}

TEST_F(BankBrowser, ModeButtonsSwitchBarsPanelsAndTellTheSynth)
{
    QTest::mouseClick(window->ButtM[1], Qt::LeftButton);
    EXPECT_EQ(Program_Module::Rodev_Mode, Program_Module::ModeCombo);
    EXPECT_EQ(Program_Module::Layer_ID, 0x200);
    EXPECT_EQ(window->installedBar(), window->MenuCombo);
    EXPECT_FALSE(window->MenuProg->isVisibleTo(window));
    EXPECT_TRUE(window->CRX->isVisible());
    // The panel in use stands at x = 5 while the other is hidden and also moved far to the left,
    // each to its own place: -4000 for programs, -3000 for combos.
    EXPECT_EQ(window->CRX->x(), 5);
    EXPECT_FALSE(window->PRX->isVisible());
    EXPECT_EQ(window->PRX->x(), -4000);
    EXPECT_TRUE(window->ButtM[1]->mValue);
    EXPECT_FALSE(window->ButtM[0]->mValue);
    // Combo and program mode send the same parameter value 0. They differ in the message checked
    // next, which ends in 31 F7 for combos and 30 F7 for programs.
    EXPECT_TRUE(containsRun(sent(), nrpn407(0)));
    EXPECT_TRUE(sent().contains(hex("F0 01 26 31 F7")));
    // 100 ms later the combo edit buffer is asked for.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sent().contains(hex("F0 01 26 38 F7")); }, 1000));

    world->clearSent();
    QTest::mouseClick(window->ButtM[0], Qt::LeftButton);
    EXPECT_EQ(window->installedBar(), window->MenuProg);
    EXPECT_TRUE(window->PRX->isVisible());
    EXPECT_EQ(window->CRX->x(), -3000);
    EXPECT_TRUE(containsRun(sent(), nrpn407(0)));
    EXPECT_TRUE(sent().contains(hex("F0 01 26 30 F7")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sent().contains(hex("F0 01 26 06 F7")); }, 1000));

    // A switch the synth reported sends nothing back.
    world->clearSent();
    {
        // The guard covers the switch only and has ended before the wait below. The delayed
        // request must therefore be left out when the switch is made, not when its time comes.
        const Declarations::ShowingGuard showing;
        Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    }
    // Twice the delay of the edit buffer request, so one sent by mistake would have gone out by
    // now.
    TestSupport::runEventsFor(200);
    EXPECT_EQ(window->installedBar(), window->MenuCombo);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(BankBrowser, MultiShowsItsNoticeEveryTimeBeforeSwitching)
{
    for (int round = 0; round < 2; ++round) {
        world->clearSent();
        QString noticeText;
        int modeWhileShown = -1;
        // Runs inside the message box's own event loop, the only place from which the box can be
        // read and closed, since the click handler waits for it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            noticeText = box->text();
            modeWhileShown = Program_Module::Rodev_Mode;
            box->accept();
        });
        window->ButtM_Click(2);
        EXPECT_EQ(noticeText, QStringLiteral("Editing programs in the MULTI mode is not fully implemented in the "
                                             "current Rodev Operating System."));
        // In the first round the mode under the box must not be ModeMulti yet. In the second the
        // window is in that mode already, so the factor turns the comparison into one with 0.
        EXPECT_NE(modeWhileShown, Program_Module::ModeMulti * (round == 0 ? 1 : 0));
        EXPECT_EQ(Program_Module::Rodev_Mode, Program_Module::ModeMulti);
        // Multi mode has no bar or panel of its own and uses those of program mode.
        EXPECT_EQ(window->installedBar(), window->MenuProg);
        EXPECT_TRUE(window->PRX->isVisible());
        EXPECT_TRUE(window->ButtM[2]->mValue);
        EXPECT_TRUE(containsRun(sent(), nrpn407(1)));
        EXPECT_TRUE(sent().contains(hex("F0 01 26 0E F7")));
        EXPECT_FALSE(sent().contains(hex("F0 01 26 30 F7")));
        // Longer than the 100 ms after which program mode asks for its edit buffer, so the next
        // check can tell that Multi does not ask at all.
        TestSupport::runEventsFor(150);
        EXPECT_FALSE(sent().contains(hex("F0 01 26 06 F7")));
    }
}

// ------------------------------------------------------------- menus

// Items that build menus, not commands.
bool isCommand(const Menus::ItemSpec &item, const std::vector<Menus::ItemSpec> &table)
{
    if (!*item.parent || QByteArray(item.caption) == "-")
        return false;
    // An entry that another one names as its parent is a submenu. The whole table is searched,
    // because the table alone shows this. The names are compared by content, not by pointer.
    for (const auto &other : table) {
        if (QByteArray(other.parent) == item.name)
            return false;
    }
    return true;
}

TEST(MenuTables, EveryItemNameReachesAHandlerAndNoShortcutIsAmbiguous)
{
    // The window deals with these two itself, so they are missing among the application's handlers
    // and must not count as unreachable.
    const QStringList ownItems{QStringLiteral("FileClose"), QStringLiteral("OptionsDebugOn")};
    for (const auto *table : {&Menus::menuProgTable(), &Menus::menuComboTable()}) {
        QSet<QString> names;
        // Names are the keys by which items are found and run, so a name used twice in one bar
        // would hide one of the items.
        for (const auto &item : *table) {
            EXPECT_FALSE(names.contains(item.name)) << item.name;
            names.insert(item.name);
            if (isCommand(item, *table)) {
                EXPECT_TRUE(ownItems.contains(item.name) || AppMenuHandlers::has(item.name)) << item.name;
            }
        }
        QSet<QString> keys;
        // Looks at the shortcuts after clashes were settled. Qt runs neither action when one key
        // belongs to two, so a repeated key would be dead.
        for (const auto &[name, key] : Menus::effectiveShortcuts(*table)) {
            EXPECT_FALSE(keys.contains(key.toString())) << name.toStdString();
            keys.insert(key.toString());
        }
    }
    EXPECT_EQ(Menus::menuProgTable().size(), 78u); // with Quit and the OS update
    // Cmd becomes Qt's CTRL and Option becomes ALT. On macOS Qt shows CTRL as the Command key, so
    // one table serves each platform.
    EXPECT_EQ(Menus::shortcutFor("Cmd+Shift+Option+L"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_L));
    EXPECT_EQ(Menus::shortcutFor("Cmd+'"), QKeySequence(Qt::CTRL | Qt::Key_Apostrophe));
    EXPECT_TRUE(Menus::shortcutFor("").isEmpty());
    // The name is in lower case on purpose: handlers are found whatever the case.
    EXPECT_TRUE(AppMenuHandlers::has(QStringLiteral("filesaveallrodevdata")));
}

TEST_F(BankBrowser, BarsCarryTheirItemsAndDispatchByName)
{
    // The second Ctrl+W of each bar stays without a shortcut.
    EXPECT_EQ(Menus::findItem(window->MenuProg, "FileClose")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    // The same key belongs to FileClose in this bar, and the item that comes second gives it up.
    EXPECT_TRUE(Menus::findItem(window->MenuProg, "ProgramWriteProgram")->shortcut().isEmpty());
    EXPECT_EQ(Menus::findItem(window->MenuCombo, "ComboWriteCombo")->text(), QStringLiteral("Write Combo"));
    EXPECT_EQ(Menus::findItem(window->MenuProg, "FileProgramPhantomBanks")->text(),
              QStringLiteral("Rodev Bank Manager/Librarian"));
    EXPECT_EQ(Menus::findItem(window->MenuProg, "ReceiveBankAllProgramBanks")->text(),
              QStringLiteral("All Program Banks "));

    // The window's own handlers first; names are compared without case.
    window->chooseItem(QStringLiteral("programwriteprogram"));
    ASSERT_NE(writesnd::current(), nullptr);
    writesnd::current()->scl_Action();
    QApplication::processEvents();
    window->chooseItem(QStringLiteral("FileClose"));
    EXPECT_FALSE(window->isVisible());
    TMAIN::showWindow();

    // Router codes reach their windows.
    QStringList opened;
    // Notes the receive type at the moment the window would open, because the menu item has to set
    // it before the router opens the window.
    Access_Module::setWindowOpener(Access_Module::Window::M_REC,
                                   [&] { opened << QStringLiteral("M_REC %1").arg(MIDI_Module::Receive_TYPE); });
    window->chooseItem(QStringLiteral("ReceiveBankProgramBankC"));
    // The opener refers to a local list, so it is taken away as soon as it has served.
    Access_Module::setWindowOpener(Access_Module::Window::M_REC, {});
    EXPECT_EQ(opened.size(), 1);

    // Items whose windows are not there yet are disabled and do nothing.
    EXPECT_FALSE(AppMenuHandlers::available(QStringLiteral("OptionsProgramGenetics")));
    EXPECT_TRUE(AppMenuHandlers::available(QStringLiteral("meuCopyP")));
    EXPECT_FALSE(AppMenuHandlers::available(QStringLiteral("meuRenP"))); // no rename dialog in this test
    EXPECT_TRUE(AppMenuHandlers::available(QStringLiteral("meuMIDISet")));
    QMenu *options = window->MenuProg->findChild<QMenu *>(QStringLiteral("OptionMenu"));
    ASSERT_NE(options, nullptr);
    // Items are enabled or disabled when their menu is about to open. Sending the signal by hand
    // brings this about without a pop-up.
    Q_EMIT options->aboutToShow();
    EXPECT_FALSE(Menus::findItem(window->MenuProg, "OptionsProgramGenetics")->isEnabled());
    EXPECT_TRUE(Menus::findItem(window->MenuProg, "FileClose")->isEnabled());
}

// Quit (Ctrl+Q) is in the File menu of both bars and reaches the
// application's quit question.
TEST_F(BankBrowser, BothBarsOfferQuitOnCtrlQ)
{
    for (QMenuBar *bar : {window->MenuProg, window->MenuCombo}) {
        QAction *quit = Menus::findItem(bar, QStringLiteral("FileQuit"));
        ASSERT_NE(quit, nullptr) << bar->objectName().toStdString();
        EXPECT_EQ(quit->text(), QStringLiteral("Quit"));
        // Read from the property and not from shortcut(), because both bars must carry the key
        // here although only one of them is installed.
        EXPECT_EQ(quit->property("rodevShortcut").value<QKeySequence>(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
    bool asked = false;
    Menus::ApplicationHandlers handlers;
    // Replaces the application's handlers, so the test sees which item arrives without starting
    // the real quit question. Returning true says that the item was dealt with.
    handlers.run = [&asked](const QString &name) {
        asked = name == QLatin1String("FileQuit");
        return true;
    };
    handlers.available = [](const QString &) { return true; };
    Menus::setApplicationHandlers(handlers);
    window->chooseItem(QStringLiteral("FileQuit"));
    // Puts the real handlers back at once. The replacement refers to the local flag and would
    // otherwise stay for the tests that follow.
    AppMenuHandlers::install();
    EXPECT_TRUE(asked);
}

// The Edit menu copies the current program, pastes it into another current
// slot (in memory and in the synth) and renames it in the rename dialog:
// only the slot, its row and the LCD of the current program change.
TEST_F(BankBrowser, EditMenuCopiesPastesAndRenamesTheCurrentSound)
{
    // Makes the rename dialog known to the menu; without it the rename item counts as not
    // available.
    renwin::install();
    QMenu *edit = window->MenuProg->findChild<QMenu *>(QStringLiteral("EditMenu"));
    ASSERT_NE(edit, nullptr);
    Q_EMIT edit->aboutToShow();
    for (const char *item : {"meuCopyP", "meuPasteP", "meuRenP"})
        EXPECT_TRUE(Menus::findItem(window->MenuProg, item)->isEnabled()) << item;

    Program_Module::SelectPrg(2, 5);
    window->chooseItem(QStringLiteral("meuCopyP"));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    EXPECT_EQ(COPY_PRG[0]->Name(), name16("Glass Choir"));

    Program_Module::SelectPrg(0, 9);
    // Taken after the second selection, so it is the state the paste and the rename must leave
    // alone.
    const QByteArray editBufferNow = T4_PRGE[0]->Data;
    world->clearSent();
    window->chooseItem(QStringLiteral("meuPasteP"));
    // The whole record is compared, so category and sound data must have come along with the name.
    EXPECT_EQ(EVL_PROG[0][9]->Data, EVL_PROG[2][5]->Data);
    EXPECT_EQ(window->PRX->PrgGrd[0]->item(9, 1)->text().trimmed(), QStringLiteral("Glass Choir"));
    // Just the dump of the target slot: pasting into the current slot does not select it again.
    EXPECT_EQ(sent(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[0][9], 0, 9)});

    world->clearSent();
    window->chooseItem(QStringLiteral("meuRenP"));
    renwin *dialog = renwin::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->EText->text(), QStringLiteral("Glass Choir"));
    dialog->EText->setText(QStringLiteral("Glass Organ"));
    dialog->PushButton2_Action();
    EXPECT_EQ(EVL_PROG[0][9]->Name(), name16("Glass Organ"));
    // The slot copied from keeps its name, so the paste made a record of its own and did not let
    // two slots share one.
    EXPECT_EQ(EVL_PROG[2][5]->Name(), name16("Glass Choir"));
    EXPECT_EQ(window->PRX->PrgGrd[0]->item(9, 1)->text().trimmed(), QStringLiteral("Glass Organ"));
    // The LCD follows the slot's new name, although the edit buffer is checked below to be
    // unchanged.
    EXPECT_EQ(window->PRX->LCD.NamePrgX.trimmed(), QStringLiteral("Glass Organ"));
    EXPECT_EQ(sent(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[0][9], 0, 9)});
    EXPECT_EQ(T4_PRGE[0]->Data, editBufferNow);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_EQ(Program_Module::Cur_SPr, 9);
}

// "Program Banks" of the bank managers makes the program lists visible
// without moving them or showing the window.
TEST_F(BankBrowser, ShowBankMakesTheProgramListsVisibleWhereTheyAre)
{
    window->hide();
    // Combo mode parks the program panel and hides it, which is the state the menu item has to
    // deal with.
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    EXPECT_FALSE(window->PRX->isVisibleTo(window));
    const QPoint parked = window->PRX->pos();
    Window_Menus::MenuShowBank();
    // Asks whether the panel would show if the window did. isVisible() would be false here in any
    // case, because the window itself is hidden.
    EXPECT_TRUE(window->PRX->isVisibleTo(window));
    EXPECT_EQ(window->PRX->pos(), parked);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Program_Module::Rodev_Mode, Program_Module::ModeCombo);
}

TEST_F(BankBrowser, PatchViewIsOfferedInTheFileMenuOfBothBars)
{
    for (QMenuBar *bar : {window->MenuProg, window->MenuCombo}) {
        QAction *item = Menus::findItem(bar, "FilePatchView");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Patch View"));
        EXPECT_TRUE(item->isEnabled());
    }
    window->chooseItem(QStringLiteral("FilePatchView"));
    PatchView *view = PatchView::current();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The bank managers' item name reaches the same window.
    EXPECT_TRUE(AppMenuHandlers::run(QStringLiteral("mnuPatcgView")));
    // The same object as before: a second request must bring up the open view and not make
    // another.
    EXPECT_EQ(PatchView::current(), view);
    view->close();
    // A closed view is deleted later through a posted event. Sending those events by hand makes it
    // go now; processEvents() does not promise to do so.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PatchView::current(), nullptr);
}

// The OS update window is reached from the MIDI menu of both bars.
TEST_F(BankBrowser, TheOsUpdateIsOfferedInTheMidiMenuOfBothBars)
{
    for (QMenuBar *bar : {window->MenuProg, window->MenuCombo}) {
        QAction *item = Menus::findItem(bar, "FileRodevOSUpdate");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Rodev OS Update"));
        EXPECT_TRUE(item->isEnabled());
    }
    bool opened = false;
    // Set up in advance, because choosing the item does not return while the update window is
    // open. If no such window comes up, opened stays false and the test fails.
    QTimer::singleShot(0, [&] {
        if (ADOSUP *box = ADOSUP::current()) {
            opened = box->isVisible();
            box->reject();
        }
    });
    window->chooseItem(QStringLiteral("FileRodevOSUpdate"));
    EXPECT_TRUE(opened);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ADOSUP::current(), nullptr);
}

TEST_F(BankBrowser, DebugOnFollowsTheFlag)
{
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    QAction *item = Menus::findItem(window->MenuCombo, "OptionsDebugOn");
    ASSERT_NE(item, nullptr);
    // The item belongs to the combo bar alone, so only that one can show the check mark.
    EXPECT_EQ(Menus::findItem(window->MenuProg, "OptionsDebugOn"), nullptr);
    // The flag is global and may hold anything at this point; the test needs to know where the
    // toggling starts.
    Declarations::DebugOn = false;
    window->chooseItem(QStringLiteral("OptionsDebugOn"));
    EXPECT_TRUE(Declarations::DebugOn);
    EXPECT_TRUE(item->isChecked());
    window->chooseItem(QStringLiteral("OptionsDebugOn"));
    EXPECT_FALSE(Declarations::DebugOn);
    EXPECT_FALSE(item->isChecked());
}

TEST_F(BankBrowser, LoadFactoryPresetsAsksThenRefreshesEveryBank)
{
    Answer answer;
    // Takes effect before the test's own view is registered on the next line, so the questions go
    // to the prepared answer.
    const TestViews::SetAside<MessageQuestionView> questionBox;
    Views::Registration<MessageQuestionView> answerRegistration{&answer};
    EVL_PROG[0][0]->SetName(name16("Mine"));
    TRT_COMB[0][0]->SetName(name16("Mine too"));
    Program_Module::PrgBankList(0, 0);

    answer.button = 2; // No
    AppMenuHandlers::run(QStringLiteral("LoadFactoryPresetsRodev"));
    EXPECT_EQ(answer.asked.size(), 1);
    EXPECT_EQ(EVL_PROG[0][0]->Name(), name16("Mine"));
    // A refused question must also leave the marks alone, not just the records.
    EXPECT_EQ(SlotMarks::markedCount(), 0);

    answer.button = 1;
    AppMenuHandlers::run(QStringLiteral("LoadFactoryPresetsRodev"));
    answerRegistration.reset();
    EXPECT_NE(EVL_PROG[0][0]->Name(), name16("Mine"));
    for (int b = 0; b < 4; ++b) {
        // The lists have to be refreshed by the action itself, since the test does not ask for it.
        // Three rows stand for each bank.
        for (int r : {0, 77, 127})
            EXPECT_EQ(window->PRX->PrgGrd[static_cast<size_t>(b)]->item(r, 1)->text(),
                      QString::fromLatin1(EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(r)]->Name()));
    }
    EXPECT_EQ(window->CRX->CmbGrd[0]->item(0, 1)->text(), QString::fromLatin1(TRT_COMB[0][0]->Name()));
    EXPECT_TRUE(sent().isEmpty());
    // Nothing was sent: every slot now differs from the synth's.
    EXPECT_EQ(SlotMarks::markedCount(), 5 * 128);
}

// Initialising a bank asks first: No keeps the bank, OK replaces only that
// bank in memory. Nothing is sent either way.
TEST_F(BankBrowser, InitializeFromTheMenuAsksThenChangesOnlyThatBankAndSendsNothing)
{
    Answer answer;
    const TestViews::SetAside<MessageQuestionView> questionBox;
    Views::Registration<MessageQuestionView> answerRegistration{&answer};
    const QString bankA = window->PRX->PrgGrd[0]->item(7, 1)->text();
    // A reference to the record itself and not a copy of its data: at the end it shows that the
    // edit buffer is still the same object.
    const ProgramRef editBuffer = T4_PRGE[0];
    const QByteArray bankB7 = EVL_PROG[1][7]->Data;
    const QByteArray combo7 = TRT_COMB[0][7]->Data;

    answer.button = 2; // No
    window->chooseItem(QStringLiteral("InitializeProgramBankB"));
    window->chooseItem(QStringLiteral("ComboInitializeComboBank"));
    // Both questions are compared in full, since the text has to name the right bank and tell what
    // would be lost.
    EXPECT_EQ(answer.asked,
              (QStringList{QStringLiteral("Replace all 128 programs of Program Bank B in memory with the initial "
                                          "program? Sounds changed on the computer and not sent to the synth are "
                                          "lost unless they were saved to a file. NO keeps the bank as it is, as "
                                          "Cancel does."),
                           QStringLiteral("Replace all 128 combos of the combo bank in memory with the initial "
                                          "combo? Sounds changed on the computer and not sent to the synth are lost "
                                          "unless they were saved to a file. NO keeps the bank as it is, as Cancel "
                                          "does.")}));
    EXPECT_EQ(EVL_PROG[1][7]->Data, bankB7);
    EXPECT_EQ(TRT_COMB[0][7]->Data, combo7);

    answer.button = 1; // OK
    window->chooseItem(QStringLiteral("ComboInitializeComboBank"));
    window->chooseItem(QStringLiteral("InitializeProgramBankB"));
    answerRegistration.reset();
    // Two questions from the refused round and two from this one: a refusal or a consent is not
    // remembered.
    EXPECT_EQ(answer.asked.size(), 4);
    // Built here by the same initialising call, so the expected content need not be written out.
    Rodev_program initial;
    initial.INITIALIZE();
    Rodev_Combo initialCombo;
    initialCombo.INITIALIZE();
    for (int r : {0, 64, 127}) {
        EXPECT_EQ(window->PRX->PrgGrd[1]->item(r, 1)->text(), QString::fromLatin1(initial.Name()));
        EXPECT_EQ(TRT_COMB[0][r]->Data, initialCombo.Data);
    }
    // Each slot must get a record of its own. If one initial program were shared by the bank,
    // editing a slot would change the others too.
    EXPECT_NE(EVL_PROG[1][0], EVL_PROG[1][1]);
    EXPECT_EQ(window->PRX->PrgGrd[0]->item(7, 1)->text(), bankA);
    EXPECT_EQ(T4_PRGE[0], editBuffer);
    EXPECT_TRUE(sent().isEmpty());
}

namespace {

// The mark is kept as data on the number cell in column 0. A row without that cell counts as
// unmarked.
bool rowMarked(QTableWidget *list, int row)
{
    const QTableWidgetItem *number = list->item(row, 0);
    return number && number->data(SlotMarkLook::Role).toBool();
}

// The colour at the left edge of a row's number cell, as drawn.
QColor leftEdgeOf(QTableWidget *list, int row)
{
    // Only what lies in the visible part is drawn, so the row is scrolled into view before the
    // picture is taken. The pixel sits one to the right of the cell's edge, halfway down.
    list->scrollToItem(list->item(row, 0));
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    return list->viewport()->grab().toImage().pixelColor(cell.left() + 1, cell.center().y());
}

} // namespace

// Rows whose slots were changed on the computer only (here: a bank
// initialised in memory) show their mark and say what it means; a click on
// one auditions the computer's copy, and the synth's copy does not replace
// it; a write to the synth takes the mark away.
TEST_F(BankBrowser, MarkedRowsShowTheirMarkAndAClickKeepsTheComputersCopy)
{
    Answer answer;
    const TestViews::SetAside<MessageQuestionView> questionBox;
    Views::Registration<MessageQuestionView> answerRegistration{&answer};
    window->chooseItem(QStringLiteral("InitializeProgramBankB"));
    window->chooseItem(QStringLiteral("ComboInitializeComboBank"));
    answerRegistration.reset();
    BankGrid *bankA = window->PRX->PrgGrd[0];
    BankGrid *bankB = window->PRX->PrgGrd[1];
    // First and last row and the one clicked later. Bank A serves as the counter-check, because it
    // was not initialised.
    for (int r : {0, 3, 127}) {
        EXPECT_TRUE(rowMarked(bankB, r)) << r;
        EXPECT_FALSE(rowMarked(bankA, r)) << r;
        EXPECT_TRUE(rowMarked(window->CRX->CmbGrd[0], r)) << r;
    }
    EXPECT_EQ(bankB->item(3, 1)->toolTip(), SlotMarkLook::toolTip());
    EXPECT_TRUE(bankA->item(3, 1)->toolTip().isEmpty());
    // The data and the drawing are checked apart: a mark could be stored and still not be painted.
    EXPECT_EQ(leftEdgeOf(bankB, 3), QColor(255, 140, 0));
    EXPECT_NE(leftEdgeOf(bankA, 3), QColor(255, 140, 0));

    const QByteArray computers = EVL_PROG[1][3]->Data;
    world->clearSent();
    clickCell(bankB, 3, 1);
    // A marked slot is sent to the synth's edit buffer instead of being asked for. The two
    // requests an unmarked row causes are missing, since their reply would bring the synth's older
    // sound.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("B0 20 01"), hex("C0 03"), ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[1][3])}));
    // A reply for this very slot with another sound in it. Neither the slot nor the edit buffer
    // may take it while the mark stands.
    world->inject(MidiPlatform::Input::Synth, ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][5], 1, 3));
    QApplication::processEvents();
    EXPECT_EQ(EVL_PROG[1][3]->Data, computers);
    EXPECT_EQ(T4_PRGE[0]->Data, computers);
    EXPECT_EQ(window->PRX->LCD.NameBankX, QStringLiteral("B:004"));

    // Writing the slot makes computer and synth agree again, so mark, tool tip and colour go
    // without a refresh by the test.
    ZZZZZ::Send_Write_Program(*EVL_PROG[2][5], 1, 3);
    EXPECT_FALSE(rowMarked(bankB, 3));
    EXPECT_TRUE(bankB->item(3, 1)->toolTip().isEmpty());
    EXPECT_NE(leftEdgeOf(bankB, 3), QColor(255, 140, 0));
    // The mark is kept slot by slot; the neighbour was not written and keeps its own.
    EXPECT_TRUE(rowMarked(bankB, 4));
}

// The Write dialogs' slot lists show the marks as every list of slots does,
// for the bank chosen, and follow them while open.
TEST_F(BankBrowser, TheWriteDialogsShowTheMarks)
{
    // Set before the dialog opens, so the list has to pick the marks up while it is being filled.
    SlotMarks::setProgramMark(1, 3, true);
    SlotMarks::setComboMark(0, 6, true);
    Program_Module::SelectPrg(1, 20);
    Access_Module::Access(701, 0);
    writesnd *program = writesnd::current();
    ASSERT_NE(program, nullptr);
    program->Event_Activate();
    ASSERT_EQ(program->Combo2->currentIndex(), 1);
    EXPECT_TRUE(rowMarked(program->BankCombo, 3));
    EXPECT_FALSE(rowMarked(program->BankCombo, 4));
    EXPECT_EQ(program->BankCombo->item(3, 1)->toolTip(), SlotMarkLook::toolTip());
    EXPECT_EQ(leftEdgeOf(program->BankCombo, 3), QColor(255, 140, 0));
    EXPECT_NE(leftEdgeOf(program->BankCombo, 4), QColor(255, 140, 0));
    // Another bank shows its own marks; a mark that changes shows at once.
    program->Combo2->setCurrentIndex(0);
    // Row 3 is marked in bank 1 only. A list that kept the marks of its rows across a change of
    // bank would still show it.
    EXPECT_FALSE(rowMarked(program->BankCombo, 3));
    SlotMarks::setProgramMark(0, 9, true);
    // This slot is in a bank the dialog does not show at the moment, so row 10 of the shown bank
    // must stay plain.
    SlotMarks::setProgramMark(1, 10, true);
    EXPECT_TRUE(rowMarked(program->BankCombo, 9));
    EXPECT_FALSE(rowMarked(program->BankCombo, 10));
    program->close();
    QApplication::processEvents();

    Access_Module::Access(700, 0);
    writeCmb *combo = writeCmb::current();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(rowMarked(combo->BankCombo, 6));
    EXPECT_FALSE(rowMarked(combo->BankCombo, 7));
    EXPECT_EQ(leftEdgeOf(combo->BankCombo, 6), QColor(255, 140, 0));
    // Taking a mark away reaches the open list just as setting one does.
    SlotMarks::setComboMark(0, 6, false);
    EXPECT_FALSE(rowMarked(combo->BankCombo, 6));
    combo->close();
    QApplication::processEvents();
}

TEST_F(BankBrowser, PanelsFollowTheWindowHeight)
{
    // The part of the window's height that does not belong to the client area. Adding it to a
    // wanted client height gives the height to ask for.
    const int bar = window->height() - window->client->height();
    // The lists are 70 lower than the client area: 300 leaves 230, 502 leaves 432, and 64 would
    // leave -6, which must become 0 and not a negative height.
    for (int h : {300, 64, 502}) {
        window->resize(1000, h + bar);
        QApplication::processEvents();
        EXPECT_EQ(window->PRX->height(), window->client->height()) << h;
        EXPECT_EQ(window->CRX->height(), window->client->height()) << h;
        EXPECT_EQ(window->PRX->PrgGrd[3]->height(), qMax(0, window->client->height() - 70)) << h;
        EXPECT_EQ(window->CRX->CmbGrd[0]->height(), qMax(0, window->client->height() - 70)) << h;
    }
    // Shows that the last size was really granted. Otherwise the comparisons above could have held
    // for some other height.
    EXPECT_EQ(window->client->height(), 502);
}

TEST_F(BankBrowser, StatusLabelsShowParameterTraffic)
{
    // Channels are kept from 0 and shown from 1, so channel 0 reads "Chn: 1" here and channel 15
    // reads "Chn: 16" below.
    MIDI_Module::Send_NRPN(117, 5);
    EXPECT_EQ(window->StatP->Caption(), QStringLiteral("Send (117)  Chn: 1 Value: 5"));

    // The longest texts show whole, the value included, beside the LCD and
    // inside the window.
    Key_Piano_Module::MIDI_CH[0] = 15;
    MIDI_Module::Send_NRPN(1535, 255);
    Key_Piano_Module::MIDI_CH[3] = 15;
    // The received parameter is shown for the current part, so part 3 has to be current and listen
    // on channel 15 when the message comes.
    Program_Module::CUR_CHANNEL = 3;
    ParameterDrain::FirePar(1535, 255, 15);
    // Put back at once, because the current part is shared with the other tests.
    Program_Module::CUR_CHANNEL = 0;
    EXPECT_EQ(window->StatP->Caption(), QStringLiteral("Send (1535)  Chn: 16 Value: 255"));
    EXPECT_EQ(window->StatR->Caption(), QStringLiteral("Rec (1535) Chn: 16  Value: 255"));
    const QRect lcd(window->PRX->LCD.Left, window->PRX->LCD.Top, window->PRX->LCD.Width, window->PRX->LCD.Height);
    for (LabelClass *label : {window->StatP, window->StatR}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Measured with the skin's font at the label's own size, which is what decides whether the
        // text fits.
        const QFontMetrics metrics(Skin::font(QString(), label->FontSize));
        // The text starts 3 pixels in, so those count towards the width the label must offer.
        EXPECT_LE(3 + metrics.horizontalAdvance(label->Caption()), label->width());
        EXPECT_FALSE(label->geometry().intersects(lcd));
        // The label's right edge is turned into the window's coordinates first, because its
        // geometry is relative to its parent.
        EXPECT_LE(label->mapTo(window, QPoint(label->width(), 0)).x(), window->width());
    }
    EXPECT_FALSE(window->StatP->geometry().intersects(window->StatR->geometry()));
}

} // namespace
