#include "platform/JackMidiBackend.h"

#include "platform/Logging.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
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
constexpr int SynthOutput = 0;

// What the GUI thread waits for at most: the process callback to leave a
// port alone, an output to empty, room in an output's ring.
constexpr auto CallbackWait = std::chrono::seconds(1);
constexpr auto DrainWait = std::chrono::milliseconds(500);
constexpr auto RoomWait = std::chrono::milliseconds(500);
// How long after the server went away its client is closed.
constexpr int DeadClientCloseMs = 200;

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
    quint16 input;     // 0 synth, 1 keyboard, 2 virtual destination
    quint16 gapBefore; // events of this input were lost just before this one
    qint64 arrivedNs;  // the time of its frame, on MidiClock
};

bool isRealTime(unsigned char byte)
{
    return byte >= 0xF8;
}

Input inputOf(int slot)
{
    return slot == 0 ? Input::Synth : slot == 1 ? Input::Keyboard : Input::VirtualDestination;
}

// JACK reports through one error and one info function for the whole
// process. On JACK's real-time thread they must not log (a QString, Qt's
// message lock, a write to stderr): there the first text is kept in a fixed
// buffer for the GUI thread, and the others are only counted. A thread that
// is opening a client, or closing one whose server went away, stays quiet:
// no server there is no news.
std::atomic<std::thread::id> realTimeThread{};
std::atomic<int> realTimeMessages{0};
// 0: free, 1: being written on the real-time thread, 2: written.
std::atomic<int> realTimeTextState{0};
char realTimeText[256];
thread_local bool quietHere = false;

bool onRealTimeThread()
{
    return std::this_thread::get_id() == realTimeThread.load(std::memory_order_relaxed);
}

void keepRealTimeText(const char *message)
{
    realTimeMessages.fetch_add(1, std::memory_order_relaxed);
    int free = 0;
    if (!realTimeTextState.compare_exchange_strong(free, 1, std::memory_order_acquire))
        return;
    std::strncpy(realTimeText, message ? message : "", sizeof realTimeText - 1);
    realTimeText[sizeof realTimeText - 1] = '\0';
    realTimeTextState.store(2, std::memory_order_release);
}

void jackError(const char *message)
{
    if (onRealTimeThread()) {
        keepRealTimeText(message);
        return;
    }
    if (!quietHere)
        qCWarning(lcMidi).noquote() << "JACK:" << message;
}

void jackInfo(const char *message)
{
    if (onRealTimeThread() || quietHere)
        return;
    qCDebug(lcMidi).noquote() << "JACK:" << message;
}

// What JACK said on its real-time thread since the last call, logged here.
void logRealTimeMessages()
{
    const int count = realTimeMessages.exchange(0, std::memory_order_acq_rel);
    if (count == 0)
        return;
    QString text;
    if (realTimeTextState.load(std::memory_order_acquire) == 2) {
        text = QString::fromLocal8Bit(realTimeText);
        realTimeTextState.store(0, std::memory_order_release);
    }
    qCWarning(lcMidi).noquote() << "JACK on its real-time thread (" << count << "messages):" << text;
}

