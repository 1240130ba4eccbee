// Which edit-buffer replies are taken: the record of requests on its own,
// with the time given by the test.

#include "core/PendingRequests.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reply = PendingRequests::Reply;

// One event: 'R' a request sent, 'E' a change sent, 'A' a reply arrived
// (with the answer expected), at a time in milliseconds.
struct Event
{
    char what;
    qint64 at;
    Reply expected = Reply::Take;
};

struct Case
{
    const char *name;
    std::vector<Event> events;
};

const char *text(Reply reply)
{
    switch (reply) {
    case Reply::Take:
        return "take";
    case Reply::Drop:
        return "drop";
    case Reply::DropAskAgain:
        return "drop, ask again";
    case Reply::Retired:
        return "retired";
    case Reply::RetiredAskAgain:
        return "retired, ask again";
    case Reply::Receives:
        return "a receive's";
    case Reply::ReceivesAskAgain:
        return "a receive's, ask again";
    }
    return "?";
}

} // namespace

constexpr qint64 Window = PendingRequests::AnswerWithinMs;

TEST(PendingRequestsTest, AReplyOlderThanTheLastChangeIsDropped)
{
    constexpr Reply take = Reply::Take;
    constexpr Reply again = Reply::DropAskAgain;
    const Case cases[] = {
        {"answered", {{'R', 0}, {'A', 142, take}}},
        {"changed before the answer", {{'R', 0}, {'E', 50}, {'A', 142, again}}},
        {"changed before the request", {{'E', 0}, {'R', 10}, {'A', 152, take}}},
        // The first reply may be the later request's (the first one lost):
        // it is dropped, and the edit buffer asked for once more.
        {"asked again after the change", {{'R', 0}, {'E', 50}, {'R', 60}, {'A', 142, again}, {'A', 202, take}}},
        {"two requests, both older", {{'R', 0}, {'R', 20}, {'E', 50}, {'A', 142, again}, {'R', 142}, {'A', 284, again},
                                      {'A', 426, take}}},
        // The synth was off at start: the request got no answer. An edit,
        // then "Receive Current Program": its reply is dropped as the old
        // request's, the edit buffer asked for again, and that reply taken.
        {"a request lost, an edit, asked again", {{'R', 0}, {'E', 2000}, {'R', 3000}, {'A', 3142, again}, {'R', 3142},
                                                  {'A', 3284, take}}},
        {"still changing", {{'R', 0}, {'E', 50}, {'A', 142, again}, {'R', 142}, {'E', 200}, {'A', 284, again}}},
        {"a reply nobody asked for", {{'E', 0}, {'A', 100, take}}},
        // A request never answered is forgotten: it does not make later replies look old.
        {"a lost request", {{'R', 0}, {'E', 50}, {'R', Window + 500}, {'A', Window + 642, take}}},
        {"an answer later than any", {{'R', 0}, {'E', 50}, {'A', Window + 100, take}}},
        // A slow synth (3 s) is still waited for.
        {"a slow answer", {{'R', 0}, {'E', 300}, {'A', 3000, again}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PendingRequests requests;
        int reply = 0;
        for (const Event &e : c.events) {
            if (e.what == 'R') {
                requests.requested(e.at);
            } else if (e.what == 'E') {
                requests.edited();
            } else {
                ++reply;
                EXPECT_STREQ(text(requests.replied(e.at)), text(e.expected)) << "reply " << reply;
            }
        }
    }
}

// However many requests wait, none is forgotten for lack of room: each reply
// still finds the request it answers.
TEST(PendingRequestsTest, NoRequestIsForgottenForLackOfRoom)
{
    PendingRequests requests;
    for (int i = 0; i < 500; ++i)
        requests.requested(i);
    requests.edited();
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(requests.replied(1000), Reply::DropAskAgain) << i;
    EXPECT_EQ(requests.waiting(), 0);
    EXPECT_EQ(requests.replied(1000), Reply::Take);
}

// A click on a bank row asks for the slot; its reply names the slot, so it is
// matched to that request however late it comes.
TEST(PendingRequestsTest, ASlotsReplyIsMatchedToTheRequestForThatSlot)
{
    struct Step
    {
        char what; // 'S' slot request, 'R' edit-buffer request, 'E' change, 'B' slot reply, 'A' edit-buffer reply
        qint64 at;
        int slot = 0;
        Reply expected = Reply::Take;
    };
    struct SlotCase
    {
        const char *name;
        std::vector<Step> steps;
    };
    constexpr Reply take = Reply::Take;
    constexpr Reply drop = Reply::Drop;
    constexpr Reply again = Reply::DropAskAgain;
    const SlotCase cases[] = {
        {"answered", {{'S', 0, 9}, {'B', 142, 9, take}}},
        {"answered 10 s late", {{'S', 0, 9}, {'B', 10000, 9, take}}},
        // The edit buffer asked for after the first reply brings it: the
        // second reply, a slot's, cannot have been that one's answer.
        {"changed before a late answer", {{'S', 0, 9}, {'S', 1, 9}, {'E', 300, 0}, {'B', 3000, 9, again},
                                          {'R', 3000}, {'B', 3001, 9, drop}, {'A', 6000, 0, take}}},
        {"changed before a late answer, an edit-buffer reply between",
         {{'S', 0, 9}, {'S', 1, 9}, {'E', 300, 0}, {'B', 3000, 9, again}, {'R', 3000}, {'A', 3100, 0, take},
          {'R', 3200}, {'E', 3300, 0}, {'R', 3400}, {'A', 3500, 0, again}, {'B', 3600, 9, again}}},
        {"another row clicked", {{'S', 0, 9}, {'S', 1, 9}, {'S', 5, 4}, {'B', 1500, 9, take},
                                 {'B', 1501, 9, take}, {'B', 1502, 4, take}}},
        {"changed, then another row clicked", {{'S', 0, 9}, {'E', 10, 0}, {'S', 20, 4}, {'B', 1500, 9, again},
                                               {'B', 1502, 4, take}}},
        {"a dump nobody asked for", {{'S', 0, 9}, {'B', 100, 5, take}, {'B', 142, 9, take}}},
        // The synth answers in order: a slot's request before the one answered was lost.
        {"a lost slot request", {{'S', 0, 9}, {'S', 10, 4}, {'B', 150, 4, take}, {'B', 200, 9, take}}},
        {"edit-buffer and slot replies apart", {{'R', 0}, {'S', 10, 9}, {'E', 20, 0}, {'B', 150, 9, again},
                                                {'A', 160, 0, again}}},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        PendingRequests requests;
        int reply = 0;
        for (const Step &step : c.steps) {
            switch (step.what) {
            case 'S':
                requests.slotRequested(step.at, 1, step.slot, SlotHolding());
                break;
            case 'R':
                requests.requested(step.at);
                break;
            case 'E':
                requests.edited();
                break;
            case 'B': {
                ++reply;
                EXPECT_STREQ(text(requests.slotReplied(step.at, 1, step.slot, SlotHolding())), text(step.expected)) << "reply " << reply;
                break;
            }
            default:
                ++reply;
                EXPECT_STREQ(text(requests.replied(step.at)), text(step.expected)) << "reply " << reply;
                break;
            }
        }
    }
}

// A slot's request keeps what the slot held on the computer when it went out.
// Another record put into the slot (a write, paste, drop, load) or other bytes
// in its record (a rename, a category) retire it: its reply, whenever it
// comes, changes nothing. A reply taken into the slot is no such change. So
// does a reply to a receive that was stopped.
TEST(PendingRequestsTest, ARequestMadeBeforeItsSlotChangedIsRetired)
{
    struct Sound
    {
        QByteArray Data;
    };
    struct Step
    {
        // 'S' slot request (`count` of them, for slots `slot` on), 'N'
        // another record put into the slot, 'M' the slot's record takes other
        // bytes, 'E' an edit-buffer change, 'B' the slot's reply (taken
        // replies fill the slot), 'T' the slot's reply during a bulk receive,
        // 'X' a receive stopped with its request for the slot out
        char what;
        int slot;
        Reply expected = Reply::Take;
        int count = 1;
    };
    struct SlotCase
    {
        const char *name;
        std::vector<Step> steps;
    };
    constexpr Reply take = Reply::Take;
    constexpr Reply retired = Reply::Retired;
    constexpr Reply retiredAskAgain = Reply::RetiredAskAgain;
    constexpr Reply stopped = Reply::Receives;
    constexpr Reply stoppedAskAgain = Reply::ReceivesAskAgain;
    const SlotCase cases[] = {
        {"nothing changed", {{'S', 9}, {'B', 9, take}}},
        {"another record put in, the same bytes", {{'S', 9}, {'N', 9}, {'B', 9, retired}}},
        {"the record took other bytes", {{'S', 9}, {'M', 9}, {'B', 9, retired}}},
        {"changed after the edit buffer changed", {{'S', 9}, {'E', 0}, {'M', 9}, {'B', 9, retired}}},
        {"two requests, then a change", {{'S', 9}, {'S', 9}, {'N', 9}, {'B', 9, retired}, {'B', 9, retired}}},
        // The first reply may be the second request's (the first lost): the
        // editor asks once more if it waits for that slot.
        {"changed, then asked again", {{'S', 9}, {'N', 9}, {'S', 9}, {'B', 9, retiredAskAgain}, {'B', 9, take}}},
        // Many rows clicked after the change: the request is still there.
        {"changed, then 100 rows clicked", {{'S', 9}, {'S', 9}, {'N', 9}, {'S', 10, take, 200}, {'B', 9, retired},
                                            {'B', 9, retired}, {'B', 10, take}}},
        // Its replies came during a bulk receive, which then stored the slot.
        {"answered during a receive", {{'S', 9}, {'S', 9}, {'T', 9}, {'T', 9}, {'N', 9}, {'S', 9}, {'B', 9, take}}},
        {"another slot changed", {{'S', 9}, {'S', 4}, {'N', 4}, {'M', 5}, {'B', 9, take}, {'B', 4, retired}}},
        {"a reply filled the slot before the next", {{'S', 9}, {'S', 9}, {'B', 9, take}, {'B', 9, take}}},
        // A receive stopped with two requests out: their late replies are
        // its own and change nothing; a later dump is taken again.
        {"a stopped receive's requests", {{'X', 9}, {'X', 10}, {'B', 9, stopped}, {'B', 10, stopped}, {'B', 10, take}}},
        // Its request may have been withdrawn before it left: the reply may
        // be the click's, and the slot is asked for once more.
        {"a stopped receive's request, then a click", {{'X', 9}, {'S', 9}, {'B', 9, stoppedAskAgain}, {'B', 9, take}}},
        {"a stopped receive's request, then a change", {{'X', 9}, {'N', 9}, {'B', 9, stopped}}},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        PendingRequests requests;
        std::map<int, std::shared_ptr<Sound>> slots;
        for (int slot = 0; slot < 128; ++slot)
            slots[slot] = std::make_shared<Sound>(Sound{QByteArray(8, char(slot))});
        int reply = 0;
        qint64 at = 0;
        for (const Step &step : c.steps) {
            at += 100;
            std::shared_ptr<Sound> &slot = slots[step.slot];
            switch (step.what) {
            case 'S':
                for (int k = 0; k < step.count; ++k) {
                    const int number = (step.slot + k / 2) % 128;
                    requests.slotRequested(at, 1, number, SlotHolding::of(slots[number]));
                }
                break;
            case 'T':
                requests.slotRepliedInTransfer(at, 1, step.slot, 0, false);
                break;
            case 'X':
                requests.receiveAsked(at, 1, 1, step.slot);
                requests.receiveEnded(1, PendingRequests::RunEnd::Stopped);
                break;
            case 'N':
                slot = std::make_shared<Sound>(*slot);
                break;
            case 'M':
                slot->Data[0] = 'x';
                break;
            case 'E':
                requests.edited();
                break;
            default: {
                ++reply;
                const Reply answer = requests.slotReplied(at, 1, step.slot, SlotHolding::of(slot));
                EXPECT_STREQ(text(answer), text(step.expected)) << "reply " << reply;
                if (answer == Reply::Take || answer == Reply::DropAskAgain) {
                    slot->Data = QByteArray(8, char(reply + 100)); // the synth's sound
                    requests.slotFilled(1, step.slot, SlotHolding::of(slot));
                }
                break;
            }
            }
        }
    }
}

// A bulk receive notes each request as it leaves, by run. Only the running
// receive's reply for the item it waits for is taken, as the answer to the
// oldest request for that slot; any reply that answers another of a
// receive's requests changes nothing, whenever it comes, and says why. The
// synth answers in order: a reply shows that the requests made before the one
// it answers were answered or lost.
TEST(PendingRequestsTest, AReceivesRepliesAnswerItsOwnRequestsInTurn)
{
    using InTransfer = PendingRequests::InTransfer;
    using Why = PendingRequests::ReceiveAnswer;
    using End = PendingRequests::RunEnd;
    struct Step
    {
        // 'Q' run `run` asks for the slot; 'X' run `run` ends (`end`); 'S' the
        // editor asks for the slot; 'T' its reply during the receive of run
        // `run`, `awaited` or not; 'B' its reply after the receive; 'M'
        // whether a request of run `run` may be armed on the slot's reply.
        char what;
        int slot;
        int run = 0;
        bool awaited = false;
        InTransfer got = InTransfer::Awaited;
        Why why = Why::OutOfTurn;
        bool askAgain = false;
        End end = End::Stopped;
        Reply reply = Reply::Receives;
        bool mayArm = true;
    };
    auto ask = [](int run, int slot) { return Step{'Q', slot, run}; };
    auto end = [](int run, End how) { return Step{'X', 0, run, false, {}, {}, false, how}; };
    auto during = [](int run, int slot, bool awaited, InTransfer got, Why why = Why::OutOfTurn, bool askAgain = false) {
        return Step{'T', slot, run, awaited, got, why, askAgain};
    };
    auto after = [](int slot, Reply reply, Why why = Why::OutOfTurn) {
        return Step{'B', slot, 0, false, {}, why, false, {}, reply};
    };
    auto mayArm = [](int run, int slot, bool may) { return Step{'M', slot, run, false, {}, {}, false, {}, {}, may}; };
    constexpr InTransfer taken = InTransfer::Awaited;
    constexpr InTransfer receives = InTransfer::Receives;
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"the last item asked again after its wait, both replies after it",
         {ask(1, 127), ask(1, 127), during(1, 127, true, taken), end(1, End::Finished),
          after(127, Reply::Receives, Why::Duplicate), after(127, Reply::Take)}},
        {"the second reply while the receive runs",
         {ask(1, 0), ask(1, 0), during(1, 0, true, taken), ask(1, 1), during(1, 0, false, receives, Why::Duplicate),
          during(1, 1, true, taken)}},
        {"started again with its requests on the way",
         {ask(1, 0), ask(1, 0), end(1, End::StartedAgain), ask(2, 0), ask(2, 0), mayArm(2, 0, false),
          during(2, 0, true, receives, Why::StartedAgain), during(2, 0, true, receives, Why::Duplicate, true),
          ask(2, 0), mayArm(2, 0, true), during(2, 0, true, taken), during(2, 0, false, receives, Why::Duplicate),
          during(2, 0, false, receives, Why::Duplicate)}},
        // The first run's requests were lost (the synth was off): each reply
        // taken for one of them may be the second run's, which asks again
        // until it is sure to get one.
        {"stopped with its requests lost, then started again",
         {ask(1, 0), ask(1, 0), ask(1, 0), end(1, End::Stopped), ask(2, 0),
          during(2, 0, true, receives, Why::Stopped, true), ask(2, 0),
          during(2, 0, true, receives, Why::Duplicate, true), ask(2, 0),
          during(2, 0, true, receives, Why::Duplicate, true), ask(2, 0), during(2, 0, true, taken)}},
        {"stopped half-way, then started again",
         {ask(1, 40), ask(1, 41), end(1, End::StartedAgain), ask(2, 0), mayArm(2, 0, true), mayArm(2, 41, false),
          during(2, 40, false, receives, Why::StartedAgain), during(2, 0, true, taken),
          // The reply to 41 would have come before it: it was lost.
          mayArm(2, 41, true), end(2, End::Stopped), after(41, Reply::Take)}},
        {"stopped, replies after the end",
         {ask(1, 5), ask(1, 6), end(1, End::Stopped), after(5, Reply::Receives, Why::Stopped),
          after(6, Reply::Receives, Why::Stopped), after(6, Reply::Take)}},
        {"an editor's request answered during a receive",
         {Step{'S', 9}, ask(1, 0), mayArm(1, 9, false), during(1, 9, false, InTransfer::Editors),
          during(1, 0, true, taken), during(1, 3, false, InTransfer::NotAsked)}},
        {"a reply out of turn", {ask(1, 5), ask(1, 6), during(1, 6, false, receives, Why::OutOfTurn),
                                 during(1, 5, true, InTransfer::Awaited)}},
        // The stopped receive's request for the slot is older than the click:
        // the click's answer may have been lost with it.
        {"a click after a stopped receive", {ask(1, 9), end(1, End::Stopped), Step{'S', 9},
                                             after(9, Reply::ReceivesAskAgain, Why::Stopped), after(9, Reply::Take)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PendingRequests requests;
        qint64 at = 0;
        int step = 0;
        for (const Step &s : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++step);
            at += 100;
            switch (s.what) {
            case 'Q':
                requests.receiveAsked(at, s.run, 1, s.slot);
                break;
            case 'X':
                requests.receiveEnded(s.run, s.end);
                break;
            case 'S':
                requests.slotRequested(at, 1, s.slot, SlotHolding());
                break;
            case 'M':
                EXPECT_EQ(requests.nextReplyIsTheRuns(1, s.slot, s.run), s.mayArm);
                break;
            case 'T': {
                Why why = Why::Ended;
                bool askAgain = false;
                EXPECT_EQ(requests.slotRepliedInTransfer(at, 1, s.slot, s.run, s.awaited, &why, &askAgain), s.got);
                if (s.got == InTransfer::Receives) {
                    EXPECT_EQ(why, s.why);
                }
                EXPECT_EQ(askAgain, s.askAgain);
                break;
            }
            default: {
                Why why = Why::Ended;
                EXPECT_STREQ(text(requests.slotReplied(at, 1, s.slot, SlotHolding(), &why)), text(s.reply));
                if (s.reply == Reply::Receives || s.reply == Reply::ReceivesAskAgain) {
                    EXPECT_EQ(why, s.why);
                }
                break;
            }
            }
        }
    }
}
