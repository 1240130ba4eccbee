// The real port layer on the JACK backend while the JACK server and the
// programs on it come and go: what the user chose is connected again by
// itself, and MIDI Setup never holds the program up meanwhile.
#include "midi/DeviceInquiry.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/PortLayer.h"
#include "support/JackRawPeer.h"
#include "support/JackServer.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>

using TestJack::JackRawPeer;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 5000;
// A server that comes back is found by the once-a-second retry.
constexpr int ReturnPatience = 15000;
// What opening MIDI Setup may take at most against a server that is gone or
// does not answer: it waits for nothing.
constexpr qint64 SetupOpensWithinMs = 1000;

// What the status line of the editor is told.
struct FakeOutputView : SynthOutputView
{
    QStringList notes;
    void synthOutputChanged(bool) override {}
    void synthOutputNote(const QString &text) override { notes.append(text); }
};

} // namespace

class MidiServiceReturn : public ::testing::Test
{
public:
    TestSupport::ScopedConfigHome configHome;
    TestJack::JackServer server;
    TestMidi::FakeNotice notice;
    FakeOutputView view;
    std::optional<TestMidi::Registration<MidiUserNotice>> r1;
    std::optional<TestMidi::Registration<SynthOutputView>> r2;

    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        qputenv("RODEV_MIDI_API", "jack");
        MIDI_Module::initialize();
        MIDI_OSX_Module::setBackendFactory({});
        r1.emplace(&notice);
        r2.emplace(&view);
    }

    void TearDown() override
    {
        MIDI_OSX_Module::releaseBackend();
        if (HasFailure())
            std::cerr << "JACK server log:\n" << server.log().toStdString() << std::endl;
        server.stop();
        qunsetenv("RODEV_MIDI_API");
        MIDI_Module::initialize();
    }

    // The ports chosen by name, as the MIDI settings file keeps them, and
    // the port layer opened on them.
    void openWithChoices(const QString &in, const QString &keyboard, const QString &out)
    {
        MIDI_Module::MIDI_IN_STRING = in;
        MIDI_Module::MIDI_KBD_STRING = keyboard;
        MIDI_Module::MIDI_OUT_STRING = out;
        ASSERT_TRUE(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        MIDI_Module::initialize();
        MIDI_OSX_Module::Initialize_MIDI_OSX();
    }

    static bool synthConnected()
    {
        MidiPlatform::MidiBackend *midi = MIDI_OSX_Module::backend();
        return midi && midi->destinationConnected() && midi->sourceConnected(MidiPlatform::Input::Synth);
    }

    static bool keyboardConnected()
    {
        MidiPlatform::MidiBackend *midi = MIDI_OSX_Module::backend();
        return midi && midi->sourceConnected(MidiPlatform::Input::Keyboard);
    }

    // MIDI Setup is opened (it opens a MIDI service that is off, lists the
    // ports and asks the synth who it is, as "Poll" does) and closed again:
    // it takes no time.
    static void openMidiSetup()
    {
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(MIDI_OSX_Module::reviveMidiService());
        MIDI_OSX_Module::GetDeviceNamesOSX();
        MIDI_OSX_Module::ReconnectChosenPorts();
        MIDI_Module::Poll();
        EXPECT_LT(clock.elapsed(), SetupOpensWithinMs);
    }

    // A synth that stays while the server is frozen under it.
    std::optional<JackRawPeer> stayingSynth;
};

