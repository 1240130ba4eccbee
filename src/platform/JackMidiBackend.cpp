#include "platform/JackMidiBackend.h"

#include "platform/Logging.h"

#include <QPointer>
#include <QSocketNotifier>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace MidiPlatform {

namespace {

const char *const ClientName = "Rodev";
const char *const SynthOutPort = "outport";
const char *const SynthInPort = "inport";
const char *const KeyboardInPort = "keyboard";

constexpr int InputSlots = 3;  // synth, keyboard, virtual destination
constexpr int OutputSlots = 2; // synth, virtual source

// What the GUI thread waits for at most: the process callback to leave a
// port alone, an output to empty, room in an output's ring.
constexpr auto CallbackWait = std::chrono::seconds(1);
constexpr auto DrainWait = std::chrono::milliseconds(500);
constexpr auto RoomWait = std::chrono::seconds(2);

qint64 nanoseconds(MidiClock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// One message in an output ring: its header, then its bytes.
struct OutHeader
{
    quint32 size;
    qint64 dueNs; // on MidiClock; 0 for "at once"
    quint64 sequence;
};

// One message in the input ring: its header, then its bytes.
struct InHeader
{
    quint32 size;
    quint32 input; // 0 synth, 1 keyboard, 2 virtual destination
    qint64 arrivedNs;
};

void quietJack(const char *) {}

void jackError(const char *message)
{
    qCWarning(lcMidi).noquote() << "JACK:" << message;
}

void jackInfo(const char *message)
{
    qCDebug(lcMidi).noquote() << "JACK:" << message;
}

Input inputOf(int slot)
{
    return slot == 0 ? Input::Synth : slot == 1 ? Input::Keyboard : Input::VirtualDestination;
}

bool isRealTime(unsigned char byte)
{
    return byte >= 0xF8;
}

} // namespace

struct JackMidiBackend::Engine
{
    jack_client_t *client = nullptr;
    // Read by the process callback; set and cleared by the GUI thread.
    std::array<std::atomic<jack_port_t *>, static_cast<size_t>(Slot::Count)> ports{};
    // The process callback is running (see retire()).
    std::atomic<bool> inProcess{false};
    std::atomic<bool> shutDown{false};
    jack_ringbuffer_t *input = nullptr;
    std::array<jack_ringbuffer_t *, OutputSlots> outputs{};
    // The largest event that fits an empty buffer of each output; 0 until known.
    std::array<std::atomic<size_t>, OutputSlots> largestEvent{};
    std::atomic<quint64> droppedInput{0};
    // Messages with a due time numbered up to this one are withdrawn.
    std::atomic<quint64> withdrawnUpTo{0};
    // The GUI thread's wake-up: one byte into the pipe while none is pending.
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> wakePending{false};

    ~Engine()
    {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
        if (input)
            jack_ringbuffer_free(input);
        for (jack_ringbuffer_t *ring : outputs) {
            if (ring)
                jack_ringbuffer_free(ring);
        }
        if (wakeRead >= 0)
            ::close(wakeRead);
        if (wakeWrite >= 0)
            ::close(wakeWrite);
    }

    jack_port_t *port(Slot slot) const { return ports[static_cast<size_t>(slot)].load(); }

    bool registerPort(Slot slot, const QString &name, bool output)
    {
        if (!client || shutDown.load())
            return false;
        const QByteArray utf8 = name.toUtf8();
        jack_port_t *registered = jack_port_register(client, utf8.constData(), JACK_DEFAULT_MIDI_TYPE,
                                                     output ? JackPortIsOutput : JackPortIsInput, 0);
        if (!registered) {
            qCWarning(lcMidi).noquote() << "JACK refused the port" << name;
            return false;
        }
        ports[static_cast<size_t>(slot)].store(registered);
        return true;
    }

    // A virtual port, also found under the name it would have as a client
    // of its own ("name:name").
    bool registerVirtual(Slot slot, const QString &name)
    {
        if (!registerPort(slot, name, slot == Slot::VirtualOut))
            return false;
        const QByteArray alias = (name + QLatin1Char(':') + name).toUtf8();
        jack_port_set_alias(port(slot), alias.constData());
        return true;
    }

    void wake()
    {
        if (!wakePending.exchange(true)) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
        }
    }

