/*
 * Exercises the MIDI monitor, a window that logs system exclusive traffic as hex text, with "TRN"
 * lines for sent messages and "REC" lines for received ones. Some tests set DebugOn and drive the
 * real paths, Poll and the program sender for output and SysexFilter for input, then read the
 * window through Debug::current(), which is null until a line is logged. Others take the window
 * from Debug::accessor() and print to it directly. Checks compare two copies of the log that must
 * stay in step: the string from DebStr() and the text field Text1.
 */
#include "core/DumpMessages.h"
#include "core/Selection.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/ReceiveDispatch.h"
#include "midi/gui/Debug.h"
#include "support/FakeMidiBackend.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"
#include "support/ViewTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <ostream>

// Texts shown as texts when a comparison fails.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using TestMidi::hex;

// Gives each test a fresh set of stores, open fake ports and an installed monitor with no window
// yet. configHome is built before SetUp runs and destroyed after TearDown, so it covers both.
class MidiMonitor : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;

    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        world = TestMidi::openFakeSynthPorts();
        Debug::install();
    }

    void TearDown() override
    {
        Debug::closeWindow();
        // A deferred delete waits for an event loop, and none runs between tests. Delivering it
        // here makes a window queued for deletion go now rather than during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestViews::forget<MidiMonitorView>();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }
};

// Needs no fixture, because formatLine works only from its arguments. The number in brackets is
// the byte count, and every byte is followed by a space, the last one too: 06 becomes "6 ", 00
// becomes "0 ". With no bytes the line is still complete, "TRN (0) " and the line end.
TEST(MonitorLine, FormatsTheBytesInHexWithoutLeadingZeros)
{
    struct Case
    {
        const char *prefix;
        const char *bytes;
        const char *line;
    };
    const Case cases[] = {
        {"REC (", "F0 01 26 30 F7", "REC (5) F0 1 26 30 F7 \r\n"},
        {"TRN (", "F0 7E 7F 06 01 F7", "TRN (6) F0 7E 7F 6 1 F7 \r\n"},
        {"TRN (", "", "TRN (0) \r\n"},
        {"REC (", "00 0A FF 7F 80", "REC (5) 0 A FF 7F 80 \r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Debug::formatLine(QString::fromLatin1(c.prefix), hex(c.bytes)), QString::fromLatin1(c.line)) << c.line;
}

// Relies on DebugOn being off after SetUp. One message goes out and one comes in, so both
// directions are covered.
TEST_F(MidiMonitor, WithTheMonitorOffNothingIsLoggedAndNoWindowIsMade)
{
    MIDI_Module::Poll();
    MIDI_Module::SysexFilter(hex("F0 01 26 30 F7"));
    EXPECT_EQ(Debug::current(), nullptr);
}

TEST_F(MidiMonitor, TheFirstLineMakesAndShowsTheWindowAndEachMessageAddsALine)
{
    // Must be set before Poll, since the window is made by the first message logged while the
    // monitor is on.
    Declarations::DebugOn = true;
    MIDI_Module::Poll();
    Debug *window = Debug::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->DebStr(), QStringLiteral("TRN (6) F0 7E 7F 6 1 F7 \r\n"));

    MIDI_Module::SysexFilter(hex("F0 01 26 30 F7"));
    // The same pointer shows that the second message reused the window instead of making another.
    EXPECT_EQ(Debug::current(), window);
    EXPECT_EQ(window->DebStr(), QStringLiteral("TRN (6) F0 7E 7F 6 1 F7 \r\nREC (5) F0 1 26 30 F7 \r\n"));
    // DebStr() keeps "\r\n", while the text field gives its line breaks back as "\n", hence the
    // two spellings of one log.
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("TRN (6) F0 7E 7F 6 1 F7 \nREC (5) F0 1 26 30 F7 \n"));

    // Channel messages are not logged.
    MIDI_Module::Send_CC(true, 0x90, 60, 100);
    MIDI_Module::SysexFilter(hex("B0 07 64"));
    EXPECT_EQ(window->lineCount(), 2);
}

