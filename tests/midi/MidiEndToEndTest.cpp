// The real port layer (the JACK backend) against the synth simulator, over a
// JACK server with the dummy driver that each test starts and stops.
#include "core/DumpMessages.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/Selection.h"
#include "core/SoundSenders.h"
#include "midi/DeviceInquiry.h"
#include "midi/DumpRequests.h"
#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "platform/RtMidiBackend.h"
#include "support/JackMidiPeer.h"
#include "support/JackServer.h"
#include "support/MidiViewFakes.h"
#include "support/SynthSimulator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

using namespace Declaration_Module;
using TestJack::SynthSimulator;
using TestMidi::hex;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 5000; // ms: the most any one wait may take

// Records the modes in the order they arrive and whether the calls came in on the GUI thread.
struct ThreadCheckingModeSwitch : ModeSwitchHandler
{
    std::vector<int> modes;
    bool allOnGuiThread = true;
    void Switch_Mode(int mode, bool) override
    {
        modes.push_back(mode);
        // Once false, the flag stays false, so a single call on another thread is still seen after
        // a long run of good ones.
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

} // namespace

// Runs the port layer against a JACK server and a simulated synth of its own for each test, with
// fakes standing in for the views. The registrations r1 to r4 are declared after the fakes they
// point at: members are destroyed in reverse order, so a fake is unregistered before it goes away.
class MidiEndToEnd : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    TestJack::JackServer server;
    SynthSimulator synth;
    TestMidi::FakeMonitor monitor;
    TestMidi::FakeSetupStatus setupStatus;
    TestMidi::FakeRecordDisplay display;
    ThreadCheckingModeSwitch modeSwitch;
    std::optional<TestMidi::Registration<MidiMonitorView>> r1;
    std::optional<TestMidi::Registration<MidiSetupStatusView>> r2;
    std::optional<TestMidi::Registration<RecordDisplayView>> r3;
    std::optional<TestMidi::Registration<ModeSwitchHandler>> r4;

    void SetUp() override
    {
        QString why;
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs, so it
        // has to cope with a synth that was not started.
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        qputenv("RODEV_MIDI_API", "jack");
        TestRecords::resetStores();
        TestRecords::fillBanks();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
        // An empty factory takes back any fake backend that was set before, so the port layer
        // makes its own, over the API named in RODEV_MIDI_API.
        MIDI_OSX_Module::setBackendFactory({});
        r1.emplace(&monitor);
        r2.emplace(&setupStatus);
        r3.emplace(&display);
        r4.emplace(&modeSwitch);
        // The synth comes up after the server, which its ports need, and before openPorts, which
        // looks for those ports by name.
        ASSERT_TRUE(synth.start());
    }

    void TearDown() override
    {
        // Taken down in the reverse order of use: the program's client leaves first, then the
        // synth's, and the server last, so that neither client loses its server while it is still
        // running.
        MIDI_OSX_Module::releaseBackend();
        synth.stop();
        if (HasFailure())
            std::cerr << "JACK server log:\n" << server.log().toStdString() << std::endl;
        server.stop();
        qunsetenv("RODEV_MIDI_API");
        MIDI_Module::initialize();
    }

