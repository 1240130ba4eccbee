// The JACK backend on its own, over a JACK server with the dummy driver that
// each test starts and stops, against another program's ports.
#include "platform/JackMidiBackend.h"
#include "support/JackMidiPeer.h"
#include "support/JackServer.h"
#include "support/QtTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>

using namespace MidiPlatform;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 5000;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray sysex(int length, char fill)
{
    QByteArray message(length, fill);
    message.front() = '\xF0';
    message.back() = '\xF7';
    return message;
}

// What a peer sends to learn that its connection to the program carries:
// a sysex of the id kept for non-commercial use, which no test sends else.
const QByteArray Ping = QByteArray::fromHex("F07D01F7");

struct Arrival
{
    Input input;
    QByteArray message;
    std::optional<MidiClock::time_point> arrived;
    MidiClock::time_point handedOver;
    bool onGuiThread;
};

} // namespace

class JackBackend : public ::testing::Test
{
protected:
    TestJack::JackServer server;
    std::unique_ptr<JackMidiBackend> backend;
    std::unique_ptr<TestJack::JackMidiPeer> peer;
    QList<Arrival> arrivals;
    QList<Input> pingedFrom;

    // Sends pings from that peer until one reaches the program's input, and
    // says whether one did. PipeWire shows a connection (to the program that
    // made it, and in its news) some periods before the link carries
    // anything: what the other program sends meanwhile is lost (5-95 ms
    // after the connection showed, on a quiet machine; longer on a busy
    // one). A ping that comes late is not an arrival.
    bool linkCarries(TestJack::JackMidiPeer &sender, Input input)
    {
        pingedFrom.clear();
        for (int tries = 0; tries < 100; ++tries) {
            sender.send(Ping);
            if (waitUntil([&] { return pingedFrom.contains(input); }, 100))
                return true;
        }
        return false;
    }

