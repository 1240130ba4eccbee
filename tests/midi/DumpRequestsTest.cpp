/*
 * Checks that a dump request is built from a kind and up to two arguments, sent to the synth and
 * kept in MIDIOutXBuffer. Requests with an unknown kind or an argument that does not fit in seven
 * bits must send nothing and leave that buffer alone.
 */
#include "midi/DumpRequests.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using TestMidi::hex;

class DumpRequests : public TestMidi::MidiFixture
{
};

TEST_F(DumpRequests, EachKindBuildsItsMessage)
{
    struct Case
    {
        int kind, a, b;
        const char *bytes;
    };
    // Only 05h carries both arguments. 21h carries the second alone, so 17 becomes 11h, and the
    // other kinds end right after the kind byte.
    const Case cases[] = {
        {0x05, 2, 5, "F0 01 26 05 02 05 F7"},
        {0x05, 3, 127, "F0 01 26 05 03 7F F7"},
        {0x06, 0, 0, "F0 01 26 06 F7"},
        {0x0E, 0, 0, "F0 01 26 0E F7"},
        {0x21, 3, 17, "F0 01 26 21 11 F7"}, // the bank is not part of the combo request
        {0x30, 0, 0, "F0 01 26 30 F7"},
        {0x31, 0, 0, "F0 01 26 31 F7"},
        {0x38, 0, 0, "F0 01 26 38 F7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        world->clearSent();
        ZAD_MIDI_Module::Dump_Reqest(c.kind, c.a, c.b);
        EXPECT_EQ(toSynth(), QList<QByteArray>{hex(c.bytes)});
        EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, hex(c.bytes));
    }
}

TEST_F(DumpRequests, MultiModeUnknownKindsAndArgumentsOutOfRangeSendNothing)
{
    // A valid request first, so the buffer has known content to compare with after the refused
    // ones.
    ZAD_MIDI_Module::Dump_Reqest(0x31, 0, 0);
    world->clearSent();
    const int cases[][3] = {{100, 0, 0}, {0x07, 0, 0}, {0x05, 0x80, 0}, {0x05, 0, -1}, {0x21, 0, 200}};
    for (const auto &c : cases)
        ZAD_MIDI_Module::Dump_Reqest(c[0], c[1], c[2]);
    EXPECT_TRUE(toSynth().isEmpty());
    // The buffer still holds the last message built.
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, hex("F0 01 26 31 F7"));
}

TEST_F(DumpRequests, RequestsAreLoggedAndMirroredAsTheOptionsSay)
{
    // DebugOn leads to the monitor line and VsysexOn to the copy on the virtual source.
    Declarations::DebugOn = true;
    MIDI_Module::VsysexOn = true;
    ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
    EXPECT_EQ(monitor.sentLines, QList<QByteArray>{hex("F0 01 26 06 F7")});
    EXPECT_EQ(toVirtualSource(), QList<QByteArray>{hex("F0 01 26 06 F7")});
}
