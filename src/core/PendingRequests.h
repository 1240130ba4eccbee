#pragma once

// The requests the editor sent to the synth and still waits on, and which of
// the synth's replies may change what.
//
// The editor asks the synth for its edit buffer (when its window becomes
// active, on "Receive Current ...", after a mode switch), and for a slot's
// dump when the user clicks a bank row (that reply fills the edit buffer
// too). A reply takes a while to come: 142 ms for a program on a 5-pin cable,
// seconds on a slow link, never when a message is lost or the synth is off.
// It carries what the synth held when it read the request, so a reply to a
// request made before a change on the computer would put the old sound back
// while the synth holds the new one.
//
// The rule: a reply changes a slot or the edit buffer only when nothing
// changed there on the computer since the request it answers. The synth
// answers in order, so a reply answers the oldest request still waiting that
// it can answer; when a reply might answer either an older request (made
// before a change) or a newer one (after it, the older one lost), it is taken
// as the older one's and changes nothing there, and where the editor waits for
// it the request is sent once more, so that the editor always ends with an
// answer to a request made after the last change.
//
// - Edit-buffer requests carry no address. A change of the edit buffer sent
//   to the synth flags every request still waiting as edited since; the reply
//   to a flagged request does not replace the edit buffer, and the edit
//   buffer is asked for again when the editor still shows it, unless a
//   request made since is sure to be answered still (no edit-buffer reply
//   came after it left). A request with
//   no answer within AnswerWithinMs is forgotten: by then the synth has
//   answered or never will, and a lost request must not make later replies
//   look old.
// - A slot's reply names its slot and answers the oldest request for that
//   slot. It waits however late the reply comes. The request keeps what the
//   slot held on the computer when it was sent (the record and its bytes);
//   whatever changed the slot since (a write, paste, drop, load, initialise,
//   rename, category, store) put another record there or other bytes into it,
//   and the reply changes nothing at all. A reply taken into the slot is no
//   such change: later requests for that slot are measured from it. Slot
//   requests made before the one answered got no answer and never will.
// - During a bulk receive the replies to the editor's requests are not
//   taken; each still answers its request. The receive's own reply to the
//   request it waits for shows that every request made before it was
//   answered or lost.
// - A bulk receive notes every request it sends here too, each time it
//   sends it (the window's own, those asked again after their wait, those
//   the MIDI service sent by itself as the replies came). Each run of a
//   receive, from Start to its end or to Start pressed again, is one run:
//   only the reply that answers the running receive's request for the item
//   it waits for is taken. Any other reply that answers a receive's request
//   changes nothing, whenever it comes, and says why: the receive had a
//   reply for that slot already (it asked more than once), or the run was
//   stopped, started again or had ended. Where such a reply may have been
//   the running receive's own (the older request lost), the receive asks
//   for its item once more, as the editor does for the current row.
//
// Nothing is forgotten for lack of room: the record keeps every request until
// its reply comes, its time runs out (edit-buffer requests), a later reply
// shows it lost, or it never left (held while the MIDI service opened, and
// then not sent). Each request noted has a ticket of its own, by which the
// one that never left is taken out, whatever else was noted meanwhile.

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <memory>
#include <optional>

// What a bank slot held on the computer at one moment: the record in it (or
// none) and that record's bytes. The record is held weakly, so that another
// record never passes for it.
class SlotHolding
{
public:
    SlotHolding() = default;
    template <typename Record>
    static SlotHolding of(const std::shared_ptr<Record> &record)
    {
        SlotHolding held;
        held.m_record = record;
        if (record)
            held.m_data = record->Data;
        return held;
    }
    bool sameAs(const SlotHolding &other) const
    {
        return !m_record.owner_before(other.m_record) && !other.m_record.owner_before(m_record)
            && m_data == other.m_data;
    }

private:
    std::weak_ptr<const void> m_record;
    QByteArray m_data;
};

// The requests of one kind of sound (programs or combos) waiting for the
// synth's reply, on a clock in milliseconds that the caller gives.
class PendingRequests
{
public:
    // As long as the Receive window waits for a slow synth.
    static constexpr qint64 AnswerWithinMs = 6000;

