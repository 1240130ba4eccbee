/*
 * Checks which computer keys are reported as held down while key events go to a line edit. Each
 * test sends presses and releases to the field, then asks the one shared tracker about a character
 * code. Because that tracker outlives each fixture, the teardown sends an application-inactive
 * event to clear its keys. The last test asks the same question through the view registry instead.
 */
#include "core/ViewRegistry.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/gui/MIDI_IO.h"
#include "platform/KeyStateTracker.h"
#include "support/ViewTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the event by hand so that a test can set the auto-repeat flag. Delivery is synchronous,
// so the tracker can be queried on the next line.
void send(QWidget *to, QEvent::Type type, Qt::Key key, const QString &text, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class KeyState : public ::testing::Test
{
protected:
    QLineEdit field;
    KeyStateTracker *tracker = KeyStateTracker::instance();

    void SetUp() override
    {
        ASSERT_NE(tracker, nullptr);
        field.show();
    }
    void TearDown() override
    {
        // Every key up again.
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &inactive);
    }
};

TEST_F(KeyState, AKeyIsDownFromItsPressToItsRelease)
{
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('z'));
    QTest::keyPress(&field, Qt::Key_Z);
    EXPECT_TRUE(tracker->TestForAsciiKeyDown('z'));
    EXPECT_TRUE(tracker->TestForAsciiKeyDown('Z')) << "the key, whichever case it types";
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('x'));
    QTest::keyPress(&field, Qt::Key_X);
    // X is still held here: releasing Z must clear Z alone.
    QTest::keyRelease(&field, Qt::Key_Z);
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('z'));
    EXPECT_TRUE(tracker->TestForAsciiKeyDown('x'));
    QTest::keyRelease(&field, Qt::Key_X);
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('x'));

    QTest::keyPress(&field, Qt::Key_Comma);
    EXPECT_TRUE(tracker->TestForAsciiKeyDown(','));
    QTest::keyRelease(&field, Qt::Key_Comma);
    // 31 and 127 sit just outside printable ASCII, 32 to 126; codes out there, negative ones
    // included, must read as up.
    for (int code : {-1, 0, 31, 127, 200})
        EXPECT_FALSE(tracker->TestForAsciiKeyDown(code)) << code;
}

TEST_F(KeyState, KeyRepeatsNeverReleaseAKey)
{
    send(&field, QEvent::KeyPress, Qt::Key_M, QStringLiteral("m"));
    // Holding a key can produce release and press pairs flagged as repeats. Only the unflagged
    // release below ends the hold.
    send(&field, QEvent::KeyRelease, Qt::Key_M, QStringLiteral("m"), true);
    send(&field, QEvent::KeyPress, Qt::Key_M, QStringLiteral("m"), true);
    EXPECT_TRUE(tracker->TestForAsciiKeyDown('m'));
    send(&field, QEvent::KeyRelease, Qt::Key_M, QStringLiteral("m"));
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('m'));
}

TEST_F(KeyState, EveryKeyCountsAsUpWhenTheApplicationIsNoLongerActive)
{
    QTest::keyPress(&field, Qt::Key_B);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(tracker->TestForAsciiKeyDown('b'));
    // Back in the application with the key still held: its repeats say so.
    send(&field, QEvent::KeyPress, Qt::Key_B, QStringLiteral("b"), true);
    EXPECT_TRUE(tracker->TestForAsciiKeyDown('b'));
}

TEST_F(KeyState, TheNoteReleaseAsksTheTrackerOnceInstalled)
{
    MIDI_IO::install();
    ComputerKeyState *keys = Views::registered<ComputerKeyState>();
    ASSERT_NE(keys, nullptr);
    QTest::keyPress(&field, Qt::Key_V);
    EXPECT_TRUE(keys->TestForAsciiKeyDown('v'));
    QTest::keyRelease(&field, Qt::Key_V);
    EXPECT_FALSE(keys->TestForAsciiKeyDown('v'));
    // Removes the registration so that it does not carry over into later tests.
    TestViews::forget<ComputerKeyState>();
}