    // The ports are found again by the names that the MIDI settings file keeps.
    void openPorts(bool virtualSysex = false)
    {
        // The names and the switch are written to the settings file, memory is initialized again,
        // and Initialize_MIDI_OSX has to bring them back. The checks at the end therefore cover
        // the way through the file too. An ASSERT that fails in here only leaves this helper,
        // which is why the tests call it inside ASSERT_NO_FATAL_FAILURE.
        MIDI_Module::MIDI_IN_STRING = SynthSimulator::sourceName();
        MIDI_Module::MIDI_OUT_STRING = SynthSimulator::destinationName();
        MIDI_Module::VsysexOn = virtualSysex;
        ASSERT_TRUE(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        MIDI_Module::initialize();
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        ASSERT_GE(MIDI_Module::MIDI_IN_NUMBER, 0);
        ASSERT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
        ASSERT_EQ(MIDI_Module::VsysexOn, virtualSysex);
    }

    QByteArray fromSynth(int bank, int slot) const { return synth.program(bank, slot); }
};

TEST_F(MidiEndToEnd, TheProgramsOwnPortsAreNotOfferedAndNothingComesBackThroughThem)
{
    const QString ownOutput = QStringLiteral("Rodev:Rodev V-Output Port");
    const QString ownInput = QStringLiteral("Rodev:Rodev V-Input Port");
    // A keyboard port saved under the program's own virtual output.
    MIDI_Module::MIDI_KBD_STRING = ownOutput;
    ASSERT_NO_FATAL_FAILURE(openPorts());
    QStringList sources, destinations;
    // The name tables are read from index 1 up to and including the count, unlike the port
    // numbers, where 0 is a valid port and -1 means none.
    for (int k = 1; k <= MIDI_Module::MIDIPORT_IN_COUNT; ++k)
        sources << MIDI_Module::MIDIPORT_IN_NAME[static_cast<size_t>(k)];
    for (int k = 1; k <= MIDI_Module::MIDIPORT_OUT_COUNT; ++k)
        destinations << MIDI_Module::MIDIPORT_OUT_NAME[static_cast<size_t>(k)];
    EXPECT_TRUE(sources.contains(SynthSimulator::sourceName())) << sources.join('|').toStdString();
    EXPECT_TRUE(destinations.contains(SynthSimulator::destinationName()));
    // Neither the virtual ports nor the connection ports are offered.
    for (const QString &name : sources + destinations)
        EXPECT_FALSE(name.startsWith(QStringLiteral("Rodev"))) << name.toStdString();
    // The saved keyboard name went through the settings file like the others but matches no source
    // on offer, so no keyboard is chosen. Connecting it would lead the program's own output back
    // into its keyboard thru.
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, -1);

    // Other programs still find them.
    TestJack::JackMidiPeer listener(QStringLiteral("Listener"));
    ASSERT_TRUE(listener.listenTo(ownOutput));
    TestJack::JackMidiPeer otherProgram(QStringLiteral("Other Program"));
    ASSERT_TRUE(otherProgram.sendTo(ownInput));

    // A note played goes to the synth and the virtual output once, and comes back nowhere.
    MIDI_Module::Send_CC(true, 0x90, 60, 100);
    ASSERT_TRUE(listener.waitForReceived(1, Patience));
    // An echo that must not happen cannot be waited for, so the event loop runs on for a while to
    // give one time to show up before the lists are compared.
    TestSupport::runEventsFor(300);
    EXPECT_EQ(synth.received(), QList<QByteArray>{hex("90 3C 64")});
    EXPECT_EQ(listener.received(), QList<QByteArray>{hex("90 3C 64")});
}

