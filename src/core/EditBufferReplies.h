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
// The synth answers requests in order, so the replies are matched to the
// requests first in, first out. A request that got no answer within
// AnswerWithinMs is forgotten, so that one lost request never makes later
// replies look old.

#include <QtGlobal>

#include <deque>

class EditBufferRequests
{
public:
    static constexpr qint64 AnswerWithinMs = 2000;
    // At most this many requests are remembered; older ones are forgotten.
    static constexpr int MostPending = 32;

    enum class Reply {
        Take,        // an answer to a request made after the last change, or to none
        Drop,        // older than the last change; a later request is still to be answered
        DropAskAgain // older than the last change, and no later request is waiting
    };

    // A request for the edit buffer went out at `now` (milliseconds).
    void requested(qint64 now);
    // The user changed the edit buffer and the change went to the synth.
    void edited();
    // An edit-buffer reply arrived at `now`.
    Reply replied(qint64 now);
    void clear() { m_pending.clear(); }
    bool waiting() const { return !m_pending.empty(); }

private:
    struct Pending
    {
        qint64 at;
        bool editedSince;
    };
    void forgetUnanswered(qint64 now);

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
void editBufferEdited(EditBuffer which);
// True when the reply may be taken. A dropped reply asks again when the editor
// still wants that edit buffer (wantedEditBufferRequest) and no later request
// is waiting.
bool takeEditBufferReply(EditBuffer which);
// Forgets every request (the module initialiser calls it).
void forgetEditBufferRequests();

} // namespace Program_Module
