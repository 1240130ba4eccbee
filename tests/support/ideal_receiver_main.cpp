// The receive of all data as a frame-accurate client asks for it, for
// comparing the editor's receive with: a client on libjack itself, on the
// JACK server that JACK_DEFAULT_SERVER names, connected to the synth
// simulator's ports, that asks for the 512 programs and the 128 combos one
// after the other. Everything happens in its process callback: each request
// is written at the frame exactly 10 ms after the frame of the reply to the
// one before, in the same period where that frame falls in it. A reply
// that does not come within 1.2 s (lost in an interruption of the server)
// is asked for again, as the editor asks.
//
//   ideal_receiver [pause ms]
//
// It prints "requests N", "seconds S" (from the first request's frame to the
// last reply's frame), "mean_reply_ms R" (from each request's frame to its
// reply's), "cpu C" and "wakeups W" (what the whole process used from the
// first request to the last reply: seconds on a CPU, and its threads'
// context switches), and exits 1 when a reply did not come within 5 s.

#include "platform/JackOpeningTurn.h"
#include "support/SynthSimulator.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

struct Item
{
    int kind, bank, slot;
};

std::vector<unsigned char> request(const Item &item)
{
    std::vector<unsigned char> message{0xF0, 0x01, 0x26, static_cast<unsigned char>(item.kind)};
    if (item.kind == 0x05)
        message.push_back(static_cast<unsigned char>(item.bank));
    message.push_back(static_cast<unsigned char>(item.slot));
    message.push_back(0xF7);
    return message;
}

// Whether the message is the reply to that request: a program dump (02) with
// its bank and slot, or a combo dump (22) with its slot.
bool answers(const std::vector<unsigned char> &reply, const Item &item)
{
    auto at = [&](size_t i) { return i < reply.size() ? static_cast<int>(reply[i]) : -1; };
    if (item.kind == 0x05)
        return reply.size() > 400 && at(3) == 0x02 && at(4) == item.bank && at(5) == item.slot;
    return reply.size() > 1000 && at(3) == 0x22 && at(4) == item.slot;
}

struct Receiver
{
    jack_client_t *client = nullptr;
    jack_port_t *in = nullptr;
    jack_port_t *out = nullptr;
    std::vector<Item> items;
    std::vector<std::vector<unsigned char>> requests;
    jack_nframes_t pauseFrames = 0;
    jack_nframes_t replyWaitFrames = 0;
    // The process callback's own.
    size_t next = 0;         // the item whose request goes out next
    bool awaiting = false;   // its request is out, its reply awaited
    bool started = false;
    jack_nframes_t due = 0;  // the frame of the next request
    jack_nframes_t requestFrame = 0;
    std::vector<unsigned char> partial;
    // Set by the main thread once the connections stand.
    std::atomic<bool> go{false};
    // Read by the main thread.
    std::atomic<size_t> replies{0};
    std::atomic<int> asked{0};
    std::atomic<bool> done{false};
    jack_nframes_t firstRequestFrame = 0;
    jack_nframes_t lastReplyFrame = 0;
    double replyFramesSum = 0;

    int process(jack_nframes_t frames)
    {
        const jack_nframes_t start = jack_last_frame_time(client);
        if (!go.load()) {
            jack_midi_clear_buffer(jack_port_get_buffer(out, frames));
            return 0;
        }
        if (!started) {
            started = true;
            due = start;
        }
        void *input = jack_port_get_buffer(in, frames);
        const jack_nframes_t count = jack_midi_get_event_count(input);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, input, i) != 0 || event.size == 0)
                continue;
            if (event.buffer[0] == 0xF0)
                partial.clear();
            partial.insert(partial.end(), event.buffer, event.buffer + event.size);
            if (partial.back() != 0xF7)
                continue;
            if (awaiting && answers(partial, items[next - 1])) {
                const jack_nframes_t replyFrame = start + event.time;
                lastReplyFrame = replyFrame;
                replyFramesSum += static_cast<double>(replyFrame - requestFrame);
                awaiting = false;
                due = replyFrame + pauseFrames;
                replies.fetch_add(1);
                if (next == items.size())
                    done.store(true);
            }
            partial.clear();
        }
        void *output = jack_port_get_buffer(out, frames);
        jack_midi_clear_buffer(output);
        if (awaiting && static_cast<int>(start - requestFrame) > static_cast<int>(replyWaitFrames)) {
            // No reply: the same request again, now.
            awaiting = false;
            --next;
            due = start;
            asked.fetch_add(1);
        }
        // Frames from this period's first to the request's; below 0 when it
        // is overdue (only the first can be).
        const int ahead = static_cast<int>(due - start);
        if (!awaiting && next < items.size() && ahead < static_cast<int>(frames)) {
            const jack_nframes_t offset = ahead > 0 ? static_cast<jack_nframes_t>(ahead) : 0;
            const std::vector<unsigned char> &message = requests[next];
            if (jack_midi_event_write(output, offset, message.data(), message.size()) == 0) {
                requestFrame = start + offset;
                if (next == 0)
                    firstRequestFrame = requestFrame;
                ++next;
                awaiting = true;
            }
        }
        return 0;
    }
};

