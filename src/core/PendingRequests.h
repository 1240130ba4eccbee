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
//   taken; each still answers its request. The first of the receive's own
//   replies shows that every request made before it was answered or lost.
// - A receive that stops leaves the requests it had sent waiting here (the
//   one whose reply it waited for, and those the MIDI service sent by
//   itself as the replies came): their late replies are the receive's,
//   which the user stopped, and change nothing.
//
// Nothing is forgotten for lack of room: the record keeps every request until
// its reply comes, its time runs out (edit-buffer requests), or a later reply
// shows it lost.

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <memory>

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
        Stopped,         // a slot's reply to a request of a receive that stopped
        StoppedAskAgain  // as Stopped, and a later request for the slot waits (as RetiredAskAgain)
    };
    // A request for the edit buffer went out at `now`.
    void requested(qint64 now);
    // A request for a slot's dump went out at `now`; the slot held `held` on
    // the computer then.
    void slotRequested(qint64 now, int bank, int number, const SlotHolding &held);
    // A receive that stopped had asked for that slot at `now`.
    void receiveStopped(qint64 now, int bank, int number);
    // The user changed the edit buffer and the change went to the synth.
    void edited();
    // An edit-buffer reply arrived at `now`.
    Reply replied(qint64 now);
    // A slot's dump arrived at `now` while the slot holds `holds` (one nobody
    // asked for is taken).
    Reply slotReplied(qint64 now, int bank, int number, const SlotHolding &holds);
    // A slot's dump arrived during a bulk receive, which takes only its own
    // replies: the request it answers is done with.
    void slotRepliedInTransfer(qint64 now, int bank, int number);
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
        // A request of a receive that stopped.
        bool stoppedReceive = false;
    };
    void add(Pending request);
    void forgetUnanswered(qint64 now);
    // What an answer older than the last change of the edit buffer means.
    Reply olderThanTheEdit() const;
    // The oldest request for that slot; the slot requests before it are
    // taken out (the synth answers in order: they were lost).
    std::deque<Pending>::iterator answeredSlotRequest(int bank, int number);

    std::deque<Pending> m_pending;
};

namespace Program_Module {

enum class EditBuffer { Program, Combo };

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
void editBufferRequested(EditBuffer which);
// A request for a slot's dump outside a bulk transfer (a click on a bank row):
// bank 0-3 and program, or the combo's number (bank 0).
void slotDumpRequested(EditBuffer which, int bank, int number);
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
// NothingStopped: nothing either, a reply to a receive that stopped.
enum class SlotReply { SlotAndEditBuffer, SlotOnly, Nothing, NothingStopped };
SlotReply takeSlotDumpReply(EditBuffer which, int bank, int number, bool current);
// The slot's dump was put into the slot (program bank 0-3 or the combo
// bank 0).
void slotDumpTaken(EditBuffer which, int bank, int number);
// During a bulk receive: a slot's dump that is not the receive's own
// answers the editor's request for it, if any; the receive's own reply
// shows that every request of the editor made before it was answered or lost.
void slotDumpInTransfer(EditBuffer which, int bank, int number);
void transferReplyTaken();
// A bulk receive stopped with its request for that slot sent and not
// answered (program bank 0-3 and program, or the combo's number): its reply
// changes nothing when it comes.
void receiveStoppedAsking(EditBuffer which, int bank, int number);
// Forgets every request (the module initialiser calls it).
void forgetPendingRequests();

} // namespace Program_Module
