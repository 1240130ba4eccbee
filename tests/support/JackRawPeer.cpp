/*
 * Plays a JACK client without RtMidi, so that a test decides which period and frame each event
 * goes out in and sees when each one came in. open makes the client and its ports and activates
 * it; from then on JACK calls process once a period on its own thread. There, input events are
 * recorded and one queued list is written to the output. The test's thread queues, reads and waits
 * through the same m_mutex, mostly by polling.
 */
#include "support/JackRawPeer.h"

#include "platform/JackOpeningTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <optional>
#include <thread>

namespace TestJack {

namespace {

int onProcess(jack_nframes_t frames, void *peer)
{
    return static_cast<JackRawPeer *>(peer)->process(frames);
}

// May come while process holds m_mutex, so the count is atomic and takes no lock.
int onXrun(void *peer)
{
    static_cast<JackRawPeer *>(peer)->countXrun();
    return 0;
}

// Looks at the peer's records under its lock every 2 ms, running the event
// loop between, until `look` has its answer, or gives false once timeoutMs
// has passed.
template <typename Look>
bool waitOn(InheritingMutex &mutex, Look look, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        {
            // Released before events run and the thread sleeps, so that process can get in and
            // event handlers may call the peer. `look` itself runs under the lock and must not
            // call methods that take it.
            std::lock_guard lock(mutex);
            if (const std::optional<bool> answer = look())
                return *answer;
        }
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

// On the same clock as the times in received(), so that a test can compare them with its own.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(JackRawPeer::Clock::now().time_since_epoch()).count();
}

} // namespace

JackRawPeer::JackRawPeer(const QString &name)
    : m_name(name)
{
}

JackRawPeer::~JackRawPeer()
{
    close();
}

bool JackRawPeer::open()
{
    // The ports are there before activation, so the first period already has them. The first step
    // that fails ends the chain.
    return openClient() && registerOutput() && registerInput() && activate();
}

bool JackRawPeer::openClient()
{
    jack_status_t status;
    // JackNoStartServer makes the opening fail when no server runs, rather than start one.
    m_client = MidiPlatform::Jack::openClientInTurn(m_name.toUtf8().constData(), JackNoStartServer, &status);
    if (!m_client)
        return false;
    // JACK wants its callbacks set while the client is inactive, so this comes before activate.
    jack_set_process_callback(m_client, onProcess, this);
    jack_set_xrun_callback(m_client, onXrun, this);
    return true;
}

bool JackRawPeer::activate()
{
    return jack_activate(m_client) == 0;
}

bool JackRawPeer::registerOutput()
{
    jack_port_t *port = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Only the pointer is set under the lock, because process reads it; the registration itself
    // runs without it.
    std::lock_guard lock(m_mutex);
    m_out = port;
    return port != nullptr;
}

void JackRawPeer::close()
{
    if (!m_client)
        return;
    // After this process is no longer called, so the pointers below can be cleared without the
    // lock.
    jack_deactivate(m_client);
    MidiPlatform::Jack::closeClientInTurn(m_client);
    m_client = nullptr;
    m_in = m_out = nullptr;
}

void JackRawPeer::sendEvents(const QList<QByteArray> &events)
{
    QList<std::pair<QByteArray, unsigned>> period;
    // Puts all events in one period on successive frames: three events get frames 0, 1 and 2. An
    // empty list still uses up a period.
    for (const QByteArray &event : events)
        period.append({event, static_cast<unsigned>(period.size())});
    std::lock_guard lock(m_mutex);
    m_pending.append(period);
}

// The frames must not decrease within the list, since JACK accepts the events of a buffer only in
// order of time.
void JackRawPeer::sendEventsAt(const QList<std::pair<QByteArray, unsigned>> &events)
{
    std::lock_guard lock(m_mutex);
    m_pending.append(events);
}

void JackRawPeer::sendEventsApart(const QList<QByteArray> &events)
{
    std::lock_guard lock(m_mutex);
    // Each event is a list of its own at frame 0, so three events leave in three successive
    // periods.
    for (const QByteArray &event : events)
        m_pending.append(QList<std::pair<QByteArray, unsigned>>{{event, 0u}});
}

// True means that the last list was written to the output buffer, not that a receiver has it. With
// runEvents false, the caller's event loop stands still meanwhile.
bool JackRawPeer::waitSent(int timeoutMs, bool runEvents) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.isEmpty())
                return true;
        }
        if (clock.elapsed() > timeoutMs)
            return false;
        if (runEvents)
            QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

QList<JackRawPeer::Event> JackRawPeer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool JackRawPeer::waitForReceived(int count, int timeoutMs) const
{
    return waitOn(m_mutex, [&]() -> std::optional<bool> {
        if (m_received.size() >= count)
            return true;
        return std::nullopt;
    }, timeoutMs);
}

bool JackRawPeer::waitPeriods(int count, int timeoutMs) const
{
    // Read before waitOn, since periods() takes the same lock. At 40 periods a count of 3 waits
    // for 43.
    const quint64 until = periods() + static_cast<quint64>(count);
    return waitOn(m_mutex, [&]() -> std::optional<bool> {
        if (m_periods >= until)
            return true;
        return std::nullopt;
    }, timeoutMs);
}

