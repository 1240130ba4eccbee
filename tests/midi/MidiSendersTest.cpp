/*
 * Checks what the send functions put on the wire, and what they show on the status line, in the
 * log and on the MIDI monitor. A test calls a sender and compares the messages recorded by a fake
 * world with the expected bytes. The two monitor tests also steer the fake service through
 * opening, hanging, refusing and being replaced, because a sysex is to appear on the monitor when
 * it leaves and not when it is handed over. DebugOn switches the monitor on and is shared global
 * state.
 */
#include "core/ShowingGuard.h"
#include "midi/MidiSenders.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "support/LogCapture.h"
#include "support/MidiViewFakes.h"

#include <climits>

#include <gtest/gtest.h>

using namespace MIDI_Module;
using TestMidi::hex;

class MidiSenders : public TestMidi::MidiFixture
{
};

TEST_F(MidiSenders, NrpnLeavesAsFourControllersOnThePartsChannel)
{
    struct Case
    {
        int channel, number, value;
        const char *bytes;
        const char *label;
    };
    // Number and value are split into 7-bit halves, the high one first. 410 is 3 * 128 + 26, sent
    // as 03 and 1A; 200 is 1 * 128 + 72, sent as 01 and 48. Channel 2 gives status B2 but reads
    // "Chn: 3" in the label, which counts from 1.
    const Case cases[] = {
        {0, 20, 64, "B0 63 00 B0 62 14 B0 06 00 B0 26 40", "Send (20)  Chn: 1 Value: 64"},
        {2, 410, 200, "B2 63 03 B2 62 1A B2 06 01 B2 26 48", "Send (410)  Chn: 3 Value: 200"},
        {15, 0x5FF, 0x1FF, "BF 63 0B BF 62 7F BF 06 03 BF 26 7F", "Send (1535)  Chn: 16 Value: 511"},
        {0, 0x700, 0, "B0 63 0E B0 62 00 B0 06 00 B0 26 00", "Send (1792)  Chn: 1 Value: 0"},
        {0, 0x780, 0x200, "B0 63 0F B0 62 00 B0 06 04 B0 26 00", "Send (1920)  Chn: 1 Value: 512"},
        {1, 0x3FFF, 0x3FFF, "B1 63 7F B1 62 7F B1 06 7F B1 26 7F", "Send (16383)  Chn: 2 Value: 16383"},
        // A part channel that is no MIDI channel goes out on channel 1.
        {21, 1, 1, "B0 63 00 B0 62 01 B0 06 00 B0 26 01", "Send (1)  Chn: 1 Value: 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        world->clearSent();
        browser.statP.clear();
        Key_Piano_Module::MIDI_CH[0] = c.channel;
        Send_NRPN(c.number, c.value);
        const QByteArray all = hex(c.bytes);
        QList<QByteArray> expected;
        // The 12 expected bytes are cut into four messages of three, since each controller has to
        // leave with its own status byte and as a message of its own.
        for (int i = 0; i < 12; i += 3)
            expected.append(all.mid(i, 3));
        EXPECT_EQ(toSynth(), expected);
        EXPECT_EQ(toVirtualSource(), expected);
        EXPECT_EQ(browser.statP, QStringList{QString::fromLatin1(c.label)});
    }
}

TEST_F(MidiSenders, AnNrpnWiderThanFourteenBitsSendsAndShowsNothingAndIsLogged)
{
    // Fourteen bits hold 0 to 0x3FFF. The pairs step just outside at either end, for the number
    // and the value separately, and the last one takes both to the extremes of int.
    const std::pair<int, int> cases[] = {{-1, 5}, {0x4000, 5}, {20, -1}, {20, 0x4000}, {INT_MIN, INT_MAX}};
    TestSupport::LogCapture log("rodev.midi");
    for (const auto &[number, value] : cases) {
        SCOPED_TRACE(number);
        log.clear();
        Send_NRPN(number, value);
        EXPECT_TRUE(world->sent.isEmpty());
        EXPECT_TRUE(browser.statP.isEmpty());
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(log.messages().first().contains(QString::number(number)));
    }
}

TEST_F(MidiSenders, NrpnIgnoresGonotAndThePartsOtherChannels)
{
    Key_Piano_Module::MIDI_CH = {4, 9, 9, 9};
    // The guard lives to the end of the test, so the send happens while it is in force and must
    // still go out. Only the first of the four channels, 4, shows up in the status B4.
    const Declarations::ShowingGuard showing;
    Send_NRPN(1, 2);
    ASSERT_EQ(toSynth().size(), 4);
    EXPECT_EQ(static_cast<unsigned char>(toSynth()[0][0]), 0xB4);
}

TEST_F(MidiSenders, SysexLeavesWholeAndIsLoggedWhileTheMonitorIsOn)
{
    // The message is 1177 bytes long and has to arrive as one piece. DebugOn is still off here, so
    // the monitor stays empty.
    const QByteArray dump = QByteArray(1, '\xF0') + QByteArray(1175, '\x11') + QByteArray(1, '\xF7');
    Send_sysex(true, dump);
    EXPECT_EQ(toSynth(), QList<QByteArray>{dump});
    EXPECT_TRUE(monitor.sentLines.isEmpty());

    world->clearSent();
    Declarations::DebugOn = true;
    Send_sysex(false, hex("F0 7E 7F 06 01 F7"));
    Send_sysex(true, QByteArray());
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 7E 7F 06 01 F7")});
    // Echo false never reaches the virtual source; an empty string sends nothing but is logged.
    EXPECT_TRUE(toVirtualSource().isEmpty());
    EXPECT_EQ(monitor.sentLines, (QList<QByteArray>{hex("F0 7E 7F 06 01 F7"), QByteArray()}));
}

// The MIDI monitor shows a message for the synth as it leaves: one held while
// the MIDI service opens once the service has opened and sent it, and one
// that never leaves (the service did not open, opened without the synth's
// port, was closed by MIDI Setup's Reset or replaced first) or that the
// service refused, never.
TEST_F(MidiSenders, TheMonitorShowsASysexAsItLeavesAndNeverOneThatDidNotLeave)
{
    enum class End { Opens, Fails, SynthPortsGone, Reset, Replaced, Refused };
    const struct
    {
        const char *name;
        End end;
    } rows[] = {
        {"the service opens", End::Opens},
        {"the service does not open", End::Fails},
        {"it opens without the synth's port", End::SynthPortsGone},
        {"MIDI Setup's Reset closes it first", End::Reset},
        {"another backend replaces it first", End::Replaced},
        {"the service refuses it", End::Refused},
    };
    const QByteArray request = hex("F0 01 26 06 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new world, so that nothing held, sent or closed in the row before can
        // affect it.
        world = TestMidi::openFakeSynthPorts();
        monitor.sentLines.clear();
        if (row.end == End::Refused) {
            // A refusal is known at once, so the call itself returns false. No opening is
            // involved, and the row ends here.
            world->failSends = QStringLiteral("busy");
            EXPECT_FALSE(Send_sysex(true, request));
            EXPECT_TRUE(monitor.sentLines.isEmpty());
            QCoreApplication::processEvents(); // the report of it
            continue;
        }
        TestMidi::beginOpening(*world);
        // True means that the message was accepted for sending. It is returned in all the held
        // cases, also where the message is later dropped.
        EXPECT_TRUE(Send_sysex(true, request));
        EXPECT_TRUE(monitor.sentLines.isEmpty()) << "held: it has not left";
        switch (row.end) {
        case End::Opens:
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
            break;
        case End::Fails:
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Fails);
            break;
        case End::SynthPortsGone:
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::SynthPortsGone);
            break;
        case End::Reset:
            // The held message is withdrawn, with its reason, before the service is closed and
            // opened again; otherwise it could still be waiting when the new service opens.
            MIDI_OSX_Module::withdrawHeldSends(MIDI_Module::resetBeforeOpenedReason());
            MIDI_OSX_Module::KillMIDI_OSX();
            MIDI_OSX_Module::Initialize_MIDI_OSX();
            break;
        case End::Replaced:
        case End::Refused:
            // From here on world is the replacement, so the checks below also show that the held
            // request was not handed on to it. Refused was dealt with above and is listed to
            // complete the switch.
            world = TestMidi::openFakeSynthPorts();
            break;
        }
        if (row.end == End::Opens) {
            EXPECT_EQ(toSynth(), QList<QByteArray>{request});
            EXPECT_EQ(monitor.sentLines, QList<QByteArray>{request});
        } else {
            EXPECT_TRUE(toSynth().isEmpty());
            EXPECT_TRUE(monitor.sentLines.isEmpty());
        }
        // Reports still in the event queue are delivered now, so that they do not turn up in the
        // next row.
        QCoreApplication::processEvents(); // the service's reports
    }
    Declarations::DebugOn = false;
}