TEST_F(MidiEndToEnd, AllPortsAreOneClientsAndTheKeyboardsPortIsThereOnlyWhileAKeyboardIsConnected)
{
    TestJack::JackMidiPeer keys(QStringLiteral("Keys"));
    ASSERT_TRUE(keys.openVirtualOutput(QStringLiteral("out")));
    ASSERT_NO_FATAL_FAILURE(openPorts());
    // One client wakes on every JACK period, not one per port.
    EXPECT_TRUE(server.hasClient(QStringLiteral("Rodev")));
    for (const char *other : {"Rodev In", "Rodev Keyboard", "Rodev V-Output Port", "Rodev V-Input Port"})
        EXPECT_FALSE(server.hasClient(QString::fromLatin1(other))) << other;
    const QStringList ports{QStringLiteral("Rodev:outport"), QStringLiteral("Rodev:inport"),
                            QStringLiteral("Rodev:Rodev V-Output Port"), QStringLiteral("Rodev:Rodev V-Input Port")};
    // The lists are compared in order, so this also fixes the order in which the ports are
    // registered. The keyboard's port, opened later, comes last.
    EXPECT_EQ(server.portsOf(QStringLiteral("Rodev")), ports);

    // MIDI_KBD_NUMBER is an index into realSources, so the list is read afresh before the search.
    // A missing name gives -1, which the ASSERT stops before the port is activated.
    MIDI_OSX_Module::GetDeviceNamesOSX();
    MIDI_Module::MIDI_KBD_NUMBER = static_cast<int>(MIDI_OSX_Module::realSources.indexOf(QStringLiteral("Keys Out:out")));
    ASSERT_GE(MIDI_Module::MIDI_KBD_NUMBER, 0);
    MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    EXPECT_EQ(server.portsOf(QStringLiteral("Rodev")), ports + QStringList{QStringLiteral("Rodev:keyboard")});
    EXPECT_TRUE(MIDI_OSX_Module::backend()->sourceConnected(MidiPlatform::Input::Keyboard));
    // The keyboard plays through to the synth.
    keys.send(hex("90 3C 64"));
    ASSERT_TRUE(waitUntil([&] { return synth.received().contains(hex("90 3C 64")); }, Patience));

    MIDI_OSX_Module::MIDI_KBD_OSX_DEACTIVATE();
    // Disconnecting takes the port itself away, not just its connection, so the list is the same
    // as before the keyboard was chosen.
    EXPECT_EQ(server.portsOf(QStringLiteral("Rodev")), ports);
    EXPECT_FALSE(MIDI_OSX_Module::backend()->sourceConnected(MidiPlatform::Input::Keyboard));
}

TEST_F(MidiEndToEnd, OtherProgramsStillFindTheVirtualPortsUnderTheirOwnClientNames)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    TestJack::JackMidiPeer listener(QStringLiteral("Listener"));
    ASSERT_TRUE(listener.openVirtualInput(QStringLiteral("in")));
    TestJack::JackMidiPeer player(QStringLiteral("Player"));
    ASSERT_TRUE(player.openVirtualOutput(QStringLiteral("out")));
    // As a session saved with the ports' names as clients of their own connects them.
    ASSERT_TRUE(server.connect(QStringLiteral("Rodev V-Output Port:Rodev V-Output Port"), QStringLiteral("Listener In:in")));
    // The source comes first in a connection: the editor's virtual output feeds the listener, and
    // the player feeds the editor's virtual input. Both old-style names have to lead to ports of
    // the one client, Rodev.
    ASSERT_TRUE(server.connect(QStringLiteral("Player Out:out"), QStringLiteral("Rodev V-Input Port:Rodev V-Input Port")));

    // 61 is 0x3D and 90 is 0x5A. This checks the way out, and the note-off sent by the player
    // checks the way in.
    MIDI_Module::Send_CC(true, 0x90, 61, 90);
    ASSERT_TRUE(listener.waitForReceived(1, Patience));
    EXPECT_EQ(listener.received(), QList<QByteArray>{hex("90 3D 5A")});
    player.send(hex("80 3D 00"));
    ASSERT_TRUE(waitUntil([&] { return synth.received().contains(hex("80 3D 00")); }, Patience));
}

TEST_F(MidiEndToEnd, ASynthThatCameBackIsConnectedAgainByName)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    MIDI_OSX_Module::GetDeviceNamesOSX();
    // Nothing is lost yet, so this reconnect has nothing to repair and must leave both connections
    // standing.
    MIDI_OSX_Module::ReconnectChosenPorts();
    auto *midi = MIDI_OSX_Module::backend();
    ASSERT_TRUE(midi->destinationConnected());
    ASSERT_TRUE(midi->sourceConnected(MidiPlatform::Input::Synth));

    // Its ports vanish and come back under the same names: JACK dropped the
    // connections with them.
    synth.stop();
    ASSERT_TRUE(synth.start());
    EXPECT_FALSE(midi->destinationConnected());
    EXPECT_FALSE(midi->sourceConnected(MidiPlatform::Input::Synth));

    // The names are listed again before the reconnect, because the ports that came back are new
    // ones and have to be found by name in a current list.
    MIDI_OSX_Module::GetDeviceNamesOSX();
    MIDI_OSX_Module::ReconnectChosenPorts();
    EXPECT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_GE(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_TRUE(midi->destinationConnected());
    EXPECT_TRUE(midi->sourceConnected(MidiPlatform::Input::Synth));
    // A program request goes out and its dump comes back, which shows that both connections carry
    // data again and are not merely reported as present.
    Program_Module::SelectPrg(2, 5);
    ASSERT_TRUE(waitUntil([&] { return EVL_PROG[2][5]->Data == fromSynth(2, 5); }, Patience));
}

