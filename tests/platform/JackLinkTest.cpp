// The JACK backend against a peer written on libjack itself, which sends
// events exactly as it is told (a sysex in pieces, at chosen frames) and
// reads the frame of each event it receives; and against a server that goes
// away, comes back, or stops answering.
#include "platform/JackMidiBackend.h"
#include "platform/JackOpeningTurn.h"
#include "support/JackRawPeer.h"
#include "support/JackServer.h"
#include "support/LogCapture.h"
#include "support/RealTimeLocks.h"
#include "support/QtTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

using namespace MidiPlatform;
using TestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {

constexpr int Patience = 5000;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Data bytes of that length, none of them a status byte.
QByteArray dataBytes(int length, int seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((seed + i * 7) % 0x80);
    return bytes;
}

QByteArray sysex(int length, int seed)
{
    return hex("F0 01 26") + dataBytes(length - 4, seed) + hex("F7");
}

// What the peer sends to learn that its connection to the program carries:
// a sysex of the id kept for non-commercial use, which no test sends else.
const QByteArray Ping = QByteArray::fromHex("F07D01F7");

} // namespace

class JackLink : public ::testing::Test
{
protected:
    TestJack::JackServer server;
    std::unique_ptr<JackMidiBackend> backend;
    std::unique_ptr<TestJack::JackRawPeer> raw;
    QList<QByteArray> arrived;
    QList<MidiClock::time_point> arrivedAt;
    QList<ServiceNews> news;
    bool pinged = false;

    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        ASSERT_NO_FATAL_FAILURE(openBackendWithPeer());
    }

    void openBackendWithPeer()
    {
        raw = std::make_unique<TestJack::JackRawPeer>(QStringLiteral("Raw"));
        ASSERT_TRUE(raw->open());
        raw->setPing(Ping);
        backend = std::make_unique<JackMidiBackend>();
        backend->setInputHandler([this](Input input, const QByteArray &message) {
            if (input != Input::Synth)
                return;
            if (message == Ping) {
                pinged = true;
                return;
            }
            arrived.append(message);
            arrivedAt.append(backend->arrivalOfDelivered().value_or(MidiClock::time_point()));
        });
        backend->setNewsHandler([this](ServiceNews n) { news.append(n); });
        ASSERT_TRUE(backend->open());
        ASSERT_TRUE(backend->connectDestination(QStringLiteral("Raw:in")));
        ASSERT_TRUE(backend->connectSource(Input::Synth, QStringLiteral("Raw:out")));
        // PipeWire shows a connection some periods before its link carries
        // anything, and what is sent meanwhile is lost: the peer pings until
        // one arrives. A ping that comes late is not an arrival.
        pinged = false;
        bool carries = false;
        for (int tries = 0; tries < 100 && !carries; ++tries) {
            raw->sendEvents({Ping});
            carries = waitUntil([&] { return pinged; }, 100);
        }
        ASSERT_TRUE(carries);
        ASSERT_TRUE(programReaches(*raw));
    }

    // The same the other way: the program's own connection to a peer shows
    // to it (jack_port_connected_to, its news) before PipeWire's link
    // carries, and what the program sends in the period or two between is
    // lost (about one connection in forty beside busy loops on every core).
    // The program pings the peer until one arrives. The GUI thread takes no
    // news meanwhile: the wait is the peer's alone.
    bool programReaches(const TestJack::JackRawPeer &peer)
    {
        const int before = peer.pingsReceived();
        for (int tries = 0; tries < 100; ++tries) {
            if (backend->send(Output::Synth, Ping) != SendResult::Sent)
                return false;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 100) {
                if (peer.pingsReceived() > before)
                    return true;
                std::this_thread::sleep_for(1ms);
            }
        }
        return false;
    }

    void TearDown() override
    {
        backend.reset();
        raw.reset();
        if (HasFailure())
            std::cerr << "JACK server log:\n" << server.log().toStdString() << std::endl;
        server.stop();
    }

    QList<QByteArray> receivedBytes() const
    {
        QList<QByteArray> list;
        for (const auto &event : raw->received())
            list.append(event.bytes);
        return list;
    }
};

