/*
 * Matches the dumps that come from the synth with the requests that asked for them, and decides
 * whether a reply may be used, is dropped or has to be asked for again. Program and combo requests
 * wait in separate queues, oldest first. While a request waits it collects marks (an edit made
 * since, its bulk receive ended, its item already answered), and the reply is judged by them. An
 * edit-buffer reply takes the oldest edit-buffer request, a slot reply the oldest one for its bank
 * and number. The functions of Program_Module supply the clock, the slot's present content and the
 * running receive's number.
 */
#include "PendingRequests.h"

#include "MidiLink.h"
#include "Stores.h"

#include <QElapsedTimer>

#include <algorithm>

void PendingRequests::forgetUnanswered(qint64 now)
{
    // A slot's request waits for its reply: the reply names the slot.
    std::erase_if(m_pending, [now](const Pending &request) { return !request.slot && now - request.at > AnswerWithinMs; });
}

PendingRequests::Ticket PendingRequests::add(Pending request)
{
    // The new request's own time serves as the present, so overdue edit-buffer requests are gone
    // before it joins the end of the queue. The order of the queue is the order of asking, which
    // the matching of replies relies on.
    forgetUnanswered(request.at);
    request.ticket = ++m_lastTicket;
    m_pending.push_back(std::move(request));
    return m_lastTicket;
}

PendingRequests::Ticket PendingRequests::requested(qint64 now)
{
    return add({now, false});
}

PendingRequests::Ticket PendingRequests::slotRequested(qint64 now, int bank, int number, const SlotHolding &held)
{
    return add({now, false, true, bank, number, held});
}

PendingRequests::Ticket PendingRequests::receiveAsked(qint64 now, int run, int bank, int number)
{
    // The run number sets this apart from a request of the editor's own, whose run is 0. What the
    // slot holds is not recorded, since a reply to a receive's request is never compared with it.
    Pending request{now, false, true, bank, number};
    request.run = run;
    return add(std::move(request));
}

void PendingRequests::withdrawn(Ticket ticket)
{
    std::erase_if(m_pending, [ticket](const Pending &r) { return r.ticket == ticket; });
}

void PendingRequests::receiveEnded(int run, RunEnd how)
{
    for (Pending &request : m_pending) {
        // The first ending stands. The request stays queued, so that a late reply is still
        // recognised as the receive's and can be given its reason.
        if (request.run == run && !request.ended)
            request.ended = how;
    }
}

PendingRequests::ReceiveAnswer PendingRequests::whyNothing(const Pending &request)
{
    // Tested before the ending: a second reply for an item is a duplicate even when its run has
    // stopped meanwhile.
    if (request.answered)
        return ReceiveAnswer::Duplicate;
    if (!request.ended)
        return ReceiveAnswer::OutOfTurn;
    switch (*request.ended) {
    case RunEnd::Stopped:
        return ReceiveAnswer::Stopped;
    case RunEnd::StartedAgain:
        return ReceiveAnswer::StartedAgain;
    case RunEnd::Finished:
        break;
    }
    return ReceiveAnswer::Ended;
}

void PendingRequests::answeredForRun(const Pending &answered)
{
    for (Pending &request : m_pending) {
        // Marks the request being answered as well, so a caller that wants whyNothing's reason
        // must ask for it first; afterwards the reason would be Duplicate in every case.
        if (request.run == answered.run && request.slot && request.bank == answered.bank
            && request.number == answered.number)
            request.answered = true;
    }
}

void PendingRequests::edited()
{
    // Marks slot requests too, because the reply for the current slot can also go into the edit
    // buffer and would overwrite the change.
    for (Pending &request : m_pending)
        request.editedSince = true;
}

PendingRequests::Reply PendingRequests::replied(qint64 now)
{
    forgetUnanswered(now);
    // An edit-buffer reply names no slot, so it can only be matched by order: the oldest such
    // request is taken as the one answered.
    const auto first = std::find_if(m_pending.begin(), m_pending.end(), [](const Pending &r) { return !r.slot; });
    if (first == m_pending.end())
        return Reply::Take;
    const bool old = first->editedSince;
    m_pending.erase(first);
    // A later request, made after the change, may be waiting; but if the
    // request taken out was lost, this reply was that later one's, and none
    // is coming. Asking once more costs one reply and never leaves the
    // editor without the synth's edit buffer.
    for (Pending &request : m_pending) {
        if (!request.slot)
            request.answerMayHaveCome = true;
    }
    return old ? Reply::DropAskAgain : Reply::Take;
}

PendingRequests::Reply PendingRequests::olderThanTheEdit() const
{
    // An answer is still to come only from an edit-buffer request made after the last edit that no
    // earlier reply may have used up. With one waiting, dropping is enough; without one, the edit
    // buffer has to be asked for again.
    const bool answerComing = std::any_of(m_pending.begin(), m_pending.end(), [](const Pending &r) {
        return !r.slot && !r.editedSince && !r.answerMayHaveCome;
    });
    return answerComing ? Reply::Drop : Reply::DropAskAgain;
}