TEST_F(MidiEndToEnd, WithTheOutputDisconnectedNothingCountsAsSent)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    // Setting the number alone changes no connection; the activate call applies it, and -1 leaves
    // the output without a port.
    MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    // The watch has to exist before the sends whose failure it is to report.
    const MIDI_Module::SendWatch watch;
    EXPECT_FALSE(MIDI_Module::Send_sysex(true, hex("F0 01 26 06 F7")));
    EXPECT_FALSE(MIDI_Module::Send_CC(true, 0xC0, 5, 5));
    EXPECT_EQ(watch.failure(), MIDI_Module::noOutputPortReason());
    TestSupport::runEventsFor(200);
    EXPECT_TRUE(synth.received().isEmpty());
}

TEST_F(MidiEndToEnd, WithoutAlsaJackIsUsedUnasked)
{
    // With an ALSA sequencer present the choice would fall on ALSA, and the JACK synth of this
    // test would not be found.
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "this machine has an ALSA sequencer, which comes first";
    // SetUp has forced JACK through this variable; without it the program has to choose by itself.
    qunsetenv("RODEV_MIDI_API");
    EXPECT_EQ(MidiPlatform::chooseMidiApi(), MidiPlatform::MidiApi::Jack);
    ASSERT_NO_FATAL_FAILURE(openPorts());
    Program_Module::SelectCmb(0, 9);
    ASSERT_TRUE(waitUntil([&] { return T4_CMBE->Data == synth.combo(9); }, Patience));
    EXPECT_EQ(TRT_COMB[0][9]->Data, synth.combo(9));
}

TEST_F(MidiEndToEnd, SelectingBankCProgramSixSendsItsBytesAndTheReplyLands)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    Declarations::DebugOn = true;
    // The slot must differ from the synth's program beforehand, or the comparison after the reply
    // would prove nothing.
    ASSERT_NE(EVL_PROG[2][5]->Data, fromSynth(2, 5));

    Program_Module::SelectPrg(2, 5);

    ASSERT_TRUE(synth.waitForReceived(4, Patience));
    // Bank and program count from 0, so bank C is 2 and program six is 5. Controller 0x20 selects
    // the bank, C0 the program, and the dump request that names both goes out twice, which is why
    // two replies, two monitor lines and two displayed programs follow.
    EXPECT_EQ(synth.received(), (QList<QByteArray>{hex("B0 20 02"), hex("C0 05"), hex("F0 01 26 05 02 05 F7"),
                                                  hex("F0 01 26 05 02 05 F7")}));
    // Both replies are taken in; each stores the synth's program.
    ASSERT_TRUE(waitUntil([&] { return monitor.receivedLines.size() == 2; }, Patience));
    EXPECT_EQ(EVL_PROG[2][5]->Data, fromSynth(2, 5));
    EXPECT_EQ(T4_PRGE[0]->Data, fromSynth(2, 5));
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    EXPECT_EQ(display.programs.size(), 2u);
}