    // The same the other way: the program's connection to the peer shows to
    // it before PipeWire's link carries, and what it sends meanwhile is
    // lost. The program pings until one arrives.
    bool programReaches(const TestJack::JackMidiPeer &receiver)
    {
        const int before = receiver.pingsReceived();
        for (int tries = 0; tries < 100; ++tries) {
            if (backend->send(Output::Synth, Ping) != SendResult::Sent)
                return false;
            if (waitUntil([&] { return receiver.pingsReceived() > before; }, 100))
                return true;
        }
        return false;
    }

    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        peer = std::make_unique<TestJack::JackMidiPeer>(QStringLiteral("Peer"));
        ASSERT_TRUE(peer->openVirtualInput(QStringLiteral("in")));
        ASSERT_TRUE(peer->openVirtualOutput(QStringLiteral("out")));
        peer->setPing(Ping);
        backend = std::make_unique<JackMidiBackend>();
        backend->setInputHandler([this](Input input, const QByteArray &message) {
            if (message == Ping) {
                pingedFrom.append(input);
                return;
            }
            arrivals.append({input, message, backend->arrivalOfDelivered(), MidiClock::now(),
                             QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
        ASSERT_TRUE(backend->open());
        ASSERT_TRUE(backend->connectDestination(QStringLiteral("Peer In:in")));
        ASSERT_TRUE(backend->connectSource(Input::Synth, QStringLiteral("Peer Out:out")));
        ASSERT_TRUE(linkCarries(*peer, Input::Synth));
        ASSERT_TRUE(programReaches(*peer));
    }

    void TearDown() override
    {
        backend.reset();
        peer.reset();
        if (HasFailure())
            std::cerr << "JACK server log:\n" << server.log().toStdString() << std::endl;
        server.stop();
    }

    QList<QByteArray> messagesArrived() const
    {
        QList<QByteArray> messages;
        for (const Arrival &a : arrivals)
            messages.append(a.message);
        return messages;
    }
};

TEST_F(JackBackend, OpensOneClientAndListsOnlyOtherProgramsPorts)
{
    EXPECT_EQ(backend->clientName(), QStringLiteral("Rodev"));
    ASSERT_TRUE(backend->createVirtualSource(QStringLiteral("Rodev V-Output Port")));
    ASSERT_TRUE(backend->createVirtualDestination(QStringLiteral("Rodev V-Input Port")));
    const QList<Endpoint> sources = backend->sources();
    const QList<Endpoint> destinations = backend->destinations();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].id, QStringLiteral("Peer Out:out"));
    EXPECT_EQ(sources[0].name, QStringLiteral("Peer Out:out"));
    ASSERT_EQ(destinations.size(), 1);
    EXPECT_EQ(destinations[0].name, QStringLiteral("Peer In:in"));
    EXPECT_TRUE(backend->destinationConnected());
    EXPECT_TRUE(backend->sourceConnected(Input::Synth));
    // A name that is not there, or one of our own ports, connects nothing.
    EXPECT_FALSE(backend->connectSource(Input::Keyboard, QStringLiteral("Nobody:out")));
    EXPECT_FALSE(backend->connectSource(Input::Keyboard, QStringLiteral("Rodev:Rodev V-Output Port")));
    EXPECT_FALSE(backend->connectDestination(QStringLiteral("Rodev:Rodev V-Input Port")));
    EXPECT_FALSE(backend->destinationConnected());
    EXPECT_EQ(backend->send(Output::Synth, hex("90 3C 64")), SendResult::NoPort);
}

TEST_F(JackBackend, InputArrivesWholeInOrderOnTheGuiThreadWithItsArrivalTime)
{
    const MidiClock::time_point before = MidiClock::now();
    // A sysex in three events with a clock byte between its pieces, one
    // that never ends before a note, and messages of every size.
    const QList<QByteArray> events{hex("F0 01 26"), hex("F8"),         hex("05 02"),    hex("03 F7"),
                                   hex("F0 01 26 7F"), hex("90 3C 64"), hex("B0 07 64"), hex("C0 05"),
                                   hex("F0 01 26 06 F7"), hex("05 05 F7"), hex("FE")};
    for (const QByteArray &event : events)
        peer->send(event);
    // The continuation after a message that was whole has nothing to
    // continue: it is dropped.
    const QList<QByteArray> expected{hex("F8"),    hex("F0 01 26 05 02 03 F7"), hex("90 3C 64"), hex("B0 07 64"),
                                     hex("C0 05"), hex("F0 01 26 06 F7"),       hex("FE")};
    ASSERT_TRUE(waitUntil([&] { return arrivals.size() >= expected.size(); }, Patience)) << arrivals.size();
    TestSupport::runEventsFor(100);
    EXPECT_EQ(messagesArrived(), expected);
    for (const Arrival &a : arrivals) {
        EXPECT_EQ(a.input, Input::Synth);
        EXPECT_TRUE(a.onGuiThread);
        ASSERT_TRUE(a.arrived.has_value());
        // The time of the event's frame: the period that carried it may
        // have begun a little before the peer was given it.
        EXPECT_GE(*a.arrived, before - std::chrono::milliseconds(25));
        EXPECT_LE(*a.arrived, a.handedOver);
    }
    // Outside a delivery no arrival is known.
    EXPECT_FALSE(backend->arrivalOfDelivered().has_value());
}

TEST_F(JackBackend, BigMessagesLeaveWholeAndInOrderEvenPastTheRingsSize)
{
    // More than the output ring holds at once: the sender waits for room.
    QList<QByteArray> sent;
    for (int i = 0; sent.size() * 4100 < static_cast<int>(JackMidiBackend::OutputRingBytes) * 2; ++i) {
        sent.append(sysex(4100, static_cast<char>(i % 100)));
        ASSERT_EQ(backend->send(Output::Synth, sent.last()), SendResult::Sent) << backend->lastSendError().toStdString();
    }
    ASSERT_TRUE(peer->waitForReceived(static_cast<int>(sent.size()), 20000)) << peer->received().size();
    EXPECT_EQ(peer->received(), sent);
}

TEST_F(JackBackend, AMessageLongerThanAPeriodCarriesIsRefusedAndSaysSo)
{
    // Once a period has run, the largest message JACK takes is known.
    ASSERT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Sent);
    ASSERT_TRUE(peer->waitForReceived(1, Patience));
    const QByteArray huge = sysex(static_cast<int>(JackMidiBackend::OutputRingBytes), 0x11);
    EXPECT_EQ(backend->send(Output::Synth, huge), SendResult::Failed);
    EXPECT_FALSE(backend->lastSendError().isEmpty());
    // The next one goes.
    ASSERT_EQ(backend->send(Output::Synth, hex("FA")), SendResult::Sent);
    ASSERT_TRUE(peer->waitForReceived(2, Patience));
    EXPECT_EQ(peer->received(), (QList<QByteArray>{hex("F8"), hex("FA")}));
}

