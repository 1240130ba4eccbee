#include "platform/JackEngine.h"
#include "platform/JackOpeningTurn.h"

#include "platform/Logging.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace MidiPlatform::Jack {

namespace {

// What the GUI thread waits for at most: the process callback to leave a port alone.
constexpr auto CallbackWait = std::chrono::seconds(1);

// JACK reports through one error and one info function for the whole
// process. On JACK's real-time thread they must not log (a QString, Qt's
// message lock, a write to stderr): there the first text is kept in a fixed
// buffer for the GUI thread, and the others are only counted. A thread that
// is opening a client, or closing one whose server went away, stays quiet:
// no server there is no news.
std::atomic<int> realTimeMessages{0};
// 0: free, 1: being written on the real-time thread, 2: written.
std::atomic<int> realTimeTextState{0};
char realTimeText[256];
thread_local bool quietHere = false;

// The thread the backend was made on (the GUI thread): the one thread where
// JACK's words are logged at once.
std::atomic<std::thread::id> loggingThread{};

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

// Qt's logging gives a thread it was used on data of Qt's own, destroyed
// when that thread ends. JACK ends its own threads by cancelling them, also
// while they are ending already (closing a client whose server went away):
// cancelled in Qt's clean-up, the process aborts. So only the logging thread
// logs at once; on JACK's threads the text is kept, as on the real-time one.
bool onLoggingThread()
{
    return std::this_thread::get_id() == loggingThread.load(std::memory_order_relaxed);
}

void jackError(const char *message)
{
    if (quietHere)
        return;
    if (!onLoggingThread()) {
        keepRealTimeText(message);
        return;
    }
    qCWarning(lcMidi).noquote() << "JACK:" << message;
}

void jackInfo(const char *message)
{
    if (!onLoggingThread() || quietHere)
        return;
    qCDebug(lcMidi).noquote() << "JACK:" << message;
}

int onProcess(jack_nframes_t frames, void *engine)
{
    return static_cast<Engine *>(engine)->process(frames);
}

// The server's notifications come on a thread of JACK's own: they only set
// flags and wake the GUI thread.
void onShutdown(void *engine)
{
    auto *e = static_cast<Engine *>(engine);
    e->shutDown.store(true);
    e->wake();
}

int onXrun(void *engine)
{
    auto *e = static_cast<Engine *>(engine);
    e->xruns.fetch_add(1);
    e->wake();
    return 0;
}

void onPortRegistration(jack_port_id_t id, int registered, void *engine)
{
    auto *e = static_cast<Engine *>(engine);
    if (!registered)
        e->portGone(id);
    // The backend's own ports come and go on its own word (the keyboard's).
    jack_port_t *port = jack_port_by_id(e->client, id);
    if (!port || !jack_port_is_mine(e->client, port))
        e->portsChanged.store(true);
    e->wake();
}

void onPortConnection(jack_port_id_t a, jack_port_id_t b, int /*connected*/, void *engine)
{
    auto *e = static_cast<Engine *>(engine);
    e->connectionChanged(a, b);
    e->connectionsChanged.store(true);
    e->wake();
}

} // namespace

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
    qCWarning(lcMidi).noquote() << "JACK on its own threads (" << count << "messages):" << text;
}

void logOnThisThread()
{
    loggingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void installReporting()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(jackError);
        jack_set_info_function(jackInfo);
    });
}

QuietHere::QuietHere()
{
    quietHere = true;
}

QuietHere::~QuietHere()
{
    quietHere = false;
}

Engine::~Engine()
{
    if (client) {
        // A client whose server went away is only closed, quietly.
        const bool dead = shutDown.load();
        if (!dead)
            jack_deactivate(client);
        std::optional<QuietHere> quiet;
        if (dead)
            quiet.emplace();
        closeClientInTurn(client);
    }
    if (input)
        jack_ringbuffer_free(input);
    if (arms)
        jack_ringbuffer_free(arms);
    for (jack_ringbuffer_t *ring : outputs) {
        if (ring)
            jack_ringbuffer_free(ring);
    }
    if (wakeRead >= 0)
        ::close(wakeRead);
    if (wakeWrite >= 0)
        ::close(wakeWrite);
}