    enum class Reply {
        Take,         // the reply may be taken
        Drop,         // a slot's reply older than the last change of the edit buffer: its share
                      // of the edit buffer is dropped, and an edit-buffer request made since,
                      // that no reply could have answered yet, brings the edit buffer
        DropAskAgain, // older than the last change of the edit buffer: dropped, ask again
        Retired,      // a slot's reply to a request made before the slot changed on the computer
        RetiredAskAgain, // as Retired, and a later request for the slot, made since the change,
                         // waits: if the one answered was lost, this was that one's reply
        Receives,        // a slot's reply to a request of a receive (ReceiveAnswer says which)
        ReceivesAskAgain // as Receives, and a later request for the slot waits (as RetiredAskAgain)
    };
    // How a run of a bulk receive ended.
    enum class RunEnd { Stopped, StartedAgain, Finished };
    // Why a reply to a receive's request changes nothing.
    enum class ReceiveAnswer {
        Duplicate,    // the receive had its reply for that slot already: it asked more than once
        Stopped,      // the user stopped the receive (closed it, or NO or Cancel at the time-out)
        StartedAgain, // the user pressed Start again while it ran
        Ended,        // the receive had ended
        OutOfTurn     // the receive runs and waits for another item
    };
    // What a slot's dump during a bulk transfer answers.
    enum class InTransfer {
        NotAsked, // no request waits for it
        Editors,  // the editor's request: it is done with
        Awaited,  // the running receive's request for the item it waits for: the receive takes it
        Receives  // a receive's other request (ReceiveAnswer says which): it changes nothing
    };
    // The ticket of a request noted: never 0.
    using Ticket = quint64;
    // A request for the edit buffer went out at `now`.
    Ticket requested(qint64 now);
    // A request for a slot's dump went out at `now`; the slot held `held` on
    // the computer then.
    Ticket slotRequested(qint64 now, int bank, int number, const SlotHolding &held);
    // Run `run` (from 1) of a bulk receive asked for that slot at `now`.
    Ticket receiveAsked(qint64 now, int run, int bank, int number);
    // The request of that ticket did not leave after all (it was held while
    // the MIDI service opened, and withdrawn or dropped): no reply answers
    // it. Nothing for one answered, forgotten or taken out already.
    void withdrawn(Ticket ticket);
    // That run of a bulk receive ended: the replies to its requests still
    // waiting change nothing.
    void receiveEnded(int run, RunEnd how);
    // The user changed the edit buffer and the change went to the synth.
    void edited();
    // An edit-buffer reply arrived at `now`.
    Reply replied(qint64 now);
    // A slot's dump arrived at `now` while the slot holds `holds` (one nobody
    // asked for is taken). For Receives and ReceivesAskAgain, `why` says why
    // it changes nothing.
    Reply slotReplied(qint64 now, int bank, int number, const SlotHolding &holds, ReceiveAnswer *why = nullptr);
    // A slot's dump arrived during a bulk transfer, while run `run` of a
    // receive runs (0: none) and `awaited` says whether it is of the item
    // that run waits for. The request it answers is done with. Awaited: the
    // requests made before it were answered or lost. For Receives, `why`
    // says why it changes nothing, and `askAgain` whether the running
    // receive should ask for its item once more: its reply may have come
    // and been taken for the older request's (the older one lost).
    InTransfer slotRepliedInTransfer(qint64 now, int bank, int number, int run, bool awaited,
                                     ReceiveAnswer *why = nullptr, bool *askAgain = nullptr);
    // True when the next reply for that slot would answer run `run`'s own
    // request not yet answered, or no request at all: a request set off by
    // that reply is that run's next.
    bool nextReplyIsTheRuns(int bank, int number, int run) const;
    // A slot's reply was taken and the slot now holds `holds`: the requests
    // for it still waiting are measured from that.
    void slotFilled(int bank, int number, const SlotHolding &holds);
    void clear() { m_pending.clear(); }
    int waiting() const { return static_cast<int>(m_pending.size()); }

private:
    struct Pending
    {
        qint64 at;
        bool editedSince;
        bool slot = false;
        int bank = 0;
        int number = 0;
        SlotHolding held = {};
        // An edit-buffer reply came since this edit-buffer request left: it
        // may have been this one's (the requests before it lost).
        bool answerMayHaveCome = false;
        // The run of a bulk receive that asked (0: the editor); how it
        // ended, once it has; whether it had a reply for this slot already.
        int run = 0;
        std::optional<RunEnd> ended = std::nullopt;
        bool answered = false;
        Ticket ticket = 0;
    };
    // Why the reply to `request`, a receive's, changes nothing.
    static ReceiveAnswer whyNothing(const Pending &request);
    // A reply answered `request`, a receive's: that receive's other requests
    // for the slot are answered too (their replies are duplicates).
    void answeredForRun(const Pending &request);
    Ticket add(Pending request);
    void forgetUnanswered(qint64 now);
    // What an answer older than the last change of the edit buffer means.
    Reply olderThanTheEdit() const;
    // The oldest request for that slot; the slot requests before it are
    // taken out (the synth answers in order: they were lost).
    std::deque<Pending>::iterator answeredSlotRequest(int bank, int number);