// A sysex in pieces arrives as the sender sent it; pieces of nothing in
// progress and lone end bytes are dropped; real-time bytes inside go on by
// themselves. Each case is sent once with each event in a period of its
// own, and once with all its events in one period.
TEST_F(JackLink, ASysexInPiecesArrivesAsTheSenderSentIt)
{
    const QByteArray first = hex("F0 01 26") + dataBytes(197, 1);
    const QByteArray middle = dataBytes(243, 2);
    struct Case
    {
        const char *name;
        QList<QByteArray> events;
        QList<QByteArray> expected;
    };
    const QList<Case> cases{
        {"its end byte comes as an event of its own", {first, middle, hex("F7")}, {first + middle + hex("F7")}},
        {"a lone end byte with nothing in progress", {hex("F7"), hex("F0 01 26 06 F7")}, {hex("F0 01 26 06 F7")}},
        {"a real-time byte inside a whole sysex", {hex("F0 01 26 05 F8 00 01 F7")}, {hex("F8"), hex("F0 01 26 05 00 01 F7")}},
        {"a real-time byte inside a piece", {hex("F0 01 26"), hex("05 FE 02 F7")}, {hex("FE"), hex("F0 01 26 05 02 F7")}},
        {"a piece after a whole sysex", {hex("F0 01 26 06 F7"), hex("05 05 F7")}, {hex("F0 01 26 06 F7")}},
        {"a note ends a sysex that never ended",
         {hex("F0 01 26"), hex("90 3C 64"), hex("05 F7"), hex("F0 01 26 06 F7")},
         {hex("90 3C 64"), hex("F0 01 26 06 F7")}},
    };
    for (const bool apart : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (apart ? ", a period each" : ", in one period"));
            arrived.clear();
            if (apart)
                raw->sendEventsApart(c.events);
            else
                raw->sendEvents(c.events);
            ASSERT_TRUE(raw->waitSent(Patience));
            ASSERT_TRUE(waitUntil([&] { return arrived.size() >= c.expected.size(); }, Patience)) << arrived.size();
            // A message too many would come in the next period or two.
            TestSupport::runEventsFor(100);
            EXPECT_EQ(arrived, c.expected);
        }
    }
}

// Input dropped because the program did not take it in time (its ring full)
// takes the sysex it cut with it: its pieces before and after are not
// joined into a message the synth never sent.
TEST_F(JackLink, ASysexWhosePieceWasDroppedIsDroppedWhole)
{
    // A second program floods the virtual destination, sharing the input ring.
    ASSERT_TRUE(backend->createVirtualDestination(QStringLiteral("V In")));
    TestJack::JackRawPeer flood(QStringLiteral("Flood"));
    ASSERT_TRUE(flood.open());
    ASSERT_TRUE(server.connect(QStringLiteral("Flood:out"), QStringLiteral("Rodev:V In")));

    const QByteArray first = hex("F0 01 26") + dataBytes(100, 3);
    raw->sendEvents({first});
    ASSERT_TRUE(raw->waitSent(Patience, false));
    // The GUI thread takes nothing meanwhile: the ring fills up.
    QList<QByteArray> fill;
    for (size_t bytes = 0; bytes < JackMidiBackend::InputRingBytes + 64 * 1024; bytes += 8000)
        fill.append(sysex(8000, static_cast<int>(bytes / 8000)));
    flood.sendEventsApart(fill);
    ASSERT_TRUE(flood.waitSent(20000, false));
    raw->sendEvents({dataBytes(7990, 4)}); // lost: no room left for it
    ASSERT_TRUE(raw->waitSent(Patience, false));
    std::this_thread::sleep_for(100ms);
    TestSupport::runEventsFor(300);
    raw->sendEvents({dataBytes(60, 5) + hex("F7")});
    raw->sendEvents({hex("F0 01 26 06 F7")});
    ASSERT_TRUE(raw->waitSent(Patience));
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }, Patience));
    TestSupport::runEventsFor(100);
    EXPECT_EQ(arrived, QList<QByteArray>{hex("F0 01 26 06 F7")});
}

// A sysex that grows past the longest the program puts together is dropped,
// and so are its pieces that still come, until the next one begins.
TEST_F(JackLink, ASysexPastItsCapIsDroppedWithThePiecesThatFollow)
{
    QList<QByteArray> pieces{hex("F0 01 26") + dataBytes(16000, 0)};
    while (pieces.size() * 16000 < JackMidiBackend::MaxReassembledBytes + 3 * 16000)
        pieces.append(dataBytes(16000, static_cast<int>(pieces.size())));
    pieces.append(hex("05 06 F7"));
    pieces.append(hex("F0 01 26 06 F7"));
    raw->sendEventsApart(pieces);
    ASSERT_TRUE(raw->waitSent(60000));
    ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }, Patience));
    TestSupport::runEventsFor(100);
    EXPECT_EQ(arrived, QList<QByteArray>{hex("F0 01 26 06 F7")});
}

// Input carries the time of its frame: events of one period arrive with
// times as far apart as their frames.
TEST_F(JackLink, InputCarriesTheTimeOfItsFrame)
{
    const double rate = TestJack::JackServer::kSampleRate;
    raw->sendEventsAt({{hex("90 3C 64"), 0u}, {hex("90 3E 64"), 480u}, {hex("90 40 64"), 1000u}});
    ASSERT_TRUE(waitUntil([&] { return arrived.size() == 3; }, Patience));
    auto apartUs = [&](int a, int b) {
        return std::chrono::duration_cast<std::chrono::microseconds>(arrivedAt[b] - arrivedAt[a]).count();
    };
    EXPECT_NEAR(apartUs(0, 1), 480 / rate * 1e6, 200);
    EXPECT_NEAR(apartUs(1, 2), 520 / rate * 1e6, 200);
}

