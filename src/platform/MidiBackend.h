#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The thin layer between the MIDI port layer and the computer's MIDI service.
// One backend object stands for one opening of the MIDI service: the synth
// output, the synth and keyboard inputs, the virtual source and the virtual
// destination. Everything here is called on the GUI thread, and input is
// handed over on the GUI thread, one complete message at a time, in arrival
// order.
namespace MidiPlatform {

// The clock of due times and arrival times.
using MidiClock = std::chrono::steady_clock;

enum class Input { Synth, Keyboard, VirtualDestination };
enum class Output { Synth, VirtualSource };

// One source or destination that the MIDI service offers. `id` tells it apart
// from every other endpoint at the moment of listing; `name` is the display
// name, "client:port" without the volatile numbers that ALSA appends.
struct Endpoint
{
    QString id;
    QString name;
};

// What became of a message handed to send(): handed to an open port, not sent
// because no port is open there, or refused by the MIDI service.
enum class SendResult { Sent, NoPort, Failed };

// What became of a message the synth output took (send returned Sent): not
// out yet, handed to a connected destination, or lost on the way (the
// destination went away before it left).
enum class Delivery { Pending, Delivered, Lost };

// What the MIDI service tells of its own accord, handed over on the GUI
// thread: ports came or went, connections changed, the service stopped, or
// it answers again after it stopped (a new client with the same ports, none
// of them connected); and the outcome of openWithoutWaiting(): it opened
// (nothing connected yet), or it did not (openFailure() says why).
enum class ServiceNews { PortsChanged, ConnectionsChanged, ServiceLost, ServiceBack, Opened, OpenFailed };

// Why open() failed: no MIDI service there, one that does not answer, or
// no server running for a service that is one (JACK).
enum class OpenFailure { None, NoService, NotAnswering, NoServer };

// What the MIDI service knows of a chosen connection that is not there now:
// another program cut it while its endpoint stayed (the program leaves it
// cut), or it is to be made (none was made, making it failed, or its
// endpoint went away, so that one of its name listed now is connected).
// Unknown where the service cannot tell.
enum class Unconnected { Unknown, Cut, ToMake };

// What the MIDI service tells of the synth output's connection now: to the
// endpoint it was connected to, to none, or Unknown where a port is open on
// a service that cannot tell (it says nothing of connections nor of
// endpoints going away). Unknown is never taken for "not connected".
enum class Link { Connected, NotConnected, Unknown };

class MidiBackend
{
public:
    using InputHandler = std::function<void(Input, const QByteArray &)>;
    using NewsHandler = std::function<void(ServiceNews)>;
    using SentHandler = std::function<void(const QByteArray &)>;

    virtual ~MidiBackend() = default;

    // Opens the MIDI service with the synth output and the two inputs.
    // False when no MIDI service can be reached; every other call is then
    // harmless and does nothing.
    virtual bool open() = 0;
    // Whether the service opened and still serves (a JACK server can stop
    // under an open backend).
    virtual bool isOpen() const { return true; }
    // After a failed open(): why.
    virtual OpenFailure openFailure() const { return OpenFailure::NoService; }
    // Where the backend opens the MIDI service again by itself while it is
    // off (JACK: once a second, off the GUI thread, telling ServiceBack when
    // it opened): tries once more now without waiting, and true. False where
    // it does not, for the caller to open() it.
    virtual bool reopenInBackground() { return false; }
    // Where the backend can open the MIDI service without the GUI thread
    // waiting for it (JACK: the client opens on a thread of its own): true,
    // and the opening begins `after` that long. The outcome is told as news: Opened, or OpenFailed,
    // after which the backend opens again by itself as after a failed
    // open(). Until then the backend is not open. False where it cannot,
    // for the caller to open() it.
    virtual bool openWithoutWaiting(std::chrono::milliseconds after) { static_cast<void>(after); return false; }
    // Closes the synth output, both inputs and the virtual source. The
    // virtual destination lives until the backend is destroyed.
    virtual void close() = 0;

