#pragma once

// The JACK backend's realtime engine: one JACK client, its ports, the rings
// between the GUI thread and JACK's process callback, and the callbacks that
// JACK calls on its own threads. Only the JACK backend includes this.

#include "platform/MidiBackend.h"

#include <QList>
#include <QString>

#include <jack/jack.h>
#include <jack/midiport.h>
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

// The other programs' ports the backend connected its own to.
enum class Chosen : int { Destination, SynthSource, KeyboardSource };
constexpr int ChosenCount = 3;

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
    // The event ended the reply that set off the armed request of this
    // generation, which leaves at setOffNs; 0 where it set off none.
    quint64 setOffGeneration;
    qint64 setOffNs;
};

// The `input` of a record in the input ring that tells of output: a message
// for the synth that was kept (handed over with a due time, or armed) and
// left in that period; its bytes follow.
constexpr quint16 LeftForSynth = InputSlots;

// The longest armed request, and the longest start of a reply it waits for.
constexpr size_t ArmedBytes = 16;
// The most requests armed at a time; one armed beyond them is dropped.
constexpr size_t ArmedChain = 4;

// What the GUI thread tells the process callback of the armed request,
// through the ring of arm commands: a request to leave pauseFrames after the
// frame that ends the reply awaited (a sysex of replyLength bytes beginning
// with the head), or with no head pauseFrames after the frame that ended the
// last sysex on the synth input; one without a request withdraws what is
// armed or set off. Requests armed one after another form a chain: each
// waits for its reply only once the one before it has been set off.
struct ArmCommand
{
    quint64 generation;
    quint32 requestSize; // 0: withdraw
    quint32 headSize;
    quint32 replyLength;
    quint32 pauseFrames;
    std::array<unsigned char, ArmedBytes> request;
    std::array<unsigned char, ArmedBytes> head;
};