// A message with a due time leaves in the period that holds its time, at
// its frame; what is handed over after it waits behind it. A period that the
// server runs late (a loaded machine) can only take it at its start: each
// due time has three tries to land within half a millisecond, which a
// message left to the next period's start does about once in forty.
TEST_F(JackLink, ATimedMessageLeavesAtTheFrameOfItsDueTime)
{
    for (const auto ahead : {37ms, 120ms, 251ms}) {
        SCOPED_TRACE(ahead.count());
        QList<long long> misses;
        for (int attempt = 0; attempt < 3; ++attempt) {
            raw->clearReceived();
            const MidiClock::time_point due = MidiClock::now() + ahead;
            ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 05 00 01 F7"), due), SendResult::Sent);
            ASSERT_EQ(backend->send(Output::Synth, hex("B0 63 00")), SendResult::Sent);
            ASSERT_TRUE(raw->waitForReceived(2, Patience));
            const QList<TestJack::JackRawPeer::Event> events = raw->received();
            ASSERT_EQ(events.size(), 2);
            EXPECT_EQ(events[0].bytes, hex("F0 01 26 05 00 01 F7"));
            EXPECT_EQ(events[1].bytes, hex("B0 63 00"));
            EXPECT_GE(events[1].frameTime, events[0].frameTime);
            const auto offBy = std::chrono::duration_cast<std::chrono::microseconds>(events[0].frameTime - due).count();
            if (std::abs(offBy) < 500)
                break;
            misses.append(offBy);
        }
        EXPECT_LT(misses.size(), 3) << "off by (us): " << misses[0] << ", " << misses.value(1) << ", "
                                    << misses.value(2);
    }
}

// With the destination no longer connected (another program cut the
// connection, or the synth's port went away) nothing is sent and nothing
// counts as sent; the news says what changed.
TEST_F(JackLink, ASendWhileTheDestinationIsNotConnectedIsRefused)
{
    struct Case
    {
        const char *name;
        std::function<void()> cut;
        ServiceNews told;
    };
    const QList<Case> cases{
        {"disconnected by another program",
         [&] { ASSERT_TRUE(server.disconnect(QStringLiteral("Rodev:outport"), QStringLiteral("Raw:in"))); },
         ServiceNews::ConnectionsChanged},
        {"the destination's port unregistered", [&] { raw->unregisterInput(); }, ServiceNews::PortsChanged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openBackendWithPeer());
        ASSERT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Sent);
        ASSERT_TRUE(raw->waitForReceived(1, Patience));
        news.clear();
        c.cut();
        ASSERT_TRUE(waitUntil([&] { return news.contains(c.told); }, Patience));
        EXPECT_FALSE(backend->destinationConnected());
        EXPECT_EQ(backend->send(Output::Synth, hex("F0 01 26 06 F7")), SendResult::NoPort);
        EXPECT_EQ(backend->sendAt(Output::Synth, hex("FA"), MidiClock::now()), SendResult::NoPort);
        TestSupport::runEventsFor(100);
        EXPECT_EQ(receivedBytes(), QList<QByteArray>{hex("F8")});
    }
}

// A message taken while the destination was connected that finds it gone
// when its time comes is lost, and says so; one that left is delivered. A
// monitor that the user connected to the output is not the synth: what
// reaches only the monitor is lost too.
TEST_F(JackLink, AMessageWhoseDestinationWentBeforeItLeftIsLost)
{
    struct Case
    {
        const char *name;
        bool monitor;
        bool unregister;
    };
    for (const Case c : {Case{"disconnected", false, false}, Case{"disconnected, a monitor listening", true, false},
                         Case{"the synth's port unregistered, a monitor listening", true, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openBackendWithPeer());
        TestJack::JackRawPeer monitor(QStringLiteral("Monitor"));
        if (c.monitor) {
            ASSERT_TRUE(monitor.open());
            ASSERT_TRUE(server.connect(QStringLiteral("Rodev:outport"), QStringLiteral("Monitor:in")));
        }
        ASSERT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Sent);
        const quint64 delivered = backend->lastSendNumber();
        ASSERT_GT(delivered, 0u);
        ASSERT_TRUE(raw->waitForReceived(1, Patience));
        EXPECT_TRUE(waitUntil([&] { return backend->delivery(delivered) == Delivery::Delivered; }, Patience));

        ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 06 F7"), MidiClock::now() + 300ms), SendResult::Sent);
        const quint64 late = backend->lastSendNumber();
        EXPECT_EQ(backend->delivery(late), Delivery::Pending);
        if (c.unregister)
            raw->unregisterInput();
        else
            ASSERT_TRUE(server.disconnect(QStringLiteral("Rodev:outport"), QStringLiteral("Raw:in")));
        ASSERT_TRUE(waitUntil([&] { return backend->delivery(late) != Delivery::Pending; }, Patience));
        EXPECT_EQ(backend->delivery(late), Delivery::Lost);
        EXPECT_EQ(receivedBytes(), QList<QByteArray>{hex("F8")});
    }
}