TEST_F(MidiEndToEnd, WritingAProgramReachesTheSynthsBank)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    const ProgramRef program = TestRecords::patternProgram(4242);
    // Only the first 384 bytes of the record are expected at the synth, whose slot then ends in 16
    // zero bytes. The editor's own slot keeps the record whole, as the last check shows.
    const QByteArray expected = program->Data.left(384) + QByteArray(16, '\0');
    ASSERT_NE(fromSynth(1, 10), expected);

    ZZZZZ::Send_Write_Program(*program, 1, 10);

    // The synth counts a message as received once it has handled it.
    ASSERT_TRUE(synth.waitForReceived(1, Patience));
    EXPECT_EQ(fromSynth(1, 10), expected);
    EXPECT_EQ(synth.received().size(), 1);
    EXPECT_EQ(EVL_PROG[1][10]->Data, program->Data);
}

TEST_F(MidiEndToEnd, TheDeviceInquiryRecognisesTheSynth)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    // Poll sends the universal device inquiry. "Not Connected" is shown until the reply arrives,
    // so the version text has to be the second of exactly two.
    MIDI_Module::Poll();
    const QString rodev = QStringLiteral(" ZAD - Rodev Desktop- Main Software version: 1.2 Voice Software version: 1.0");
    ASSERT_TRUE(waitUntil([&] { return setupStatus.texts.contains(rodev); }, Patience));
    EXPECT_EQ(setupStatus.texts, (QStringList{QStringLiteral("Not Connected"), rodev}));
    EXPECT_EQ(synth.received(), QList<QByteArray>{hex("F0 7E 7F 06 01 F7")});
}

TEST_F(MidiEndToEnd, SysexSentToTheVirtualDestinationReachesTheSynthOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPorts(true));
    TestJack::JackMidiPeer otherProgram(QStringLiteral("Other Program"));
    TestJack::JackMidiPeer listener(QStringLiteral("Listener"));
    ASSERT_TRUE(otherProgram.sendTo(QStringLiteral("Rodev:Rodev V-Input Port")));
    ASSERT_TRUE(listener.listenTo(QStringLiteral("Rodev:Rodev V-Output Port")));

    const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(99), 3, 100);
    otherProgram.send(dump);
    // The note is sent right behind the dump, to show that a short message does not overtake a
    // long one on its way through.
    otherProgram.send(hex("90 3C 64"));

    // The thru runs in the program's event loop.
    ASSERT_TRUE(waitUntil([&] { return synth.received().size() >= 2; }, Patience));
    // Two messages are the least the wait above accepts; the extra time would let a second copy of
    // either one appear.
    TestSupport::runEventsFor(200);
    EXPECT_EQ(synth.received(), (QList<QByteArray>{dump, hex("90 3C 64")}));
    EXPECT_EQ(fromSynth(3, 100), TestRecords::patternProgram(99)->Data.left(384) + QByteArray(16, '\0'));
    // Nothing that came in through the virtual destination is copied back out.
    EXPECT_TRUE(listener.received().isEmpty());
}

TEST_F(MidiEndToEnd, ADamagedOrForeignReplyChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    Declarations::DebugOn = true;
    const auto banks = EVL_PROG;
    const QByteArray part = T4_PRGE[0]->Data;
    using Damage = SynthSimulator::Damage;
    int logged = 0;
    for (Damage damage : {Damage::Truncated, Damage::ForeignMaker, Damage::BankOutOfRange, Damage::HighDataByte}) {
        SCOPED_TRACE(static_cast<int>(damage));
        synth.setDamage(damage);
        // One selection asks for the dump twice, so each kind of damage adds two lines to the
        // monitor. After the four kinds the count stands at 8.
        Program_Module::SelectPrg(2, 5);
        // Each damaged reply arrives, is shown on the monitor, and is dropped.
        logged += 2;
        ASSERT_TRUE(waitUntil([&] { return monitor.receivedLines.size() == logged; }, Patience));
    }
    // A reply that never ends is held by nobody.
    synth.setDamage(Damage::Unterminated);
    // An unterminated reply leaves no monitor line to wait for, so the wait is on the synth's own
    // count. It is read before the request, since the earlier replies are in it already.
    const int replies = synth.repliesSent();
    Program_Module::SelectPrg(2, 5);
    ASSERT_TRUE(synth.waitForReplies(replies + 2, Patience));
    TestSupport::runEventsFor(300);

    // The count is still 8: the two unfinished replies were not passed on as messages.
    EXPECT_EQ(monitor.receivedLines.size(), logged);
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data,
                      banks[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data);
    EXPECT_EQ(T4_PRGE[0]->Data, part);
    EXPECT_TRUE(display.programs.empty());
}

