/*
 * Plays a MIDI service in memory. installFakeMidi gives the port layer a factory whose backends
 * work on one shared FakeMidiWorld; a backend reads and changes that state, and the world calls
 * back through current, the backend made last. Outgoing messages pass through hand, which refuses
 * them or stores them in sent or, while the service hangs, in kept. Incoming messages and service
 * news start as calls on the world and reach the port layer only while current is set.
 */
#include "support/FakeMidiBackend.h"

#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"

#include <utility>

namespace TestMidi {

using MidiPlatform::Endpoint;
using MidiPlatform::Input;
using MidiPlatform::Output;

QList<QByteArray> FakeMidiWorld::sentToSynth() const
{
    QList<QByteArray> out;
    for (const auto &s : sent)
        if (s.output == Output::Synth)
            out.append(s.bytes);
    return out;
}

QList<QByteArray> FakeMidiWorld::sentToVirtualSource() const
{
    QList<QByteArray> out;
    for (const auto &s : sent)
        if (s.output == Output::VirtualSource)
            out.append(s.bytes);
    return out;
}

void FakeMidiWorld::inject(Input input, const QByteArray &message)
{
    if (!current)
        return;
    const bool connected = (input == Input::Synth && !connectedSynthSource.isEmpty())
        || (input == Input::Keyboard && !connectedKeyboardSource.isEmpty())
        || (input == Input::VirtualDestination && !virtualDestination.isEmpty());
    if (connected)
        current->receive(input, message);
}

void FakeMidiWorld::injectAt(Input input, const QByteArray &message, MidiPlatform::MidiClock::time_point arrived)
{
    if (current && input == Input::Synth && !connectedSynthSource.isEmpty())
        current->receiveAt(input, message, arrived);
}

void FakeMidiWorld::settle(MidiPlatform::Delivery outcome)
{
    for (auto it = deliveries.begin(); it != deliveries.end(); ++it) {
        if (it.value() == MidiPlatform::Delivery::Pending)
            it.value() = outcome;
    }
}

void FakeMidiWorld::tell(MidiPlatform::ServiceNews news)
{
    if (current)
        current->news(news);
}

void FakeMidiWorld::finishOpening()
{
    // The new state is in place before the news goes out, so a listener that looks at the service
    // while being told finds it.
    opening = false;
    open = available;
    tell(open ? MidiPlatform::ServiceNews::Opened : MidiPlatform::ServiceNews::OpenFailed);
}

void FakeMidiWorld::resume()
{
    // The flag and the list are reset before anyone is told: a message sent in reply then goes to
    // sent, and the loop walks its own copy. Only synth messages with a due time are reported.
    hung = false;
    const QList<Sent> leaving = std::exchange(kept, {});
    sent.append(leaving);
    for (const Sent &s : leaving)
        if (current && tellsKeptSendsLeaving && s.output == MidiPlatform::Output::Synth && s.due)
            current->left(s.bytes);
}

void FakeMidiWorld::unplug(const QString &sourceId, const QString &destinationId)
{
    sources.removeIf([&](const Endpoint &e) { return e.id == sourceId; });
    destinations.removeIf([&](const Endpoint &e) { return e.id == destinationId; });
    for (QString *connected : {&connectedSynthSource, &connectedKeyboardSource}) {
        if (*connected == sourceId)
            connected->clear();
    }
    // A service that cannot tell keeps the id, so hand still accepts messages for the device that
    // is gone and answers Sent.
    if (connectedDestination == destinationId && knowsConnections)
        connectedDestination.clear();
}

void FakeMidiWorld::plugIn(const Endpoint &source, const Endpoint &destination)
{
    sources.append(source);
    destinations.append(destination);
}

FakeMidiBackend::FakeMidiBackend(std::shared_ptr<FakeMidiWorld> world)
    : m_world(std::move(world))
{
    m_world->current = this;
}

FakeMidiBackend::~FakeMidiBackend()
{
    // A newer backend may have taken over the world before this one is destroyed; its pointer must
    // then stay.
    if (m_world->current == this) {
        m_world->current = nullptr;
        m_world->virtualDestination.clear();
    }
}

bool FakeMidiBackend::open()
{
    m_world->stopped = false;
    m_world->open = m_world->available;
    return m_world->open;
}

// False means this way of opening is not offered, and leaves the world untouched. True only begins
// it: isOpen stays false until finishOpening. The time given is not used.
bool FakeMidiBackend::openWithoutWaiting(std::chrono::milliseconds)
{
    if (!m_world->opensWithoutWaiting)
        return false;
    m_world->stopped = false;
    m_world->open = false;
    m_world->opening = true;
    return true;
}

void FakeMidiBackend::close()
{
    m_world->open = false;
    m_world->connectedDestination.clear();
    m_world->connectedSynthSource.clear();
    m_world->connectedKeyboardSource.clear();
    m_world->virtualSource.clear();
}

bool FakeMidiBackend::createVirtualSource(const QString &name)
{
    if (!m_world->open)
        return false;
    m_world->virtualSource = name;
    return true;
}

bool FakeMidiBackend::createVirtualDestination(const QString &name)
{
    if (!m_world->open)
        return false;
    m_world->virtualDestination = name;
    return true;
}

// The service offers the virtual ports as well; a backend lists them no more
// than its connection ports.
QList<Endpoint> FakeMidiBackend::sources()
{
    return m_world->open ? m_world->sources : QList<Endpoint>();
}

QList<Endpoint> FakeMidiBackend::destinations()
{
    return m_world->open ? m_world->destinations : QList<Endpoint>();
}

namespace {

bool listed(const QList<Endpoint> &endpoints, const QString &id)
{
    for (const auto &e : endpoints)
        if (e.id == id)
            return true;
    return false;
}

} // namespace

bool FakeMidiBackend::connectSource(Input input, const QString &id)
{
    QString &connected = input == Input::Synth ? m_world->connectedSynthSource : m_world->connectedKeyboardSource;
    // The list is empty while the service is closed, so nothing connects then. An id that is not
    // listed also ends the connection that was there and returns false; connectDestination works
    // the same way.
    connected = listed(sources(), id) ? id : QString();
    return !connected.isEmpty();
}

bool FakeMidiBackend::sourceConnected(Input input)
{
    return !(input == Input::Synth ? m_world->connectedSynthSource : m_world->connectedKeyboardSource).isEmpty();
}

void FakeMidiBackend::disconnectSource(Input input)
{
    if (input == Input::Synth)
        m_world->connectedSynthSource.clear();
    else if (input == Input::Keyboard)
        m_world->connectedKeyboardSource.clear();
}

bool FakeMidiBackend::connectDestination(const QString &id)
{
    m_world->connectedDestination = listed(destinations(), id) ? id : QString();
    return !m_world->connectedDestination.isEmpty();
}

void FakeMidiBackend::disconnectDestination()
{
    m_world->connectedDestination.clear();
}

MidiPlatform::SendResult FakeMidiBackend::send(Output output, const QByteArray &message)
{
    return hand(output, message, std::nullopt);
}

// The order of the checks decides the answer: an empty message counts as Sent but is not stored,
// and a missing port gives NoPort even when failSends is set. failSends concerns the synth only.
MidiPlatform::SendResult FakeMidiBackend::hand(Output output, const QByteArray &message,
                                               std::optional<MidiPlatform::MidiClock::time_point> due)
{
    using MidiPlatform::SendResult;
    if (message.isEmpty())
        return SendResult::Sent;
    if (output == Output::Synth && m_world->connectedDestination.isEmpty())
        return SendResult::NoPort;
    if (output == Output::VirtualSource && m_world->virtualSource.isEmpty())
        return SendResult::NoPort;
    if (output == Output::Synth && !m_world->failSends.isEmpty())
        return SendResult::Failed;
    (m_world->hung ? m_world->kept : m_world->sent).append({output, message, due});
    // Counting up first makes the first number 1, apart from the 0 that lastSendNumber gives when
    // messages are not numbered.
    if (output == Output::Synth && m_world->leavesLater)
        m_world->deliveries.insert(++m_world->lastNumber, MidiPlatform::Delivery::Pending);
    // Told after the message is stored, so a listener finds it in sent. While the service hangs,
    // resume does this later.
    if (output == Output::Synth && due && m_world->tellsKeptSendsLeaving && !m_world->hung)
        left(message);
    return SendResult::Sent;
}

MidiPlatform::SendResult FakeMidiBackend::sendAt(Output output, const QByteArray &message,
                                                 MidiPlatform::MidiClock::time_point due)
{
    return hand(output, message, due);
}

void FakeMidiBackend::withdrawTimedSends()
{
    // Counts calls, even one that finds nothing to drop. Messages without a due time stay: of
    // three kept, two of them timed, one is left for resume.
    ++m_world->withdrawals;
    m_world->kept.removeIf([](const FakeMidiWorld::Sent &s) { return s.due.has_value(); });
}

std::shared_ptr<FakeMidiWorld> installFakeMidi()
{
    auto world = std::make_shared<FakeMidiWorld>();
    world->sources.append({QStringLiteral("synth-out"), QStringLiteral("Synth:out")});
    world->destinations.append({QStringLiteral("synth-in"), QStringLiteral("Synth:in")});
    // The lambda holds a share of the world, which therefore lives while the factory is installed
    // even if the caller drops its pointer.
    MIDI_OSX_Module::setBackendFactory([world]() { return std::make_unique<FakeMidiBackend>(world); });
    return world;
}

void uninstallFakeMidi()
{
    MIDI_OSX_Module::releaseBackend();
    MIDI_OSX_Module::setBackendFactory({});
}

std::shared_ptr<FakeMidiWorld> openFakeSynthPorts()
{
    auto world = installFakeMidi();
    // The settings hold port names, not ids such as synth-out. They must be written before the
    // initialisation, which connects by them.
    MIDI_Module::MIDI_IN_STRING = QStringLiteral("Synth:out");
    MIDI_Module::MIDI_OUT_STRING = QStringLiteral("Synth:in");
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    // Drops whatever the initialisation sent, so a test starts with an empty record.
    world->clearSent();
    return world;
}

void beginOpening(FakeMidiWorld &world)
{
    world.available = true;
    world.opensWithoutWaiting = true;
    MIDI_OSX_Module::openMidiWithoutWaiting();
}

void endOpening(FakeMidiWorld &world, OpeningEnd end)
{
    world.available = end != OpeningEnd::Fails;
    // The ports must go before finishOpening, because the port layer is told there and would
    // otherwise still find them listed.
    if (end == OpeningEnd::SynthPortsGone)
        world.unplug(QStringLiteral("synth-out"), QStringLiteral("synth-in"));
    world.finishOpening();
}

} // namespace TestMidi