// The synth's program takes its port away in the very period a message
// left for it, before it read the port (its thread held up meanwhile, as on
// a loaded machine): JACK forgets the port's name at once but its
// connection only in the next period's graph, so the period found the synth
// connected. The message did not arrive: it counts as lost, not delivered.
TEST_F(JackLink, AMessageThatLeftInThePeriodTheSynthsPortWentIsLost)
{
    ASSERT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Sent);
    const quint64 first = backend->lastSendNumber();
    ASSERT_TRUE(raw->waitForReceived(1, Patience));
    ASSERT_TRUE(waitUntil([&] { return backend->delivery(first) != Delivery::Pending; }, Patience));
    EXPECT_EQ(backend->delivery(first), Delivery::Delivered);

    raw->holdInputOnce(500ms);
    ASSERT_EQ(backend->send(Output::Synth, hex("F0 01 26 06 F7")), SendResult::Sent);
    const quint64 cut = backend->lastSendNumber();
    ASSERT_TRUE(waitUntil([&] { return raw->holdingInput(); }, Patience));
    raw->unregisterInput();
    ASSERT_TRUE(waitUntil([&] { return backend->delivery(cut) != Delivery::Pending; }, Patience));
    EXPECT_EQ(backend->delivery(cut), Delivery::Lost);
    ASSERT_TRUE(raw->waitPeriods(3, Patience));
    EXPECT_EQ(receivedBytes(), QList<QByteArray>{hex("F8")});
}

namespace {

// Another program that cuts connections, as a patchbay does: its client is
// opened once, so that a cut is one request to the server. On PipeWire's
// JACK library each client keeps a graph of its own, filled in from the
// server's news on that client's own thread: a connection that another
// client made and already sees may not be in this one's yet (its thread
// held up on a loaded machine), and jack_disconnect looks the connection up
// there and fails ("No such file or directory") without asking the server.
// A patchbay cuts only what it shows, so the test waits until it does.
class Patchbay
{
public:
    Patchbay()
    {
        jack_status_t status;
        m_client = Jack::openClientInTurn("Patchbay", JackNoStartServer, &status);
    }
    ~Patchbay()
    {
        if (m_client)
            MidiPlatform::Jack::closeClientInTurn(m_client);
    }
    Patchbay(const Patchbay &) = delete;
    Patchbay &operator=(const Patchbay &) = delete;
    bool isOpen() const { return m_client != nullptr; }
    bool disconnect(const char *source, const char *destination)
    {
        return jack_disconnect(m_client, source, destination) == 0;
    }
    // Whether this client's own graph holds that connection.
    bool shows(const char *source, const char *destination) const
    {
        jack_port_t *port = jack_port_by_name(m_client, source);
        const char **connected = port ? jack_port_get_all_connections(m_client, port) : nullptr;
        bool found = false;
        for (const char **name = connected; name && *name && !found; ++name)
            found = std::strcmp(*name, destination) == 0;
        if (connected)
            jack_free(connected);
        return found;
    }

private:
    jack_client_t *m_client = nullptr;
};

} // namespace

// With a monitor listening beside the synth, the synth's connection is cut
// by another program, or the synth's port goes away, while messages are on
// their way: handed over at once just before the cut, or due 0-30 ms after
// it (and later, up to 200 ms); at 1024 frames a period (21 ms, where a period can hold the cut and
// what is due after it) and at 256. A message that reads Delivered reached
// the synth; what only the monitor heard is lost. Each row runs several
// rounds, so that messages leave in the periods between the cut and JACK's
// news of it.
TEST_F(JackLink, WithAMonitorListeningOnlyWhatTheSynthGotCountsAsDelivered)
{
    struct Case
    {
        const char *name;
        bool unregister;
        bool due;
    };
    const QList<Case> cases{
        {"cut by another program, sent at once", false, false},
        {"cut by another program, due 0-30 ms after the cut", false, true},
        {"the synth's port unregistered, sent at once", true, false},
        {"the synth's port unregistered, due 0-30 ms after it went", true, true},
    };
    constexpr int Rounds = 8;
    for (const int frames : {1024, 256}) {
        SCOPED_TRACE(testing::Message() << frames << " frames a period");
        if (frames != 1024) {
            backend.reset();
            raw.reset();
            server.setPeriodFrames(frames);
            QString why;
            ASSERT_TRUE(server.startAgain(&why)) << why.toStdString();
            ASSERT_NO_FATAL_FAILURE(openBackendWithPeer());
        }
        TestJack::JackRawPeer monitor(QStringLiteral("Monitor"));
        ASSERT_TRUE(monitor.open());
        ASSERT_TRUE(server.connect(QStringLiteral("Rodev:outport"), QStringLiteral("Monitor:in")));
        Patchbay patchbay;
        ASSERT_TRUE(patchbay.isOpen());
        bool inputGone = false;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            int falseDelivered = 0;
            int lost = 0;
            for (int round = 0; round < Rounds; ++round) {
                // The synth is chosen again, as the user would.
                if (std::exchange(inputGone, false)) {
                    ASSERT_TRUE(raw->registerInput());
                }
                // (A port just made may take a moment to be known: PipeWire.)
                ASSERT_TRUE(waitUntil([&] { return backend->connectDestination(QStringLiteral("Raw:in")); }, Patience));
                ASSERT_TRUE(programReaches(*raw));
                if (!c.unregister) {
                    ASSERT_TRUE(waitUntil([&] { return patchbay.shows("Rodev:outport", "Raw:in"); }, Patience));
                }
                TestSupport::runEventsFor(30);
                raw->clearReceived();
                QList<std::pair<quint64, QByteArray>> sent;
                auto hand = [&](int i, std::optional<MidiClock::time_point> due) {
                    const QByteArray message =
                        hex("F0 01 26") + QByteArray(1, char(round)) + QByteArray(1, char(i)) + hex("F7");
                    const SendResult result =
                        due ? backend->sendAt(Output::Synth, message, *due) : backend->send(Output::Synth, message);
                    ASSERT_EQ(result, SendResult::Sent);
                    sent.append({backend->lastSendNumber(), message});
                };
                const MidiClock::time_point cutAt = MidiClock::now() + 5ms;
                if (c.due) {
                    // And some later, for a loaded machine where the cut
                    // takes longer than 30 ms to reach the graph.
                    for (int ms = 0; ms <= 200; ms += ms < 30 ? 2 : 10)
                        ASSERT_NO_FATAL_FAILURE(hand(ms, cutAt + std::chrono::milliseconds(ms)));
                }
                std::this_thread::sleep_until(cutAt);
                if (!c.due) {
                    for (int i = 0; i < 4; ++i)
                        ASSERT_NO_FATAL_FAILURE(hand(i, std::nullopt));
                }
                if (c.unregister) {
                    raw->unregisterInput();
                    inputGone = true;
                } else {
                    ASSERT_TRUE(patchbay.disconnect("Rodev:outport", "Raw:in"));
                }
                ASSERT_TRUE(waitUntil(
                    [&] {
                        return std::none_of(sent.begin(), sent.end(), [&](const auto &s) {
                            return backend->delivery(s.first) == Delivery::Pending;
                        });
                    },
                    Patience));
                // What left reaches the peer in the period it left in, or
                // (the synth's connection made again after the peer's own to
                // the program: a loop, which JACK closes a period later) in
                // the next; periods, not time, however late a loaded
                // machine runs them.
                ASSERT_TRUE(raw->waitPeriods(3, Patience));
                const QList<QByteArray> received = receivedBytes();
                for (const auto &[number, message] : sent) {
                    const Delivery delivery = backend->delivery(number);
                    if (delivery == Delivery::Delivered && !received.contains(message))
                        ++falseDelivered;
                    lost += delivery == Delivery::Lost ? 1 : 0;
                }
            }
            EXPECT_EQ(falseDelivered, 0);
            if (c.due) {
                EXPECT_GT(lost, 0) << "every message left before the cut: the rows test nothing";
            }
        }
        if (inputGone) {
            ASSERT_TRUE(raw->registerInput());
        }
    }
}

