// The OS update's messages and the wait after sending them.
#include "support/MidiViewFakes.h"
#include "transfer/OsUpdate.h"

#include <gtest/gtest.h>

using namespace MIDI_Module;
using TestMidi::hex;

// Runs tables of cases through splitOsUpdate, which yields the messages in order or an empty list,
// and through the two functions that turn a length into a wait and take off the seconds already
// spent.
TEST(OsUpdateFile, OnlyCompleteMessagesOfTheSynthAreSent)
{
    const QByteArray a = hex("F0 01 26 40 01 02 03 F7");
    // The shortest form accepted: the end byte directly follows the command byte 41.
    const QByteArray b = hex("F0 01 26 41 F7");
    EXPECT_EQ(splitOsUpdate(a + b + a), (QList<QByteArray>{a, b, a}));
    EXPECT_EQ(splitOsUpdate(a), QList<QByteArray>{a});

    struct Case
    {
        const char *what;
        QByteArray data;
    };
    // One fault refuses the whole input: several rows hold the valid message a, yet the result
    // must be empty, not a list with a in it.
    const Case refused[] = {
        {"nothing", QByteArray()},
        {"a leading zero byte", QByteArray(1, '\0') + a},
        {"bytes between messages", a + hex("00") + b},
        {"bytes after the last message", a + hex("0A")},
        {"an unfinished last message", a + hex("F0 01 26 40 01")},
        {"a message cut by another", hex("F0 01 26 40 F0 01 26 41 F7")},
        {"a data byte of 80h or above", hex("F0 01 26 40 85 F7")},
        {"another maker", a + hex("F0 41 26 40 F7")},
        {"another device", hex("F0 01 27 40 F7")},
        {"no command byte", hex("F0 01 26 F7")},
        {"a universal message", hex("F0 7E 7F 06 01 F7")},
        {"a lone end byte", hex("F7") + a},
    };
    for (const Case &c : refused)
        EXPECT_TRUE(splitOsUpdate(c.data).isEmpty()) << c.what;
}

TEST(OsUpdateFile, TheWaitIsWholeSecondsAfterTheSendTime)
{
    struct Case
    {
        qint64 length;
        qint64 elapsed;
        int wait;
        int delay;
    };
    // The waits fit 0.352 s per 1000 of length, rounded down, so 2840 and 2841 fall on either side
    // of one second.
    const Case cases[] = {
        {100000, 0, 35, 35}, // 35.2 s, fraction dropped
        {100000, 3, 35, 32}, // the send took 3 whole seconds
        {100000, 35, 35, 0},
        {100000, 40, 35, 0},
        {2000, 0, 0, 0},     // 0.704 s
        {2840, 0, 0, 0},     // 0.99968
        {2841, 0, 1, 1},     // 1.000032
        {125000, 0, 44, 44}, // exactly 44
        {0, 0, 0, 0},
        {-5, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(osUpdateWaitSeconds(c.length), c.wait);
        // The delay is the wait less the elapsed seconds, held at 0: 35 - 40 gives 0, not -5.
        EXPECT_EQ(osUpdateDelaySeconds(c.length, c.elapsed), c.delay);
    }
}
