#include "EditBufferReplies.h"

#include "MidiLink.h"
#include "Stores.h"

#include <QElapsedTimer>

void EditBufferRequests::forgetUnanswered(qint64 now)
{
    while (!m_pending.empty() && now - m_pending.front().at > AnswerWithinMs)
        m_pending.pop_front();
}

void EditBufferRequests::requested(qint64 now)
{
    forgetUnanswered(now);
    if (m_pending.size() >= static_cast<size_t>(MostPending))
        m_pending.pop_front();
    m_pending.push_back({now, false});
}

void EditBufferRequests::edited()
{
    for (Pending &request : m_pending)
        request.editedSince = true;
}

EditBufferRequests::Reply EditBufferRequests::replied(qint64 now)
{
    forgetUnanswered(now);
    if (m_pending.empty())
        return Reply::Take;
    const bool old = m_pending.front().editedSince;
    m_pending.pop_front();
    if (!old)
        return Reply::Take;
    // Requests are marked from the oldest on: a later one made after the
    // change is unmarked and still to be answered.
    const bool laterFresh = !m_pending.empty() && !m_pending.back().editedSince;
    return laterFresh ? Reply::Drop : Reply::DropAskAgain;
}

namespace Program_Module {

namespace {

constexpr int ProgramRequest = 0x06;
constexpr int ComboRequest = 0x38;

qint64 now()
{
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

void editBufferEdited(EditBuffer which)
{
    requests(which).edited();
}

bool takeEditBufferReply(EditBuffer which)
{
    const EditBufferRequests::Reply reply = requests(which).replied(now());
    if (reply == EditBufferRequests::Reply::Take)
        return true;
    const int kind = which == EditBuffer::Program ? ProgramRequest : ComboRequest;
    if (reply == EditBufferRequests::Reply::DropAskAgain && wantedEditBufferRequest() == kind)
        Midi::requestDump(kind, 0, 0);
    return false;
}

void forgetEditBufferRequests()
{
    requests(EditBuffer::Program).clear();
    requests(EditBuffer::Combo).clear();
}

} // namespace Program_Module
