#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "support/InheritingMutex.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace TestJack {

// Another program on the test's JACK server, written on libjack itself, for
// what a program on RtMidi cannot do: it writes the events it is given as
// separate JACK events (so that one sysex can arrive in pieces), and it
// records each event it receives with the time of its frame. Client "<name>",
// ports "<name>:out" and "<name>:in".
class JackRawPeer
{
public:
    using Clock = std::chrono::steady_clock;

    struct Event
    {
        QByteArray bytes;
        Clock::time_point frameTime; // the time of the event's frame
        unsigned frame;              // its frame in its period
    };

    explicit JackRawPeer(const QString &name);
    ~JackRawPeer();
    JackRawPeer(const JackRawPeer &) = delete;
    JackRawPeer &operator=(const JackRawPeer &) = delete;

    // Opens the client with both ports and activates it.
    bool open();
    // The same in steps, as a program that does more between them does:
    // the client without ports and not active; activating it; each port.
    bool openClient();
    bool activate();
    bool registerOutput();
    void close();
    QString name() const { return m_name; }

    // The events go out in the next period, one JACK event each, in order.
    void sendEvents(const QList<QByteArray> &events);
    // The events go out in the next period, each at its frame (in order).
    void sendEventsAt(const QList<std::pair<QByteArray, unsigned>> &events);
    // One period after another, each of these events in a period of its own.
    void sendEventsApart(const QList<QByteArray> &events);
    // Waits until everything handed to sendEvents has been written (at most
    // timeoutMs), running the event loop meanwhile unless told not to.
    bool waitSent(int timeoutMs, bool runEvents = true) const;

    QList<Event> received() const;
    bool waitForReceived(int count, int timeoutMs) const;
    void clearReceived();
    // Events equal to this one are counted, not recorded: what a test sends
    // to learn that a connection carries (one late or twice is no arrival).
    void setPing(const QByteArray &ping);
    int pingsReceived() const;
    // Waits (at most timeoutMs) until the peer has run that many more
    // periods from now: what reached its port by then has been received,
    // however late a loaded machine runs its periods.
    bool waitPeriods(int count, int timeoutMs) const;
    // Waits until count events have been received or the peer has run that
    // many periods from now (at most timeoutMs): a loaded machine that runs
    // its periods late gives what was sent the same periods to arrive.
    bool waitForReceivedWithin(int count, int periods, int timeoutMs) const;
    quint64 periods() const;
    // The periods in which the server told this client that it ran late.
    int xruns() const;

    // The input port goes away (the peer's port unregistered) or comes back.
    void unregisterInput();
    bool registerInput();

    // Holds the next period's process callback for that long, so that the
    // server sees an xrun.
    void stallOnce(std::chrono::milliseconds duration);
    // In the next period whose input holds an event, the peer waits that
    // long before it takes its input's buffer, as a program whose thread is
    // held up just then; holdingInput() says it is waiting. (It looks
    // whether an event came first: a test's own step.)
    void holdInputOnce(std::chrono::milliseconds duration);
    bool holdingInput() const;

    // JACK's process callback.
    int process(unsigned frames);
    // JACK's xrun callback.
    void countXrun();

private:
    QString m_name;
    jack_client_t *m_client = nullptr;
    jack_port_t *m_in = nullptr;
    jack_port_t *m_out = nullptr;
    mutable InheritingMutex m_mutex;
    // Each entry is one period's events, with their frames.
    QList<QList<std::pair<QByteArray, unsigned>>> m_pending;
    QList<Event> m_received;
    QByteArray m_ping;
    int m_pings = 0;
    std::chrono::milliseconds m_stall{0};
    std::chrono::milliseconds m_holdInput{0};
    bool m_holding = false;
    quint64 m_periods = 0; // process callbacks run to their end
    std::atomic<int> m_xruns{0};
};

} // namespace TestJack