    // JACK's real-time thread: nothing here allocates, locks or waits.
    int process(jack_nframes_t frames)
    {
        inProcess.store(true);
        const qint64 now = nanoseconds(MidiClock::now());
        bool arrived = false;
        for (int slot = 0; slot < InputSlots; ++slot) {
            jack_port_t *in = ports[static_cast<size_t>(slot)].load();
            void *buffer = in ? jack_port_get_buffer(in, frames) : nullptr;
            if (!buffer)
                continue;
            const jack_nframes_t count = jack_midi_get_event_count(buffer);
            for (jack_nframes_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                    continue;
                const InHeader header{static_cast<quint32>(event.size), static_cast<quint32>(slot), now};
                if (jack_ringbuffer_write_space(input) < sizeof header + event.size) {
                    droppedInput.fetch_add(event.size);
                    continue;
                }
                jack_ringbuffer_write(input, reinterpret_cast<const char *>(&header), sizeof header);
                jack_ringbuffer_write(input, reinterpret_cast<const char *>(event.buffer), event.size);
                arrived = true;
            }
        }
        if (arrived)
            wake();
        for (int o = 0; o < OutputSlots; ++o)
            hand(o, frames, now);
        inProcess.store(false);
        return 0;
    }

    // Hands the output's due messages to its port buffer, in order, as many
    // as fit this period.
    void hand(int o, jack_nframes_t frames, qint64 now)
    {
        jack_port_t *out = ports[static_cast<size_t>(Slot::SynthOut) + static_cast<size_t>(o)].load();
        void *buffer = out ? jack_port_get_buffer(out, frames) : nullptr;
        if (buffer) {
            jack_midi_clear_buffer(buffer);
            largestEvent[static_cast<size_t>(o)].store(jack_midi_max_event_size(buffer));
        }
        jack_ringbuffer_t *ring = outputs[static_cast<size_t>(o)];
        for (;;) {
            OutHeader header;
            if (jack_ringbuffer_peek(ring, reinterpret_cast<char *>(&header), sizeof header) != sizeof header)
                return;
            if (jack_ringbuffer_read_space(ring) < sizeof header + header.size)
                return; // still being written
            if (header.dueNs != 0 && header.sequence <= withdrawnUpTo.load()) {
                jack_ringbuffer_read_advance(ring, sizeof header + header.size);
                continue;
            }
            if (header.dueNs > now)
                return; // not due: it and everything behind it wait
            if (buffer) {
                jack_midi_data_t *room = jack_midi_event_reserve(buffer, 0, header.size);
                if (!room && jack_midi_get_event_count(buffer) > 0)
                    return; // this period is full: the next one takes it
                jack_ringbuffer_read_advance(ring, sizeof header);
                if (room)
                    jack_ringbuffer_read(ring, reinterpret_cast<char *>(room), header.size);
                else
                    jack_ringbuffer_read_advance(ring, header.size); // larger than any period takes
            } else {
                // The port has gone: what was meant for it goes with it.
                jack_ringbuffer_read_advance(ring, sizeof header + header.size);
            }
        }
    }

