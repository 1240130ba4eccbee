/*
 * Decides whether a dump from the synth may still replace the edit buffer or its slot. Requests
 * wait in a queue, oldest first, one queue for programs and one for combos; an edit marks those
 * already waiting, and a reply takes its request out and is judged by that mark. Slot requests
 * also keep what the slot held when asked, so a slot that has changed since is noticed.
 */
#include "EditBufferReplies.h"

#include "MidiLink.h"
#include "Stores.h"

#include <QElapsedTimer>

#include <algorithm>

void EditBufferRequests::forgetUnanswered(qint64 now)
{
    // A slot's request waits for its reply: the reply names the slot.
    std::erase_if(m_pending, [now](const Pending &request) { return !request.slot && now - request.at > AnswerWithinMs; });
}

void EditBufferRequests::add(Pending request)
{
    forgetUnanswered(request.at);
    // Keeps the queue bounded by giving up the oldest entry, of either sort.
    if (m_pending.size() >= static_cast<size_t>(MostPending))
        m_pending.pop_front();
    m_pending.push_back(request);
}

void EditBufferRequests::requested(qint64 now)
{
    add({now, false});
}

void EditBufferRequests::slotRequested(qint64 now, int bank, int number, const SlotHolding &held)
{
    add({now, false, true, bank, number, held});
}

void EditBufferRequests::edited()
{
    // Only requests already waiting are marked; one added later starts unmarked, because its reply
    // will reflect the change.
    for (Pending &request : m_pending)
        request.editedSince = true;
}

EditBufferRequests::Reply EditBufferRequests::answer(bool editedSince) const
{
    // The answered request must already be out of the queue. Ask A, edit, ask B: the reply to A is
    // dropped and B's is awaited. Ask A, edit, no B: the queue is empty, so the reply is dropped
    // and asked for again.
    if (!editedSince)
        return Reply::Take;
    // Requests are marked from the oldest on: a later one made after the
    // change is unmarked and still to be answered.
    const bool laterFresh = !m_pending.empty() && !m_pending.back().editedSince;
    return laterFresh ? Reply::Drop : Reply::DropAskAgain;
}

EditBufferRequests::Reply EditBufferRequests::replied(qint64 now)
{
    forgetUnanswered(now);
    // An edit-buffer dump carries no address, so it is matched to the oldest request that is not
    // for a slot. With none waiting, the dump was not asked for and is taken.
    const auto first = std::find_if(m_pending.begin(), m_pending.end(), [](const Pending &r) { return !r.slot; });
    if (first == m_pending.end())
        return Reply::Take;
    const bool old = first->editedSince;
    m_pending.erase(first);
    return answer(old);
}

EditBufferRequests::Reply EditBufferRequests::slotReplied(qint64 now, int bank, int number, const SlotHolding &holds)
{
    forgetUnanswered(now);
    const auto answered = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending &r) {
        return r.slot && r.bank == bank && r.number == number;
    });
    if (answered == m_pending.end())
        return Reply::Take;
    // Both results are read before the queue is replaced, which ends the life of the iterator.
    const bool old = answered->editedSince;
    const bool retired = !answered->held.sameAs(holds);
    // The synth answers in order: a slot's request made before this one got
    // no answer and never will.
    std::deque<Pending> later;
    // Keeps everything after the answered request and, before it, only edit-buffer requests. With
    // slot 3, edit buffer, slot 5 and slot 9 waiting, a reply for slot 5 leaves edit buffer and
    // slot 9.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it > answered || (it < answered && !it->slot))
            later.push_back(*it);
    }
    m_pending = std::move(later);
    return retired ? Reply::Retired : answer(old);
}

void EditBufferRequests::slotFilled(int bank, int number, const SlotHolding &holds)
{
    // Requests still waiting for this slot take its new contents as their reference; otherwise the
    // dump just stored would look like a change on the computer and retire their replies.
    for (Pending &request : m_pending) {
        if (request.slot && request.bank == bank && request.number == number)
            request.held = holds;
    }
}

namespace Program_Module {

namespace {

constexpr int ProgramRequest = 0x06;
constexpr int ComboRequest = 0x38;

qint64 now()
{
    // Starts at the first call; only differences between readings matter, and a monotonic clock is
    // unaffected by changes to the system time.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

EditBufferRequests &requests(EditBuffer which)
{
    static EditBufferRequests program;
    static EditBufferRequests combo;
    return which == EditBuffer::Program ? program : combo;
}

} // namespace

int wantedEditBufferRequest()
{
    // Tested first, so multi mode wants no edit buffer whatever Layer_ID holds. Below, 200 is
    // decimal while 0x200 is 512, so the program and combo cases do not overlap.
    if (Rodev_Mode == ModeMulti)
        return 0;
    if (Layer_ID == 0 || Layer_ID == 200)
        return ProgramRequest;
    if (Layer_ID >= 0x200 && Layer_ID <= 0x600)
        return ComboRequest;
    return 0;
}

void editBufferRequested(EditBuffer which)
{
    requests(which).requested(now());
}

namespace {

// What the slot holds on the computer now; none for a slot outside the banks.
SlotHolding holding(EditBuffer which, int bank, int number)
{
    using namespace Declaration_Module;
    if (number < 0 || number >= BankSlots)
        return {};
    if (which == EditBuffer::Combo)
        return bank == 0 ? SlotHolding::of(TRT_COMB[0][static_cast<size_t>(number)]) : SlotHolding();
    if (bank < 0 || bank >= ProgramBanks)
        return {};
    return SlotHolding::of(EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(number)]);
}

} // namespace

void slotDumpRequested(EditBuffer which, int bank, int number)
{
    // The slot's contents are noted at the moment of asking, as the reference for the reply.
    requests(which).slotRequested(now(), bank, number, holding(which, bank, number));
}

void editBufferEdited(EditBuffer which)
{
    requests(which).edited();
}

namespace {

// True for a reply that may be taken; a dropped one asks again when that is due.
bool takeOrAskAgain(EditBuffer which, EditBufferRequests::Reply reply)
{
    if (reply == EditBufferRequests::Reply::Take)
        return true;
    const int kind = which == EditBuffer::Program ? ProgramRequest : ComboRequest;
    // Asks again only while the editor is still on the same kind of sound; otherwise the reply is
    // just dropped.
    if (reply == EditBufferRequests::Reply::DropAskAgain && wantedEditBufferRequest() == kind)
        Midi::requestDump(kind, 0, 0);
    return false;
}

} // namespace

bool takeEditBufferReply(EditBuffer which)
{
    return takeOrAskAgain(which, requests(which).replied(now()));
}

SlotReply takeSlotDumpReply(EditBuffer which, int bank, int number)
{
    // Must run before the dump is stored, since it compares the slot's present contents with those
    // noted at the request. slotDumpTaken follows once the slot is filled.
    const EditBufferRequests::Reply reply = requests(which).slotReplied(now(), bank, number, holding(which, bank, number));
    if (reply == EditBufferRequests::Reply::Retired)
        return SlotReply::Nothing;
    // A reply too old for the edit buffer still fills its slot, and may send a new edit-buffer
    // request on the way.
    return takeOrAskAgain(which, reply) ? SlotReply::SlotAndEditBuffer : SlotReply::SlotOnly;
}

void slotDumpTaken(EditBuffer which, int bank, int number)
{
    requests(which).slotFilled(bank, number, holding(which, bank, number));
}

void forgetEditBufferRequests()
{
    requests(EditBuffer::Program).clear();
    requests(EditBuffer::Combo).clear();
}

} // namespace Program_Module
