#pragma once

#include "platform/MidiBackend.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace TestMidi {

class FakeMidiBackend;

// What the fake MIDI service holds: the endpoints that "devices" offer, the
// connections the port layer made, and everything that was sent. Outlives
// the backends that the port layer makes and destroys.
struct FakeMidiWorld
{
    struct Sent
    {
        MidiPlatform::Output output;
        QByteArray bytes;
        // The time it was handed over to leave at, when it was given one.
        std::optional<MidiPlatform::MidiClock::time_point> due = std::nullopt;
    };

    bool available = true; // whether open() finds a MIDI service
    QList<MidiPlatform::Endpoint> sources;
    QList<MidiPlatform::Endpoint> destinations;

    QString connectedDestination;
    QString connectedSynthSource;
    QString connectedKeyboardSource;
    QString virtualSource;      // name, empty until created
    QString virtualDestination; // name, empty until created
    bool open = false;
    // When not empty, the MIDI service refuses every message for the synth
    // with these words.
    QString failSends;
    QList<Sent> sent;
    FakeMidiBackend *current = nullptr;
    // Whether the service keeps messages until their due time (as JACK's
    // does); how often the messages that had not left were withdrawn.
    bool timesSends = false;
    int withdrawals = 0;
    // Where set, the service keeps everything handed over, in order, without
    // sending it, as a JACK server that hangs keeps what is written for it;
    // withdrawing the timed sends drops what it kept with a due time, and
    // resume() sends the rest.
    bool hung = false;
    QList<Sent> kept;
    // Where set, the service tells when a message for the synth handed over
    // with a due time has left, as JACK's does: at once, or at resume().
    bool tellsKeptSendsLeaving = false;
    // Where set, the synth's messages leave later, as JACK's do: each is
    // numbered and stays Pending until settle() says what became of it.
    bool leavesLater = false;
    quint64 lastNumber = 0;
    QMap<quint64, MidiPlatform::Delivery> deliveries;
    // The service's interruptions (JACK's xruns) so far.
    quint64 interruptions = 0;
    // Whether the service tells whether the synth output is still connected
    // (JACK and ALSA do). One that cannot tell answers Unknown while a port
    // is open (destinationConnected() says false), and does not notice a
    // device going away: what is sent to it counts as sent.
    bool knowsConnections = true;
    // The service stopped under the open backend.
    bool stopped = false;
    // Why open() fails while `available` is false.
    MidiPlatform::OpenFailure failure = MidiPlatform::OpenFailure::NoService;
    // Whether the service opens without the GUI thread waiting (as JACK's
    // does): openWithoutWaiting() begins, and finishOpening() ends it.
    bool opensWithoutWaiting = false;
    bool opening = false;

    // Every message still pending has left (Delivered) or was lost.
    void settle(MidiPlatform::Delivery outcome);
    // The service tells its news to the port layer, as JACK's does.
    void tell(MidiPlatform::ServiceNews news);
    // The opening begun without waiting ends: open while `available`, and
    // told (Opened or OpenFailed).
    void finishOpening();
    // A service that hung answers again: what it kept leaves.
    void resume();

    // What reached the synth output / the virtual source, in order.
    QList<QByteArray> sentToSynth() const;
    QList<QByteArray> sentToVirtualSource() const;
    void clearSent() { sent.clear(); }

    // Hands a message to the port layer as if it had arrived on that input
    // (only while the input is connected, or the virtual destination exists).
    void inject(MidiPlatform::Input input, const QByteArray &message);
    // The same, for a message that arrived at that time.
    void injectAt(MidiPlatform::Input input, const QByteArray &message, MidiPlatform::MidiClock::time_point arrived);
    // A device goes away: its endpoints are no longer listed, and every
    // connection to them ends. Plugged in again it is listed again, connected
    // to nothing.
    void unplug(const QString &sourceId, const QString &destinationId);
    void plugIn(const MidiPlatform::Endpoint &source, const MidiPlatform::Endpoint &destination);

};