TEST_F(JackBackend, ClosingLetsWhatWasSentLeaveAndKeepsOnlyTheVirtualDestination)
{
    ASSERT_TRUE(backend->createVirtualSource(QStringLiteral("Rodev V-Output Port")));
    ASSERT_TRUE(backend->createVirtualDestination(QStringLiteral("Rodev V-Input Port")));
    ASSERT_TRUE(backend->connectSource(Input::Keyboard, QStringLiteral("Peer Out:out")));
    // A note-off handed over just before the ports close still reaches the synth.
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("80 3C 00"), MidiClock::now() + std::chrono::milliseconds(30)),
              SendResult::Sent);
    backend->close();
    ASSERT_TRUE(peer->waitForReceived(1, Patience));
    EXPECT_EQ(peer->received(), QList<QByteArray>{hex("80 3C 00")});
    EXPECT_EQ(server.portsOf(QStringLiteral("Rodev")), QStringList{QStringLiteral("Rodev:Rodev V-Input Port")});
    EXPECT_EQ(backend->send(Output::Synth, hex("90 3C 64")), SendResult::NoPort);
    EXPECT_EQ(backend->send(Output::VirtualSource, hex("90 3C 64")), SendResult::NoPort);

    // Another program still plays into the virtual destination.
    TestJack::JackMidiPeer player(QStringLiteral("Player"));
    ASSERT_TRUE(player.sendTo(QStringLiteral("Rodev:Rodev V-Input Port")));
    ASSERT_TRUE(linkCarries(player, Input::VirtualDestination));
    player.send(hex("90 40 40"));
    ASSERT_TRUE(waitUntil([&] { return !arrivals.isEmpty(); }, Patience));
    EXPECT_EQ(arrivals[0].input, Input::VirtualDestination);
    EXPECT_EQ(arrivals[0].message, hex("90 40 40"));
}

TEST_F(JackBackend, AServerThatGoesAwayFailsSendsWithAReason)
{
    server.stop();
    ASSERT_TRUE(waitUntil([&] { return backend->send(Output::Synth, hex("F8")) == SendResult::Failed; }, Patience));
    EXPECT_FALSE(backend->lastSendError().isEmpty());
    EXPECT_FALSE(backend->destinationConnected());
    EXPECT_TRUE(backend->sources().isEmpty());
}

TEST(JackBackendAhead, AClientOpenedAheadIsTakenWithItsVirtualPortsOrClosedWhenNoneTakesIt)
{
    TestJack::JackServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    const QStringList ports{QStringLiteral("Rodev:inport"), QStringLiteral("Rodev:outport"),
                            QStringLiteral("Rodev:V In"), QStringLiteral("Rodev:V Out")};
    auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };

    JackMidiBackend::openAhead(QStringLiteral("V Out"), QStringLiteral("V In"));
    ASSERT_TRUE(waitUntil([&] { return server.portsOf(QStringLiteral("Rodev")).size() == 4; }, Patience));
    {
        JackMidiBackend backend;
        ASSERT_TRUE(backend.open());
        EXPECT_EQ(backend.clientName(), QStringLiteral("Rodev"));
        EXPECT_TRUE(backend.createVirtualSource(QStringLiteral("V Out")));
        EXPECT_TRUE(backend.createVirtualDestination(QStringLiteral("V In")));
        // The ports opened ahead are taken, not opened twice.
        EXPECT_EQ(sorted(server.portsOf(QStringLiteral("Rodev"))), sorted(ports));
        EXPECT_FALSE(server.hasClient(QStringLiteral("Rodev-01")));
        // A virtual port asked for under another name replaces it.
        EXPECT_TRUE(backend.createVirtualSource(QStringLiteral("Other Out")));
        EXPECT_TRUE(server.portsOf(QStringLiteral("Rodev")).contains(QStringLiteral("Rodev:Other Out")));
        EXPECT_FALSE(server.portsOf(QStringLiteral("Rodev")).contains(QStringLiteral("Rodev:V Out")));
    }
    EXPECT_FALSE(server.hasClient(QStringLiteral("Rodev")));

    // Opened ahead and never taken: closed on request.
    JackMidiBackend::openAhead(QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return server.hasClient(QStringLiteral("Rodev")); }, Patience));
    JackMidiBackend::discardOpenedAhead();
    EXPECT_FALSE(server.hasClient(QStringLiteral("Rodev")));
    server.stop();
}

TEST_F(JackBackend, MessagesWithADueTimeThatAreWithdrawnNeverLeave)
{
    using namespace std::chrono_literals;
    const auto due = MidiClock::now() + 150ms;
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 21 05 F7"), due), SendResult::Sent);
    backend->withdrawTimedSends();
    // What is sent afterwards, at once or due, leaves.
    ASSERT_EQ(backend->send(Output::Synth, hex("F8")), SendResult::Sent);
    ASSERT_EQ(backend->sendAt(Output::Synth, hex("F0 01 26 21 06 F7"), due), SendResult::Sent);
    ASSERT_TRUE(peer->waitForReceived(2, Patience));
    TestSupport::runEventsFor(250);
    EXPECT_EQ(peer->received(), (QList<QByteArray>{hex("F8"), hex("F0 01 26 21 06 F7")}));
}