TEST_F(MidiEndToEnd, ASilentSynthChangesNothingAndALateOneStillLands)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    Declarations::DebugOn = true;
    const QByteArray before = EVL_PROG[0][3]->Data;
    synth.setSilent(true);
    Program_Module::SelectPrg(0, 3);
    // The four are the bank select, the program change and the dump request sent twice. Their
    // arrival proves that the synth was asked and that only its answer is lacking.
    ASSERT_TRUE(synth.waitForReceived(4, Patience)) << synth.received().size() << " of 4 messages arrived";
    TestSupport::runEventsFor(300);
    EXPECT_EQ(EVL_PROG[0][3]->Data, before);
    EXPECT_TRUE(monitor.receivedLines.isEmpty());

    synth.setSilent(false);
    // The delay is longer than the 300 ms waited above, so the reply comes at a time when the
    // silent synth had already been given up on by this test. Both settings are made before the
    // new request.
    synth.setReplyDelayMs(400);
    Program_Module::SelectPrg(0, 3);
    ASSERT_TRUE(waitUntil([&] { return monitor.receivedLines.size() == 2; }, Patience));
    EXPECT_EQ(EVL_PROG[0][3]->Data, fromSynth(0, 3));
}

// The synth reads the edit buffer for its reply when the request comes, and
// the reply arrives after the user sent another sound: the editor keeps that
// sound, asks again, and takes the synth's answer to the new request.
TEST_F(MidiEndToEnd, AnEditBufferReplyOlderThanTheUsersChangeIsAskedForAgain)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    Declarations::DebugOn = true;
    // The delay leaves time to send the other sound after the request is made and before its reply
    // arrives.
    synth.setReplyDelayMs(300);
    // Taken before anything is sent: this is the content that the outdated reply will carry.
    const QByteArray before = synth.editProgram();
    const ProgramRef chosen = TestRecords::patternProgram(4343);
    const QByteArray expected = chosen->Data.left(384) + QByteArray(16, '\0');
    ASSERT_NE(before, expected);

    ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
    ZZZZZ::Send_Edit_Program(*chosen, true);

    // The first reply answers the original request, the second the one that the editor repeats by
    // itself.
    ASSERT_TRUE(waitUntil([&] { return monitor.receivedLines.size() == 2; }, Patience))
        << monitor.receivedLines.size() << " of 2 replies arrived";
    TestSupport::runEventsFor(200);
    EXPECT_EQ(synth.received(), (QList<QByteArray>{hex("F0 01 26 06 F7"), ZZZZZ::Format_Rodev_Program_Edit(*chosen),
                                                  hex("F0 01 26 06 F7")}));
    // The outdated reply did arrive, with the old sound packed inside. Had it been taken in, the
    // display would have been given three programs and not two.
    EXPECT_EQ(monitor.receivedLines.front(), hex("F0 01 26 03") + SynthSimulator::pack(before.left(384)) + hex("F7"));
    EXPECT_EQ(T4_PRGE[0]->Data, expected);
    ASSERT_EQ(display.programData.size(), 2); // the sound sent, then the synth's answer
    EXPECT_EQ(display.programData.back(), expected);
}

