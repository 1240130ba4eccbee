#pragma once

// The JACK backend's realtime engine: one JACK client, its ports, the rings
// between the GUI thread and JACK's process callback, and the callbacks that
// JACK calls on its own threads. Only the JACK backend includes this.

#include "platform/MidiBackend.h"

#include <QList>
#include <QString>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace MidiPlatform::Jack {

// The client's ports: the inputs first (their numbers are those the input
// ring carries), then the outputs.
enum class Slot : int { SynthIn, KeyboardIn, VirtualIn, SynthOut, VirtualOut, Count };

constexpr int InputSlots = 3;  // synth, keyboard, virtual destination
constexpr int OutputSlots = 2; // synth, virtual source
constexpr int SynthOutput = 0;

// The number of an output among the outputs.
constexpr size_t outputIndex(Slot slot)
{
    return static_cast<size_t>(slot) - static_cast<size_t>(Slot::SynthOut);
}

inline qint64 nanoseconds(MidiClock::time_point t)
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

// JACK reports through one error and one info function for the whole
// process; these are installed once. What JACK says on its real-time thread
// is kept there and logged by logRealTimeMessages() on the GUI thread.
void installReporting();
void logRealTimeMessages();
// While one lives, JACK says nothing on this thread (a thread opening a
// client, where no server is no news, or closing one whose server went).
class QuietHere
{
public:
    QuietHere();
    ~QuietHere();
    QuietHere(const QuietHere &) = delete;
    QuietHere &operator=(const QuietHere &) = delete;
};

// The client and what JACK's threads share with the GUI thread.
struct Engine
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

    Engine() = default;
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The wake-up pipe and the rings; false when one could not be made.
    bool makeRings(size_t inputBytes, size_t outputBytes);
    // Tells JACK the process callback and the notifications, before activating.
    void installCallbacks();

    jack_port_t *port(Slot slot) const { return ports[static_cast<size_t>(slot)].load(); }

    // Whether the port of that id is the synth's. Any thread but the
    // process callback's.
    bool isDestination(jack_port_id_t id);
    // A connection between those ports went: where it was the synth
    // output's to the synth's port, nothing more leaves for the synth,
    // unless that connection was made again meanwhile (the same port chosen
    // again), which the news of its going can come after.
    void connectionGone(jack_port_id_t a, jack_port_id_t b);
    // Names the synth's port and says whether the synth output is connected
    // to it now. GUI thread.
    void setDestination(const std::string &name);
    // Whether the synth output is connected to the synth's port now. Any
    // thread but the process callback's.
    void refreshListened();

    bool registerPort(Slot slot, const QString &name, bool output);
    // A virtual port, also found under the name it would have as a client
    // of its own ("name:name").
    bool registerVirtual(Slot slot, const QString &name);
    // The other programs' MIDI ports of that direction.
    QList<Endpoint> list(unsigned long flags) const;

    // Wakes the GUI thread, where it is not woken already.
    void wake();

    // JACK's real-time thread: nothing here allocates, locks, logs or waits.
    int process(jack_nframes_t frames);
    // Hands the output's messages due in this period to its port buffer, in
    // order, each at the frame of its due time, as many as fit.
    void hand(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame);

    // Takes the port away from the process callback and waits until the
    // callback no longer uses it. GUI thread.
    jack_port_t *retire(Slot slot);
};

} // namespace MidiPlatform::Jack