// The process callback takes no lock, whichever JACK library serves it
// (PipeWire's takes a mutex in jack_port_connected and its kin): while
// messages leave with a monitor listening, the synth's connection is cut and
// made again, and the synth's port goes and comes back.
TEST_F(JackLink, TheProcessCallbackTakesNoLock)
{
    TestJack::JackRawPeer monitor(QStringLiteral("Monitor"));
    ASSERT_TRUE(monitor.open());
    ASSERT_TRUE(server.connect(QStringLiteral("Rodev:outport"), QStringLiteral("Monitor:in")));
    TestJack::RealTimeLocks::reset();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        raw->clearReceived();
        ASSERT_EQ(backend->send(Output::Synth, hex("F0 01 26 06 F7")), SendResult::Sent);
        ASSERT_EQ(backend->sendAt(Output::Synth, hex("F8"), MidiClock::now() + 30ms), SendResult::Sent);
        ASSERT_TRUE(raw->waitForReceived(2, Patience));
        ASSERT_EQ(backend->sendAt(Output::Synth, hex("FA"), MidiClock::now() + 40ms), SendResult::Sent);
        ASSERT_TRUE(server.disconnect(QStringLiteral("Rodev:outport"), QStringLiteral("Raw:in")));
        const quint64 cut = backend->lastSendNumber();
        ASSERT_TRUE(waitUntil([&] { return backend->delivery(cut) != Delivery::Pending; }, Patience));
        ASSERT_TRUE(backend->connectDestination(QStringLiteral("Raw:in")));
        ASSERT_EQ(backend->sendAt(Output::Synth, hex("FC"), MidiClock::now() + 40ms), SendResult::Sent);
        raw->unregisterInput();
        const quint64 gone = backend->lastSendNumber();
        ASSERT_TRUE(waitUntil([&] { return backend->delivery(gone) != Delivery::Pending; }, Patience));
        ASSERT_TRUE(raw->registerInput());
        ASSERT_TRUE(waitUntil([&] { return backend->connectDestination(QStringLiteral("Raw:in")); }, Patience));
        ASSERT_TRUE(programReaches(*raw));
    }
    EXPECT_GT(TestJack::RealTimeLocks::periods(), 0);
    EXPECT_EQ(TestJack::RealTimeLocks::locks(), 0);
}

// A client that holds up a period makes the server run late (an xrun): the
// backend counts it.
TEST_F(JackLink, AnInterruptionOfTheServerIsCounted)
{
    if (TestJack::JackServer::onPipeWire())
        GTEST_SKIP() << "PipeWire tells a client of its own lateness only, not of another client's";
    const quint64 before = backend->interruptions();
    raw->stallOnce(300ms);
    EXPECT_TRUE(waitUntil([&] { return backend->interruptions() > before; }, Patience));
}