// JACK reports through one error and one info function for the whole
// process; these are installed once. What JACK says on its real-time thread
// is kept there and logged by logRealTimeMessages() on the GUI thread.
void installReporting();
void logRealTimeMessages();
// JACK's words are logged at once on this thread only (the GUI thread); on
// others they are kept for logRealTimeMessages().
void logOnThisThread();
// While one lives, JACK says nothing on this thread (a thread opening a
// client, where no server is no news, or closing one whose server went; the
// process callback while it asks for a port that may have gone). Nothing
// here allocates or locks.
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
    // Arm commands, from the GUI thread to the process callback.
    jack_ringbuffer_t *arms = nullptr;
    // The largest event that fits an empty buffer of each output; 0 until known.
    std::array<std::atomic<size_t>, OutputSlots> largestEvent{};
    std::atomic<quint64> droppedInput{0};
    // Messages with a due time numbered up to this one are withdrawn.
    std::atomic<quint64> withdrawnUpTo{0};
    // The generation of the last arm command the process callback took, and
    // that of the last armed request that left.
    std::atomic<quint64> armsTakenUpTo{0};
    std::atomic<quint64> armedLeft{0};
    // The synth output's messages: the last one that left or was lost, and
    // the last one lost (no destination connected when it was due, or no
    // longer in the period after it left: see synthHandedUpTo).
    std::atomic<quint64> synthDoneUpTo{0};
    std::atomic<quint64> synthLostUpTo{0};
    // The server's news since the GUI thread last looked.
    std::atomic<quint64> xruns{0};
    std::atomic<bool> portsChanged{false};
    std::atomic<bool> connectionsChanged{false};
    // The synth output is connected to the synth's port, not only to ports
    // that others connected to it (a monitor): set by the GUI thread, and
    // cleared on JACK's notification thread when that connection or that
    // port goes.
    std::atomic<bool> synthListened{false};
    // The ports the backend connected its own to, by their JACK names
    // (empty for none), and whether each went away since (unregistered:
    // one of that name now is another).
    std::mutex chosenLock;
    std::array<std::string, ChosenCount> chosenNames;
    std::array<std::atomic<bool>, ChosenCount> chosenWent{};
    // The same name for the process callback, which takes no lock: written
    // by the GUI thread only while destinationNamed is false and no period
    // runs (see setDestination()).
    std::array<char, 512> destinationForProcess{};
    std::atomic<bool> destinationNamed{false};

    // Whether the process callback can ask the graph itself, for the very
    // period it hands over, whether the synth output is connected to the
    // synth's port: where the library answers jack_port_connected_to on the
    // real-time thread from the graph of the running cycle, without a lock
    // (JACK2). JACK's news of a connection or port that went comes on
    // another thread, after the graph changed (JACK2 switches to the new
    // graph at the start of a cycle and tells its clients afterwards, the
    // graph order callback included), so a flag it clears is late by up to
    // a period or more. PipeWire's library takes a mutex and walks its links
    // in jack_port_connected_to, and learns of a link that went from the
    // same late news: there the process callback goes by synthListened, and
    // what it handed over counts as delivered only once that news has had
    // SettleWait to come (see JackMidiBackend::delivery()).
    bool graphInProcess = false;
    // The GUI thread's wake-up: one byte into the pipe while none is pending.
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> wakePending{false};
    // The other programs' ports, listed on the thread that opened the client,
    // for the first listing of each kind after it is taken.
    std::optional<QList<Endpoint>> sourcesAhead;
    std::optional<QList<Endpoint>> destinationsAhead;

    // The synth output's last message handed to its port in the last period
    // that handed one over, not yet done: it counts once the next period
    // finds the synth's port still connected, and is lost where it does not.
    // A port that another program unregisters is gone from JACK's names at
    // once, but its connections only from the next graph: a period can find
    // the synth connected, hand the message over, and the synth's program
    // then read nothing from the port that went meanwhile. The process
    // callback's own.
    quint64 synthHandedUpTo = 0;
    // The process callback's own: events of each input lost since the last
    // one it passed on, and the last period it saw.
    std::array<bool, InputSlots> gap{};
    bool seenPeriod = false;
    jack_nframes_t lastPeriodStart = 0;
    jack_nframes_t lastPeriodFrames = 0;
    // MidiClock's time less JACK's, read again after OffsetPeriods periods.
    static constexpr int OffsetPeriods = 64;
    qint64 offsetNs = 0;
    int offsetAge = 0;
    // The armed requests in the order armed (the first armedCount): the
    // first waits for its reply, each later one for the reply to the one
    // before it. And the one a reply set off, which leaves at dueFrame
    // (requestDue); while it waits, no reply sets off another.
    std::array<ArmCommand, ArmedChain> armed{};
    size_t armedCount = 0;
    std::array<unsigned char, ArmedBytes> dueRequest{};
    size_t dueSize = 0;
    quint64 dueGeneration = 0;
    jack_nframes_t dueFrame = 0;
    bool requestDue = false;
    // The sysex in progress on the synth input: its first bytes, its length
    // so far, and whether it holds data bytes only.
    std::array<unsigned char, ArmedBytes> replyHead{};
    size_t replyBytes = 0;
    bool inReply = false;
    bool replyClean = false;
    // The frame that ended the last sysex on the synth input.
    jack_nframes_t lastSysexEnd = 0;

    Engine() = default;
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The wake-up pipe and the rings; false when one could not be made.
    bool makeRings(size_t inputBytes, size_t outputBytes);
    // Tells JACK the process callback and the notifications, before activating.
    void installCallbacks();

    jack_port_t *port(Slot slot) const { return ports[static_cast<size_t>(slot)].load(); }

    // Whether the port of that id is the chosen one of that kind. Any
    // thread but the process callback's.
    bool isChosen(Chosen which, jack_port_id_t id);
    // Names the port chosen of that kind (empty for none). GUI thread.
    void choose(Chosen which, const std::string &name);
    bool chosenPortWent(Chosen which) const { return chosenWent[static_cast<size_t>(which)].load(); }
    // A port went away (JACK's notification thread).
    void portGone(jack_port_id_t id);
    // A connection between those ports was made or went: where it is the
    // synth output's to the synth's port, synthListened says again whether
    // it is there now (the news of its going can come after it was made
    // again, the same port chosen again; and PipeWire's library tells of a
    // connection it made only after jack_connect returned).
    void connectionChanged(jack_port_id_t a, jack_port_id_t b);
    // Names the synth's port (empty for none) and says whether the synth
    // output is connected to it now. GUI thread.
    void setDestination(const std::string &name);
    // Whether the synth output is connected to the synth's port now. Any
    // thread but the process callback's.
    bool connectedToDestination();
    // The same, kept in synthListened after news of the server; where it
    // went, synthWent().
    void refreshListened();
    // The synth's connection or port went (JACK's notification thread):
    // where the process callback cannot ask the graph, what it handed over
    // since the last message known to have arrived counts as lost.
    void synthWent();
    // Whether the synth output is connected to the synth's port in the
    // period being processed. Process callback.
    bool synthConnectedInThisPeriod(jack_port_t *out);

    bool registerPort(Slot slot, const QString &name, bool output);
    // A virtual port, also found under the name it would have as a client
    // of its own ("name:name").
    bool registerVirtual(Slot slot, const QString &name);
    // The other programs' MIDI ports of that direction.
    QList<Endpoint> list(unsigned long flags) const;

    // Wakes the GUI thread, where it is not woken already.
    void wake();

    // Raises `counter` to `value` where it is lower. Any thread.
    static void raise(std::atomic<quint64> &counter, quint64 value);

    // JACK's real-time thread: nothing here allocates, locks, logs or waits.
    int process(jack_nframes_t frames);
    // Takes what the GUI thread armed or withdrew.
    void takeArmCommands();
    // Follows the synth input's sysex through one event: true when the
    // event ends the reply that the armed request waits for; `ended`, whether
    // it ended a sysex at all.
    bool endsAwaitedReply(const jack_midi_event_t &event, bool &ended);
    // Hands the request set off to the synth output's buffer where it is
    // due in this period; lastFrame is then its frame.
    void handSetOff(void *buffer, jack_nframes_t frames, bool listened, jack_nframes_t &lastFrame);
    // Hands the output's messages due in this period to its port buffer, in
    // order, each at the frame of its due time, as many as fit.
    void hand(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame);
    void handDue(int o, jack_nframes_t frames, qint64 startNs, qint64 endNs, double nsPerFrame);
    // Tells the GUI thread, through the input ring, that a message kept for
    // the synth has left (see LeftForSynth).
    void tellLeft(const jack_midi_data_t *message, size_t size);
    // The synth output's message of that number is through with (withdrawn,
    // or lost): done at once unless one handed over before it waits for the
    // next period, with which it then counts.
    void settleSynth(quint64 sequence);

    // Takes the port away from the process callback and waits until the
    // callback no longer uses it. GUI thread.
    jack_port_t *retire(Slot slot);
};

} // namespace MidiPlatform::Jack
