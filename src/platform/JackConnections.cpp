// The JACK backend's connections and what leaves through them: the other
// programs' ports listed, the backend's own connections made and cut (and
// only those), and every message handed to an output numbered, so that
// delivery() can say whether it left for the synth's port or was lost.
#include "platform/JackEngine.h"
#include "platform/JackMidiBackend.h"

#include "platform/Logging.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace MidiPlatform {

using namespace Jack;

namespace {

const char *const KeyboardInPort = "keyboard";

// What the GUI thread waits for at most: an output to empty, room in an
// output's ring.
constexpr auto DrainWait = std::chrono::milliseconds(500);
constexpr auto RoomWait = std::chrono::milliseconds(500);
// Where the process callback cannot ask the graph (PipeWire's library), how
// long after a message left news that the synth's connection went may still
// come and make it lost: only then does it count as delivered.
constexpr auto SettleWait = std::chrono::milliseconds(60);
// How long a connection just made may take to show: PipeWire's library
// learns of its own link from the server's news, after jack_connect returned.
constexpr auto ShowWait = std::chrono::milliseconds(500);
// How long the GUI thread waits at most for the process callback to take a
// withdrawal of the armed request: a period or two on a running server.
constexpr auto WithdrawalWait = std::chrono::milliseconds(500);

// Waits (bounded) until the connection between our port and theirs shows.
bool connectionShows(jack_port_t *ours, const char *theirs)
{
    const auto until = MidiClock::now() + ShowWait;
    while (jack_port_connected_to(ours, theirs) == 0) {
        if (MidiClock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

void JackMidiBackend::drainOutput(Slot slot)
{
    if (!m_engine || !m_engine->client || !m_engine->port(slot))
        return;
    jack_ringbuffer_t *ring = m_engine->outputs[outputIndex(slot)];
    const auto until = MidiClock::now() + DrainWait;
    while (jack_ringbuffer_read_space(ring) > 0 && !m_engine->shutDown.load() && MidiClock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void JackMidiBackend::drainAndCount()
{
    for (Slot slot : {Slot::SynthOut, Slot::VirtualOut})
        drainOutput(slot);
    const int left = messagesLeft(Slot::SynthOut) + messagesLeft(Slot::VirtualOut);
    if (left > 0)
        qCWarning(lcMidi) << "Closing the MIDI ports dropped" << left << "messages that had not left";
}

int JackMidiBackend::messagesLeft(Slot slot) const
{
    if (!m_engine)
        return 0;
    jack_ringbuffer_t *ring = m_engine->outputs[outputIndex(slot)];
    if (!ring)
        return 0;
    // Counted on a copy of the read position: the ring itself is not touched.
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_read_vector(ring, parts);
    QByteArray bytes(parts[0].buf, static_cast<qsizetype>(parts[0].len));
    bytes.append(parts[1].buf, static_cast<qsizetype>(parts[1].len));
    int count = 0;
    qsizetype at = 0;
    while (at + static_cast<qsizetype>(sizeof(OutHeader)) <= bytes.size()) {
        OutHeader header;
        std::memcpy(&header, bytes.constData() + at, sizeof header);
        at += static_cast<qsizetype>(sizeof header) + header.size;
        if (at > bytes.size())
            break;
        ++count;
    }
    return count;
}

QList<Endpoint> JackMidiBackend::endpoints(unsigned long flags) const
{
    if (!m_engine || !m_engine->client || m_engine->shutDown.load())
        return {};
    // The first listing after the client opened was made on its thread;
    // ports that came or went since are told as news, which lists again.
    std::optional<QList<Endpoint>> &ahead =
        flags == JackPortIsOutput ? m_engine->sourcesAhead : m_engine->destinationsAhead;
    if (ahead)
        return *std::exchange(ahead, std::nullopt);
    return m_engine->list(flags);
}

QList<Endpoint> JackMidiBackend::sources()
{
    return endpoints(JackPortIsOutput);
}

QList<Endpoint> JackMidiBackend::destinations()
{
    return endpoints(JackPortIsInput);
}

void JackMidiBackend::disconnectPair(Slot slot, const QString &theirs)
{
    jack_port_t *ours = m_engine && m_engine->client ? m_engine->port(slot) : nullptr;
    if (!ours || theirs.isEmpty() || m_engine->shutDown.load())
        return;
    const QByteArray mine = QByteArray(jack_port_name(ours));
    const QByteArray other = theirs.toUtf8();
    if (jack_port_flags(ours) & JackPortIsOutput)
        jack_disconnect(m_engine->client, mine.constData(), other.constData());
    else
        jack_disconnect(m_engine->client, other.constData(), mine.constData());
}

bool JackMidiBackend::connectInput(Slot slot, const QString &previous, const QString &id)
{
    const Chosen which = slot == Slot::KeyboardIn ? Chosen::KeyboardSource : Chosen::SynthSource;
    m_engine->choose(which, {});
    jack_port_t *ours = m_engine->port(slot);
    if (!ours)
        return false;
    disconnectPair(slot, previous);
    const QByteArray theirs = id.toUtf8();
    jack_port_t *port = jack_port_by_name(m_engine->client, theirs.constData());
    if (!port || jack_port_is_mine(m_engine->client, port) || !(jack_port_flags(port) & JackPortIsOutput))
        return false;
    const int result = jack_connect(m_engine->client, theirs.constData(), jack_port_name(ours));
    if ((result != 0 && result != EEXIST) || !connectionShows(ours, jack_port_name(port)))
        return false;
    m_engine->choose(which, jack_port_name(port));
    return true;
}

bool JackMidiBackend::connectSource(Input input, const QString &id)
{
    if (!m_engine || !m_engine->client || m_engine->shutDown.load() || input == Input::VirtualDestination)
        return false;
    if (input == Input::Synth) {
        const QString previous = std::exchange(m_synthSource, QString());
        if (connectInput(Slot::SynthIn, previous, id))
            m_synthSource = id;
        return !m_synthSource.isEmpty();
    }
    // The keyboard's port is there only while it serves a keyboard.
    const QString previous = std::exchange(m_keyboardSource, QString());
    if (!m_engine->port(Slot::KeyboardIn) && !registerPort(Slot::KeyboardIn, QLatin1String(KeyboardInPort), false))
        return false;
    if (connectInput(Slot::KeyboardIn, previous, id)) {
        m_keyboardSource = id;
        return true;
    }
    unregisterPort(Slot::KeyboardIn);
    m_assembly[1].reset();
    return false;
}

void JackMidiBackend::disconnectSource(Input input)
{
    if (!m_engine || !m_engine->client)
        return;
    if (input == Input::Keyboard) {
        m_keyboardSource.clear();
        m_engine->choose(Chosen::KeyboardSource, {});
        unregisterPort(Slot::KeyboardIn);
        m_assembly[1].reset();
    } else if (input == Input::Synth) {
        m_engine->choose(Chosen::SynthSource, {});
        disconnectPair(Slot::SynthIn, std::exchange(m_synthSource, QString()));
    }
}

bool JackMidiBackend::connectDestination(const QString &id)
{
    const QString previous = std::exchange(m_destination, QString());
    if (!m_engine || !m_engine->client || m_engine->shutDown.load())
        return false;
    jack_port_t *ours = m_engine->port(Slot::SynthOut);
    if (!ours)
        return false;
    // What was meant for the last destination reaches it first.
    drainOutput(Slot::SynthOut);
    disconnectPair(Slot::SynthOut, previous);
    m_engine->setDestination({});
    const QByteArray theirs = id.toUtf8();
    jack_port_t *port = jack_port_by_name(m_engine->client, theirs.constData());
    if (!port || jack_port_is_mine(m_engine->client, port) || !(jack_port_flags(port) & JackPortIsInput))
        return false;
    const int result = jack_connect(m_engine->client, jack_port_name(ours), theirs.constData());
    if ((result == 0 || result == EEXIST) && connectionShows(ours, jack_port_name(port)))
        m_destination = id;
    if (!m_destination.isEmpty())
        m_engine->setDestination(jack_port_name(port));
    return !m_destination.isEmpty();
}

void JackMidiBackend::disconnectDestination()
{
    const QString previous = std::exchange(m_destination, QString());
    if (!m_engine || !m_engine->client || !m_engine->port(Slot::SynthOut))
        return;
    drainOutput(Slot::SynthOut);
    disconnectPair(Slot::SynthOut, previous);
    m_engine->setDestination({});
}

Unconnected JackMidiBackend::whyUnconnected(Chosen which, const QString &connected) const
{
    if (!m_engine || !m_engine->client || m_engine->shutDown.load())
        return Unconnected::Unknown;
    // A connection made and gone while its port stayed was cut by another
    // program; one never made, or gone with its port, is to be made.
    return !connected.isEmpty() && !m_engine->chosenPortWent(which) ? Unconnected::Cut : Unconnected::ToMake;
}

Unconnected JackMidiBackend::sourceUnconnected(Input input) const
{
    if (input == Input::VirtualDestination)
        return Unconnected::Unknown;
    return input == Input::Keyboard ? whyUnconnected(Chosen::KeyboardSource, m_keyboardSource)
                                    : whyUnconnected(Chosen::SynthSource, m_synthSource);
}

Unconnected JackMidiBackend::destinationUnconnected() const
{
    return whyUnconnected(Chosen::Destination, m_destination);
}

bool JackMidiBackend::sourceConnected(Input input)
{
    const bool keyboard = input == Input::Keyboard;
    const QString &source = keyboard ? m_keyboardSource : m_synthSource;
    jack_port_t *ours = m_engine ? m_engine->port(keyboard ? Slot::KeyboardIn : Slot::SynthIn) : nullptr;
    if (input == Input::VirtualDestination || source.isEmpty() || !ours || m_engine->shutDown.load())
        return false;
    return jack_port_connected_to(ours, source.toUtf8().constData()) != 0;
}

bool JackMidiBackend::destinationConnected()
{
    jack_port_t *ours = m_engine ? m_engine->port(Slot::SynthOut) : nullptr;
    if (m_destination.isEmpty() || !ours || m_engine->shutDown.load())
        return false;
    return jack_port_connected_to(ours, m_destination.toUtf8().constData()) != 0;
}

SendResult JackMidiBackend::send(Output output, const QByteArray &message)
{
    return sendAt(output, message, MidiClock::time_point());
}

SendResult JackMidiBackend::sendAt(Output output, const QByteArray &message, MidiClock::time_point due)
{
    if (message.isEmpty())
        return SendResult::Sent;
    const Slot slot = output == Output::Synth ? Slot::SynthOut : Slot::VirtualOut;
    m_sendError.clear();
    if ((m_engine && m_engine->shutDown.load()) || (!m_engine && m_shutDownTold)) {
        m_sendError = QStringLiteral("the JACK server has shut down");
        return SendResult::Failed;
    }
    if (!m_engine || !m_engine->client || !m_engine->port(slot))
        return SendResult::NoPort;
    // Nothing goes to a synth that is not connected: the connection may have
    // gone since it was made (another program cut it, or the synth's port
    // went away).
    if (output == Output::Synth && !destinationConnected())
        return SendResult::NoPort;
    const size_t o = outputIndex(slot);
    const size_t size = static_cast<size_t>(message.size());
    const size_t largest = m_engine->largestEvent[o].load();
    if (largest > 0 && size > largest) {
        m_sendError = QStringLiteral("a message of %1 bytes is longer than JACK carries in one period (%2 bytes)")
                          .arg(size)
                          .arg(largest);
        return SendResult::Failed;
    }
    jack_ringbuffer_t *ring = m_engine->outputs[o];
    const OutHeader header{static_cast<quint32>(size), due == MidiClock::time_point() ? 0 : nanoseconds(due),
                           m_lastSequence + 1};
    const size_t needed = sizeof header + size;
    if (needed > OutputRingBytes - 1) {
        m_sendError = QStringLiteral("a message of %1 bytes is longer than the MIDI output holds").arg(size);
        return SendResult::Failed;
    }
    // A burst larger than the ring waits once for JACK to take some of it. A
    // ring that JACK takes nothing from refuses at once, until JACK takes
    // from it again, so that the GUI thread never waits on it for long.
    const QString stalled = QStringLiteral("JACK takes nothing from the MIDI output");
    if (jack_ringbuffer_write_space(ring) < needed) {
        if (m_stalled[o] && jack_ringbuffer_read_space(ring) >= m_stalledAt[o]) {
            m_sendError = stalled;
            return SendResult::Failed;
        }
        m_stalled[o] = false;
        const auto until = MidiClock::now() + RoomWait;
        while (jack_ringbuffer_write_space(ring) < needed) {
            if (m_engine->shutDown.load() || MidiClock::now() >= until) {
                m_stalled[o] = true;
                m_stalledAt[o] = jack_ringbuffer_read_space(ring);
                m_sendError = stalled;
                return SendResult::Failed;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    m_stalled[o] = false;
    jack_ringbuffer_write(ring, reinterpret_cast<const char *>(&header), sizeof header);
    jack_ringbuffer_write(ring, message.constData(), size);
    ++m_lastSequence;
    if (output == Output::Synth)
        m_lastSynthNumber = m_lastSequence;
    return SendResult::Sent;
}

void JackMidiBackend::withdrawTimedSends()
{
    if (m_engine)
        m_engine->withdrawnUpTo.store(m_lastSequence);
    disarmRequest();
}

bool JackMidiBackend::pushArmCommand(const ArmCommand &command)
{
    if (!m_engine || !m_engine->arms || jack_ringbuffer_write_space(m_engine->arms) < sizeof command)
        return false;
    jack_ringbuffer_write(m_engine->arms, reinterpret_cast<const char *>(&command), sizeof command);
    return true;
}

SendResult JackMidiBackend::armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                                       std::chrono::nanoseconds pause)
{
    m_sendError.clear();
    if ((m_engine && m_engine->shutDown.load()) || (!m_engine && m_shutDownTold)) {
        m_sendError = QStringLiteral("the JACK server has shut down");
        return SendResult::Failed;
    }
    if (!m_engine || !m_engine->client || !m_engine->port(Slot::SynthOut) || !destinationConnected())
        return SendResult::NoPort;
    const auto requestSize = static_cast<size_t>(request.size());
    const auto headSize = static_cast<size_t>(replyHead.size());
    if (requestSize == 0 || requestSize > ArmedBytes || headSize > ArmedBytes || replyLength < replyHead.size()) {
        m_sendError = QStringLiteral("a request of %1 bytes cannot be armed").arg(request.size());
        return SendResult::Failed;
    }
    ArmCommand command{};
    command.generation = ++m_armGeneration;
    command.requestSize = static_cast<quint32>(requestSize);
    command.headSize = static_cast<quint32>(headSize);
    command.replyLength = static_cast<quint32>(replyLength);
    // Whole frames, rounded up: the request never leaves before its pause is over.
    const double rate = jack_get_sample_rate(m_engine->client);
    command.pauseFrames = static_cast<quint32>(std::ceil(static_cast<double>(pause.count()) * rate / 1e9 - 1e-6));
    std::memcpy(command.request.data(), request.constData(), requestSize);
    std::memcpy(command.head.data(), replyHead.constData(), headSize);
    if (!pushArmCommand(command)) {
        m_sendError = QStringLiteral("JACK takes nothing from the MIDI output");
        return SendResult::Failed;
    }
    // One whose reply came already counts too: it leaves in its turn, before
    // those armed after it.
    m_armedSinceWithdrawal.push_back(command.generation);
    return SendResult::Sent;
}

void JackMidiBackend::disarmRequest()
{
    ArmCommand command{};
    command.generation = ++m_armGeneration;
    m_lastWithdrawal = command.generation;
    m_armedSinceWithdrawal.clear();
    pushArmCommand(command);
}

int JackMidiBackend::withdrawArmedRequests()
{
    const std::vector<quint64> armed = std::exchange(m_armedSinceWithdrawal, {});
    disarmRequest();
    if (!m_engine || !m_engine->client || armed.empty())
        return 0;
    // The chain is set off in the order armed: those up to the last that
    // left have left.
    auto left = [&] {
        const quint64 last = m_engine->armedLeft.load();
        return static_cast<int>(std::count_if(armed.begin(), armed.end(), [&](quint64 g) { return g <= last; }));
    };
    // Where every one has left, none is left to wait for.
    if (left() == static_cast<int>(armed.size()))
        return left();
    // The process callback takes the withdrawal at the start of its next
    // period; a request it set off before then may still leave.
    const quint64 withdrawal = m_armGeneration;
    const auto until = MidiClock::now() + WithdrawalWait;
    while (m_engine->armsTakenUpTo.load() < withdrawal) {
        if (m_engine->shutDown.load())
            return left();
        // A server that runs no period meanwhile: the request set off may
        // leave once it runs again, where it was set off already.
        if (MidiClock::now() >= until)
            return std::min(left() + 1, static_cast<int>(armed.size()));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return left();
}

QString JackMidiBackend::lastSendError() const
{
    return m_sendError;
}

Delivery JackMidiBackend::delivery(quint64 number) const
{
    if (number == 0 || number > m_lastSequence)
        return Delivery::Delivered;
    if (number <= m_retiredUpTo)
        return number <= m_retiredLostUpTo ? Delivery::Lost : Delivery::Delivered;
    if (!m_engine || !m_engine->client)
        return Delivery::Lost;
    if (number > m_engine->synthDoneUpTo.load())
        return m_engine->shutDown.load() ? Delivery::Lost : Delivery::Pending;
    const bool settled = m_engine->graphInProcess || number <= settledUpTo();
    if (number <= m_engine->synthLostUpTo.load())
        return Delivery::Lost;
    return settled ? Delivery::Delivered : Delivery::Pending;
}

quint64 JackMidiBackend::settledUpTo() const
{
    // What had left at the last look counts once SettleWait has passed since.
    const MidiClock::time_point now = MidiClock::now();
    if (m_settling && now - m_settling->at >= SettleWait) {
        m_settledUpTo = std::max(m_settledUpTo, m_settling->upTo);
        m_settling.reset();
    }
    const quint64 done = m_engine->synthDoneUpTo.load();
    if (!m_settling && done > m_settledUpTo)
        m_settling = Settling{done, now};
    return m_settledUpTo;
}

quint64 JackMidiBackend::interruptions() const
{
    return m_retiredInterruptions + (m_engine ? m_engine->xruns.load() : 0);
}

} // namespace MidiPlatform