// An in-process backend that records output and injects input.
class FakeMidiBackend : public MidiPlatform::MidiBackend
{
public:
    explicit FakeMidiBackend(std::shared_ptr<FakeMidiWorld> world);
    ~FakeMidiBackend() override;

    bool open() override;
    bool openWithoutWaiting(std::chrono::milliseconds after) override;
    bool isOpen() const override { return m_world->open && !m_world->stopped; }
    // An opening under way is told when it ends, as JACK's is.
    bool reopenInBackground() override { return m_world->opening; }
    MidiPlatform::OpenFailure openFailure() const override { return m_world->failure; }
    void close() override;
    bool createVirtualSource(const QString &name) override;
    bool createVirtualDestination(const QString &name) override;
    QList<MidiPlatform::Endpoint> sources() override;
    QList<MidiPlatform::Endpoint> destinations() override;
    bool connectSource(MidiPlatform::Input input, const QString &id) override;
    void disconnectSource(MidiPlatform::Input input) override;
    bool connectDestination(const QString &id) override;
    void disconnectDestination() override;
    bool sourceConnected(MidiPlatform::Input input) override;
    bool destinationConnected() override
    {
        return m_world->knowsConnections && !m_world->connectedDestination.isEmpty();
    }
    MidiPlatform::Link destinationLink() override
    {
        if (m_world->connectedDestination.isEmpty())
            return MidiPlatform::Link::NotConnected;
        return m_world->knowsConnections ? MidiPlatform::Link::Connected : MidiPlatform::Link::Unknown;
    }
    MidiPlatform::SendResult send(MidiPlatform::Output output, const QByteArray &message) override;
    QString lastSendError() const override { return m_world->failSends; }
    bool timesSends() const override { return m_world->timesSends; }
    MidiPlatform::SendResult sendAt(MidiPlatform::Output output, const QByteArray &message,
                                    MidiPlatform::MidiClock::time_point due) override;
    void withdrawTimedSends() override;
    quint64 lastSendNumber() const override { return m_world->leavesLater ? m_world->lastNumber : 0; }
    MidiPlatform::Delivery delivery(quint64 number) const override
    {
        return m_world->deliveries.value(number, MidiPlatform::Delivery::Delivered);
    }
    quint64 interruptions() const override { return m_world->interruptions; }
    void news(MidiPlatform::ServiceNews news) { tell(news); }
    // A message handed over with a due time has left.
    void left(const QByteArray &message) { tellSent(message); }
    bool tellsKeptSendsLeaving() const override { return m_world->tellsKeptSendsLeaving; }

    void receive(MidiPlatform::Input input, const QByteArray &message) { deliver(input, message); }
    void receiveAt(MidiPlatform::Input input, const QByteArray &message, MidiPlatform::MidiClock::time_point arrived)
    {
        deliver(input, message, arrived);
    }

private:
    MidiPlatform::SendResult hand(MidiPlatform::Output output, const QByteArray &message,
                                  std::optional<MidiPlatform::MidiClock::time_point> due);

    std::shared_ptr<FakeMidiWorld> m_world;
};

// Makes every later initialisation of the port layer use a fake backend on
// the returned world. The world offers one synth: source "Synth:out" and
// destination "Synth:in".
std::shared_ptr<FakeMidiWorld> installFakeMidi();
// Back to the real backend; the current backend is destroyed.
void uninstallFakeMidi();

// The port layer initialised on a fake world, with the synth's ports
// connected by the names saved in the MIDI settings (written first to the
// settings file of the current configuration folder).
std::shared_ptr<FakeMidiWorld> openFakeSynthPorts();

// How an opening begun without waiting ends: the service does not open; it
// opens and the synth's ports are gone; or it opens with them there.
enum class OpeningEnd { Fails, SynthPortsGone, Opens };
// The port layer opens the world's service again as start-up does, without
// waiting for it, the synth's ports saved in the MIDI settings: it is
// opening until endOpening.
void beginOpening(FakeMidiWorld &world);
void endOpening(FakeMidiWorld &world, OpeningEnd end);

} // namespace TestMidi