// The JACK server is stopped, was not there at the start, or does not answer
// at the start (stopped with SIGSTOP); MIDI Setup is opened twice meanwhile.
// When the server answers again, the program opens its client and connects
// the synth's ports by itself, with nothing more asked of the user.
TEST_F(MidiServiceReturn, TheProgramReconnectsByItselfWhateverMidiSetupDidMeanwhile)
{
    struct Case
    {
        const char *name;
        // Takes the server away, with the port layer opened before or after.
        std::function<void(MidiServiceReturn &)> away;
        // Brings it back.
        std::function<bool(MidiServiceReturn &)> back;
    };
    auto startAgain = [](MidiServiceReturn &t) {
        QString why;
        const bool started = t.server.startAgain(&why);
        EXPECT_TRUE(started) << why.toStdString();
        return started;
    };
    auto stopUnderTheOpenProgram = [](MidiServiceReturn &t) {
        JackRawPeer synth(QStringLiteral("Synth"));
        ASSERT_TRUE(synth.open());
        ASSERT_NO_FATAL_FAILURE(t.openWithChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in")));
        ASSERT_TRUE(synthConnected());
        synth.close();
        t.server.stop();
        ASSERT_TRUE(waitUntil([] { return !MIDI_OSX_Module::backend()->isOpen(); }, Patience));
        // The client the server left behind is closed a moment later.
        TestSupport::runEventsFor(500);
    };
    const QList<Case> cases{
        {"stopped under the open program", stopUnderTheOpenProgram, startAgain},
        {"stopped under the open program, and started again not answering",
         [&](MidiServiceReturn &t) {
             ASSERT_NO_FATAL_FAILURE(stopUnderTheOpenProgram(t));
             ASSERT_TRUE(startAgain(t));
             t.server.freeze();
         },
         [](MidiServiceReturn &t) {
             t.server.thaw();
             return true;
         }},
        {"frozen under the open program",
         [](MidiServiceReturn &t) {
             t.stayingSynth.emplace(QStringLiteral("Synth"));
             ASSERT_TRUE(t.stayingSynth->open());
             ASSERT_NO_FATAL_FAILURE(t.openWithChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in")));
             ASSERT_TRUE(synthConnected());
             t.server.freeze();
         },
         [](MidiServiceReturn &t) {
             t.server.thaw();
             // The synth goes and comes back once the server runs again.
             t.stayingSynth.reset();
             return true;
         }},
        {"not there at the start",
         [](MidiServiceReturn &t) {
             t.server.stop();
             ASSERT_NO_FATAL_FAILURE(
                 t.openWithChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in")));
             EXPECT_FALSE(MIDI_OSX_Module::backend()->isOpen());
         },
         startAgain},
        {"not answering at the start",
         [](MidiServiceReturn &t) {
             t.server.freeze();
             ASSERT_NO_FATAL_FAILURE(
                 t.openWithChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in")));
             EXPECT_FALSE(MIDI_OSX_Module::backend()->isOpen());
         },
         [](MidiServiceReturn &t) {
             t.server.thaw();
             return true;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        ASSERT_NO_FATAL_FAILURE(c.away(*this));
        openMidiSetup();
        // The once-a-second retry has tried meanwhile.
        TestSupport::runEventsFor(1100);
        openMidiSetup();
        ASSERT_TRUE(c.back(*this));
        JackRawPeer synth(QStringLiteral("Synth"));
        ASSERT_TRUE(synth.open());
        EXPECT_TRUE(waitUntil(synthConnected, ReturnPatience));
        EXPECT_TRUE(server.portsOf(QStringLiteral("Rodev")).contains(QStringLiteral("Rodev:outport")));
        MIDI_OSX_Module::releaseBackend();
        synth.close();
        server.stop();
    }
}

// A program with both an input and an output port in one JACK client (a
// soft synth, a MIDI bridge) goes away and comes back, making its ports
// before activating its client or after: every chosen port of it is
// connected again, and the status line names them all.
TEST_F(MidiServiceReturn, AProgramWithBothPortsThatComesBackIsConnectedAgainInEitherOrder)
{
    // The program comes back in steps, doing other work between them, while
    // the editor takes the news of each.
    auto step = [](bool done) {
        TestSupport::runEventsFor(150);
        return done;
    };
    auto registeredFirst = [step](JackRawPeer &peer) {
        return step(peer.openClient()) && step(peer.registerInput()) && step(peer.registerOutput())
            && step(peer.activate());
    };
    auto activatedFirst = [step](JackRawPeer &peer) {
        return step(peer.openClient()) && step(peer.activate()) && step(peer.registerInput())
            && step(peer.registerOutput());
    };
    // Gone and back while the editor is busy: it takes the news of both at once.
    auto atOnce = [](JackRawPeer &peer) { return peer.open(); };
    struct Case
    {
        const char *name;
        std::function<bool(JackRawPeer &)> comeBack;
        bool asKeyboard;
        bool busy;
    };
    const QList<Case> cases{
        {"the synth, ports made before activating", registeredFirst, false, false},
        {"the synth, activated first", activatedFirst, false, false},
        {"the synth, gone and back while the editor is busy", atOnce, false, true},
        {"the keyboard, ports made before activating", registeredFirst, true, false},
        {"the keyboard, activated first", activatedFirst, true, false},
        {"the keyboard, gone and back while the editor is busy", atOnce, true, true},
    };
    constexpr int Rounds = 3;
    JackRawPeer synth(QStringLiteral("Synth"));
    ASSERT_TRUE(synth.open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JackRawPeer keys(QStringLiteral("Keys"));
        ASSERT_TRUE(keys.open());
        ASSERT_NO_FATAL_FAILURE(openWithChoices(QStringLiteral("Synth:out"), QStringLiteral("Keys:out"),
                                                QStringLiteral("Synth:in")));
        ASSERT_TRUE(synthConnected());
        ASSERT_TRUE(keyboardConnected());
        JackRawPeer &returning = c.asKeyboard ? keys : synth;
        const auto connected = c.asKeyboard ? &MidiServiceReturn::keyboardConnected : &MidiServiceReturn::synthConnected;
        const QStringList named = c.asKeyboard ? QStringList{QStringLiteral("Keys:out")}
                                               : QStringList{QStringLiteral("Synth:in"), QStringLiteral("Synth:out")};
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            view.notes.clear();
            returning.close();
            if (!c.busy) {
                ASSERT_TRUE(waitUntil([&] { return !connected(); }, Patience));
                TestSupport::runEventsFor(50);
                view.notes.clear();
            }
            ASSERT_TRUE(c.comeBack(returning));
            EXPECT_TRUE(waitUntil(connected, Patience));
            // A port that comes back a moment after the other is named with it.
            TestSupport::runEventsFor(100);
            ASSERT_FALSE(view.notes.isEmpty());
            for (const QString &port : named)
                EXPECT_TRUE(view.notes.last().contains(port)) << view.notes.last().toStdString();
        }
        MIDI_OSX_Module::releaseBackend();
    }
}

// A connection another program cuts stays cut, also when other programs'
// ports come and go afterwards; the synth's port going away and coming back
// is connected again.
TEST_F(MidiServiceReturn, ACutConnectionStaysCutAndAPortThatWentIsConnectedAgain)
{
    JackRawPeer synth(QStringLiteral("Synth"));
    ASSERT_TRUE(synth.open());
    ASSERT_NO_FATAL_FAILURE(openWithChoices(QStringLiteral("Synth:out"), {}, QStringLiteral("Synth:in")));
    ASSERT_TRUE(synthConnected());
    MidiPlatform::MidiBackend *midi = MIDI_OSX_Module::backend();

    ASSERT_TRUE(server.disconnect(QStringLiteral("Rodev:outport"), QStringLiteral("Synth:in")));
    ASSERT_TRUE(waitUntil([&] { return MIDI_Module::MIDI_OUT_NUMBER < 0; }, Patience));
    JackRawPeer other(QStringLiteral("Other"));
    ASSERT_TRUE(other.open());
    TestSupport::runEventsFor(300);
    EXPECT_FALSE(midi->destinationConnected());
    EXPECT_TRUE(midi->sourceConnected(MidiPlatform::Input::Synth));

    synth.unregisterInput();
    ASSERT_TRUE(synth.registerInput());
    EXPECT_TRUE(waitUntil([&] { return midi->destinationConnected(); }, Patience));
}
