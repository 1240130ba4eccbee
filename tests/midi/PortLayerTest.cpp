#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace MIDI_Module;
using MidiPlatform::Endpoint;
using TestMidi::FakeMidiWorld;
using TestMidi::hex;

class PortLayer : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<FakeMidiWorld> world;
    TestMidi::FakeNotice notice;
    std::optional<TestMidi::Registration<MidiUserNotice>> registration;

    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        registration.emplace(&notice);
        world = TestMidi::installFakeMidi();
        world->sources = {{"s1", "Synth:out"}, {"s2", "Keys:out"}, {"s3", "Keys:out"}};
        world->destinations = {{"d1", "Synth:in"}, {"d2", "Other:in"}};
    }
    void TearDown() override
    {
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    void saveChoices(const QString &in, const QString &kbd, const QString &out)
    {
        MIDI_IN_STRING = in;
        MIDI_KBD_STRING = kbd;
        MIDI_OUT_STRING = out;
        ReadWriteMIDI(QStringLiteral("W"));
        MIDI_Module::initialize();
    }
};

TEST_F(PortLayer, ListsEveryEndpointAndRestoresChoicesByName)
{
    saveChoices(QStringLiteral("Synth:out"), QStringLiteral("Keys:out"), QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();

    ASSERT_EQ(MIDIPORT_IN_COUNT, 3);
    ASSERT_EQ(MIDIPORT_OUT_COUNT, 2);
    EXPECT_EQ(MIDIPORT_IN_NAME[3], QStringLiteral("Keys:out"));
    EXPECT_EQ(MIDIPORT_OUT_NAME[2], QStringLiteral("Other:in"));
    EXPECT_EQ(MIDI_OSX_Module::realDestinations.size(), 2);

    EXPECT_EQ(MIDI_IN_NUMBER, 0);
    EXPECT_EQ(MIDI_OUT_NUMBER, 0);
    // Two sources carry the keyboard's name: the one listed last is taken.
    EXPECT_EQ(MIDI_KBD_NUMBER, 2);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("s3"));
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d1"));
    EXPECT_TRUE(notice.messages.isEmpty());
}

TEST_F(PortLayer, SynthAndKeyboardMayShareOneSource)
{
    saveChoices(QStringLiteral("Synth:out"), QStringLiteral("Synth:out"), {});
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("s1"));
}

