// The receive of all data as an ideal client asks for it, for comparing the
// editor's receive with: a minimal RtMidi client on the JACK server that
// JACK_DEFAULT_SERVER names, connected to the synth simulator's ports, that
// asks for the 512 programs and the 128 combos one after the other, each
// exactly 10 ms after the reply to the one before arrived (a thread of its
// own waits out the 10 ms, so that nothing else delays the request).
//
//   ideal_receiver [pause ms]
//
// It prints "requests N", "seconds S" (first request sent to last reply
// received) and "mean_reply_ms R" (from each request sent to its reply), and
// exits 1 when a reply did not come within 5 s.

#include "support/JackMidiPeer.h"
#include "support/SynthSimulator.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray request(int kind, int bank, int slot)
{
    QByteArray message = QByteArray::fromHex("F00126");
    message.append(static_cast<char>(kind));
    if (kind == 0x05)
        message.append(static_cast<char>(bank));
    message.append(static_cast<char>(slot));
    message.append('\xF7');
    return message;
}

// Whether the message is the reply to that request: a program dump (02) with
// its bank and slot, or a combo dump (22) with its slot.
bool answers(const QByteArray &reply, int kind, int bank, int slot)
{
    auto at = [&](int i) { return i < reply.size() ? static_cast<unsigned char>(reply[i]) : -1; };
    if (kind == 0x05)
        return reply.size() > 400 && at(3) == 0x02 && at(4) == bank && at(5) == slot;
    return reply.size() > 1000 && at(3) == 0x22 && at(4) == slot;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto pause = std::chrono::milliseconds(args.size() > 1 ? args[1].toInt() : 10);

    std::mutex mutex;
    std::condition_variable arrived;
    QByteArray lastReply;
    Clock::time_point lastArrival;
    quint64 replies = 0;

    TestJack::JackMidiPeer peer(QStringLiteral("Ideal Receiver"));
    peer.setHandler([&](const QByteArray &message) {
        {
            const std::lock_guard lock(mutex);
            lastReply = message;
            lastArrival = Clock::now();
            ++replies;
        }
        arrived.notify_all();
    });
    if (!peer.listenTo(TestJack::SynthSimulator::sourceName())
        || !peer.sendTo(TestJack::SynthSimulator::destinationName())) {
        std::fprintf(stderr, "the synth simulator's ports were not found\n");
        return 1;
    }

    struct Item
    {
        int kind, bank, slot;
    };
    std::vector<Item> items;
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            items.push_back({0x05, bank, slot});
    for (int slot = 0; slot < 128; ++slot)
        items.push_back({0x21, 0, slot});

    Clock::time_point first;
    Clock::time_point last;
    Clock::duration replySum{};
    Clock::time_point due = Clock::now();
    for (const Item &item : items) {
        std::this_thread::sleep_until(due);
        quint64 before;
        {
            const std::lock_guard lock(mutex);
            before = replies;
        }
        const Clock::time_point sent = Clock::now();
        if (&item == &items.front())
            first = sent;
        peer.send(request(item.kind, item.bank, item.slot));
        std::unique_lock lock(mutex);
        const bool answered = arrived.wait_for(lock, std::chrono::seconds(5), [&] {
            return replies > before && answers(lastReply, item.kind, item.bank, item.slot);
        });
        if (!answered) {
            std::fprintf(stderr, "no reply to request %d %d %d\n", item.kind, item.bank, item.slot);
            return 1;
        }
        last = lastArrival;
        replySum += lastArrival - sent;
        due = lastArrival + pause;
    }
    const double seconds = std::chrono::duration<double>(last - first).count();
    const double meanReplyMs = std::chrono::duration<double, std::milli>(replySum).count() / items.size();
    std::printf("requests %zu\nseconds %.4f\nmean_reply_ms %.3f\n", items.size(), seconds, meanReplyMs);
    return 0;
}