    std::deque<Pending> m_pending;
    Ticket m_lastTicket = 0;
};

namespace Program_Module {

enum class EditBuffer { Program, Combo };
using RunEnd = PendingRequests::RunEnd;
using ReceiveAnswer = PendingRequests::ReceiveAnswer;

// The request kind of the edit buffer the editor shows and wants from the
// synth: 6 (the program edit buffer) while a program layer is edited in
// program mode, 0x38 (the combo edit buffer) while a combo voice is edited,
// 0 for none (multi mode).
int wantedEditBufferRequest();

// The module's two records of requests, on the system's monotonic clock.
// The MIDI layer notes each request it sent; the parameter and step roads
// and the edit-buffer senders note each change they send; the dump receivers
// ask whether a reply may be taken, and ask again for the edit buffer when a
// dropped reply leaves the editor without the synth's.
// Each returns the request's ticket (0: nothing noted).
using Ticket = PendingRequests::Ticket;
Ticket editBufferRequested(EditBuffer which);
// A request for a slot's dump outside a bulk transfer (a click on a bank row):
// bank 0-3 and program, or the combo's number (bank 0).
Ticket slotDumpRequested(EditBuffer which, int bank, int number);
// A request noted did not leave after all (held while the MIDI service
// opened, it never left): no reply answers it.
void requestWithdrawn(EditBuffer which, Ticket ticket);
void editBufferEdited(EditBuffer which);
// True when the reply may be taken. A dropped reply asks again when the editor
// still wants that edit buffer (wantedEditBufferRequest).
bool takeEditBufferReply(EditBuffer which);
// What a slot's dump outside a bulk transfer may change: its slot and the
// edit buffer (a dropped edit-buffer share asks again as above), its slot
// only, or nothing (the slot changed on the computer after the request).
// `current` says whether the slot is the one the user chose last: a reply
// that changes nothing there, but may have answered a request made since the
// change, asks for the slot once more, so that the editor gets its sound.
// NothingForAReceive: nothing either, a reply to a bulk receive's request
// (`why` says which).
enum class SlotReply { SlotAndEditBuffer, SlotOnly, Nothing, NothingForAReceive };
SlotReply takeSlotDumpReply(EditBuffer which, int bank, int number, bool current, ReceiveAnswer *why = nullptr);
// The slot's dump was put into the slot (program bank 0-3 or the combo
// bank 0).
void slotDumpTaken(EditBuffer which, int bank, int number);
// A bulk receive's runs. A run begins at Start (Start pressed again on a
// running receive ends the running one first) and notes every request it
// sends, each time it leaves; it ends when the receive stops, starts again
// or has its last item. The replies still to come to its requests change
// nothing (PendingRequests).
void receiveRunBegins();
Ticket receiveAsked(EditBuffer which, int bank, int number);
void receiveRunEnds(RunEnd how);
bool receiveRunning();
// During a bulk transfer: what a slot's dump answers (program bank 0-3 and
// program, or the combo's number), given whether it is of the item the
// running receive waits for. The editor's request it answers is done with.
PendingRequests::InTransfer slotDumpInTransfer(EditBuffer which, int bank, int number, bool awaited,
                                               ReceiveAnswer *why = nullptr, bool *askAgain = nullptr);
// Whether a request of the running receive may be armed to leave on the
// next reply for that slot: that reply would answer the receive's own
// request, not an older one's.
bool receiveMayArmOn(EditBuffer which, int bank, int number);
// Forgets every request (the module initialiser calls it).
void forgetPendingRequests();

} // namespace Program_Module