TEST_F(PortLayer, AMissingPortKeepsItsSavedNameForTheNextRun)
{
    saveChoices(QStringLiteral("Gone:out"), {}, QStringLiteral("Gone:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_OUT_NUMBER, -1);
    // An empty saved name matches no port: every name holds at least a colon.
    EXPECT_EQ(MIDI_KBD_NUMBER, -1);
    EXPECT_TRUE(world->connectedSynthSource.isEmpty());
    EXPECT_TRUE(world->connectedDestination.isEmpty());

    MIDI_OSX_Module::KillMIDI_OSX();
    MIDI_Module::initialize();
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("Gone:out"));
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Gone:in"));
    EXPECT_EQ(MIDI_IN_NUMBER, -1);
}

TEST_F(PortLayer, NoMidiServiceIsReportedOnceAndListsNothing)
{
    world->available = false;
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(notice.messages, QStringList{QStringLiteral("Couldn't create a MIDI Client...")});
    EXPECT_EQ(MIDIPORT_IN_COUNT, 0);
    EXPECT_EQ(MIDIPORT_OUT_COUNT, 0);
    EXPECT_EQ(MIDI_IN_NUMBER, -1);
    Send_CC(true, 0x90, 60, 100); // harmless
    EXPECT_TRUE(world->sent.isEmpty());
}

// Start-up does not wait for a service that opens off the GUI thread: until
// it reports, nothing counts as connected and the saved names stay; then
// the saved ports are connected, or the failure is said once.
TEST_F(PortLayer, AtStartNothingWaitsForTheServiceAndItsReportConnectsTheSavedPorts)
{
    struct Case
    {
        const char *name;
        bool available;
    };
    for (const Case c : {Case{"opens", true}, Case{"no server", false}}) {
        SCOPED_TRACE(c.name);
        notice.messages.clear();
        world->clearSent();
        world->available = c.available;
        world->failure = MidiPlatform::OpenFailure::NoServer;
        world->opensWithoutWaiting = true;
        saveChoices(QStringLiteral("Synth:out"), QStringLiteral("Keys:out"), QStringLiteral("Synth:in"));
        MIDI_OSX_Module::openMidiWithoutWaiting();

        ASSERT_TRUE(world->opening);
        EXPECT_EQ(MIDI_IN_NUMBER, -1);
        EXPECT_EQ(MIDI_KBD_NUMBER, -1);
        EXPECT_EQ(MIDI_OUT_NUMBER, -1);
        EXPECT_FALSE(MIDI_OSX_Module::synthOutputOpen());
        EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Synth:in"));
        EXPECT_TRUE(MIDI_OSX_Module::synthNotConnectedText().startsWith(QLatin1String("The MIDI service is opening")));
        // What is sent meanwhile waits for the service.
        EXPECT_TRUE(Send_CC(true, 0xB0, 99, 3));
        EXPECT_TRUE(MIDI_OSX_Module::MSBMIDIActionOutSYX(false, hex("F0 3E 0E 00 40 F7")));
        EXPECT_TRUE(world->sent.isEmpty());
        EXPECT_TRUE(notice.messages.isEmpty());

        world->finishOpening();
        if (c.available) {
            EXPECT_EQ(MIDI_IN_NUMBER, 0);
            EXPECT_EQ(MIDI_KBD_NUMBER, 2);
            EXPECT_EQ(MIDI_OUT_NUMBER, 0);
            EXPECT_EQ(world->connectedDestination, QStringLiteral("d1"));
            EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
            EXPECT_EQ(world->virtualDestination, MIDI_OSX_Module::VirtualDestinationName);
            EXPECT_TRUE(MIDI_OSX_Module::synthOutputOpen());
            EXPECT_EQ(world->sentToSynth(), (QList<QByteArray>{hex("B0 63 03"), hex("F0 3E 0E 00 40 F7")}));
            EXPECT_TRUE(notice.messages.isEmpty());
        } else {
            // Said once: the messages that waited are dropped with it.
            EXPECT_EQ(notice.messages, QStringList{MIDI_OSX_Module::noJackServerText()});
            EXPECT_TRUE(world->sent.isEmpty());
            EXPECT_EQ(MIDI_OUT_NUMBER, -1);
            EXPECT_EQ(MIDI_OSX_Module::synthNotConnectedText(), MIDI_OSX_Module::noJackServerText());
            EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Synth:in"));
        }
        MIDI_OSX_Module::KillMIDI_OSX();
    }
}

// Where the service opens at once, start-up opens it as MIDI Setup does.
TEST_F(PortLayer, AtStartAServiceThatOpensAtOnceIsConnectedAtOnce)
{
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::openMidiWithoutWaiting();
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d1"));
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
}

TEST_F(PortLayer, ChoosingAPortRecordsItsNameAndResetKeepsTheChoices)
{
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    MIDI_OUT_NUMBER = 1;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Other:in"));
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d2"));

    MIDI_IN_NUMBER = -1;
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    EXPECT_TRUE(MIDI_IN_STRING.isEmpty());

    // A number past the list connects nothing and keeps the saved name.
    MIDI_KBD_STRING = QStringLiteral("Keys:out");
    MIDI_KBD_NUMBER = 40;
    MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    EXPECT_EQ(MIDI_KBD_NUMBER, -1);
    EXPECT_EQ(MIDI_KBD_STRING, QStringLiteral("Keys:out"));
    EXPECT_TRUE(world->connectedKeyboardSource.isEmpty());

    // The setup window's reset: close and open again, the choices found by name.
    MIDI_OSX_Module::KillMIDI_OSX();
    EXPECT_TRUE(world->connectedDestination.isEmpty());
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(MIDI_OUT_NUMBER, 1);
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d2"));
    EXPECT_EQ(MIDI_KBD_NUMBER, 2);
}

TEST_F(PortLayer, AShorterListingLeavesTheHigherNamesAlone)
{
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    world->sources = {{"s1", "Synth:out"}};
    MIDI_OSX_Module::GetDeviceNamesOSX();
    EXPECT_EQ(MIDIPORT_IN_COUNT, 1);
    EXPECT_EQ(MIDIPORT_IN_NAME[2], QStringLiteral("Keys:out"));
    EXPECT_EQ(MIDIPORT_IN_NAME[3], QStringLiteral("Keys:out"));
    EXPECT_EQ(MIDI_OSX_Module::realSources.size(), 1);
}

TEST_F(PortLayer, AtMostSixtyFourPortsAreNamed)
{
    world->sources.clear();
    for (int i = 0; i < 70; ++i)
        world->sources.append({QStringLiteral("s%1").arg(i), QStringLiteral("Dev%1:out").arg(i)});
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(MIDIPORT_IN_COUNT, MaxListedPorts);
    EXPECT_EQ(MIDI_OSX_Module::realSources.size(), MaxListedPorts);
}

TEST_F(PortLayer, EchoReachesTheVirtualSourceAsTheOptionsSay)
{
    saveChoices({}, {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    const QByteArray sysex = hex("F0 01 26 06 F7");

    struct Case
    {
        bool vsysex;
        bool echo;
        int sysexCopies;
        int ccCopies;
    };
    for (const Case c : {Case{false, false, 0, 0}, Case{false, true, 0, 1}, Case{true, false, 0, 0}, Case{true, true, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "vsysex " << c.vsysex << " echo " << c.echo);
        world->clearSent();
        VsysexOn = c.vsysex;
        MIDI_OSX_Module::MSBMIDIActionOutSYX(c.echo, sysex);
        MIDI_OSX_Module::MSBMIDIActionOutCC(c.echo, 0xB0, 7, 100);
        EXPECT_EQ(world->sentToSynth(), (QList<QByteArray>{sysex, hex("B0 07 64")}));
        EXPECT_EQ(world->sentToVirtualSource().count(sysex), c.sysexCopies);
        EXPECT_EQ(world->sentToVirtualSource().count(hex("B0 07 64")), c.ccCopies);
    }
}

TEST_F(PortLayer, MessagesSentUnderADueTimeCarryItWhereTheServiceTimesItsSends)
{
    using namespace std::chrono_literals;
    saveChoices({}, {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    VsysexOn = true;
    const auto due = MidiPlatform::MidiClock::now() + 10ms;
    const auto later = due + 5ms;
    for (const bool times : {false, true}) {
        SCOPED_TRACE(times);
        world->timesSends = times;
        world->clearSent();
        MIDI_OSX_Module::MSBMIDIActionOutCC(true, 0xB0, 7, 100);
        {
            const MIDI_OSX_Module::SendsDueAt timing(due);
            MIDI_OSX_Module::MSBMIDIActionOutSYX(true, hex("F0 01 26 06 F7"));
            {
                const MIDI_OSX_Module::SendsDueAt inner(later);
                MIDI_OSX_Module::MSBMIDIActionOutCC(false, 0xC0, 5, 0);
            }
            MIDI_OSX_Module::MSBMIDIActionOutCC(false, 0xC0, 6, 0);
        }
        MIDI_OSX_Module::MSBMIDIActionOutCC(false, 0xC0, 7, 0);
        // Each message, to the synth and echoed, with the due time in force.
        using Due = std::optional<MidiPlatform::MidiClock::time_point>;
        const auto at = [&](Due d) { return times ? d : Due(); };
        const QList<Due> expected{Due(), Due(), at(due), at(due), at(later), at(due), Due()};
        QList<Due> dues;
        for (const auto &sent : world->sent)
            dues.append(sent.due);
        EXPECT_EQ(dues, expected);
        EXPECT_EQ(MIDI_OSX_Module::timesSends(), times);
    }
}

TEST_F(PortLayer, WithoutAnOutputOnlyTheVirtualSourceHearsTheEcho)
{
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    MIDI_OSX_Module::MSBMIDIActionOutCC(true, 0x90, 60, 1);
    EXPECT_TRUE(world->sentToSynth().isEmpty());
    EXPECT_EQ(world->sentToVirtualSource(), QList<QByteArray>{hex("90 3C 01")});
}

TEST_F(PortLayer, ShortMessagesLeaveWithTheBytesTheirStatusTakes)
{
    struct Case
    {
        int status, data1, data2;
        const char *bytes;
    };
    const Case cases[] = {
        {0xC3, 5, 5, "C3 05"},      // program change: two bytes
        {0xD0, 64, 64, "D0 40"},    // channel pressure
        {0x92, 60, 0, "92 3C 00"},  // note on, velocity 0
        {0xB0, 123, 0, "B0 7B 00"}, // all notes off
        {0xE1, 0, 64, "E1 00 40"},  // pitch bend
        {0xF8, -1, -1, "F8"},       // clock
        {0xF2, 1, 2, "F2 01 02"},   // song position
        {0xF3, 4, -1, "F3 04"},     // song select
        {0xF0, 1, 2, ""},           // not a short message
        {0xF7, 0, 0, ""},
        {0x40, 1, 2, ""},           // no status byte
        {0x90, 200, 1, ""},         // data byte out of range
        {0xC0, -1, -1, ""},         // program change without its program
        {0x1B0, 1, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(MIDI_OSX_Module::shortMessage(c.status, c.data1, c.data2), hex(c.bytes));
    }
}

namespace {

// What the status line of the editor is told.
struct FakeOutputView : SynthOutputView
{
    QList<bool> states;
    QStringList notes;
    void synthOutputChanged(bool open) override { states.append(open); }
    void synthOutputNote(const QString &text) override { notes.append(text); }
};

} // namespace

// The port layer follows what the MIDI service tells: a chosen port that
// comes back is connected again by name and the status line says so; a
// connection that another program cuts stays cut and shows at once.
TEST_F(PortLayer, AChosenPortThatComesBackIsConnectedAgainAndACutConnectionStaysCut)
{
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    ASSERT_EQ(world->connectedDestination, QStringLiteral("d1"));
    FakeOutputView view;
    TestMidi::Registration<SynthOutputView> viewRegistration(&view);

    // The synth is switched off: its ports go.
    world->unplug(QStringLiteral("s1"), QStringLiteral("d1"));
    world->tell(MidiPlatform::ServiceNews::PortsChanged);
    EXPECT_EQ(view.states.last(), false);
    EXPECT_EQ(MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Synth:in"));
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 100));

    // And on again, listed now at other rows.
    world->plugIn({QStringLiteral("s9"), QStringLiteral("Synth:out")}, {QStringLiteral("d9"), QStringLiteral("Synth:in")});
    world->tell(MidiPlatform::ServiceNews::PortsChanged);
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d9"));
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s9"));
    EXPECT_EQ(MIDI_OUT_NUMBER, 1);
    EXPECT_EQ(view.states.last(), true);
    EXPECT_EQ(view.notes,
              QStringList{QStringLiteral("Connected again to Synth:in, Synth:out: the port is back.")});
    EXPECT_TRUE(Send_CC(true, 0xB0, 7, 101));

    // Another program cuts the connection: shown at once, and not undone
    // when some other port comes or goes.
    world->connectedDestination.clear();
    world->tell(MidiPlatform::ServiceNews::ConnectionsChanged);
    EXPECT_EQ(view.states.last(), false);
    EXPECT_EQ(MIDI_OUT_NUMBER, -1);
    world->plugIn({QStringLiteral("s5"), QStringLiteral("Keys2:out")}, {QStringLiteral("d5"), QStringLiteral("Keys2:in")});
    world->tell(MidiPlatform::ServiceNews::PortsChanged);
    EXPECT_TRUE(world->connectedDestination.isEmpty());
    EXPECT_EQ(view.notes.size(), 1);
}

// The MIDI service stops: the user is told what happened and what to do;
// when it answers again the chosen ports are connected again by name.
TEST_F(PortLayer, AStoppedServiceIsToldAndItsReturnReconnectsTheChosenPorts)
{
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    FakeOutputView view;
    TestMidi::Registration<SynthOutputView> viewRegistration(&view);
    TestSupport::runEventsFor(10);
    notice.messages.clear();

    world->stopped = true;
    world->connectedDestination.clear();
    world->connectedSynthSource.clear();
    world->tell(MidiPlatform::ServiceNews::ServiceLost);
    EXPECT_EQ(view.states.last(), false);
    EXPECT_TRUE(notice.messages.isEmpty()) << "not in the middle of the news";
    TestSupport::runEventsFor(10);
    EXPECT_EQ(notice.messages, QStringList{MIDI_OSX_Module::serverStoppedText()});
    // That message says it all: sends that fail meanwhile add nothing.
    EXPECT_FALSE(Send_CC(true, 0xB0, 7, 100));
    TestSupport::runEventsFor(10);
    EXPECT_EQ(notice.messages.size(), 1);

    world->stopped = false;
    world->tell(MidiPlatform::ServiceNews::ServiceBack);
    EXPECT_EQ(world->connectedDestination, QStringLiteral("d1"));
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
    EXPECT_EQ(view.states.last(), true);
    EXPECT_EQ(view.notes, QStringList{QStringLiteral("The JACK server is back: MIDI is on again.")});
}

// A service that did not open (none there, or one that did not answer) is
// said as such at start, and MIDI Setup's opening or Poll opens it later.
TEST_F(PortLayer, AServiceThatDidNotOpenIsSaidAndOpensWhenAskedAgain)
{
    struct Case
    {
        MidiPlatform::OpenFailure failure;
        QString said;
    };
    const QList<Case> cases{
        {MidiPlatform::OpenFailure::NoService, QStringLiteral("Couldn't create a MIDI Client...")},
        {MidiPlatform::OpenFailure::NotAnswering, MIDI_OSX_Module::serverNotAnsweringText()},
        {MidiPlatform::OpenFailure::NoServer, MIDI_OSX_Module::noJackServerText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        notice.messages.clear();
        world->connectedDestination.clear();
        world->connectedSynthSource.clear();
        world->available = false;
        world->failure = c.failure;
        saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        EXPECT_EQ(notice.messages, QStringList{c.said});
        EXPECT_TRUE(world->connectedDestination.isEmpty());

        world->available = true;
        EXPECT_TRUE(MIDI_OSX_Module::reviveMidiService());
        EXPECT_EQ(world->connectedDestination, QStringLiteral("d1"));
        EXPECT_EQ(world->connectedSynthSource, QStringLiteral("s1"));
        EXPECT_EQ(world->virtualSource, MIDI_OSX_Module::VirtualSourceName);
        // An open service is left as it is.
        EXPECT_FALSE(MIDI_OSX_Module::reviveMidiService());
    }
}

// A send the service took but that found no connected destination when it
// was to leave is told to whoever asked to know.
TEST_F(PortLayer, ASendLostOnTheWayIsToldAndSaid)
{
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    world->leavesLater = true;
    struct Case
    {
        MidiPlatform::Delivery outcome;
        bool told;
    };
    for (const Case c : {Case{MidiPlatform::Delivery::Delivered, false}, Case{MidiPlatform::Delivery::Lost, true}}) {
        notice.messages.clear();
        bool lost = false;
        ASSERT_TRUE(Send_sysex(true, hex("F0 01 26 06 F7")));
        MIDI_OSX_Module::followLastSend(QString(), [&lost](bool reached) { lost = !reached; });
        TestSupport::runEventsFor(60);
        EXPECT_FALSE(lost) << "still on its way";
        world->settle(c.outcome);
        TestSupport::runEventsFor(60);
        EXPECT_EQ(lost, c.told);
        EXPECT_EQ(notice.messages.size(), c.told ? 1 : 0);
    }
}

// The synth present, gone and back, on each kind of MIDI service: JACK
// (messages leave in the next period, numbered), ALSA (the sequencer tells
// the port's connection at the send and announces ports that come and go),
// and a service that cannot tell (a port open on it counts as open, and
// what goes to it counts as sent; MIDI Setup connects it again).
TEST_F(PortLayer, TheSynthPresentGoneAndBackOnEveryKindOfService)
{
    struct Service
    {
        const char *name;
        bool knows;
        bool leavesLater;
    };
    const Service services[] = {{"JACK", true, true}, {"ALSA", true, false}, {"cannot tell", false, false}};
    for (const Service &service : services) {
        SCOPED_TRACE(service.name);
        world = TestMidi::installFakeMidi();
        world->knowsConnections = service.knows;
        world->leavesLater = service.leavesLater;
        saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        FakeOutputView view;
        TestMidi::Registration<SynthOutputView> viewRegistration(&view);

        // Present: never taken for absent.
        EXPECT_TRUE(MIDI_OSX_Module::synthOutputOpen());
        EXPECT_EQ(MIDI_OUT_NUMBER, 0);
        EXPECT_TRUE(Send_CC(true, 0xB0, 7, 100));

        // Gone: a service that knows refuses the send; one that cannot tell
        // takes it.
        world->unplug(QStringLiteral("synth-out"), QStringLiteral("synth-in"));
        if (service.knows)
            world->tell(MidiPlatform::ServiceNews::PortsChanged);
        EXPECT_EQ(MIDI_OSX_Module::synthOutputOpen(), !service.knows);
        EXPECT_EQ(Send_CC(true, 0xB0, 7, 101), !service.knows);

        // Back under its name: connected again by the news, or where the
        // service cannot tell, when MIDI Setup lists the ports.
        world->plugIn({QStringLiteral("s9"), QStringLiteral("Synth:out")}, {QStringLiteral("d9"), QStringLiteral("Synth:in")});
        if (service.knows) {
            world->tell(MidiPlatform::ServiceNews::PortsChanged);
        } else {
            MIDI_OSX_Module::GetDeviceNamesOSX();
            MIDI_OSX_Module::ReconnectChosenPorts();
        }
        EXPECT_EQ(world->connectedDestination, QStringLiteral("d9"));
        EXPECT_TRUE(MIDI_OSX_Module::synthOutputOpen());
        EXPECT_GE(MIDI_OUT_NUMBER, 0);
        EXPECT_TRUE(Send_CC(true, 0xB0, 7, 102));
        TestMidi::uninstallFakeMidi();
    }
}

// Why the synth is not connected, as the status line says it: the MIDI
// service off (the cause its message named), no synth port chosen (the
// program sends to that port only, whatever else its output is connected
// to), or the chosen port not connected.
TEST_F(PortLayer, WhyTheSynthIsNotConnectedIsSaidAsItIs)
{
    using MIDI_OSX_Module::synthNotConnectedText;
    const QString portGone = QStringLiteral("The synth is not connected: nothing played or edited here reaches it. "
                                            "Choose its ports in MIDI Setup (MIDI menu, Ctrl+M).");
    saveChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    world->unplug(QStringLiteral("s1"), QStringLiteral("d1"));
    world->tell(MidiPlatform::ServiceNews::PortsChanged);
    EXPECT_EQ(synthNotConnectedText(), portGone);

    MIDI_OUT_STRING.clear();
    const QString noneChosen = synthNotConnectedText();
    for (const char *part : {"no synth port is chosen", "MIDI Setup", "Ctrl+M", "connections made elsewhere are not the synth"})
        EXPECT_TRUE(noneChosen.contains(QLatin1String(part))) << part;
    MIDI_OUT_STRING = QStringLiteral("Synth:in");

    world->stopped = true;
    world->tell(MidiPlatform::ServiceNews::ServiceLost);
    EXPECT_EQ(synthNotConnectedText(), MIDI_OSX_Module::serverStoppedText());
    world->stopped = false;
    world->tell(MidiPlatform::ServiceNews::ServiceBack);
    EXPECT_EQ(synthNotConnectedText(), portGone);

    world->available = false;
    world->failure = MidiPlatform::OpenFailure::NoServer;
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_EQ(synthNotConnectedText(), MIDI_OSX_Module::noJackServerText());
    for (const char *part : {"JACK", "Start the JACK server"})
        EXPECT_TRUE(MIDI_OSX_Module::noJackServerText().contains(QLatin1String(part))) << part;
}
