// The JACK backend on the GUI thread: what arrived and what the server
// told, taken from the engine when it wakes the GUI thread.
#include "platform/JackMidiBackend.h"

#include "platform/JackEngine.h"
#include "platform/Logging.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace MidiPlatform {

using namespace Jack;

namespace {

Input inputOf(int slot)
{
    return slot == 0 ? Input::Synth : slot == 1 ? Input::Keyboard : Input::VirtualDestination;
}

} // namespace

JackMidiBackend::JackMidiBackend()
{
    logOnThisThread();
}

JackMidiBackend::~JackMidiBackend()
{
    m_reopen.reset();
    if (m_engine && m_engine->client && !m_engine->shutDown.load())
        drainAndCount();
    closeClient();
}

void JackMidiBackend::takeInput()
{
    if (!m_engine)
        return;
    char bytes[64];
    while (::read(m_engine->wakeRead, bytes, sizeof bytes) > 0) {
    }
    m_engine->wakePending.store(false);
    logRealTimeMessages();
    if (const quint64 dropped = m_engine->droppedInput.exchange(0))
        qCWarning(lcMidi) << "MIDI input came faster than the program took it:" << dropped << "bytes were dropped";
    // Gone when a handler closes or replaces this backend: what is left in
    // the ring goes with it.
    const QPointer<QSocketNotifier> alive(m_wake.get());
    if (m_engine->shutDown.load()) {
        serverStopped();
        return;
    }
    if (m_engine->portsChanged.exchange(false)) {
        m_engine->refreshListened();
        tell(ServiceNews::PortsChanged);
        if (!alive)
            return;
    }
    if (m_engine->connectionsChanged.exchange(false)) {
        m_engine->refreshListened();
        tell(ServiceNews::ConnectionsChanged);
        if (!alive)
            return;
    }
    jack_ringbuffer_t *ring = m_engine->input;
    // One message at a time from the ring: a handler that opens an event
    // loop of its own takes the later ones there, in their order.
    for (;;) {
        if (!alive)
            return;
        InHeader header;
        if (jack_ringbuffer_peek(ring, reinterpret_cast<char *>(&header), sizeof header) != sizeof header
            || jack_ringbuffer_read_space(ring) < sizeof header + header.size)
            return;
        jack_ringbuffer_read_advance(ring, sizeof header);
        QByteArray event(static_cast<qsizetype>(header.size), Qt::Uninitialized);
        jack_ringbuffer_read(ring, event.data(), header.size);
        if (header.input == LeftForSynth) {
            tellSent(event);
            continue;
        }
        if (header.input >= InputSlots)
            continue;
        const MidiClock::time_point arrived{std::chrono::nanoseconds(header.arrivedNs)};
        const Input input = inputOf(header.input);
        const QList<QByteArray> messages = m_assembly[header.input].take(event, header.gapBefore != 0);
        // The event that ended the reply awaited set off a request armed
        // since the last withdrawal: the message it ended says so.
        std::optional<MidiClock::time_point> setOff;
        if (header.setOffGeneration != 0 && header.setOffGeneration > m_lastWithdrawal)
            setOff = MidiClock::time_point(std::chrono::nanoseconds(header.setOffNs));
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (!alive)
                return;
            deliver(input, messages[i], arrived, i + 1 == messages.size() ? setOff : std::nullopt);
        }
    }
}

void JackMidiBackend::resetAssemblies()
{
    for (SysexAssembly &assembly : m_assembly)
        assembly.reset();
}

} // namespace MidiPlatform
