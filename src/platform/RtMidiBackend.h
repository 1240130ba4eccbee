#pragma once

#include "platform/AlsaSequencer.h"
#include "platform/MidiBackend.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <string>

class RtMidiIn;
class RtMidiOut;

namespace MidiPlatform {

// Which MIDI service the program uses. On Linux: ALSA, and JACK when ALSA
// is not there; the environment variable RODEV_MIDI_API ("alsa" or "jack")
// overrides the choice. Elsewhere the platform's own service. Nothing is
// opened to choose: whether a JACK server runs shows when the JACK backend
// opens.
enum class MidiApi { None, Alsa, Jack, Platform };
MidiApi chooseMidiApi();

// The backend on RtMidi, for ALSA and the platforms' own services (JACK has
// a backend of its own). Each RtMidi port is a client of the MIDI service of
// its own, the keyboard input's only while a keyboard port is connected; the
// synth output, the synth input and the keyboard input are named
// "Rodev:outport", "Rodev In:inport" and "Rodev Keyboard:inport" there and,
// like the virtual ports, are not listed as endpoints. RtMidi delivers input on its own thread: the
// bytes are copied and posted to the thread that created the backend.
class RtMidiBackend : public MidiBackend
{
public:
    // The backend on that service; None opens nothing.
    explicit RtMidiBackend(MidiApi api);
    ~RtMidiBackend() override;

    bool open() override;
    void close() override;
    bool createVirtualSource(const QString &name) override;
    bool createVirtualDestination(const QString &name) override;
    QList<Endpoint> sources() override;
    QList<Endpoint> destinations() override;
    bool connectSource(Input input, const QString &id) override;
    void disconnectSource(Input input) override;
    bool connectDestination(const QString &id) override;
    void disconnectDestination() override;
    // On ALSA the sequencer tells whether each port is connected to the
    // endpoint chosen, and why not; it announces ports that come and go and
    // connections made and cut, told as news. The other services RtMidi
    // serves cannot tell: false, and the synth output's link is Unknown
    // while its port is open.
    bool sourceConnected(Input input) override;
    bool destinationConnected() override;
    Link destinationLink() override;
    Unconnected sourceUnconnected(Input input) const override;
    Unconnected destinationUnconnected() const override;
    // On ALSA a message for the synth whose chosen port is not connected now
    // (gone, or cut) is not sent: NoPort.
    SendResult send(Output output, const QByteArray &message) override;
    QString lastSendError() const override;

    MidiApi api() const { return m_api; }

    struct Receiver;
    // What the MIDI service said about the last send that it refused; the
    // outputs' error callback fills it while sendMessage runs.
    struct SendError
    {
        bool raised = false;
        std::string text;
    };
    // Called on RtMidi's thread: copies the bytes and posts them on.
    void post(Input input, const unsigned char *bytes, size_t size);

private:
    RtMidiIn *inputFor(Input input) const;
    // On ALSA: whether the program's port is connected to the endpoint of
    // that RtMidi name, the one sending to the other.
    bool linked(std::optional<SequencerAddress> own, const QString &endpoint, bool endpointSends) const;
    Unconnected whyUnconnected(AlsaSequencer::Watched which, const QString &endpoint) const;
    // The keyboard input, its client opened now if it was not yet (and the
    // MIDI service is open); null when it cannot be.
    RtMidiIn *openKeyboardInput();

    // Declared first so that it is destroyed last: pending deliveries die with it.
    std::unique_ptr<QObject> m_relay;
    const MidiApi m_wanted;
    MidiApi m_api = MidiApi::None;
    std::unique_ptr<Receiver> m_synthReceiver;
    std::unique_ptr<Receiver> m_keyboardReceiver;
    std::unique_ptr<Receiver> m_virtualReceiver;
    std::unique_ptr<SendError> m_sendError;
    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiIn> m_keyboard;
    std::unique_ptr<RtMidiOut> m_virtualSource;
    std::unique_ptr<RtMidiIn> m_virtualDestination;
    // The display names of the virtual ports made so far: never endpoints.
    QSet<QString> m_ownVirtualPorts;
    // The endpoints (RtMidi port names) that the synth input, the keyboard
    // input and the synth output were connected to; empty for none.
    QString m_synthSource;
    QString m_keyboardSource;
    QString m_destination;
    // On ALSA: the sequencer asked beside RtMidi, and the program's own
    // ports (the synth output's, the synth input's, the keyboard input's)
    // found there when they were connected.
    std::unique_ptr<AlsaSequencer> m_sequencer;
    std::optional<SequencerAddress> m_ownOutput;
    std::optional<SequencerAddress> m_ownInput;
    std::optional<SequencerAddress> m_ownKeyboard;
};

// Turns RtMidi's port name into a display name: ALSA's trailing
// "client:port" numbers are dropped.
QString displayNameOf(const QString &portName);

// What an error the MIDI service reports about a port (through RtMidi's error
// callback) leaves: a line under rodev.midi naming the port, the bytes being
// sent when it arose, and the service's text. A warning (no ports, a port that
// went away) is logged for debugging only.
void logServiceError(bool warningOnly, const char *port, const QString &text);

} // namespace MidiPlatform