// A late reply to a slot written since it was asked for: its REC line, and
// under it, indented, why it changed nothing.
TEST_F(MidiMonitor, AReplyThatChangedNothingIsSaidUnderItsLine)
{
    TestRecords::fillBanks();
    // Bank 0, program 4 is the slot the log calls A005: banks are lettered from A and programs
    // counted from 1. The write that follows goes to this same slot, which makes the later reply
    // out of date.
    Program_Module::SelectPrg(0, 4);
    ZZZZZ::Send_Write_Program(*TestRecords::patternProgram(900), 0, 4);
    // Switched on only after the write, so the write's own TRN line stays out of the log and the
    // comparison below can be exact.
    Declarations::DebugOn = true;
    const QByteArray reply = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(901), 0, 4);
    MIDI_Module::SysexFilter(reply);
    Debug *window = Debug::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DebStr(), Debug::formatLine(QStringLiteral("REC ("), reply)
                                    + QStringLiteral("    Program A005 changed on the computer after it was asked for: "
                                                     "this reply changes nothing.\r\n"));
    // Pattern 900 is what was written and 901 what the reply carries, so finding 900 shows the
    // reply was not stored.
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][4]->Data, TestRecords::patternProgram(900)->Data);
}

TEST_F(MidiMonitor, LayoutAndMenu)
{
    // accessor() hands out a window without DebugOn or any logged message, so the log starts empty
    // here.
    Debug *window = Debug::accessor();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Debug"));
    EXPECT_EQ(window->size(), QSize(698, 300));
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->EditMenu->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(window->EditClear->text(), QStringLiteral("Clear"));
    EXPECT_EQ(window->EditClear->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_TRUE(window->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(window->Text1->isReadOnly());

    // The field takes the window's whole width at every size.
    window->resize(400, 200);
    // Lets the pending resize and layout events run before the width is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Text1->width(), 400);
}

TEST_F(MidiMonitor, KeepsTheLastTenThousandLines)
{
    Debug *window = Debug::accessor();
    const int extra = 5;
    for (int i = 0; i < Debug::MaxLines + extra; ++i)
        window->PrintXS(QByteArray::number(i));
    EXPECT_EQ(window->lineCount(), Debug::MaxLines);
    EXPECT_TRUE(window->DebStr().startsWith(Debug::formatLine(QStringLiteral("TRN ("), QByteArray::number(extra))));
    EXPECT_TRUE(window->DebStr().endsWith(
        Debug::formatLine(QStringLiteral("TRN ("), QByteArray::number(Debug::MaxLines + extra - 1))));
    // The field holds the same lines, and the empty line after the last.
    const QTextDocument *shown = window->Text1->document();
    EXPECT_EQ(shown->blockCount(), Debug::MaxLines + 1);
    EXPECT_EQ(shown->firstBlock().text() + QStringLiteral("\r\n"),
              Debug::formatLine(QStringLiteral("TRN ("), QByteArray::number(extra)));
}

TEST_F(MidiMonitor, ClearEmptiesTheLogFromTheMenuAndWithItsShortcut)
{
    Debug *window = Debug::accessor();
    window->PrintXR(hex("F0 01 26 30 F7"));
    window->EditClear->trigger();
    EXPECT_TRUE(window->DebStr().isEmpty());
    EXPECT_TRUE(window->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(window->_EditClear_Action());

    window->PrintXR(hex("F0 01 26 31 F7"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->Text1->setFocus();
    // Ctrl+X is also the usual key for cutting. With the field focused and its text selected, the
    // key must still reach the Clear action, and the empty DebStr() shows that the stored log went
    // too, not just the visible text.
    window->Text1->selectAll();
    QTest::keyClick(window->Text1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(window->DebStr().isEmpty());
    EXPECT_TRUE(window->Text1->toPlainText().isEmpty());

    // The log goes on after a clear.
    window->PrintXS(hex("F0 7E 7F 06 01 F7"));
    EXPECT_EQ(window->DebStr(), QStringLiteral("TRN (6) F0 7E 7F 6 1 F7 \r\n"));
}

TEST_F(MidiMonitor, TheLogIsReadOnlyAndEachLineIsAppended)
{
    Debug *window = Debug::accessor();
    window->PrintXR(hex("F0 01 26 30 F7"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->Text1->setFocus();
    // Puts the cursor after the text, where Backspace would have something to delete if the field
    // took edits.
    window->Text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->Text1, "typed");
    QTest::keyClick(window->Text1, Qt::Key_Backspace);
    QTest::keyClick(window->Text1, Qt::Key_Return);
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("REC (5) F0 1 26 30 F7 \n"));

    window->PrintXS(hex("F0 7E 7F 06 01 F7"));
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("REC (5) F0 1 26 30 F7 \nTRN (6) F0 7E 7F 6 1 F7 \n"));
}

TEST_F(MidiMonitor, ASelectionStaysWhileLinesArriveAtAFullMonitor)
{
    Debug *window = Debug::accessor();
    for (int i = 0; i < Debug::MaxLines; ++i)
        window->PrintXS(QByteArray::number(i));
    // The user selects line 5000 to copy it.
    QTextCursor selection(window->Text1->document()->findBlockByNumber(5000));
    selection.select(QTextCursor::LineUnderCursor);
    window->Text1->setTextCursor(selection);
    const QString selected = window->Text1->textCursor().selectedText();
    ASSERT_EQ(selected + QStringLiteral("\r\n"), Debug::formatLine(QStringLiteral("TRN ("), QByteArray::number(5000)));

    // Each new line drops the oldest; the lines shown are not built anew.
    for (int i = 0; i < 3; ++i)
        window->PrintXR(hex("F0 01 26 30 F7"));
    EXPECT_EQ(window->lineCount(), Debug::MaxLines);
    EXPECT_EQ(window->Text1->textCursor().selectedText(), selected);
    // Three lines dropped from the top move the selected block from 5000 to 4997, while its text
    // stays the same.
    EXPECT_EQ(window->Text1->textCursor().blockNumber(), 4997);
}

namespace {

// The line at the top of the monitor's view.
QString topLine(const Debug *window)
{
    return window->Text1->cursorForPosition(QPoint(1, 1)).block().text();
}

// The text of line n as a block holds it: chopped(2) takes off "\r\n" but leaves the space after
// the last byte.
QString line(int n)
{
    return Debug::formatLine(QStringLiteral("TRN ("), QByteArray::number(n)).chopped(2);
}

} // namespace

TEST_F(MidiMonitor, TheReadingKeysMoveTheViewAndNewLinesLeaveItWhereTheUserPutIt)
{
    Debug *window = Debug::accessor();
    for (int i = 0; i < 300; ++i)
        window->PrintXS(QByteArray::number(i));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->Text1->setFocus();
    QScrollBar *bar = window->Text1->verticalScrollBar();
    // Makes sure there is enough to scroll, or the keys below could not move the view away from
    // the end.
    ASSERT_GT(bar->maximum(), 100);
    // At the end the view follows each new line.
    window->PrintXS(QByteArray::number(300));
    EXPECT_EQ(bar->value(), bar->maximum());

    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
        // True for keys that must reach the very first line. The others only have to leave the
        // end.
        bool top;
    } keys[] = {{Qt::Key_PageUp, Qt::NoModifier, "Page Up", false},
                {Qt::Key_Home, Qt::NoModifier, "Home", true},
                {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home", true},
                {Qt::Key_Up, Qt::NoModifier, "Up", false}};
    int next = 301;
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        // Each round starts from the end, so one key's result does not depend on the key before
        // it.
        QTest::keyClick(window->Text1, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(window->Text1, k.key, k.modifiers);
        const int value = bar->value();
        EXPECT_LT(value, bar->maximum());
        if (k.top) {
            EXPECT_EQ(value, 0);
        }
        const QString shown = topLine(window);
        // Traffic goes on: the lines being read stay in view.
        for (int i = 0; i < 5; ++i)
            window->PrintXR(QByteArray::number(next++));
        EXPECT_EQ(bar->value(), value);
        EXPECT_EQ(topLine(window), shown);
    }
    // End goes back to the last line, and the view follows again.
    QTest::keyClick(window->Text1, Qt::Key_End);
    window->PrintXS(QByteArray::number(next));
    EXPECT_EQ(bar->value(), bar->maximum());
    // The last line ends with a line break, so the block at the bottom of the view is the empty
    // one after it.
    EXPECT_EQ(window->Text1->cursorForPosition(QPoint(1, window->Text1->viewport()->height() - 2)).block().text(),
              QString());
}

TEST_F(MidiMonitor, AtAFullMonitorTheLineBeingReadStaysInViewAsTheOldestLinesGo)
{
    Debug *window = Debug::accessor();
    for (int i = 0; i < Debug::MaxLines; ++i)
        window->PrintXS(QByteArray::number(i));
    QScrollBar *bar = window->Text1->verticalScrollBar();
    bar->setValue(5000);
    ASSERT_EQ(topLine(window), line(5000));
    for (int i = 0; i < 3; ++i)
        window->PrintXS(QByteArray::number(Debug::MaxLines + i));
    EXPECT_EQ(window->lineCount(), Debug::MaxLines);
    EXPECT_EQ(topLine(window), line(5000));
    EXPECT_EQ(bar->value(), 4997);
}

TEST_F(MidiMonitor, ClosingEndsTheLogAndTheNextLineStartsANewWindow)
{
    Declarations::DebugOn = true;
    MIDI_Module::Poll();
    ASSERT_NE(Debug::current(), nullptr);

    // Switching the monitor off closes the window.
    Declarations::DebugOn = false;
    Debug::closeWindow();
    EXPECT_EQ(Debug::current(), nullptr);
    Debug::closeWindow(); // makes none
    EXPECT_EQ(Debug::current(), nullptr);

    Declarations::DebugOn = true;
    MIDI_Module::SysexFilter(hex("F0 01 26 30 F7"));
    ASSERT_NE(Debug::current(), nullptr);
    // Only the new message is there: the inquiry logged before the window closed is not carried
    // over.
    EXPECT_EQ(Debug::current()->DebStr(), QStringLiteral("REC (5) F0 1 26 30 F7 \r\n"));
}

TEST_F(MidiMonitor, SwitchedOffElsewhereItClosesItsWindowAndMakesNone)
{
    Declarations::DebugOn = true;
    MIDI_Module::Poll();
    ASSERT_NE(Debug::current(), nullptr);

    // The bank browser's "Debug On" item switches the monitor off.
    Declarations::DebugOn = false;
    // The second round runs with the window already gone and must neither fail nor make a new one.
    for (int times = 0; times < 2; ++times) {
        Views::notify<MidiMonitorView>([](MidiMonitorView &monitor) { monitor.monitorOff(); });
        EXPECT_EQ(Debug::current(), nullptr) << times;
    }
}

TEST_F(MidiMonitor, AWrittenProgramIsLoggedOnceAsSent)
{
    TestRecords::fillBanks();
    Declarations::DebugOn = true;
    ZZZZZ::Send_Write_Program(*TestRecords::patternProgram(7), 1, 5);
    Debug *window = Debug::current();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->lineCount(), 1);
    // After the header, the bytes 1 and 5 match the bank and program passed to the sender.
    EXPECT_TRUE(window->DebStr().startsWith(QStringLiteral("TRN (446) F0 1 26 2 1 5 ")));
}