std::deque<PendingRequests::Pending>::iterator PendingRequests::answeredSlotRequest(int bank, int number)
{
    const auto answered = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending &r) {
        return r.slot && r.bank == bank && r.number == number;
    });
    if (answered == m_pending.end())
        return answered;
    // The synth answers in order: a slot's request made before this one got
    // no answer and never will.
    const auto lost = std::remove_if(m_pending.begin(), answered, [](const Pending &r) { return r.slot; });
    // Only slot requests ahead of the match go; edit-buffer requests keep their places. With slot
    // A, edit buffer, slot B queued and a reply for B, A is removed and the returned iterator
    // points at B, now second.
    return m_pending.erase(lost, answered);
}

PendingRequests::Reply PendingRequests::slotReplied(qint64 now, int bank, int number, const SlotHolding &holds,
                                                    ReceiveAnswer *why)
{
    forgetUnanswered(now);
    const auto answered = answeredSlotRequest(bank, number);
    if (answered == m_pending.end())
        return Reply::Take;
    // Copied out before the erase below, which invalidates the iterator.
    const bool old = answered->editedSince;
    const bool receives = answered->run != 0;
    // The reply is out of date when the slot's content has changed since the request: asked while
    // the slot held X, it may not replace a Y put there meanwhile.
    const bool retired = receives || !answered->held.sameAs(holds);
    if (receives) {
        if (why)
            *why = whyNothing(*answered);
        answeredForRun(*answered);
    }
    const auto next = m_pending.erase(answered);
    if (retired) {
        // If the request taken out was in fact lost, this reply belonged to the later one and no
        // other will follow. Hence a later editor's request that matches the slot's present
        // content calls for asking again.
        const bool laterWaits = std::any_of(next, m_pending.end(), [&](const Pending &r) {
            return r.slot && r.bank == bank && r.number == number && r.run == 0 && r.held.sameAs(holds);
        });
        if (receives)
            return laterWaits ? Reply::ReceivesAskAgain : Reply::Receives;
        return laterWaits ? Reply::RetiredAskAgain : Reply::Retired;
    }
    return old ? olderThanTheEdit() : Reply::Take;
}

PendingRequests::InTransfer PendingRequests::slotRepliedInTransfer(qint64 now, int bank, int number, int run,
                                                                   bool awaited, ReceiveAnswer *why, bool *askAgain)
{
    if (askAgain)
        *askAgain = false;
    forgetUnanswered(now);
    const auto answered = answeredSlotRequest(bank, number);
    if (answered == m_pending.end())
        return awaited ? InTransfer::Awaited : InTransfer::NotAsked;
    // A request of the editor's own that is answered during a transfer is used up here and left to
    // the caller, without comparing the slot's content.
    if (answered->run == 0) {
        m_pending.erase(answered);
        return InTransfer::Editors;
    }
    // Only a live, unanswered request of the running receive fulfils the awaited item. One left by
    // an earlier run falls through and is reported with its reason.
    if (awaited && answered->run == run && !answered->ended && !answered->answered) {
        answeredForRun(*answered);
        // The synth answers in order: every request made before this one
        // was answered or lost.
        m_pending.erase(m_pending.begin(), answered + 1);
        return InTransfer::Awaited;
    }
    if (why)
        *why = whyNothing(*answered);
    answeredForRun(*answered);
    m_pending.erase(answered);
    if (awaited && askAgain) {
        // If the request answered was lost, this reply was one of the
        // running receive's own for the item it waits for: one of them may
        // have had its answer. Once each may have, the item is asked for
        // once more.
        auto waiting = [&](const Pending &r) {
            return r.slot && r.bank == bank && r.number == number && r.run == run && !r.ended && !r.answered
                && !r.answerMayHaveCome;
        };
        // Each stray reply uses up one waiting request, oldest first. With two waiting, the first
        // stray marks one and askAgain stays false; the second marks the other and askAgain
        // becomes true. With none waiting it is true at once.
        const auto oldest = std::find_if(m_pending.begin(), m_pending.end(), waiting);
        if (oldest != m_pending.end())
            oldest->answerMayHaveCome = true;
        *askAgain = std::none_of(m_pending.begin(), m_pending.end(), waiting);
    }
    return InTransfer::Receives;
}

bool PendingRequests::nextReplyIsTheRuns(int bank, int number, int run) const
{
    const auto first = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending &r) {
        return r.slot && r.bank == bank && r.number == number;
    });
    // Only the oldest request for the slot counts, as the next reply will be matched to it. The
    // queue is left unchanged.
    return first == m_pending.end() || (first->run == run && !first->ended && !first->answered);
}

