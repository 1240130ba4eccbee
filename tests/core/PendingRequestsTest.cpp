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
    case Reply::Stopped:
        return "stopped";
    case Reply::StoppedAskAgain:
        return "stopped, ask again";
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
    constexpr Reply stopped = Reply::Stopped;
    constexpr Reply stoppedAskAgain = Reply::StoppedAskAgain;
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
                requests.slotRepliedInTransfer(at, 1, step.slot);
                break;
            case 'X':
                requests.receiveStopped(at, 1, step.slot);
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
