/*
 * Checks the MIDI platform code without a running MIDI service: reading port names, choosing an
 * API from the environment, the state of a backend whose opening failed, and the logging of
 * service errors. displayNameOf and sequencerAddressOf look at the same "client:port" ending of a
 * name, one to drop it and the other to parse it. The JACK test changes the environment of the
 * whole process and has to undo that at its end.
 */
#include "platform/AlsaSequencer.h"
#include "platform/RtMidiBackend.h"
#include "platform/SystemMidiBackend.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace MidiPlatform;

// Only a final space, number, colon and number goes: "Synth:Synth MIDI 1 20:0" keeps its " 1", and
// a name without such an ending comes back unchanged.
TEST(RtMidiBackend, DisplayNamesDropTheNumbersThatAlsaAppends)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Synth:Synth MIDI 1 20:0", "Synth:Synth MIDI 1"},
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"Rodev V-Output Port:Rodev V-Output Port", "Rodev V-Output Port:Rodev V-Output Port"}, // JACK
        {"system:midi_capture_1", "system:midi_capture_1"},
        {"Keys 2:0", "Keys"},
    };
    for (const auto &[portName, displayName] : cases)
        EXPECT_EQ(displayNameOf(QString::fromLatin1(portName)), QString::fromLatin1(displayName)) << portName;
}

TEST(RtMidiBackend, JackChosenWithNoServerOpensNothing)
{
    qputenv("RODEV_MIDI_API", "jack");
    // JACK clients connect to the server this variable names, so the opening fails even on a
    // machine where a default server runs.
    qputenv("JACK_DEFAULT_SERVER", "rodev-no-such-server");
    // Choosing opens nothing; the opening finds no server.
    EXPECT_EQ(chooseMidiApi(), MidiApi::Jack);
    SystemMidiBackend backend;
    EXPECT_FALSE(backend.open());
    EXPECT_EQ(backend.api(), MidiApi::None);
    // Said as no JACK server running, for the user to start one.
    EXPECT_EQ(backend.openFailure(), OpenFailure::NoServer);
    // Everything else is harmless on a backend that did not open.
    EXPECT_FALSE(backend.createVirtualSource(QStringLiteral("Rodev V-Output Port")));
    EXPECT_FALSE(backend.createVirtualDestination(QStringLiteral("Rodev V-Input Port")));
    EXPECT_TRUE(backend.sources().isEmpty());
    EXPECT_TRUE(backend.destinations().isEmpty());
    EXPECT_FALSE(backend.connectDestination(QStringLiteral("x")));
    EXPECT_FALSE(backend.connectSource(Input::Keyboard, QStringLiteral("x")));
    EXPECT_FALSE(backend.timesSends());
    EXPECT_EQ(backend.send(Output::Synth, QByteArray("\xF0\xF7", 2)), SendResult::NoPort);
    EXPECT_EQ(backend.send(Output::VirtualSource, QByteArray("\xF0\xF7", 2)), SendResult::NoPort);
    backend.close();
    // Later tests in this process would otherwise still choose JACK. The checks above are EXPECTs,
    // which carry on after a failure, so this is reached either way.
    qunsetenv("RODEV_MIDI_API");
    qunsetenv("JACK_DEFAULT_SERVER");
}

TEST(RtMidiBackend, ServiceErrorsAreLoggedWithThePortAndWarningsOnlyForDebugging)
{
    TestSupport::LogCapture log;
    logServiceError(false, "synth output", QStringLiteral("ALSA error sending MIDI message"));
    logServiceError(true, "keyboard input", QStringLiteral("no MIDI input sources found"));
    // The list is compared whole, so the warning, passed with true, must be absent from it.
    EXPECT_EQ(log.texts(QStringLiteral("rodev.midi")),
              QList<QString>{QStringLiteral("MIDI service error on the synth output port: ALSA error sending MIDI message")});
}

TEST(RtMidiBackend, RtMidiPortNamesGiveTheirSequencerAddress)
{
    struct Case
    {
        const char *name;
        // -1 marks a name that must give no address at all.
        int client;
        int port;
    };
    const Case cases[] = {
        {"Synth:Synth MIDI 1 20:0", 20, 0},
        {"Midi Through:Midi Through Port-0 14:0", 14, 0},
        {"Keys:Keys 128:3", 128, 3},
        {"system:midi_capture_1", -1, -1}, // JACK's: no address
        {"", -1, -1},
    };
    for (const Case &c : cases) {
        const std::optional<SequencerAddress> address = sequencerAddressOf(QString::fromLatin1(c.name));
        EXPECT_EQ(address.has_value(), c.client >= 0) << c.name;
        // An empty optional must not be dereferenced, whether it was expected or the check above
        // has just failed.
        if (address) {
            EXPECT_EQ(*address, (SequencerAddress{c.client, c.port})) << c.name;
        }
    }
}
