/*
 * Plays another JACK program through RtMidi, with one client for input and one for output. Opening
 * makes the client and then a virtual port or a connection to a named one. Incoming messages go
 * from RtMidi's thread through onMessage to take, which sorts out pings, runs the handler, records
 * the message and wakes waiting tests. m_mutex guards the records, the ping and the handler, while
 * sending has a lock of its own.
 */
#include "support/JackMidiPeer.h"

#include "platform/JackOpeningTurn.h"

#include <RtMidi.h>

#include <chrono>

namespace TestJack {

namespace {

// With a callback set, RtMidi hands its errors here instead of printing or throwing them.
void ignoreError(RtMidiError::Type, const std::string &, void *) {}

void onMessage(double, std::vector<unsigned char> *message, void *peer)
{
    // The bytes are copied, as the vector belongs to RtMidi and is used again after the callback.
    if (message && peer)
        static_cast<JackMidiPeer *>(peer)->take(
            QByteArray(reinterpret_cast<const char *>(message->data()), static_cast<qsizetype>(message->size())));
}

// RtMidi opens the port's JACK client as the port is made: in the turn of
// the client's name, as every opening of ours.
template <typename Port>
std::unique_ptr<Port> makePort(const QString &clientName)
{
    const std::string name = clientName.toStdString();
    // Held until the function returns, so it covers the whole construction of the port.
    const MidiPlatform::Jack::OpeningTurn turn(name.c_str());
    return std::make_unique<Port>(RtMidi::UNIX_JACK, name);
}

// Closing removes the socket of the client's name: in its turn too.
template <typename Port>
void closePort(std::unique_ptr<Port> &port, const QString &clientName)
{
    if (!port)
        return;
    const std::string name = clientName.toStdString();
    const MidiPlatform::Jack::OpeningTurn turn(name.c_str());
    port.reset();
}

// Compares the full name exactly and gives the first match, or -1 when no port has it.
template <typename Port>
int portIndex(Port &port, const QString &name)
{
    const std::string wanted = name.toStdString();
    for (unsigned int i = 0; i < port.getPortCount(); ++i)
        if (port.getPortName(i) == wanted)
            return static_cast<int>(i);
    return -1;
}

} // namespace

JackMidiPeer::JackMidiPeer(const QString &name)
    : m_name(name)
{
}

JackMidiPeer::~JackMidiPeer()
{
    // Closed here and not left to the members: m_in is declared before the mutex and the records,
    // so it would be destroyed after them while its callback could still use them.
    closePort(m_in, m_name + QStringLiteral(" In"));
    closePort(m_out, m_name + QStringLiteral(" Out"));
}

bool JackMidiPeer::openVirtualInput(const QString &port)
{
    try {
        m_in = makePort<RtMidiIn>(m_name + QStringLiteral(" In"));
        m_in->setErrorCallback(ignoreError);
        // RtMidi drops SysEx, timing and active sensing by default; false for each lets them all
        // through.
        m_in->ignoreTypes(false, false, false);
        // Set before the port opens, so that no message arrives without a callback to take it.
        m_in->setCallback(onMessage, this);
        m_in->openVirtualPort(port.toStdString());
        return true;
    } catch (const RtMidiError &) {
        // If making the port threw, m_in may still be null, which closePort accepts.
        closePort(m_in, m_name + QStringLiteral(" In"));
        return false;
    }
}

bool JackMidiPeer::openVirtualOutput(const QString &port)
{
    try {
        m_out = makePort<RtMidiOut>(m_name + QStringLiteral(" Out"));
        m_out->setErrorCallback(ignoreError);
        m_out->openVirtualPort(port.toStdString());
        return true;
    } catch (const RtMidiError &) {
        closePort(m_out, m_name + QStringLiteral(" Out"));
        return false;
    }
}

// Fills the same m_in as openVirtualInput, so a peer has one input, either virtual or connected.
// The source must exist already: the ports are searched once, without waiting.
bool JackMidiPeer::listenTo(const QString &source)
{
    try {
        m_in = makePort<RtMidiIn>(m_name + QStringLiteral(" In"));
        m_in->setErrorCallback(ignoreError);
        m_in->ignoreTypes(false, false, false);
        m_in->setCallback(onMessage, this);
        const int index = portIndex(*m_in, source);
        if (index < 0)
            return false;
        m_in->openPort(static_cast<unsigned int>(index), "in");
        return true;
    } catch (const RtMidiError &) {
        closePort(m_in, m_name + QStringLiteral(" In"));
        return false;
    }
}

bool JackMidiPeer::sendTo(const QString &destination)
{
    try {
        m_out = makePort<RtMidiOut>(m_name + QStringLiteral(" Out"));
        m_out->setErrorCallback(ignoreError);
        const int index = portIndex(*m_out, destination);
        if (index < 0)
            return false;
        m_out->openPort(static_cast<unsigned int>(index), "out");
        return true;
    } catch (const RtMidiError &) {
        closePort(m_out, m_name + QStringLiteral(" Out"));
        return false;
    }
}

void JackMidiPeer::send(const QByteArray &message)
{
    // Keeps senders on several threads apart. It is not m_mutex, so a long send does not hold up
    // the recording of messages.
    std::lock_guard lock(m_sendMutex);
    if (!m_out || message.isEmpty())
        return;
    try {
        m_out->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                           static_cast<size_t>(message.size()));
    } catch (const RtMidiError &) {
    }
}

// A message already being taken may still run the old handler after this returns, since take works
// on a copy.
void JackMidiPeer::setHandler(std::function<void(const QByteArray &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void JackMidiPeer::setPing(const QByteArray &ping)
{
    std::lock_guard lock(m_mutex);
    m_ping = ping;
}

int JackMidiPeer::pingsReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_pings;
}

void JackMidiPeer::take(const QByteArray &message)
{
    {
        std::lock_guard lock(m_mutex);
        // An empty ping matches nothing, which is how the counting is off at first. A ping returns
        // early, so it does not wake waitForReceived.
        if (!m_ping.isEmpty() && message == m_ping) {
            ++m_pings;
            return;
        }
    }
    // The message counts as received only once its handler has run, so that a
    // test waiting for it sees everything the handler did (or chose not to do).
    std::function<void(const QByteArray &)> handler;
    {
        // Copied so that the handler runs without the lock and may itself call received() or
        // setHandler(); the mutex is not recursive.
        std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    if (handler)
        handler(message);
    {
        std::lock_guard lock(m_mutex);
        m_received.append(message);
    }
    m_arrived.notify_all();
}

QList<QByteArray> JackMidiPeer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

// Leaves the count of pings as it is.
void JackMidiPeer::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool JackMidiPeer::waitForReceived(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Counts everything since the last clearReceived, not since this call: with 2 messages
    // recorded, a count of 3 waits for one more.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

} // namespace TestJack