int onProcess(jack_nframes_t frames, void *receiver)
{
    return static_cast<Receiver *>(receiver)->process(frames);
}

// The whole process's CPU seconds and context switches so far.
std::pair<double, long> usageNow()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return {static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec)
                + static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
            self.ru_nvcsw + self.ru_nivcsw};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pauseMs = args.size() > 1 ? args[1].toInt() : 10;

    Receiver receiver;
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            receiver.items.push_back({0x05, bank, slot});
    for (int slot = 0; slot < 128; ++slot)
        receiver.items.push_back({0x21, 0, slot});
    for (const Item &item : receiver.items)
        receiver.requests.push_back(request(item));
    receiver.partial.reserve(4096);

    jack_status_t status;
    receiver.client = MidiPlatform::Jack::openClientInTurn("Frame Receiver", JackNoStartServer, &status);
    if (!receiver.client) {
        std::fprintf(stderr, "no JACK server answers\n");
        return 1;
    }
    const double rate = jack_get_sample_rate(receiver.client);
    receiver.pauseFrames = static_cast<jack_nframes_t>(rate * pauseMs / 1000.0 + 0.5);
    receiver.replyWaitFrames = static_cast<jack_nframes_t>(rate * 1.2);
    receiver.in = jack_port_register(receiver.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    receiver.out = jack_port_register(receiver.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(receiver.client, onProcess, &receiver);
    // Connected before it runs, so that the first request reaches the synth.
    const QByteArray source = TestJack::SynthSimulator::sourceName().toUtf8();
    const QByteArray destination = TestJack::SynthSimulator::destinationName().toUtf8();
    if (!receiver.in || !receiver.out || jack_activate(receiver.client) != 0
        || jack_connect(receiver.client, source.constData(), jack_port_name(receiver.in)) != 0
        || jack_connect(receiver.client, jack_port_name(receiver.out), destination.constData()) != 0) {
        std::fprintf(stderr, "the synth simulator's ports were not found\n");
        MidiPlatform::Jack::closeClientInTurn(receiver.client);
        return 1;
    }
    // The connections take effect with the server's next period or two.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto atStart = usageNow();
    receiver.go.store(true);
    size_t seen = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    // Looked at 20 times a second: the main thread's own wake-ups stay few
    // beside the receive's.
    while (!receiver.done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const size_t now = receiver.replies.load();
        if (now != seen) {
            seen = now;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(5)) {
            std::fprintf(stderr, "no reply to request %zu\n", seen);
            MidiPlatform::Jack::closeClientInTurn(receiver.client);
            return 1;
        }
    }
    const auto atEnd = usageNow();
    jack_deactivate(receiver.client);
    const double seconds = (receiver.lastReplyFrame - receiver.firstRequestFrame) / rate;
    const double meanReplyMs = receiver.replyFramesSum / receiver.items.size() / rate * 1000.0;
    std::printf("requests %zu\nseconds %.4f\nmean_reply_ms %.3f\nasked_again %d\ncpu %.4f\nwakeups %ld\n",
                receiver.items.size(), seconds, meanReplyMs, receiver.asked.load(), atEnd.first - atStart.first,
                atEnd.second - atStart.second);
    MidiPlatform::Jack::closeClientInTurn(receiver.client);
    return 0;
}