    virtual bool createVirtualSource(const QString &name) = 0;
    virtual bool createVirtualDestination(const QString &name) = 0;

    // The endpoints present now, in the MIDI service's order, without the
    // backend's own: its connection ports and its virtual source and
    // destination, so that the program never listens to its own output nor
    // sends to its own input.
    virtual QList<Endpoint> sources() = 0;
    virtual QList<Endpoint> destinations() = 0;

    // Connects an input (Synth or Keyboard) to the source with that id,
    // after disconnecting what it had. An id no longer present connects
    // nothing. True when the input is now connected.
    virtual bool connectSource(Input input, const QString &id) = 0;
    virtual void disconnectSource(Input input) = 0;
    virtual bool connectDestination(const QString &id) = 0;
    virtual void disconnectDestination() = 0;
    // Whether the input, or the synth output, is still connected to the
    // endpoint it was connected to. An endpoint that went away takes its
    // connection with it, also when it comes back. Where the MIDI service
    // cannot tell, false: the caller connects again.
    virtual bool sourceConnected(Input input) = 0;
    virtual bool destinationConnected() = 0;
    // The synth output's connection in three answers; a service that can
    // tell answers as destinationConnected() does.
    virtual Link destinationLink() { return destinationConnected() ? Link::Connected : Link::NotConnected; }
    // After sourceConnected() or destinationConnected() said false: why.
    virtual Unconnected sourceUnconnected(Input input) const
    {
        static_cast<void>(input);
        return Unconnected::Unknown;
    }
    virtual Unconnected destinationUnconnected() const { return Unconnected::Unknown; }

    // Sends one complete message. With no destination connected (or no
    // virtual source) nothing is sent: NoPort. Failed when the MIDI service
    // refused it; lastSendError() then says why.
    virtual SendResult send(Output output, const QByteArray &message) = 0;
    virtual QString lastSendError() const = 0;

    // Where messages leave after send() returned (JACK: in the next period),
    // each message the synth output took is numbered, from 1; this is the
    // number of the last one. 0 where a message has left when send()
    // returns.
    virtual quint64 lastSendNumber() const { return 0; }
    // What became of the synth output's message of that number. Lost when it,
    // or one the output took after it, found no destination connected when
    // it was to leave, or (JACK) no longer in the period after it left (only
    // the latest loss is kept).
    virtual Delivery delivery(quint64 number) const
    {
        static_cast<void>(number);
        return Delivery::Delivered;
    }
    // How often the MIDI service was interrupted (JACK: xruns) since it
    // opened; what was sent or received meanwhile may not have arrived.
    virtual quint64 interruptions() const { return 0; }

    // Whether the backend can hold a message until it is due (sendAt), off
    // the GUI thread, so that what the GUI thread is busy with meanwhile does
    // not make it late.
    virtual bool timesSends() const { return false; }
    // As send(), but the message leaves no earlier than `due`; messages
    // handed over after it leave after it. A backend that does not time its
    // sends sends at once: ask timesSends() first.
    virtual SendResult sendAt(Output output, const QByteArray &message, MidiClock::time_point due)
    {
        static_cast<void>(due);
        return send(output, message);
    }
    // The messages handed over with a due time that have not left yet are
    // dropped (an armed request too); what was sent without one is not
    // touched.
    virtual void withdrawTimedSends() {}

    // Whether the backend tells when a message for the synth that it kept has
    // left (JACK): one handed over with a due time (sendAt), and an armed
    // request. Such a message may never leave (withdrawn, or no synth's port
    // to take it); one that leaves is handed to the sent handler on the GUI
    // thread, in its order with the input. Elsewhere a message has left once
    // it is handed over, and nothing is told.
    virtual bool tellsKeptSendsLeaving() const { return false; }