// Where the MIDI service keeps a message until its due time and tells when
// it has left (JACK), the MIDI monitor shows it then: one that a service
// that hangs keeps, once it has left; one withdrawn before it left, never;
// and one held while the service opens, which then leaves with its due
// time, once.
TEST_F(MidiSenders, TheMonitorShowsAKeptSysexOnceAsItLeavesAndNeverOneWithdrawn)
{
    enum class Then { Leaves, Withdrawn, HeldWhileOpening };
    const struct
    {
        const char *name;
        Then then;
    } rows[] = {
        {"kept, then it leaves", Then::Leaves},
        {"kept, then withdrawn", Then::Withdrawn},
        {"held while the service opens, then it leaves", Then::HeldWhileOpening},
    };
    const QByteArray request = hex("F0 01 26 06 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        world->timesSends = true;
        world->tellsKeptSendsLeaving = true;
        monitor.sentLines.clear();
        if (row.then == Then::HeldWhileOpening)
            TestMidi::beginOpening(*world);
        else
            world->hung = true;
        {
            // The due time applies to sends made while this object lives, so the block ends before
            // the service is let go on.
            const MIDI_OSX_Module::SendsDueAt due(MidiPlatform::MidiClock::now());
            EXPECT_TRUE(Send_sysex(true, request));
        }
        EXPECT_TRUE(monitor.sentLines.isEmpty()) << "it has not left";
        switch (row.then) {
        case Then::Leaves:
            world->resume();
            break;
        case Then::Withdrawn:
            // Withdrawing has to come before resume, which would let the kept message leave.
            MIDI_OSX_Module::withdrawTimedSends();
            world->resume();
            break;
        case Then::HeldWhileOpening:
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
            break;
        }
        // Synth and monitor are held to the same list, so a second monitor line for one message
        // would fail as surely as a missing one.
        const QList<QByteArray> left = row.then == Then::Withdrawn ? QList<QByteArray>{} : QList<QByteArray>{request};
        EXPECT_EQ(toSynth(), left);
        EXPECT_EQ(monitor.sentLines, left);
        QCoreApplication::processEvents();
    }
    Declarations::DebugOn = false;
}

TEST_F(MidiSenders, AnUpdateFileLeavesMessageByMessageAndIsNeverLogged)
{
    Declarations::DebugOn = true;
    MIDI_Module::VsysexOn = true;
    // Bytes outside a message are skipped: the leading 00, the second F7 and the 55. The last
    // message has no F7 and is not sent, which leaves two of the three that were begun.
    Send_sysex_OS(true, hex("00 F0 01 02 F7 F7 F0 03 F7 55 F0 04 05"));
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("F0 01 02 F7"), hex("F0 03 F7")}));
    EXPECT_EQ(toVirtualSource(), toSynth());
    EXPECT_TRUE(monitor.sentLines.isEmpty());
}

TEST_F(MidiSenders, ShortMessagesAreNeverLogged)
{
    Declarations::DebugOn = true;
    // C0 takes a single data byte, so the second 5 is left out. The program change goes first,
    // which lets the check below find it at the front of the list.
    Send_CC(true, 0xC0, 5, 5);
    Send_NRPN(3, 4);
    EXPECT_EQ(toSynth().first(), hex("C0 05"));
    EXPECT_TRUE(monitor.sentLines.isEmpty());
}