TEST_F(MidiEndToEnd, InputReachesTheGuiThreadInArrivalOrder)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    std::vector<int> sent;
    for (int i = 0; i < 40; ++i) {
        // Every third round asks for mode 49 and the others for 48, giving 49, 48, 48, 49 and so
        // on. A swap of neighbours would show in most places, which a constant mode would hide.
        const bool combo = i % 3 == 0;
        sent.push_back(combo ? 49 : 48);
        synth.sendFromSynth(combo ? hex("F0 01 26 31 F7") : hex("F0 01 26 30 F7"));
        synth.sendFromSynth(hex("F8"));
        // Four controllers make up one parameter: number high and low, then value high and low.
        // The low number byte is i, so the parameters arrive numbered 0 to 39, and PRMC counts one
        // entry per parameter, not one per controller.
        synth.sendFromSynth(hex("B0 63 00"));
        synth.sendFromSynth(QByteArray::fromHex("B062") + QByteArray(1, static_cast<char>(i)));
        synth.sendFromSynth(hex("B0 06 00"));
        synth.sendFromSynth(hex("B0 26 01"));
    }
    // Mode switches and parameters are counted separately, so both counts have to be complete
    // before the order is checked.
    ASSERT_TRUE(waitUntil([&] { return modeSwitch.modes.size() == sent.size() && MIDI_Module::PRMC.Count == 40; },
                          Patience))
        << modeSwitch.modes.size() << " mode switches and " << MIDI_Module::PRMC.Count << " parameters arrived";
    EXPECT_EQ(modeSwitch.modes, sent);
    EXPECT_TRUE(modeSwitch.allOnGuiThread);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(MIDI_Module::PRMC.A[static_cast<size_t>(i)], i);
}


// The user clicks a row and turns a knob while the synth is slow to answer
// (3 s): the change reaches the synth at once; the late replies fill the
// slot but do not take the knob back, and the editor then asks for the
// synth's edit buffer, which holds the change.
TEST_F(MidiEndToEnd, AKnobTurnedWhileAClickedRowsDumpIsOnItsWayReachesTheSynthAndStays)
{
    ASSERT_NO_FATAL_FAILURE(openPorts());
    // Tells the simulator which byte of its edit buffer a parameter number changes. Numbers from
    // 200 up get -1, no offset.
    synth.setParameterOffsets([](int number) { return number < 200 ? MapModule::receivedOffset(number) : -1; });
    synth.setReplyDelayMs(3000);
    Program_Module::SelectPrg(1, 7);
    ASSERT_TRUE(synth.waitForReceived(4, Patience));
    // If the stored program already held 99 at this offset, a reply that overwrote the knob could
    // not be told from one that left it alone.
    ASSERT_NE(fromSynth(1, 7).at(10), char(99));

    Program_Module::PRG_Parameter(0, 10, 99);
    const SynthSimulator::Nrpn change{MapModule::outgoingNrpn(10), 99, 0};
    // The limit of one second is far below the reply delay of three. Together with the reply count
    // of 0, it shows that the change did not wait for the dump.
    ASSERT_TRUE(waitUntil([&] { return synth.nrpns().contains(change); }, 1000));
    EXPECT_EQ(synth.repliesSent(), 0);
    EXPECT_EQ(synth.editProgram().at(10), char(99));

    // Both replies land in the slot; the knob stays where the user put it.
    ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() == 2 && EVL_PROG[1][7]->Data == fromSynth(1, 7); }, Patience));
    TestSupport::runEventsFor(200);
    EXPECT_EQ(T4_PRGE[0]->byteAt(10), 99);
    // The first four messages belong to the selection and are skipped. What remains is the knob as
    // four controllers, with 0x63 for 99, and a single edit buffer request, although two late
    // replies came in.
    EXPECT_EQ(synth.received().mid(4), (QList<QByteArray>{hex("B0 63 00"), hex("B0 62") + char(change.number),
                                                          hex("B0 06 00"), hex("B0 26 63"), hex("F0 01 26 06 F7")}));
    // The synth's edit buffer, asked for after the change, is taken.
    ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() == 3; }, Patience));
    // The synth's count rises when it sends; the reply still has to pass through the program's
    // event loop, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return T4_PRGE[0]->Data == synth.editProgram(); }, Patience));
    EXPECT_EQ(T4_PRGE[0]->byteAt(10), 99);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
}
