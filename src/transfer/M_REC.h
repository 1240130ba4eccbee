#pragma once

// The "Receive" window: fetches a program bank, the combo bank or all data
// from the synth one dump at a time. It sends the first request itself; each
// stored reply (the dump receivers) hands it the next one, which leaves 10 ms
// after that reply arrived. A reply that does not come within 1200 ms is
// asked for again, by the window itself up to AutomaticRequests times, each
// after the reply's wait; only then does it ask whether to request again.
// While that question is open nothing is sent; a late reply to the request
// it asks about takes the question back and the receive goes on. After a
// late reply the later requests of the same receive wait half as long again
// as the slowest reply so far (at least 1200 ms, at most 6 s), so that a
// synth that is slow on every request is asked nothing. A reply is timed
// from the last request for its item, as the earlier ones may have been
// lost; where a duplicate for the item received last comes (it was asked
// for again before its reply), the synth answered an earlier request, and
// the reply is timed from that one (duplicateCame). Whoever opens it sets
// MIDI_Module::Receive_TYPE first.
//
// Each request the window sends is noted as it leaves, as a request of this
// run of the receive (core/PendingRequests.h). Start pressed again ends the
// running run (before it asks about marked slots), as closing the window, NO
// or Cancel at the time-out question and the last item do: a reply to a
// request of an ended run, or one to a request asked more than once that was
// answered already, changes nothing whenever it comes. Where such a reply
// may have been the running run's own (the older request lost), the item is
// asked for once more (askAgain).
// A request held while the MIDI service opens is waited for from when it
// leaves; one that never leaves (the service did not open, or opened without
// the synth's port) waits for no reply and stops the receive, as a request
// that cannot be sent does. A run that ends withdraws what of it has not
// left: the requests held while the MIDI service opens (they never leave,
// and wait for no reply), and those the service keeps with a due time
// (every request goes out with one, so that a JACK server that hangs does
// not send them once it runs again).
//
// Where the MIDI service arms requests (JACK), the requests after the one in
// flight are armed as that one goes out, three ahead, each to leave on the
// reply to the one before it: the service sends each by itself 10 ms after
// the frame at which the whole reply awaited arrived, in that very period
// where the time falls in it, without waiting for the GUI thread. A
// reply that is not the one awaited (damaged, of another slot, incomplete)
// sets nothing off; it is not stored, and the item is asked for again after
// the reply's wait. A stored reply that set nothing off (the request was
// armed too late: the GUI thread was held up) has the service send the next
// request 10 ms after that reply's frame all the same, the armed ones
// withdrawn (and armed again after it).
// Where the MIDI service times its sends but arms nothing, the next request
// is handed to it at once with its due time, so that whatever the GUI thread
// does meanwhile does not make it late; elsewhere a 10 ms timer sends it.

#include "core/PendingRequests.h"
#include "core/ReceiveWindowView.h"
#include "core/ViewRegistry.h"
#include "platform/MidiBackend.h"
#include "transfer/StatusText.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class PacedProgressBar;
class QPushButton;
class QTimer;

class M_REC : public QDialog, public ReceiveWindowView
{
    Q_OBJECT
public:
    // The window now open, or a new one (not yet shown).
    static M_REC *accessor();
    // The window now open, or null.
    static M_REC *current();
    // Shows the window in front.
    void Show();

    // Asked when a request stays unanswered: OK asks again, NO and Cancel
    // stop the receive, and the status line says which item did not come.
    static inline const QString TimeOutQuestion = QStringLiteral(
        "Data not received or received incomplete - request again? NO stops the receive, as Cancel does.");

    static constexpr int PacingMs = 10;
    // How many requests are armed ahead of the one in flight, where the MIDI
    // service arms requests: the GUI thread may be held up for nearly as
    // many periods of the server without a request leaving late.
    static constexpr size_t ArmedAhead = 3;
    static constexpr int ReplyTimeoutMs = 1200;
    // How often a request whose reply did not come is sent again by the
    // window itself before it asks the user.
    static constexpr int AutomaticRequests = 3;
    // The longest that a request is waited for after slow replies.
    static constexpr int LongestReplyWaitMs = 6000;
    // How long the next request is waited for: 1200 ms, or after slow
    // replies half as long again as the slowest of this receive, at most
    // LongestReplyWaitMs.
    int replyWaitMs() const;