bool Engine::makeRings(size_t inputBytes, size_t outputBytes)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        qCWarning(lcMidi).noquote() << "Opening JACK failed: no pipe:" << QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    input = jack_ringbuffer_create(inputBytes);
    outputs[0] = jack_ringbuffer_create(outputBytes);
    outputs[1] = jack_ringbuffer_create(outputBytes);
    arms = jack_ringbuffer_create(64 * sizeof(ArmCommand));
    if (!input || !outputs[0] || !outputs[1] || !arms)
        return false;
    // The real-time thread must never wait for a page of a ring: each is
    // touched here, and locked into memory where the system allows it. A
    // first touch there would take the process's memory lock, which the GUI
    // thread holds while it maps memory, and lose the period.
    for (jack_ringbuffer_t *ring : {input, outputs[0], outputs[1], arms}) {
        std::memset(ring->buf, 0, ring->size);
        jack_ringbuffer_mlock(ring);
    }
    return true;
}

void Engine::installCallbacks()
{
    jack_set_process_callback(client, onProcess, this);
    jack_on_shutdown(client, onShutdown, this);
    jack_set_xrun_callback(client, onXrun, this);
    jack_set_port_registration_callback(client, onPortRegistration, this);
    jack_set_port_connect_callback(client, onPortConnection, this);
}

bool Engine::isChosen(Chosen which, jack_port_id_t id)
{
    jack_port_t *port = jack_port_by_id(client, id);
    const char *name = port ? jack_port_name(port) : nullptr;
    const std::lock_guard<std::mutex> lock(chosenLock);
    const std::string &chosen = chosenNames[static_cast<size_t>(which)];
    return name && !chosen.empty() && chosen == name;
}

void Engine::choose(Chosen which, const std::string &name)
{
    const std::lock_guard<std::mutex> lock(chosenLock);
    chosenNames[static_cast<size_t>(which)] = name;
    chosenWent[static_cast<size_t>(which)].store(false);
}

void Engine::portGone(jack_port_id_t id)
{
    for (const Chosen which : {Chosen::Destination, Chosen::SynthSource, Chosen::KeyboardSource}) {
        if (!isChosen(which, id))
            continue;
        chosenWent[static_cast<size_t>(which)].store(true);
        if (which == Chosen::Destination) {
            synthListened.store(false);
            synthWent();
        }
    }
}

void Engine::connectionChanged(jack_port_id_t a, jack_port_id_t b)
{
    jack_port_t *synthOut = port(Slot::SynthOut);
    if (synthOut
        && ((jack_port_by_id(client, a) == synthOut && isChosen(Chosen::Destination, b))
            || (jack_port_by_id(client, b) == synthOut && isChosen(Chosen::Destination, a))))
        refreshListened();
}