void PendingRequests::slotFilled(int bank, int number, const SlotHolding &holds)
{
    for (Pending &request : m_pending) {
        // Requests still waiting are brought up to the new content; otherwise the slot's own fresh
        // dump would make their replies look out of date.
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
    // Milliseconds since the first call, shared by both queues; only differences between these
    // times are used.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

PendingRequests &requests(EditBuffer which)
{
    static PendingRequests program;
    static PendingRequests combo;
    return which == EditBuffer::Program ? program : combo;
}

} // namespace

int wantedEditBufferRequest()
{
    if (Rodev_Mode == ModeMulti)
        return 0;
    // 200 is decimal, the base of layer B, while 0x200 is 512, the first combo voice.
    if (Layer_ID == 0 || Layer_ID == 200)
        return ProgramRequest;
    if (Layer_ID >= 0x200 && Layer_ID <= 0x600)
        return ComboRequest;
    return 0;
}

Ticket editBufferRequested(EditBuffer which)
{
    return requests(which).requested(now());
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

Ticket slotDumpRequested(EditBuffer which, int bank, int number)
{
    // The content is noted at the time of asking, to be compared with the slot's content when the
    // reply comes.
    return requests(which).slotRequested(now(), bank, number, holding(which, bank, number));
}

void requestWithdrawn(EditBuffer which, Ticket ticket)
{
    requests(which).withdrawn(ticket);
}

void editBufferEdited(EditBuffer which)
{
    requests(which).edited();
}

namespace {

// True for a reply that may be taken; a dropped one asks again when that is due.
bool takeOrAskAgain(EditBuffer which, PendingRequests::Reply reply)
{
    if (reply == PendingRequests::Reply::Take)
        return true;
    const int kind = which == EditBuffer::Program ? ProgramRequest : ComboRequest;
    // Asks only if the current mode and layer still want this kind of edit buffer; after a switch
    // from program to combo, a dropped program reply is not asked for again.
    if (reply == PendingRequests::Reply::DropAskAgain && wantedEditBufferRequest() == kind)
        Midi::requestDump(kind, 0, 0);
    return false;
}

} // namespace

bool takeEditBufferReply(EditBuffer which)
{
    return takeOrAskAgain(which, requests(which).replied(now()));
}

SlotReply takeSlotDumpReply(EditBuffer which, int bank, int number, bool current, ReceiveAnswer *why)
{
    using Reply = PendingRequests::Reply;
    const Reply reply = requests(which).slotReplied(now(), bank, number, holding(which, bank, number), why);
    if ((reply == Reply::RetiredAskAgain || reply == Reply::ReceivesAskAgain) && current)
        Midi::requestDump(which == EditBuffer::Program ? 0x05 : 0x21, bank, number);
    if (reply == Reply::Retired || reply == Reply::RetiredAskAgain)
        return SlotReply::Nothing;
    if (reply == Reply::Receives || reply == Reply::ReceivesAskAgain)
        return SlotReply::NothingForAReceive;
    if (reply == Reply::Take)
        return SlotReply::SlotAndEditBuffer;
    // The edit buffer changed since: the sound still fills its slot. Only the
    // current slot's reply would have gone into the edit buffer too.
    if (current)
        takeOrAskAgain(which, reply);
    return SlotReply::SlotOnly;
}

void slotDumpTaken(EditBuffer which, int bank, int number)
{
    // Must be called after the dump has been stored in the slot, because holding reads the slot as
    // it is now.
    requests(which).slotFilled(bank, number, holding(which, bank, number));
}

namespace {

// The run of a bulk receive now running (0: none), and the last one begun.
int runningReceive = 0;
int lastReceive = 0;

} // namespace

void receiveRunBegins()
{
    // Ends a run still going while runningReceive holds its number; does nothing when the last run
    // has already ended.
    receiveRunEnds(RunEnd::StartedAgain);
    // Counting up before use makes the first run 1 and keeps 0 for none. Numbers are not reused,
    // so requests left by run 3 cannot pass for those of run 4.
    runningReceive = ++lastReceive;
}

Ticket receiveAsked(EditBuffer which, int bank, int number)
{
    return runningReceive != 0 ? requests(which).receiveAsked(now(), runningReceive, bank, number) : 0;
}

void receiveRunEnds(RunEnd how)
{
    // Without this return, run 0 would match the editor's own requests and mark them as ended.
    if (runningReceive == 0)
        return;
    requests(EditBuffer::Program).receiveEnded(runningReceive, how);
    requests(EditBuffer::Combo).receiveEnded(runningReceive, how);
    runningReceive = 0;
}

bool receiveRunning()
{
    return runningReceive != 0;
}

PendingRequests::InTransfer slotDumpInTransfer(EditBuffer which, int bank, int number, bool awaited,
                                               ReceiveAnswer *why, bool *askAgain)
{
    return requests(which).slotRepliedInTransfer(now(), bank, number, runningReceive, awaited, why, askAgain);
}

bool receiveMayArmOn(EditBuffer which, int bank, int number)
{
    // The test for a running receive is needed: the editor's requests carry run 0 and would
    // otherwise match a runningReceive of 0.
    return runningReceive != 0 && requests(which).nextReplyIsTheRuns(bank, number, runningReceive);
}

void forgetPendingRequests()
{
    requests(EditBuffer::Program).clear();
    requests(EditBuffer::Combo).clear();
    // Cleared without receiveRunEnds, as no request is left to be told of the ending.
    runningReceive = 0;
}

} // namespace Program_Module