    // The pending request: Dump_Reqest kind (5 program, 0x21 combo), bank, number.
    int FireReq = 0;
    int FireHH = 0;
    int FireLL = 0;

    QLabel *SType = nullptr;
    PacedProgressBar *PBar = nullptr;
    // The status text, wrapped; the window grows for a long one.
    StatusText *Stat = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *StartCom = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerREC = nullptr;

    // ReceiveWindowView, driven by the dump receivers.
    void Fire_Req(int kind, int hi, int lo) override;
    void setProgress(int value) override;
    void setStatus(const QString &text) override;
    void closeWindow() override;
    void askAgain() override;
    void duplicateCame(int kind, int hi, int lo) override;

    void Event_Activate();
    void StartCom_Action();
    void PushButton1_Action();
    void Timer1_Action();
    void TimerREC_Action();
    void Event_Close();

    ~M_REC() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    using Clock = MidiPlatform::MidiClock;

    M_REC();
    // Notes the pending request as the one in flight, sends it (to leave at
    // `due` where the MIDI service times its sends) and watches for its reply.
    void sendPending(std::optional<Clock::time_point> due = std::nullopt);
    // The pending request, PacingMs after the last reply arrived.
    void sendNextAfterPause();
    // A reply to the request in flight has come: how long it took.
    void noteReply();
    // Ends the receive where it is (stopped by the user, started again, or
    // done): no timer runs, nothing is awaited or leaves any more, the
    // bulk-transfer flag is off; the window stays open and Start works
    // again. The replies still to come to the requests that left change
    // nothing (every request is noted as it leaves).
    void stopReceive(Program_Module::RunEnd how);
    // Notes a request of this receive that has left.
    static Program_Module::Ticket noteAsked(int kind, int hi, int lo);
    // The pending request is on its way, leaving at `leaves`: it is the one
    // in flight, and its reply is waited for from then on.
    void awaitReply(Clock::time_point leaves);
    // Where the MIDI service arms requests: arms the requests that follow
    // the pending one, each on the reply to the one before it, until
    // ArmedAhead of them are armed.
    void armNext();
    // The armed requests do not leave. Those that did, set off by replies
    // the window has not seen yet, are noted as this receive's; those seen
    // set off that did not are no longer noted.
    void withdrawArmed();

    struct Item
    {
        int kind;
        int hi;
        int lo;
        // Where it was seen set off: its note as asked.
        Program_Module::Ticket ticket = 0;
    };
    // The requests of this run held while the MIDI service opens, by their
    // delivery number, until they leave or are known never to leave.
    std::vector<quint64> held_;
    // The requests of this run still held while the MIDI service opens do
    // not leave: they are no longer noted as asked, as no reply to them can
    // come.
    void withdrawHeld();
    // Takes that request out of held_; false where it was not there (it was
    // withdrawn, with its run).
    bool takeHeld(quint64 number);
    // The requests armed since the last withdrawal, in order; the first
    // chainGone_ of them have been seen to leave. The next one waits for the
    // reply to the one in flight, each later one for the reply to the one
    // before it.
    std::vector<Item> chain_;
    size_t chainGone_ = 0;
    bool armedAhead() const { return chainGone_ < chain_.size(); }
    // How many more times the request in flight is sent again unasked.
    int requestsAgainLeft_ = AutomaticRequests;

    // The time-out question is open; a reply to the request it asks about
    // came while it was.
    bool asking_ = false;
    bool replyWhileAsking_ = false;
    // When the request in flight left (or leaves), when the last reply
    // arrived, and the slowest reply of this receive.
    Clock::time_point requestLeaves_;
    Clock::time_point lastReply_;
    Clock::duration slowestReply_{};
    // When each request for the item in flight left (or leaves), in order.
    std::vector<Clock::time_point> itemAsked_;
    // The item received last: when its requests left, when its first reply
    // arrived, and how many duplicates for it came since. The synth answers
    // in order, each request once at most: with n requests and d duplicates,
    // the first reply answered one of the first n - d requests, and took at
    // least as long as from the last of those.
    struct Received
    {
        Item item;
        std::vector<Clock::time_point> asked;
        Clock::time_point reply;
        size_t duplicates = 0;
    };
    std::optional<Received> received_;
    quint64 interruptionsAtStart_ = 0;
    bool closed_ = false;
    // The last item came: the window closes as the receive is done.
    bool finished_ = false;
    Views::Registration<ReceiveWindowView> registration_;
};
