#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "support/InheritingMutex.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class RtMidiIn;
class RtMidiOut;

namespace TestJack {

// Another program on the test's JACK server: an input and an output port of
// its own (client names "<name> In" and "<name> Out"), either virtual or
// connected to named ports. It records every message it receives.
class JackMidiPeer
{
public:
    explicit JackMidiPeer(const QString &name);
    ~JackMidiPeer();

    // A port that others connect to: "<name> In:<port>" / "<name> Out:<port>".
    bool openVirtualInput(const QString &port);
    bool openVirtualOutput(const QString &port);
    // Connects to the port of that full JACK name ("client:port").
    bool listenTo(const QString &source);
    bool sendTo(const QString &destination);

    void send(const QByteArray &message);

    // Called on RtMidi's thread for every message, after it is recorded.
    void setHandler(std::function<void(const QByteArray &)> handler);

    QList<QByteArray> received() const;
    void clearReceived();
    // Messages equal to this one are counted, not recorded (nor handed to
    // the handler): what a test sends to learn that a connection carries
    // (one late or twice is no arrival).
    void setPing(const QByteArray &ping);
    int pingsReceived() const;
    // Waits (at most timeoutMs) until `count` messages have been received.
    bool waitForReceived(int count, int timeoutMs) const;

    void take(const QByteArray &message);

private:
    QString m_name;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    mutable InheritingMutex m_mutex;
    mutable std::condition_variable_any m_arrived;
    QList<QByteArray> m_received;
    QByteArray m_ping;
    int m_pings = 0;
    std::function<void(const QByteArray &)> m_handler;
    std::mutex m_sendMutex;
};

} // namespace TestJack