    // Whether the backend can arm a request (armRequest): one that leaves by
    // itself, on the thread that takes the input, once the reply it waits
    // for has come. Where it cannot, the caller sends each request itself.
    virtual bool armsRequests() const { return false; }
    // Hands over `request` for the synth output, to leave `pause` after the
    // frame at which a message arrives on the synth input that is the reply
    // awaited: a whole sysex (F0, data bytes only, F7) of `replyLength` bytes
    // that begins with `replyHead`, received without a gap. Anything else
    // that arrives (another message, a damaged or incomplete one) leaves it
    // armed and unsent. Requests armed one after another form a chain (up
    // to four): each waits for its reply only once the one armed before it
    // has been set off, so that each leaves only after the reply to the one
    // before it. With an
    // empty `replyHead` the reply has come already: the request leaves
    // `pause` after the frame of the last whole sysex that arrived on the
    // synth input (where that time has passed, at once), and arms nothing.
    // Sent when it is armed; NoPort or Failed as send() says them.
    virtual SendResult armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                                  std::chrono::nanoseconds pause)
    {
        static_cast<void>(request);
        static_cast<void>(replyHead);
        static_cast<void>(replyLength);
        static_cast<void>(pause);
        return SendResult::Failed;
    }
    // The armed requests, set off or not, do not leave unless they have left.
    virtual void disarmRequest() {}
    // As disarmRequest(), and waits until the thread that sends armed
    // requests has let go of them: how many of those armed since the last
    // withdrawal (also one whose reply had come already) left, the first
    // ones armed, in that order: their replies came and set them off, before
    // or while they were withdrawn, so that the synth's replies to them may
    // still come. One set off that did not leave never will.
    virtual int withdrawArmedRequests()
    {
        disarmRequest();
        return 0;
    }

    void setInputHandler(InputHandler handler) { m_handler = std::move(handler); }
    void setNewsHandler(NewsHandler handler) { m_news = std::move(handler); }
    void setSentHandler(SentHandler handler) { m_sent = std::move(handler); }

    // While a received message is being handed to the handler: when it
    // arrived, where the backend knows; empty otherwise.
    std::optional<MidiClock::time_point> arrivalOfDelivered() const { return m_arrival; }
    // While a received message is being handed to the handler: when the
    // armed request that it set off leaves (it was the reply awaited);
    // empty where it set off none.
    std::optional<MidiClock::time_point> armedRequestSetOff() const { return m_setOff; }

protected:
    // Hands one received message to the handler; called on the GUI thread.
    void deliver(Input input, const QByteArray &message) const
    {
        if (m_handler)
            m_handler(input, message);
    }
    // Tells the news to the handler; called on the GUI thread.
    void tell(ServiceNews news) const
    {
        if (m_news)
            m_news(news);
    }
    // Tells that a message for the synth that the backend kept has left (see
    // tellsKeptSendsLeaving); called on the GUI thread.
    void tellSent(const QByteArray &message) const
    {
        if (m_sent)
            m_sent(message);
    }
    // The same, for a message whose arrival time is known, and which set off
    // the armed request to leave at `setOff`, where it did.
    void deliver(Input input, const QByteArray &message, MidiClock::time_point arrived,
                 std::optional<MidiClock::time_point> setOff = std::nullopt) const
    {
        struct Restore
        {
            std::optional<MidiClock::time_point> &slot;
            const std::optional<MidiClock::time_point> value;
            ~Restore() { slot = value; }
        } restoreArrival{m_arrival, m_arrival}, restoreSetOff{m_setOff, m_setOff};
        m_arrival = arrived;
        m_setOff = setOff;
        deliver(input, message);
    }

private:
    InputHandler m_handler;
    NewsHandler m_news;
    SentHandler m_sent;
    mutable std::optional<MidiClock::time_point> m_arrival;
    mutable std::optional<MidiClock::time_point> m_setOff;
};

} // namespace MidiPlatform
