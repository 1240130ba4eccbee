#pragma once

// Which edit-buffer replies the editor takes. The editor asks the synth for
// its edit buffer (when its window becomes active, on "Receive Current ...",
// after a mode switch), and the reply takes a while to come: 142 ms for a
// program on a 5-pin cable. A reply carries the synth's edit buffer as it was
// when the synth read the request, so a reply to a request made before the
// user's last change of that edit buffer would put the old value back in the
// editor while the synth holds the new one. Such a reply is dropped, and the
// editor asks again if it still wants the edit buffer.
//
// A click on a bank row asks for the slot's dump, and its reply fills the
// edit buffer too: such a request is noted with the slot it names. The synth
// answers requests in order, so edit-buffer replies are matched to the
// edit-buffer requests first in, first out, and a slot's reply to the first
// request for that slot (a request before it got no answer, and is
// forgotten). An edit-buffer request that got no answer within
// AnswerWithinMs is forgotten, so that one lost request never makes later
// replies look old; a slot's request waits for its reply however late it
// comes, since the reply names what it answers.
//
// A slot's request also keeps what the slot held on the computer when it was
// sent: the record and its bytes. Whatever changes the slot afterwards (a
// write, a paste, a drop, a load, an initialise, a rename, a category, a
// store) puts another record there or other bytes into it, and the request
// is then retired: its reply carries the synth's sound from before that
// change and changes nothing at all. A reply taken into the slot is no such
// change: later requests for that slot are measured from it.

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

class EditBufferRequests
{
public:
    // As long as the Receive window waits for a slow synth.
    static constexpr qint64 AnswerWithinMs = 6000;
    // At most this many requests are remembered; older ones are forgotten.
    static constexpr int MostPending = 32;

    enum class Reply {
        Take,        // an answer to a request made after the last change, or to none
        Drop,        // older than the last change; a later request is still to be answered
        DropAskAgain, // older than the last change, and no later request is waiting
        Retired       // a slot's reply to a request made before the slot changed on the computer
    };
    // A request for the edit buffer went out at `now` (milliseconds).
    void requested(qint64 now);
    // A request for a slot's dump, whose reply fills the edit buffer too; the
    // slot held `held` on the computer then.
    void slotRequested(qint64 now, int bank, int number, const SlotHolding &held);
    // The user changed the edit buffer and the change went to the synth.
    void edited();
    // An edit-buffer reply arrived at `now`.
    Reply replied(qint64 now);
    // A slot's dump arrived at `now` while the slot holds `holds` (one nobody
    // asked for is taken). Retired when the slot changed since the request.
    Reply slotReplied(qint64 now, int bank, int number, const SlotHolding &holds);
    // A slot's reply was taken and the slot now holds `holds`: the requests
    // for it still waiting are measured from that.
    void slotFilled(int bank, int number, const SlotHolding &holds);
    void clear() { m_pending.clear(); }
    bool waiting() const { return !m_pending.empty(); }

private:
    struct Pending
    {
        qint64 at;
        bool editedSince;
        bool slot = false;
        int bank = 0;
        int number = 0;
        SlotHolding held = {};
    };
    void add(Pending request);
    void forgetUnanswered(qint64 now);
    // The answer for a request taken out of the record.
    Reply answer(bool editedSince) const;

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
// The MIDI layer notes each edit-buffer request it sent; the parameter and
// step roads and the edit-buffer senders note each change they send; the dump
// receivers ask whether a reply may be taken, and ask again for the edit
// buffer when a dropped reply leaves the editor without the synth's.
void editBufferRequested(EditBuffer which);
// A request for a slot's dump outside a bulk transfer (a click on a bank row):
// bank 0-3 and program, or the combo's number (bank 0).
void slotDumpRequested(EditBuffer which, int bank, int number);
void editBufferEdited(EditBuffer which);
// True when the reply may be taken. A dropped reply asks again when the editor
// still wants that edit buffer (wantedEditBufferRequest) and no later request
// is waiting.
bool takeEditBufferReply(EditBuffer which);
// What a slot's dump outside a bulk transfer may change: its slot and the
// edit buffer (a dropped edit-buffer share asks again as above), its slot
// only, or nothing (the slot changed on the computer after the request).
enum class SlotReply { SlotAndEditBuffer, SlotOnly, Nothing };
SlotReply takeSlotDumpReply(EditBuffer which, int bank, int number);
// The slot's dump was put into the slot (program bank 0-3 or the combo
// bank 0).
void slotDumpTaken(EditBuffer which, int bank, int number);
// Forgets every request (the module initialiser calls it).
void forgetEditBufferRequests();

} // namespace Program_Module
