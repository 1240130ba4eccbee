// Putting a sysex together from the events it came in, without a MIDI
// service: each case is a sequence of events (a gap marks events lost just
// before one) and the messages they complete.
#include "platform/SysexAssembly.h"

#include <gtest/gtest.h>

using MidiPlatform::SysexAssembly;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

struct Event
{
    QByteArray bytes;
    bool gapBefore = false;
};

} // namespace

TEST(SysexAssembly, PutsTogetherWhatTheSenderSentAndDropsWhatCannotBeWhole)
{
    struct Case
    {
        const char *name;
        QList<Event> events;
        QList<QByteArray> expected;
    };
    const QList<Case> cases{
        {"a whole sysex in one event", {{hex("F0 01 26 06 F7")}}, {hex("F0 01 26 06 F7")}},
        {"three pieces, the end byte alone", {{hex("F0 01 26")}, {hex("05 02")}, {hex("F7")}}, {hex("F0 01 26 05 02 F7")}},
        {"a real-time byte between pieces and inside one",
         {{hex("F0 01 26")}, {hex("F8")}, {hex("05 FE 02 F7")}},
         {hex("F8"), hex("FE"), hex("F0 01 26 05 02 F7")}},
        {"a piece after a whole sysex continues nothing", {{hex("F0 01 26 06 F7")}, {hex("05 05 F7")}}, {hex("F0 01 26 06 F7")}},
        {"a lone end byte with nothing in progress", {{hex("F7")}, {hex("90 3C 64")}}, {hex("90 3C 64")}},
        {"a note ends a sysex that never ended",
         {{hex("F0 01 26")}, {hex("90 3C 64")}, {hex("05 F7")}},
         {hex("90 3C 64")}},
        {"a new F0 drops the sysex that never ended", {{hex("F0 01 26 05")}, {hex("F0 01 26 06 F7")}}, {hex("F0 01 26 06 F7")}},
        {"a lost piece drops the sysex and the pieces after it",
         {{hex("F0 01 26")}, {hex("05 02"), true}, {hex("03 F7")}, {hex("F0 01 26 06 F7")}},
         {hex("F0 01 26 06 F7")}},
        {"a gap before a new sysex loses nothing of it", {{hex("F0 01 26 06 F7"), true}}, {hex("F0 01 26 06 F7")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SysexAssembly assembly(1024);
        QList<QByteArray> messages;
        for (const Event &event : c.events)
            messages += assembly.take(event.bytes, event.gapBefore);
        EXPECT_EQ(messages, c.expected);
    }
}

// A sysex longer than the cap is dropped with its later pieces; one exactly
// as long as the cap comes whole; the next sysex is taken again.
TEST(SysexAssembly, ASysexPastItsCapIsDroppedWithThePiecesThatFollow)
{
    const qsizetype cap = 16;
    for (const qsizetype length : {cap, cap + 1}) {
        SCOPED_TRACE(length);
        SysexAssembly assembly(cap);
        const QByteArray first = hex("F0 01 26") + QByteArray(length - 8, '\x05');
        const QByteArray whole = first + hex("05 05 05 05 F7");
        QList<QByteArray> messages = assembly.take(first, false);
        messages += assembly.take(hex("05 05"), false);
        messages += assembly.take(hex("05 05 F7"), false);
        messages += assembly.take(hex("F0 01 26 06 F7"), false);
        if (length <= cap)
            EXPECT_EQ(messages, (QList<QByteArray>{whole, hex("F0 01 26 06 F7")}));
        else
            EXPECT_EQ(messages, QList<QByteArray>{hex("F0 01 26 06 F7")});
    }
}