// Closing waits a moment for what was handed over to leave, and says how
// many messages did not.
TEST_F(JackLink, ClosingSaysHowManyMessagesItDropped)
{
    TestSupport::LogCapture log;
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 06 F7"), MidiClock::now() + 10s), SendResult::Sent);
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("F8"), MidiClock::now() + 10s), SendResult::Sent);
    backend->close();
    EXPECT_TRUE(log.texts(QStringLiteral("rodev.midi"))
                    .contains(QStringLiteral("Closing the MIDI ports dropped 2 messages that had not left")))
        << log.texts(QStringLiteral("rodev.midi")).join(u'\n').toStdString();
    EXPECT_TRUE(receivedBytes().isEmpty());
}

// Choosing the synth's port again (MIDI Setup's OK, a port that came back)
// connects it anew; what is sent afterwards reaches it, also while a monitor
// listens too.
TEST_F(JackLink, ConnectingToTheSamePortAgainKeepsItsMessagesDelivered)
{
    TestJack::JackRawPeer monitor(QStringLiteral("Monitor"));
    ASSERT_TRUE(monitor.open());
    ASSERT_TRUE(server.connect(QStringLiteral("Rodev:outport"), QStringLiteral("Monitor:in")));
    ASSERT_TRUE(backend->connectDestination(QStringLiteral("Raw:in")));
    ASSERT_TRUE(programReaches(*raw));
    // The GUI thread is busy meanwhile, as it is while the window that chose
    // the port closes: JACK's news of the connection that was replaced is
    // not taken before the message is due.
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 06 F7"), MidiClock::now() + 50ms), SendResult::Sent);
    const quint64 late = backend->lastSendNumber();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(waitUntil([&] { return backend->delivery(late) != Delivery::Pending; }, Patience));
    EXPECT_EQ(backend->delivery(late), Delivery::Delivered);
    EXPECT_EQ(receivedBytes(), QList<QByteArray>{hex("F0 01 26 06 F7")});
}

// Connecting and disconnecting touch only the connection the backend made:
// a monitor or a second keyboard connected to its ports by the user stays.
TEST_F(JackLink, ConnectingReplacesOnlyTheBackendsOwnConnection)
{
    TestJack::JackRawPeer monitor(QStringLiteral("Monitor"));
    ASSERT_TRUE(monitor.open());
    TestJack::JackRawPeer other(QStringLiteral("Other"));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(server.connect(QStringLiteral("Rodev:outport"), QStringLiteral("Monitor:in")));
    ASSERT_TRUE(server.connect(QStringLiteral("Monitor:out"), QStringLiteral("Rodev:inport")));

    ASSERT_TRUE(backend->connectDestination(QStringLiteral("Other:in")));
    ASSERT_TRUE(backend->connectSource(Input::Synth, QStringLiteral("Other:out")));
    EXPECT_EQ(server.connectionsOf(QStringLiteral("Rodev:outport")),
              (QStringList{QStringLiteral("Monitor:in"), QStringLiteral("Other:in")}));
    EXPECT_EQ(server.connectionsOf(QStringLiteral("Rodev:inport")),
              (QStringList{QStringLiteral("Monitor:out"), QStringLiteral("Other:out")}));
    backend->disconnectDestination();
    backend->disconnectSource(Input::Synth);
    EXPECT_EQ(server.connectionsOf(QStringLiteral("Rodev:outport")), QStringList{QStringLiteral("Monitor:in")});
    EXPECT_EQ(server.connectionsOf(QStringLiteral("Rodev:inport")), QStringList{QStringLiteral("Monitor:out")});
}

namespace {

// Counts what JACK reports from threads other than the test's own.
std::atomic<int> reportsOffTheMainThread{0};
std::thread::id mainThread;

void countReport(const char *)
{
    if (std::this_thread::get_id() != mainThread)
        reportsOffTheMainThread.fetch_add(1);
}

// Which of the messages sent did not arrive, in order: "messages 90-119 of
// 120 did not arrive".
QString notReceived(const QList<QByteArray> &sent, const QList<TestJack::JackRawPeer::Event> &received)
{
    QStringList missing;
    qsizetype next = 0;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (next < received.size() && received.at(next).bytes == sent.at(i)) {
            ++next;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < sent.size() && !(next < received.size() && received.at(next).bytes == sent.at(last + 1)))
            ++last;
        missing << (last == i ? QString::number(i) : QStringLiteral("%1-%2").arg(i).arg(last));
        i = last;
    }
    return QStringLiteral("messages %1 of %2 did not arrive").arg(missing.join(QStringLiteral(", "))).arg(sent.size());
}

} // namespace