void Engine::setDestination(const std::string &name)
{
    choose(Chosen::Destination, name);
    // The process callback lets go of the old name before the new one is
    // written (as retire() does with a port).
    destinationNamed.store(false);
    const auto until = MidiClock::now() + CallbackWait;
    while (inProcess.load() && MidiClock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (!name.empty() && name.size() < destinationForProcess.size()) {
        std::memcpy(destinationForProcess.data(), name.c_str(), name.size() + 1);
        destinationNamed.store(true);
    }
    // Chosen by the user: what left before did so while connected.
    synthListened.store(connectedToDestination());
}

bool Engine::connectedToDestination()
{
    std::string name;
    {
        const std::lock_guard<std::mutex> lock(chosenLock);
        name = chosenNames[static_cast<size_t>(Chosen::Destination)];
    }
    jack_port_t *out = port(Slot::SynthOut);
    return out && !name.empty() && !shutDown.load() && jack_port_connected_to(out, name.c_str()) != 0;
}

void Engine::refreshListened()
{
    const bool listened = connectedToDestination();
    if (synthListened.exchange(listened) && !listened)
        synthWent();
}

void Engine::synthWent()
{
    if (!graphInProcess)
        raise(synthLostUpTo, synthDoneUpTo.load());
}

void Engine::raise(std::atomic<quint64> &counter, quint64 value)
{
    quint64 seen = counter.load();
    while (seen < value && !counter.compare_exchange_weak(seen, value)) {
    }
}

bool Engine::synthConnectedInThisPeriod(jack_port_t *out)
{
    if (!synthListened.load())
        return false;
    if (!graphInProcess)
        return true;
    if (!destinationNamed.load())
        return false;
    // JACK2 says "Unknown destination port" where the synth's port went
    // before its news came: here that is an answer, not a fault.
    const QuietHere quiet;
    return jack_port_connected_to(out, destinationForProcess.data()) > 0;
}

bool Engine::registerPort(Slot slot, const QString &name, bool output)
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

bool Engine::registerVirtual(Slot slot, const QString &name)
{
    if (!registerPort(slot, name, slot == Slot::VirtualOut))
        return false;
    const QByteArray alias = (name + QLatin1Char(':') + name).toUtf8();
    jack_port_set_alias(port(slot), alias.constData());
    return true;
}

QList<Endpoint> Engine::list(unsigned long flags) const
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

void Engine::wake()
{
    if (!wakePending.exchange(true)) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
}

int Engine::process(jack_nframes_t frames)
{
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
    // JACK's clock in MidiClock's terms. Both run at one rate (JACK2's
    // default clock and PipeWire's are the monotonic clock MidiClock reads):
    // the difference is read again only every OffsetPeriods periods, which
    // spares two clock reads in the others.
    if (offsetAge == 0 || --offsetAge == 0) {
        offsetNs = nanoseconds(MidiClock::now()) - static_cast<qint64>(jack_get_time()) * 1000;
        offsetAge = OffsetPeriods;
    }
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
    takeArmCommands();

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
            InHeader header{static_cast<quint32>(event.size), static_cast<quint16>(slot),
                            static_cast<quint16>(gap[static_cast<size_t>(slot)] ? 1 : 0), at, 0, 0};
            if (slot == 0 && header.gapBefore)
                inReply = false; // what came before the gap is not part of a reply
            bool ended = false;
            const bool setsOff = slot == 0 && endsAwaitedReply(event, ended);
            if (ended)
                lastSysexEnd = start + event.time;
            if (jack_ringbuffer_write_space(input) < sizeof header + event.size) {
                droppedInput.fetch_add(event.size);
                gap[static_cast<size_t>(slot)] = true;
                continue;
            }
            if (setsOff) {
                // The request leaves its pause after the reply's frame, in
                // this period where that frame falls in it.
                const ArmCommand &first = armed[0];
                std::copy(first.request.begin(), first.request.end(), dueRequest.begin());
                dueSize = first.requestSize;
                dueGeneration = first.generation;
                dueFrame = start + event.time + first.pauseFrames;
                requestDue = true;
                header.setOffGeneration = first.generation;
                header.setOffNs = startNs + static_cast<qint64>((event.time + first.pauseFrames) * nsPerFrame);
                // The next one in the chain waits for the reply to this one.
                std::copy(armed.begin() + 1, armed.begin() + static_cast<std::ptrdiff_t>(armedCount), armed.begin());
                --armedCount;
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

void Engine::hand(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame)
{
    const quint64 doneBefore = synthDoneUpTo.load();
    handDue(o, frames, startNs, endNs, nsPerFrame);
    // Where the graph cannot be asked: news that the synth went which came
    // while this period handed its messages over makes them lost (synthWent()
    // read the last one done before they were, or this sees its flag).
    if (o == SynthOutput && !graphInProcess && synthDoneUpTo.load() != doneBefore && !synthListened.load())
        raise(synthLostUpTo, synthDoneUpTo.load());
}

void Engine::handDue(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame)
{
    jack_port_t *out = ports[static_cast<size_t>(Slot::SynthOut) + static_cast<size_t>(o)].load();
    void *buffer = out ? jack_port_get_buffer(out, frames) : nullptr;
    if (buffer) {
        jack_midi_clear_buffer(buffer);
        largestEvent[static_cast<size_t>(o)].store(jack_midi_max_event_size(buffer));
    }
    const bool synth = o == SynthOutput;
    // The synth's messages leave only while the synth's port listens; asked
    // once a period, and only in a period that has one to hand over.
    std::optional<bool> listenedNow;
    auto listened = [&] {
        if (!listenedNow)
            listenedNow = buffer && (!synth || synthConnectedInThisPeriod(out));
        return *listenedNow;
    };
    // What the last period handed over counts now: delivered where the
    // synth's port is still connected, lost where it went meanwhile.
    if (synth && synthHandedUpTo > synthDoneUpTo.load()) {
        if (!listened())
            raise(synthLostUpTo, synthHandedUpTo);
        synthDoneUpTo.store(synthHandedUpTo);
    }
    jack_ringbuffer_t *ring = outputs[static_cast<size_t>(o)];
    jack_nframes_t lastFrame = 0;
    if (synth && requestDue && buffer && static_cast<qint32>(dueFrame - lastPeriodStart) < static_cast<qint32>(frames))
        handSetOff(buffer, frames, listened(), lastFrame);
    for (;;) {
        OutHeader header;
        if (jack_ringbuffer_peek(ring, reinterpret_cast<char *>(&header), sizeof header) != sizeof header)
            return;
        if (jack_ringbuffer_read_space(ring) < sizeof header + header.size)
            return; // still being written
        if (header.dueNs != 0 && header.sequence <= withdrawnUpTo.load()) {
            jack_ringbuffer_read_advance(ring, sizeof header + header.size);
            if (synth)
                settleSynth(header.sequence);
            continue;
        }
        if (header.dueNs >= endNs)
            return; // due in a later period: it and everything behind it wait
        jack_nframes_t frame = 0;
        if (header.dueNs > startNs && nsPerFrame > 0) {
            // The first frame not before its due time: never early.
            const double at = std::ceil(static_cast<double>(header.dueNs - startNs) / nsPerFrame);
            if (at >= frames)
                return; // that frame is the next period's first
            frame = static_cast<jack_nframes_t>(at);
        }
        frame = std::max(frame, lastFrame); // a buffer's events stand in time order
        if (!listened()) {
            // Nobody to take it (the port has gone, or nothing is
            // connected): what was meant for it goes, and counts as lost.
            jack_ringbuffer_read_advance(ring, sizeof header + header.size);
            if (synth) {
                raise(synthLostUpTo, header.sequence);
                settleSynth(header.sequence);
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
                raise(synthLostUpTo, header.sequence);
                settleSynth(header.sequence);
            }
            continue;
        }
        jack_midi_data_t *room = jack_midi_event_reserve(buffer, frame, header.size);
        if (!room)
            return; // not expected after the size check: the next period tries again
        jack_ringbuffer_read_advance(ring, sizeof header);
        jack_ringbuffer_read(ring, reinterpret_cast<char *>(room), header.size);
        lastFrame = frame;
        if (synth) {
            synthHandedUpTo = header.sequence;
            // One kept until its due time may never have left (withdrawn):
            // the GUI thread learns that it did.
            if (header.dueNs != 0)
                tellLeft(room, header.size);
        }
    }
}

void Engine::tellLeft(const jack_midi_data_t *message, size_t size)
{
    const InHeader header{static_cast<quint32>(size), LeftForSynth, 0, 0, 0, 0};
    // Where the GUI thread is that far behind, it is not told (it logs no
    // line for it); what it takes in stays whole.
    if (jack_ringbuffer_write_space(input) < sizeof header + size)
        return;
    jack_ringbuffer_write(input, reinterpret_cast<const char *>(&header), sizeof header);
    jack_ringbuffer_write(input, reinterpret_cast<const char *>(message), size);
    wake();
}

void Engine::settleSynth(quint64 sequence)
{
    if (synthHandedUpTo > synthDoneUpTo.load())
        synthHandedUpTo = sequence;
    else
        synthDoneUpTo.store(sequence);
}

void Engine::takeArmCommands()
{
    ArmCommand command;
    // Only a whole command is taken. The GUI thread's write of one that
    // wraps the ring shows in two steps (JACK moves the write pointer after
    // each part): a command seen in part waits for the next period, where a
    // read would take its first bytes and leave the rest to be read as
    // another.
    while (jack_ringbuffer_read_space(arms) >= sizeof command) {
        jack_ringbuffer_read(arms, reinterpret_cast<char *>(&command), sizeof command);
        if (command.requestSize == 0) {
            armedCount = 0;
            requestDue = false;
        } else if (command.headSize == 0) {
            // Its reply came already: it leaves its pause after that reply's
            // frame, or at once where that frame has passed.
            std::copy(command.request.begin(), command.request.end(), dueRequest.begin());
            dueSize = command.requestSize;
            dueGeneration = command.generation;
            dueFrame = lastSysexEnd + command.pauseFrames;
            requestDue = true;
        } else if (armedCount < ArmedChain) {
            armed[armedCount++] = command;
        }
        armsTakenUpTo.store(command.generation);
    }
}

bool Engine::endsAwaitedReply(const jack_midi_event_t &event, bool &ended)
{
    bool ends = false;
    for (size_t i = 0; i < event.size; ++i) {
        const unsigned char byte = event.buffer[i];
        if (byte == 0xF0) {
            inReply = true;
            replyClean = true;
            replyBytes = 0;
        } else if (!inReply || byte >= 0xF8) {
            continue; // outside a sysex, or a real-time message within one
        } else if (byte > 0x7F && byte != 0xF7) {
            replyClean = false;
        }
        if (replyBytes < replyHead.size())
            replyHead[replyBytes] = byte;
        ++replyBytes;
        if (byte != 0xF7)
            continue;
        inReply = false;
        ended = true;
        const ArmCommand &first = armed[0];
        ends = armedCount > 0 && !requestDue && replyClean && replyBytes == first.replyLength
            && first.headSize <= replyBytes
            && std::equal(first.head.begin(), first.head.begin() + first.headSize, replyHead.begin());
    }
    // Whether the last message that ended in this event was the reply.
    return ends;
}

void Engine::handSetOff(void *buffer, jack_nframes_t frames, bool listened, jack_nframes_t &lastFrame)
{
    // Frames from this period's first to the request's; negative for a
    // request that a period held up (an xrun) made late.
    const auto ahead = static_cast<qint32>(dueFrame - lastPeriodStart);
    if (ahead >= static_cast<qint32>(frames))
        return; // due in a later period
    if (!listened) {
        requestDue = false; // no synth to take it: lost, and its reply never comes
        return;
    }
    const jack_nframes_t frame = ahead > 0 ? static_cast<jack_nframes_t>(ahead) : 0;
    jack_midi_data_t *room = jack_midi_event_reserve(buffer, frame, dueSize);
    if (!room)
        return; // the next period tries again
    std::copy(dueRequest.begin(), dueRequest.begin() + static_cast<std::ptrdiff_t>(dueSize), room);
    requestDue = false;
    armedLeft.store(dueGeneration);
    lastFrame = frame;
    tellLeft(room, dueSize);
}

jack_port_t *Engine::retire(Slot slot)
{
    jack_port_t *port = ports[static_cast<size_t>(slot)].exchange(nullptr);
    const auto until = MidiClock::now() + CallbackWait;
    while (inProcess.load() && MidiClock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    return port;
}

} // namespace MidiPlatform::Jack