    // Takes the port away from the process callback and waits until the
    // callback no longer uses it. GUI thread.
    jack_port_t *retire(Slot slot)
    {
        jack_port_t *port = ports[static_cast<size_t>(slot)].exchange(nullptr);
        const auto until = MidiClock::now() + CallbackWait;
        while (inProcess.load() && MidiClock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        return port;
    }
};

namespace {

int onProcess(jack_nframes_t frames, void *engine)
{
    return static_cast<JackMidiBackend::Engine *>(engine)->process(frames);
}

void onShutdown(void *engine)
{
    auto *e = static_cast<JackMidiBackend::Engine *>(engine);
    e->shutDown.store(true);
    e->wake();
}

} // namespace

JackMidiBackend::JackMidiBackend() = default;

JackMidiBackend::~JackMidiBackend()
{
    if (m_engine && m_engine->client) {
        for (Slot slot : {Slot::SynthOut, Slot::VirtualOut})
            drainOutput(slot);
    }
    closeClient();
}

QString JackMidiBackend::clientName() const
{
    return m_engine && m_engine->client ? QString::fromUtf8(jack_get_client_name(m_engine->client)) : QString();
}

std::unique_ptr<JackMidiBackend::Engine> JackMidiBackend::openEngine(const QString &virtualSource,
                                                                    const QString &virtualDestination)
{
    auto engine = std::make_unique<Engine>();
    int fds[2];
    if (::pipe(fds) != 0) {
        qCWarning(lcMidi).noquote() << "Opening JACK failed: no pipe:" << QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    engine->wakeRead = fds[0];
    engine->wakeWrite = fds[1];
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    engine->input = jack_ringbuffer_create(InputRingBytes);
    for (jack_ringbuffer_t *&ring : engine->outputs)
        ring = jack_ringbuffer_create(OutputRingBytes);
    if (!engine->input || !engine->outputs[0] || !engine->outputs[1])
        return nullptr;

    // No server is started, and one that is not there is not complained about.
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
    jack_status_t status;
    engine->client = jack_client_open(ClientName, JackNoStartServer, &status);
    jack_set_error_function(jackError);
    jack_set_info_function(jackInfo);
    if (!engine->client) {
        qCDebug(lcMidi) << "No JACK server answers; status" << Qt::hex << static_cast<int>(status);
        return nullptr;
    }
    jack_set_process_callback(engine->client, onProcess, engine.get());
    jack_on_shutdown(engine->client, onShutdown, engine.get());
    if (!engine->registerPort(Slot::SynthOut, QLatin1String(SynthOutPort), true)
        || !engine->registerPort(Slot::SynthIn, QLatin1String(SynthInPort), false)
        || jack_activate(engine->client) != 0) {
        qCWarning(lcMidi) << "Opening the JACK client failed";
        return nullptr;
    }
    if (!virtualSource.isEmpty())
        engine->registerVirtual(Slot::VirtualOut, virtualSource);
    if (!virtualDestination.isEmpty())
        engine->registerVirtual(Slot::VirtualIn, virtualDestination);
    return engine;
}

namespace {

// A client being opened, or opened, ahead of the backend that takes it.
std::mutex aheadMutex;
std::future<std::unique_ptr<JackMidiBackend::Engine>> aheadEngine;

} // namespace

void JackMidiBackend::openAhead(const QString &virtualSource, const QString &virtualDestination)
{
    const std::lock_guard lock(aheadMutex);
    if (!aheadEngine.valid())
        aheadEngine = std::async(std::launch::async, &JackMidiBackend::openEngine, virtualSource, virtualDestination);
}

void JackMidiBackend::discardOpenedAhead()
{
    std::future<std::unique_ptr<Engine>> ahead;
    {
        const std::lock_guard lock(aheadMutex);
        ahead = std::move(aheadEngine);
    }
    if (ahead.valid())
        ahead.get().reset();
}

bool JackMidiBackend::open()
{
    close();
    closeClient();
    {
        std::future<std::unique_ptr<Engine>> ahead;
        {
            const std::lock_guard lock(aheadMutex);
            ahead = std::move(aheadEngine);
        }
        m_engine = ahead.valid() ? ahead.get() : openEngine(QString(), QString());
    }
    if (!m_engine)
        return false;
    m_wake = std::make_unique<QSocketNotifier>(m_engine->wakeRead, QSocketNotifier::Read);
    QObject::connect(m_wake.get(), &QSocketNotifier::activated, m_wake.get(), [this] { takeInput(); });
    return true;
}

void JackMidiBackend::closeClient()
{
    m_wake.reset();
    m_engine.reset();
    for (QByteArray &partial : m_partial)
        partial.clear();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
}

void JackMidiBackend::close()
{
    if (!m_engine || !m_engine->client)
        return;
    for (Slot slot : {Slot::SynthOut, Slot::VirtualOut})
        drainOutput(slot);
    for (Slot slot : {Slot::SynthOut, Slot::SynthIn, Slot::KeyboardIn, Slot::VirtualOut})
        unregisterPort(slot);
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_partial[0].clear();
    m_partial[1].clear();
    if (!m_engine->port(Slot::VirtualIn))
        closeClient();
}

bool JackMidiBackend::registerPort(Slot slot, const QString &name, bool output)
{
    return m_engine && m_engine->registerPort(slot, name, output);
}

void JackMidiBackend::unregisterPort(Slot slot)
{
    if (!m_engine || !m_engine->client)
        return;
    if (jack_port_t *port = m_engine->retire(slot))
        jack_port_unregister(m_engine->client, port);
}

void JackMidiBackend::drainOutput(Slot slot)
{
    if (!m_engine || !m_engine->client || !m_engine->port(slot))
        return;
    jack_ringbuffer_t *ring = m_engine->outputs[static_cast<size_t>(slot) - static_cast<size_t>(Slot::SynthOut)];
    const auto until = MidiClock::now() + DrainWait;
    while (jack_ringbuffer_read_space(ring) > 0 && !m_engine->shutDown.load() && MidiClock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

QString JackMidiBackend::portName(Slot slot) const
{
    jack_port_t *port = m_engine ? m_engine->port(slot) : nullptr;
    return port ? QString::fromUtf8(jack_port_name(port)) : QString();
}

bool JackMidiBackend::createVirtual(Slot slot, const QString &name)
{
    if (!m_engine)
        return false;
    // One opened ahead under that name is taken as it is.
    if (jack_port_t *port = m_engine->port(slot)) {
        if (QString::fromUtf8(jack_port_short_name(port)) == name)
            return true;
        unregisterPort(slot);
    }
    return m_engine->registerVirtual(slot, name);
}

bool JackMidiBackend::createVirtualSource(const QString &name)
{
    return createVirtual(Slot::VirtualOut, name);
}

bool JackMidiBackend::createVirtualDestination(const QString &name)
{
    return createVirtual(Slot::VirtualIn, name);
}

QList<Endpoint> JackMidiBackend::endpoints(unsigned long flags) const
{
    QList<Endpoint> list;
    if (!m_engine || !m_engine->client || m_engine->shutDown.load())
        return list;
    const char **names = jack_get_ports(m_engine->client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!names)
        return list;
    for (const char **name = names; *name; ++name) {
        jack_port_t *port = jack_port_by_name(m_engine->client, *name);
        if (!port || jack_port_is_mine(m_engine->client, port))
            continue;
        const QString full = QString::fromUtf8(*name);
        list.append({full, full});
    }
    jack_free(names);
    return list;
}

QList<Endpoint> JackMidiBackend::sources()
{
    return endpoints(JackPortIsOutput);
}

QList<Endpoint> JackMidiBackend::destinations()
{
    return endpoints(JackPortIsInput);
}

bool JackMidiBackend::connectInput(Slot slot, const QString &id)
{
    jack_port_t *ours = m_engine->port(slot);
    if (!ours)
        return false;
    jack_port_disconnect(m_engine->client, ours);
    const QByteArray theirs = id.toUtf8();
    jack_port_t *port = jack_port_by_name(m_engine->client, theirs.constData());
    if (!port || jack_port_is_mine(m_engine->client, port) || !(jack_port_flags(port) & JackPortIsOutput))
        return false;
    const int result = jack_connect(m_engine->client, theirs.constData(), jack_port_name(ours));
    return result == 0 || result == EEXIST;
}

bool JackMidiBackend::connectSource(Input input, const QString &id)
{
    if (!m_engine || !m_engine->client || input == Input::VirtualDestination)
        return false;
    if (input == Input::Synth) {
        m_synthSource.clear();
        if (connectInput(Slot::SynthIn, id))
            m_synthSource = id;
        return !m_synthSource.isEmpty();
    }
    // The keyboard's port is there only while it serves a keyboard.
    m_keyboardSource.clear();
    if (!m_engine->port(Slot::KeyboardIn) && !registerPort(Slot::KeyboardIn, QLatin1String(KeyboardInPort), false))
        return false;
    if (connectInput(Slot::KeyboardIn, id)) {
        m_keyboardSource = id;
        return true;
    }
    unregisterPort(Slot::KeyboardIn);
    m_partial[1].clear();
    return false;
}

void JackMidiBackend::disconnectSource(Input input)
{
    if (!m_engine || !m_engine->client)
        return;
    if (input == Input::Keyboard) {
        m_keyboardSource.clear();
        unregisterPort(Slot::KeyboardIn);
        m_partial[1].clear();
    } else if (input == Input::Synth) {
        m_synthSource.clear();
        if (jack_port_t *port = m_engine->port(Slot::SynthIn))
            jack_port_disconnect(m_engine->client, port);
    }
}

bool JackMidiBackend::connectDestination(const QString &id)
{
    m_destination.clear();
    if (!m_engine || !m_engine->client)
        return false;
    jack_port_t *ours = m_engine->port(Slot::SynthOut);
    if (!ours)
        return false;
    // What was meant for the last destination reaches it first.
    drainOutput(Slot::SynthOut);
    jack_port_disconnect(m_engine->client, ours);
    const QByteArray theirs = id.toUtf8();
    jack_port_t *port = jack_port_by_name(m_engine->client, theirs.constData());
    if (!port || jack_port_is_mine(m_engine->client, port) || !(jack_port_flags(port) & JackPortIsInput))
        return false;
    const int result = jack_connect(m_engine->client, jack_port_name(ours), theirs.constData());
    if (result == 0 || result == EEXIST)
        m_destination = id;
    return !m_destination.isEmpty();
}

void JackMidiBackend::disconnectDestination()
{
    m_destination.clear();
    if (!m_engine || !m_engine->client)
        return;
    if (jack_port_t *ours = m_engine->port(Slot::SynthOut)) {
        drainOutput(Slot::SynthOut);
        jack_port_disconnect(m_engine->client, ours);
    }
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
    if (!m_engine || !m_engine->client || !m_engine->port(slot) || (output == Output::Synth && m_destination.isEmpty()))
        return SendResult::NoPort;
    m_sendError.clear();
    if (m_engine->shutDown.load()) {
        m_sendError = QStringLiteral("the JACK server has shut down");
        return SendResult::Failed;
    }
    const size_t o = static_cast<size_t>(slot) - static_cast<size_t>(Slot::SynthOut);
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
    // A burst larger than the ring waits for JACK to take some of it.
    const auto until = MidiClock::now() + RoomWait;
    while (jack_ringbuffer_write_space(ring) < needed) {
        if (m_engine->shutDown.load() || MidiClock::now() >= until) {
            m_sendError = QStringLiteral("JACK takes nothing from the MIDI output");
            return SendResult::Failed;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    jack_ringbuffer_write(ring, reinterpret_cast<const char *>(&header), sizeof header);
    jack_ringbuffer_write(ring, message.constData(), size);
    ++m_lastSequence;
    return SendResult::Sent;
}

void JackMidiBackend::withdrawTimedSends()
{
    if (m_engine)
        m_engine->withdrawnUpTo.store(m_lastSequence);
}

QString JackMidiBackend::lastSendError() const
{
    return m_sendError;
}

void JackMidiBackend::takeInput()
{
    if (!m_engine)
        return;
    char bytes[64];
    while (::read(m_engine->wakeRead, bytes, sizeof bytes) > 0) {
    }
    m_engine->wakePending.store(false);
    if (const quint64 dropped = m_engine->droppedInput.exchange(0))
        qCWarning(lcMidi) << "MIDI input came faster than the program took it:" << dropped << "bytes were dropped";
    if (m_engine->shutDown.load() && !m_shutDownLogged) {
        m_shutDownLogged = true;
        qCWarning(lcMidi) << "The JACK server has shut down: MIDI stops until the ports are opened again";
    }
    jack_ringbuffer_t *ring = m_engine->input;
    // Gone when a handler closes or replaces this backend: what is left in
    // the ring goes with it.
    const QPointer<QSocketNotifier> alive(m_wake.get());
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
        if (header.input >= InputSlots)
            continue;
        const MidiClock::time_point arrived{std::chrono::nanoseconds(header.arrivedNs)};
        const Input input = inputOf(static_cast<int>(header.input));
        QByteArray &partial = m_partial[header.input];
        const auto first = static_cast<unsigned char>(event.front());
        const bool ends = static_cast<unsigned char>(event.back()) == 0xF7;
        if (!partial.isEmpty()) {
            if (event.size() == 1 && isRealTime(first)) {
                deliver(input, event, arrived); // real time runs through a sysex
                continue;
            }
            if (first < 0x80) {
                // The next piece of a sysex that came in several events.
                if (partial.size() + event.size() > MaxReassembledBytes) {
                    partial.clear();
                    continue;
                }
                partial += event;
                if (ends) {
                    const QByteArray whole = partial;
                    partial.clear();
                    deliver(input, whole, arrived);
                }
                continue;
            }
            // A new message: the sysex in progress never ended.
            partial.clear();
        }
        if (first == 0xF0 && !ends) {
            partial = event.size() <= MaxReassembledBytes ? event : QByteArray();
            continue;
        }
        deliver(input, event, arrived);
    }
}

} // namespace MidiPlatform