// A period too full for the next message leaves it to the next period
// without JACK having to report anything on its real-time thread.
TEST_F(JackLink, AFullPeriodMakesJackReportNothingOnItsRealTimeThread)
{
    mainThread = std::this_thread::get_id();
    reportsOffTheMainThread = 0;
    jack_set_error_function(countReport);
    jack_set_info_function(countReport);
    QList<QByteArray> sent;
    for (int i = 0; i < 120; ++i) {
        sent.append(sysex(3000, i));
        ASSERT_EQ(backend->send(Output::Synth, sent.last()), SendResult::Sent) << backend->lastSendError().toStdString();
    }
    // About 8 periods carry them. They are given 400, however late a loaded
    // machine runs its periods; a failure says what arrived.
    const quint64 interruptions = backend->interruptions();
    const quint64 periods = raw->periods();
    ASSERT_TRUE(raw->waitForReceivedWithin(static_cast<int>(sent.size()), 400, 120000))
        << notReceived(sent, raw->received()).toStdString() << " after " << raw->periods() - periods
        << " periods of the peer; the peer ran late in " << raw->xruns() << " and the backend in "
        << backend->interruptions() - interruptions;
    EXPECT_EQ(receivedBytes(), sent);
    EXPECT_EQ(reportsOffTheMainThread.load(), 0);
}

// The server stops under an open backend: it says so, refuses sends, and
// once a server of that name answers again it opens a new client with its
// ports, says that too, and sends again.
TEST_F(JackLink, AServerStoppedAndStartedAgainIsFollowed)
{
    ASSERT_TRUE(backend->createVirtualSource(QStringLiteral("V Out")));
    raw.reset();
    server.stop();
    ASSERT_TRUE(waitUntil([&] { return news.contains(ServiceNews::ServiceLost); }, Patience));
    EXPECT_FALSE(backend->isOpen());
    EXPECT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Failed);
    EXPECT_TRUE(backend->sources().isEmpty());
    // The backend closes its dead client a moment after the news; the
    // fixture's own client, which checks that the new server answers, is
    // opened after that, as a server started again by hand would be.
    TestSupport::runEventsFor(500);

    QString why;
    ASSERT_TRUE(server.startAgain(&why)) << why.toStdString();
    ASSERT_TRUE(waitUntil([&] { return news.contains(ServiceNews::ServiceBack); }, 10000));
    EXPECT_TRUE(backend->isOpen());
    EXPECT_EQ(backend->clientName(), QStringLiteral("Rodev"));
    QStringList ports = server.portsOf(QStringLiteral("Rodev"));
    ports.sort();
    EXPECT_EQ(ports, (QStringList{QStringLiteral("Rodev:V Out"), QStringLiteral("Rodev:inport"),
                                  QStringLiteral("Rodev:outport")}));
    raw = std::make_unique<TestJack::JackRawPeer>(QStringLiteral("Raw"));
    ASSERT_TRUE(raw->open());
    raw->setPing(Ping);
    // (A port just made may take a moment to be known: PipeWire.)
    ASSERT_TRUE(waitUntil([&] { return backend->connectDestination(QStringLiteral("Raw:in")); }, Patience));
    ASSERT_TRUE(programReaches(*raw));
    ASSERT_EQ(backend->send(Output::Synth, hex("F0 01 26 06 F7")), SendResult::Sent);
    ASSERT_TRUE(raw->waitForReceived(1, Patience));
    EXPECT_EQ(receivedBytes(), QList<QByteArray>{hex("F0 01 26 06 F7")});
}

// An output JACK takes nothing from (a server that hangs) refuses after one
// wait, and refuses at once after that: the GUI thread never waits long.
TEST_F(JackLink, AnOutputThatJackTakesNothingFromRefusesWithoutWaitingAgain)
{
    // The connections made are settled before the server stops.
    TestSupport::runEventsFor(300);
    server.freeze();
    std::this_thread::sleep_for(50ms);
    int sent = 0;
    while (backend->send(Output::Synth, sysex(4000, sent)) == SendResult::Sent)
        ++sent;
    EXPECT_GT(sent, 10);
    EXPECT_FALSE(backend->lastSendError().isEmpty());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(backend->send(Output::Synth, sysex(4000, i)), SendResult::Failed);
    // Twenty waits would take ten seconds: none is made.
    EXPECT_LT(clock.elapsed(), 3000);
    server.thaw();
}

// A server that does not answer holds opening for a few seconds at most;
// the client it opens later is taken by the next opening.
TEST(JackLinkFrozen, AFrozenServerHoldsOpeningForAFewSecondsAtMost)
{
    TestJack::JackServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    server.freeze();
    JackMidiBackend::openAhead(QStringLiteral("V Out"), QStringLiteral("V In"));
    {
        JackMidiBackend backend;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(backend.open());
        EXPECT_LT(clock.elapsed(), JackMidiBackend::OpenWait.count() + 2000);
        EXPECT_EQ(backend.openFailure(), OpenFailure::NotAnswering);
        EXPECT_FALSE(backend.isOpen());
        server.thaw();
        ASSERT_TRUE(waitUntil([&] { return backend.open(); }, 10000));
        EXPECT_TRUE(backend.isOpen());
        EXPECT_EQ(backend.clientName(), QStringLiteral("Rodev"));
    }
    server.stop();
}