bool JackRawPeer::waitForReceivedWithin(int count, int periods, int timeoutMs) const
{
    const quint64 until = this->periods() + static_cast<quint64>(periods);
    return waitOn(m_mutex, [&]() -> std::optional<bool> {
        // Checked before the periods, so that a message arriving in the last allowed period still
        // counts.
        if (m_received.size() >= count)
            return true;
        if (m_periods >= until)
            return false;
        return std::nullopt;
    }, timeoutMs);
}

quint64 JackRawPeer::periods() const
{
    std::lock_guard lock(m_mutex);
    return m_periods;
}

int JackRawPeer::xruns() const
{
    return m_xruns.load();
}

void JackRawPeer::countXrun()
{
    m_xruns.fetch_add(1);
}

void JackRawPeer::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

void JackRawPeer::setPing(const QByteArray &ping)
{
    std::lock_guard lock(m_mutex);
    m_ping = ping;
}

int JackRawPeer::pingsReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_pings;
}

void JackRawPeer::unregisterInput()
{
    jack_port_t *port = nullptr;
    {
        // Only the pointer is read under the lock. Holding it through the unregistering would
        // block process, which takes the same lock.
        std::lock_guard lock(m_mutex);
        port = m_in;
    }
    if (!port)
        return;
    // The peer reads its port for as long as the server has it: what reached
    // it before it went is received, as a program receives it.
    jack_port_unregister(m_client, port);
    std::lock_guard lock(m_mutex);
    m_in = nullptr;
}

bool JackRawPeer::registerInput()
{
    jack_port_t *port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    std::lock_guard lock(m_mutex);
    m_in = port;
    return port != nullptr;
}

void JackRawPeer::stallOnce(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    // Used up by the next period, which sleeps with the lock held, so calls such as received()
    // wait as well.
    m_stall = duration;
}

void JackRawPeer::holdInputOnce(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_holdInput = duration;
}

bool JackRawPeer::holdingInput() const
{
    std::lock_guard lock(m_mutex);
    return m_holding;
}

// A test's peer: a lock here is no harm.
int JackRawPeer::process(unsigned frames)
{
    std::unique_lock lock(m_mutex);
    // The hold waits for a period that brings input, and sleeps before any of it is recorded.
    if (m_in && m_holdInput.count() > 0) {
        void *peek = jack_port_get_buffer(m_in, frames);
        if (peek && jack_midi_get_event_count(peek) > 0) {
            const std::chrono::milliseconds hold = std::exchange(m_holdInput, std::chrono::milliseconds(0));
            m_holding = true;
            // Let go during the sleep, so that holdingInput() can answer and the test can queue
            // events. m_in may change meanwhile, so it is read again below.
            lock.unlock();
            std::this_thread::sleep_for(hold);
            lock.lock();
            m_holding = false;
        }
    }
    jack_nframes_t start = 0;
    jack_time_t startUs = 0;
    jack_time_t nextUs = 0;
    float periodUs = 0;
    jack_get_cycle_times(m_client, &start, &startUs, &nextUs, &periodUs);
    // JACK's clock counts microseconds from a start of its own; this is its distance from Clock,
    // measured anew each period.
    const qint64 offsetNs = nowNs() - static_cast<qint64>(jack_get_time()) * 1000;
    const double nsPerFrame = frames ? (static_cast<double>(nextUs - startUs) * 1000.0 / frames) : 0.0;
    void *inBuffer = m_in ? jack_port_get_buffer(m_in, frames) : nullptr;
    if (inBuffer) {
        void *buffer = inBuffer;
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0)
                continue;
            // Start of the period plus the event's share of it: with 500 frames in 10000 µs a
            // frame is 20000 ns, so frame 250 lies 5 ms in.
            const qint64 at = static_cast<qint64>(startUs) * 1000 + offsetNs + static_cast<qint64>(event.time * nsPerFrame);
            const QByteArray bytes(reinterpret_cast<const char *>(event.buffer), static_cast<qsizetype>(event.size));
            if (!m_ping.isEmpty() && bytes == m_ping) {
                ++m_pings;
                continue;
            }
            m_received.append({bytes, Clock::time_point(std::chrono::nanoseconds(at)), event.time});
        }
    }
    if (m_out) {
        void *buffer = jack_port_get_buffer(m_out, frames);
        // Needed each period, even with nothing to send, as the buffer may still hold old events.
        jack_midi_clear_buffer(buffer);
        if (!m_pending.isEmpty()) {
            const auto events = m_pending.takeFirst();
            // A frame past the end goes to the last one: 600 in a period of 512 becomes 511.
            for (const auto &[event, frame] : events)
                jack_midi_event_write(buffer, std::min<jack_nframes_t>(frame, frames - 1),
                                      reinterpret_cast<const jack_midi_data_t *>(event.constData()),
                                      static_cast<size_t>(event.size()));
        }
    }
    if (m_stall.count() > 0) {
        std::this_thread::sleep_for(m_stall);
        m_stall = std::chrono::milliseconds(0);
    }
    // Counted last and under the same lock as the records, so whoever sees the new number also
    // sees that period's events.
    ++m_periods;
    return 0;
}

} // namespace TestJack