void installReporting()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(jackError);
        jack_set_info_function(jackInfo);
    });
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
    // The synth output's messages: the last one that left or was lost, and
    // the last one lost (no destination connected when it was due).
    std::atomic<quint64> synthDoneUpTo{0};
    std::atomic<quint64> synthLostUpTo{0};
    // The server's news since the GUI thread last looked.
    std::atomic<quint64> xruns{0};
    std::atomic<bool> portsChanged{false};
    std::atomic<bool> connectionsChanged{false};
    // The synth output is connected to the synth's port, not only to ports
    // that others connected to it (a monitor): set by the GUI thread, and
    // cleared on JACK's notification thread as soon as that connection or
    // that port goes, so that what leaves after it counts as lost.
    std::atomic<bool> synthListened{false};
    // The synth's port by its JACK name; empty while none is connected.
    std::mutex destinationLock;
    std::string destinationName;
    // The GUI thread's wake-up: one byte into the pipe while none is pending.
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> wakePending{false};
    // The other programs' ports, listed on the thread that opened the client,
    // for the first listing of each kind after it is taken.
    std::optional<QList<Endpoint>> sourcesAhead;
    std::optional<QList<Endpoint>> destinationsAhead;

    // The process callback's own: events of each input lost since the last
    // one it passed on, and the last period it saw.
    std::array<bool, InputSlots> gap{};
    bool seenPeriod = false;
    jack_nframes_t lastPeriodStart = 0;
    jack_nframes_t lastPeriodFrames = 0;

    ~Engine()
    {
        if (client) {
            // A client whose server went away is only closed, quietly.
            const bool dead = shutDown.load();
            if (!dead)
                jack_deactivate(client);
            quietHere = dead;
            jack_client_close(client);
            quietHere = false;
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

    // Opens a client (JackMidiBackend::openEngine), for the thread that opens it.
    static std::unique_ptr<Engine> open(const QString &virtualSource, const QString &virtualDestination);

    jack_port_t *port(Slot slot) const { return ports[static_cast<size_t>(slot)].load(); }

    // Whether the port of that id is the synth's. Any thread but the
    // process callback's.
    bool isDestination(jack_port_id_t id)
    {
        jack_port_t *port = jack_port_by_id(client, id);
        const char *name = port ? jack_port_name(port) : nullptr;
        const std::lock_guard<std::mutex> lock(destinationLock);
        return name && !destinationName.empty() && destinationName == name;
    }
    // A connection between those ports went: where it was the synth
    // output's to the synth's port, nothing more leaves for the synth,
    // unless that connection was made again meanwhile (the same port chosen
    // again), which the news of its going can come after.
    void connectionGone(jack_port_id_t a, jack_port_id_t b)
    {
        jack_port_t *synthOut = port(Slot::SynthOut);
        if (synthOut
            && ((jack_port_by_id(client, a) == synthOut && isDestination(b))
                || (jack_port_by_id(client, b) == synthOut && isDestination(a))))
            refreshListened();
    }
    // Names the synth's port and says whether the synth output is connected
    // to it now. GUI thread.
    void setDestination(const std::string &name)
    {
        {
            const std::lock_guard<std::mutex> lock(destinationLock);
            destinationName = name;
        }
        refreshListened();
    }
    // Whether the synth output is connected to the synth's port now. Any
    // thread but the process callback's.
    void refreshListened()
    {
        std::string name;
        {
            const std::lock_guard<std::mutex> lock(destinationLock);
            name = destinationName;
        }
        jack_port_t *out = port(Slot::SynthOut);
        synthListened.store(out && !name.empty() && !shutDown.load()
                            && jack_port_connected_to(out, name.c_str()) != 0);
    }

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

    // The other programs' MIDI ports of that direction.
    QList<Endpoint> list(unsigned long flags) const
    {
        QList<Endpoint> endpoints;
        const char **names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        if (!names)
            return endpoints;
        for (const char **name = names; *name; ++name) {
            jack_port_t *port = jack_port_by_name(client, *name);
            if (!port || jack_port_is_mine(client, port))
                continue;
            const QString full = QString::fromUtf8(*name);
            endpoints.append({full, full});
        }
        jack_free(names);
        return endpoints;
    }

    void wake()
    {
        if (!wakePending.exchange(true)) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
        }
    }

    // JACK's real-time thread: nothing here allocates, locks, logs or waits.
    int process(jack_nframes_t frames)
    {
        realTimeThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
        inProcess.store(true);
        // This period's first frame and its time, and the next period's.
        jack_nframes_t start = 0;
        jack_time_t startUs = 0;
        jack_time_t nextUs = 0;
        float periodUs = 0;
        if (jack_get_cycle_times(client, &start, &startUs, &nextUs, &periodUs) != 0 || nextUs <= startUs) {
            start = jack_last_frame_time(client);
            startUs = jack_get_time();
            nextUs = startUs + static_cast<jack_time_t>(1e6 * frames / std::max<jack_nframes_t>(1, jack_get_sample_rate(client)));
        }
        // JACK's clock in MidiClock's terms.
        const qint64 offsetNs = nanoseconds(MidiClock::now()) - static_cast<qint64>(jack_get_time()) * 1000;
        const qint64 startNs = static_cast<qint64>(startUs) * 1000 + offsetNs;
        const qint64 endNs = static_cast<qint64>(nextUs) * 1000 + offsetNs;
        const double nsPerFrame = frames > 0 ? static_cast<double>(endNs - startNs) / frames : 0.0;

        // A period that does not follow the last one: the periods between
        // were lost, and with them what arrived in them.
        if (seenPeriod && start != lastPeriodStart + lastPeriodFrames)
            gap.fill(true);
        seenPeriod = true;
        lastPeriodStart = start;
        lastPeriodFrames = frames;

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
                const qint64 at = startNs + static_cast<qint64>(event.time * nsPerFrame);
                const InHeader header{static_cast<quint32>(event.size), static_cast<quint16>(slot),
                                      static_cast<quint16>(gap[static_cast<size_t>(slot)] ? 1 : 0), at};
                if (jack_ringbuffer_write_space(input) < sizeof header + event.size) {
                    droppedInput.fetch_add(event.size);
                    gap[static_cast<size_t>(slot)] = true;
                    continue;
                }
                jack_ringbuffer_write(input, reinterpret_cast<const char *>(&header), sizeof header);
                jack_ringbuffer_write(input, reinterpret_cast<const char *>(event.buffer), event.size);
                gap[static_cast<size_t>(slot)] = false;
                arrived = true;
            }
        }
        if (arrived)
            wake();
        for (int o = 0; o < OutputSlots; ++o)
            hand(o, frames, startNs, endNs, nsPerFrame);
        inProcess.store(false);
        return 0;
    }

    // Hands the output's messages due in this period to its port buffer, in
    // order, each at the frame of its due time, as many as fit.
    void hand(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame)
    {
        jack_port_t *out = ports[static_cast<size_t>(Slot::SynthOut) + static_cast<size_t>(o)].load();
        void *buffer = out ? jack_port_get_buffer(out, frames) : nullptr;
        if (buffer) {
            jack_midi_clear_buffer(buffer);
            largestEvent[static_cast<size_t>(o)].store(jack_midi_max_event_size(buffer));
        }
        const bool synth = o == SynthOutput;
        // The synth's messages leave only while the synth's port listens.
        const bool listened = buffer && (!synth || (synthListened.load() && jack_port_connected(out) > 0));
        jack_ringbuffer_t *ring = outputs[static_cast<size_t>(o)];
        jack_nframes_t lastFrame = 0;
        for (;;) {
            OutHeader header;
            if (jack_ringbuffer_peek(ring, reinterpret_cast<char *>(&header), sizeof header) != sizeof header)
                return;
            if (jack_ringbuffer_read_space(ring) < sizeof header + header.size)
                return; // still being written
            if (header.dueNs != 0 && header.sequence <= withdrawnUpTo.load()) {
                jack_ringbuffer_read_advance(ring, sizeof header + header.size);
                if (synth)
                    synthDoneUpTo.store(header.sequence);
                continue;
            }
            if (header.dueNs >= endNs)
                return; // due in a later period: it and everything behind it wait
            jack_nframes_t frame = 0;
            if (header.dueNs > startNs && nsPerFrame > 0)
                frame = std::min<jack_nframes_t>(frames - 1, static_cast<jack_nframes_t>((header.dueNs - startNs) / nsPerFrame));
            frame = std::max(frame, lastFrame); // a buffer's events stand in time order
            if (!listened) {
                // Nobody to take it (the port has gone, or nothing is
                // connected): what was meant for it goes, and counts as lost.
                jack_ringbuffer_read_advance(ring, sizeof header + header.size);
                if (synth) {
                    synthLostUpTo.store(header.sequence);
                    synthDoneUpTo.store(header.sequence);
                }
                continue;
            }
            if (header.size > jack_midi_max_event_size(buffer)) {
                if (jack_midi_get_event_count(buffer) > 0)
                    return; // this period is full: the next one takes it
                // Larger than any period takes (sendAt refuses those once it
                // knows the size): it cannot leave.
                jack_ringbuffer_read_advance(ring, sizeof header + header.size);
                if (synth) {
                    synthLostUpTo.store(header.sequence);
                    synthDoneUpTo.store(header.sequence);
                }
                continue;
            }
            jack_midi_data_t *room = jack_midi_event_reserve(buffer, frame, header.size);
            if (!room)
                return; // not expected after the size check: the next period tries again
            jack_ringbuffer_read_advance(ring, sizeof header);
            jack_ringbuffer_read(ring, reinterpret_cast<char *>(room), header.size);
            lastFrame = frame;
            if (synth)
                synthDoneUpTo.store(header.sequence);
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

// The server's notifications come on a thread of JACK's own: they only set
// flags and wake the GUI thread.
void onShutdown(void *engine)
{
    auto *e = static_cast<JackMidiBackend::Engine *>(engine);
    e->shutDown.store(true);
    e->wake();
}

int onXrun(void *engine)
{
    auto *e = static_cast<JackMidiBackend::Engine *>(engine);
    e->xruns.fetch_add(1);
    e->wake();
    return 0;
}

void onPortRegistration(jack_port_id_t id, int registered, void *engine)
{
    auto *e = static_cast<JackMidiBackend::Engine *>(engine);
    if (!registered && e->isDestination(id))
        e->synthListened.store(false);
    e->portsChanged.store(true);
    e->wake();
}

void onPortConnection(jack_port_id_t a, jack_port_id_t b, int connected, void *engine)
{
    auto *e = static_cast<JackMidiBackend::Engine *>(engine);
    if (!connected)
        e->connectionGone(a, b);
    e->connectionsChanged.store(true);
    e->wake();
}

// A client being opened on a thread of its own, or opened and not yet
// taken. One at a time: while one is under way (a server that does not
// answer can hold it for long), no other is begun.
struct Opening
{
    QString virtualSource;
    QString virtualDestination;
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    // Nobody will take it: the thread closes what it opened.
    bool abandoned = false;
    std::unique_ptr<JackMidiBackend::Engine> engine;
};

std::mutex openingMutex;
std::shared_ptr<Opening> currentOpening;

} // namespace

JackMidiBackend::JackMidiBackend() = default;

JackMidiBackend::~JackMidiBackend()
{
    m_reopen.reset();
    if (m_engine && m_engine->client && !m_engine->shutDown.load())
        drainAndCount();
    closeClient();
}

QString JackMidiBackend::clientName() const
{
    return m_engine && m_engine->client ? QString::fromUtf8(jack_get_client_name(m_engine->client)) : QString();
}

std::unique_ptr<JackMidiBackend::Engine> JackMidiBackend::openEngine(const QString &virtualSource,
                                                                    const QString &virtualDestination)
{
    installReporting();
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
    engine->outputs[0] = jack_ringbuffer_create(OutputRingBytes);
    engine->outputs[1] = jack_ringbuffer_create(OutputRingBytes);
    if (!engine->input || !engine->outputs[0] || !engine->outputs[1])
        return nullptr;

    // No server is started, and one that is not there is not complained about.
    jack_status_t status;
    quietHere = true;
    engine->client = jack_client_open(ClientName, JackNoStartServer, &status);
    quietHere = false;
    if (!engine->client) {
        qCDebug(lcMidi) << "No JACK server answers; status" << Qt::hex << static_cast<int>(status);
        return nullptr;
    }
    jack_set_process_callback(engine->client, onProcess, engine.get());
    jack_on_shutdown(engine->client, onShutdown, engine.get());
    jack_set_xrun_callback(engine->client, onXrun, engine.get());
    jack_set_port_registration_callback(engine->client, onPortRegistration, engine.get());
    jack_set_port_connect_callback(engine->client, onPortConnection, engine.get());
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
    // The first listing touches the server's port table, which takes a while
    // the first time: done here, beside what the GUI thread does meanwhile.
    engine->sourcesAhead = engine->list(JackPortIsOutput);
    engine->destinationsAhead = engine->list(JackPortIsInput);
    return engine;
}

namespace {

std::shared_ptr<Opening> beginOpening(const QString &virtualSource, const QString &virtualDestination)
{
    const std::lock_guard lock(openingMutex);
    if (!currentOpening) {
        auto opening = std::make_shared<Opening>();
        opening->virtualSource = virtualSource;
        opening->virtualDestination = virtualDestination;
        currentOpening = opening;
        std::thread([opening] {
            std::unique_ptr<JackMidiBackend::Engine> engine =
                JackMidiBackend::Engine::open(opening->virtualSource, opening->virtualDestination);
            std::unique_lock lock(opening->mutex);
            if (opening->abandoned) {
                lock.unlock();
                return; // closed here, as nobody takes it
            }
            opening->engine = std::move(engine);
            opening->finished = true;
            opening->finishedSignal.notify_all();
        }).detach();
    }
    return currentOpening;
}

} // namespace

std::unique_ptr<JackMidiBackend::Engine> JackMidiBackend::Engine::open(const QString &virtualSource,
                                                                      const QString &virtualDestination)
{
    return JackMidiBackend::openEngine(virtualSource, virtualDestination);
}

void JackMidiBackend::openAhead(const QString &virtualSource, const QString &virtualDestination)
{
    beginOpening(virtualSource, virtualDestination);
}

void JackMidiBackend::discardOpenedAhead()
{
    std::shared_ptr<Opening> opening;
    {
        const std::lock_guard lock(openingMutex);
        opening = std::move(currentOpening);
    }
    if (!opening)
        return;
    std::unique_ptr<Engine> engine;
    {
        // An opening about to end is waited for, so that its client is gone
        // on return; one that a server holds up is left to close itself.
        std::unique_lock lock(opening->mutex);
        if (opening->finishedSignal.wait_for(lock, OpenWait, [&] { return opening->finished; }))
            engine = std::move(opening->engine);
        else
            opening->abandoned = true;
    }
}

namespace {

// The client of the opening under way (begun now if none is), once it has
// opened: waits at most `wait`. Nothing when it has not finished by then
// (`finished` false) or when no server answered.
std::unique_ptr<JackMidiBackend::Engine> takeOpened(const QString &virtualSource, const QString &virtualDestination,
                                                    std::chrono::milliseconds wait, bool &finished)
{
    const std::shared_ptr<Opening> opening = beginOpening(virtualSource, virtualDestination);
    std::unique_ptr<JackMidiBackend::Engine> engine;
    {
        std::unique_lock lock(opening->mutex);
        finished = opening->finishedSignal.wait_for(lock, wait, [&] { return opening->finished; });
        if (!finished)
            return nullptr;
        engine = std::move(opening->engine);
    }
    const std::lock_guard lock(openingMutex);
    if (currentOpening == opening)
        currentOpening.reset();
    return engine;
}

} // namespace

bool JackMidiBackend::open()
{
    close();
    closeClient();
    m_reopen.reset();
    bool finished = false;
    std::unique_ptr<Engine> engine = takeOpened(m_virtualSourceName, m_virtualDestinationName, OpenWait, finished);
    if (!finished) {
        m_openFailure = OpenFailure::NotAnswering;
        qCWarning(lcMidi) << "The JACK server does not answer: MIDI is off";
        return false;
    }
    if (!engine) {
        m_openFailure = OpenFailure::NoService;
        return false;
    }
    takeEngine(std::move(engine));
    return true;
}

void JackMidiBackend::takeEngine(std::unique_ptr<Engine> engine)
{
    m_wake.reset();
    retireEngine();
    m_engine = std::move(engine);
    m_openFailure = OpenFailure::None;
    m_shutDownTold = false;
    m_stalled = {};
    for (Assembly &assembly : m_assembly)
        assembly = Assembly();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_wake = std::make_unique<QSocketNotifier>(m_engine->wakeRead, QSocketNotifier::Read);
    QObject::connect(m_wake.get(), &QSocketNotifier::activated, m_wake.get(), [this] { takeInput(); });
}

bool JackMidiBackend::isOpen() const
{
    return m_engine && m_engine->client && !m_engine->shutDown.load();
}

void JackMidiBackend::retireEngine()
{
    if (!m_engine)
        return;
    const quint64 done = m_engine->synthDoneUpTo.load();
    quint64 lost = std::max(m_retiredLostUpTo, m_engine->synthLostUpTo.load());
    // What had not left when the client went never will.
    if (m_lastSynthNumber > done)
        lost = m_lastSynthNumber;
    m_retiredLostUpTo = lost;
    m_retiredUpTo = m_lastSequence;
    m_retiredInterruptions += m_engine->xruns.load();
    m_engine.reset();
}

void JackMidiBackend::closeClient()
{
    m_wake.reset();
    retireEngine();
    for (Assembly &assembly : m_assembly)
        assembly = Assembly();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
}

void JackMidiBackend::close()
{
    if (!m_engine || !m_engine->client)
        return;
    drainAndCount();
    for (Slot slot : {Slot::SynthOut, Slot::SynthIn, Slot::KeyboardIn, Slot::VirtualOut})
        unregisterPort(slot);
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_assembly[0] = Assembly();
    m_assembly[1] = Assembly();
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
    jack_ringbuffer_t *ring = m_engine->outputs[static_cast<size_t>(slot) - static_cast<size_t>(Slot::SynthOut)];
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

QString JackMidiBackend::portName(Slot slot) const
{
    jack_port_t *port = m_engine ? m_engine->port(slot) : nullptr;
    return port ? QString::fromUtf8(jack_port_name(port)) : QString();
}

bool JackMidiBackend::createVirtual(Slot slot, const QString &name)
{
    (slot == Slot::VirtualOut ? m_virtualSourceName : m_virtualDestinationName) = name;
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
    jack_port_t *ours = m_engine->port(slot);
    if (!ours)
        return false;
    disconnectPair(slot, previous);
    const QByteArray theirs = id.toUtf8();
    jack_port_t *port = jack_port_by_name(m_engine->client, theirs.constData());
    if (!port || jack_port_is_mine(m_engine->client, port) || !(jack_port_flags(port) & JackPortIsOutput))
        return false;
    const int result = jack_connect(m_engine->client, theirs.constData(), jack_port_name(ours));
    return result == 0 || result == EEXIST;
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
    m_assembly[1] = Assembly();
    return false;
}

void JackMidiBackend::disconnectSource(Input input)
{
    if (!m_engine || !m_engine->client)
        return;
    if (input == Input::Keyboard) {
        m_keyboardSource.clear();
        unregisterPort(Slot::KeyboardIn);
        m_assembly[1] = Assembly();
    } else if (input == Input::Synth) {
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
    if (result == 0 || result == EEXIST)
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
    return number <= m_engine->synthLostUpTo.load() ? Delivery::Lost : Delivery::Delivered;
}

quint64 JackMidiBackend::interruptions() const
{
    return m_retiredInterruptions + (m_engine ? m_engine->xruns.load() : 0);
}

void JackMidiBackend::closeDeadClient()
{
    if (m_engine && m_engine->shutDown.load())
        retireEngine();
}

void JackMidiBackend::stopReopening()
{
    // Called from the timer's own signal: it goes once that has returned.
    if (m_reopen) {
        m_reopen->stop();
        m_reopen.release()->deleteLater();
    }
}

void JackMidiBackend::tryReopen()
{
    if (isOpen()) {
        stopReopening();
        return;
    }
    closeDeadClient();
    bool finished = false;
    std::unique_ptr<Engine> engine =
        takeOpened(m_virtualSourceName, m_virtualDestinationName, std::chrono::milliseconds(0), finished);
    if (!finished || !engine)
        return; // still under way, or no server yet: the next tick tries again
    stopReopening();
    takeEngine(std::move(engine));
    qCInfo(lcMidi) << "The JACK server answers again: a new client opened";
    tell(ServiceNews::ServiceBack);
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
        if (!m_shutDownTold) {
            m_shutDownTold = true;
            qCWarning(lcMidi) << "The JACK server has shut down: MIDI stops until it answers again";
            // The wake-up goes once this call returns. The client the server
            // left behind is closed a moment later, once libjack's own
            // threads are done with the shutdown, and before any other client
            // of this process opens: libjack keeps one server's state per
            // process, and closing an old client after a new one opened
            // breaks it.
            m_wake->setEnabled(false);
            m_wake.release()->deleteLater();
            m_reopen = std::make_unique<QTimer>();
            m_reopen->setInterval(ReopenInterval);
            QObject::connect(m_reopen.get(), &QTimer::timeout, m_reopen.get(), [this] { tryReopen(); });
            m_reopen->start();
            QTimer::singleShot(DeadClientCloseMs, m_reopen.get(), [this] { closeDeadClient(); });
            tell(ServiceNews::ServiceLost);
        }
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
        if (header.input >= InputSlots)
            continue;
        const MidiClock::time_point arrived{std::chrono::nanoseconds(header.arrivedNs)};
        const Input input = inputOf(header.input);
        for (const QByteArray &message : takeEvent(header.input, event, header.gapBefore != 0)) {
            if (!alive)
                return;
            deliver(input, message, arrived);
        }
    }
}

QList<QByteArray> JackMidiBackend::takeEvent(int slot, const QByteArray &event, bool gapBefore)
{
    Assembly &assembly = m_assembly[static_cast<size_t>(slot)];
    // A piece lost before this one: the sysex in progress cannot be whole,
    // and the pieces of it still to come continue nothing.
    if (gapBefore)
        assembly.partial.clear();
    const auto first = static_cast<unsigned char>(event.front());
    if (event.size() == 1 && isRealTime(first))
        return {event}; // real time runs through a sysex
    const bool continues = first < 0x80 || first == 0xF7;
    if (!continues && first != 0xF0) {
        // Any other status ends a sysex in progress, which never ended.
        assembly.partial.clear();
        return {event};
    }
    // A piece of no message in progress is dropped.
    const bool taken = first == 0xF0 || !assembly.partial.isEmpty();
    if (first == 0xF0)
        assembly.partial.clear();
    // The bytes of the sysex; real-time bytes among them go on by themselves.
    QList<QByteArray> messages;
    bool ends = false;
    QByteArray bytes;
    bytes.reserve(event.size());
    for (const char c : event) {
        const auto byte = static_cast<unsigned char>(c);
        if (isRealTime(byte)) {
            messages.append(QByteArray(1, c));
            continue;
        }
        bytes.append(c);
        if (byte == 0xF7) {
            ends = true;
            break;
        }
    }
    if (!taken)
        return messages;
    // Past its cap the sysex is dropped, and its later pieces with it.
    if (assembly.partial.size() + bytes.size() > MaxReassembledBytes) {
        assembly.partial.clear();
        return messages;
    }
    assembly.partial += bytes;
    if (ends)
        messages.append(std::exchange(assembly.partial, QByteArray()));
    return messages;
}

} // namespace MidiPlatform