// Opening without waiting returns at once, whatever the server does, and
// tells its outcome: opened, no server, or a server that does not answer
// (whose client the retry takes once it answers).
TEST(JackLinkOpening, OpeningWithoutWaitingTellsItsOutcome)
{
    enum class Server { Running, Absent, Frozen };
    struct Case
    {
        const char *name;
        Server server;
        ServiceNews told;
        OpenFailure failure;
    };
    const Case cases[] = {
        {"running", Server::Running, ServiceNews::Opened, OpenFailure::None},
        {"absent", Server::Absent, ServiceNews::OpenFailed, OpenFailure::NoService},
        {"frozen", Server::Frozen, ServiceNews::OpenFailed, OpenFailure::NotAnswering},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestJack::JackServer server;
        QString why;
        const std::optional<QByteArray> previous = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER")
            ? std::optional(qgetenv("JACK_DEFAULT_SERVER"))
            : std::nullopt;
        if (c.server != Server::Absent)
            ASSERT_TRUE(server.start(&why)) << why.toStdString();
        else
            qputenv("JACK_DEFAULT_SERVER", "rodev-test-no-server-" + QByteArray::number(QCoreApplication::applicationPid()));
        if (c.server == Server::Frozen)
            server.freeze();
        {
            JackMidiBackend backend;
            QList<ServiceNews> news;
            backend.setNewsHandler([&news](ServiceNews n) { news.append(n); });
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(backend.openWithoutWaiting(std::chrono::milliseconds(0)));
            EXPECT_LT(clock.elapsed(), 500);
            EXPECT_FALSE(backend.isOpen());
            ASSERT_TRUE(waitUntil([&] { return !news.isEmpty(); }, JackMidiBackend::OpenWait.count() + 5000));
            EXPECT_EQ(news.first(), c.told);
            EXPECT_EQ(backend.openFailure(), c.failure);
            EXPECT_EQ(backend.isOpen(), c.told == ServiceNews::Opened);
            if (c.server == Server::Frozen) {
                server.thaw();
                ASSERT_TRUE(waitUntil([&] { return news.contains(ServiceNews::ServiceBack); }, 10000));
                EXPECT_TRUE(backend.isOpen());
            }
            if (backend.isOpen()) {
                EXPECT_EQ(backend.clientName(), QStringLiteral("Rodev"));
            }
        }
        JackMidiBackend::discardOpenedAhead();
        server.stop();
        if (c.server == Server::Absent && previous)
            qputenv("JACK_DEFAULT_SERVER", *previous);
        else if (c.server == Server::Absent)
            qunsetenv("JACK_DEFAULT_SERVER");
    }
}

// While another program of the same user opens a client of the program's
// name (its turn held here, as that program holds it), the program's
// opening waits; it opens once that turn is over.
TEST(JackLinkOpening, AnOpeningWaitsWhileAClientOfTheSameNameOpensElsewhere)
{
    TestJack::JackServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    {
        JackMidiBackend backend;
        QList<ServiceNews> news;
        backend.setNewsHandler([&news](ServiceNews n) { news.append(n); });
        auto othersTurn = std::make_optional<Jack::OpeningTurn>("Rodev");
        ASSERT_TRUE(othersTurn->had());
        ASSERT_TRUE(backend.openWithoutWaiting(std::chrono::milliseconds(0)));
        TestSupport::runEventsFor(300);
        EXPECT_TRUE(news.isEmpty());
        EXPECT_FALSE(server.hasClient(QStringLiteral("Rodev")));
        othersTurn.reset();
        ASSERT_TRUE(waitUntil([&] { return !news.isEmpty(); }, Patience));
        EXPECT_EQ(news.first(), ServiceNews::Opened);
        EXPECT_TRUE(backend.isOpen());
    }
    JackMidiBackend::discardOpenedAhead();
}

// Another program of the same user (another copy of this one, or a test
// beside this) opens and closes clients of the program's name on another
// server all the while: JACK2's library names the socket on which a client
// hears from its server after the client and the user alone, so openings of
// one name at the same moment take each other's socket. Every opening of
// the program opens, and the other program's too.
TEST(JackLinkOpening, AClientOfTheSameNameOpeningOnAnotherServerAtOnceStopsNoOpening)
{
    if (TestJack::JackServer::onPipeWire())
        GTEST_SKIP() << "PipeWire's JACK library names no socket after its clients";
    QString why;
    // Started first, so that this process's clients go to the other server.
    TestJack::JackServer elsewhere;
    ASSERT_TRUE(elsewhere.start(&why)) << why.toStdString();
    TestJack::JackServer server;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();

    QTemporaryDir folder;
    const QString stop = folder.filePath(QStringLiteral("stop"));
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("JACK_DEFAULT_SERVER"), elsewhere.name());
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationDirPath() + QStringLiteral("/jack_opener"),
                {QStringLiteral("Rodev"), stop});
    ASSERT_TRUE(waitUntil([&] { return other.canReadLine(); }, Patience)) << other.errorString().toStdString();
    ASSERT_EQ(other.readLine(), "running\n");

    constexpr int Openings = 20;
    int opened = 0;
    for (int i = 0; i < Openings; ++i) {
        JackMidiBackend backend;
        if (backend.open())
            ++opened;
    }
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.waitForFinished(Patience));
    const QByteArray told = other.readAll();
    EXPECT_EQ(opened, Openings) << server.log().toStdString();
    EXPECT_TRUE(told.startsWith("opened ") && told.endsWith(" refused 0\n"))
        << told.toStdString() << elsewhere.log().toStdString();
}
