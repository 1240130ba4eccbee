// Which edit-buffer replies are taken: the record of requests on its own,
// with the time given by the test.

#include "core/EditBufferReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Reply = EditBufferRequests::Reply;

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
    }
    return "?";
}

} // namespace

TEST(EditBufferRequestsTest, AReplyOlderThanTheLastChangeIsDropped)
{
    constexpr Reply take = Reply::Take;
    constexpr Reply drop = Reply::Drop;
    constexpr Reply again = Reply::DropAskAgain;
    const Case cases[] = {
        {"answered", {{'R', 0}, {'A', 142, take}}},
        {"changed before the answer", {{'R', 0}, {'E', 50}, {'A', 142, again}}},
        {"changed before the request", {{'E', 0}, {'R', 10}, {'A', 152, take}}},
        {"asked again after the change", {{'R', 0}, {'E', 50}, {'R', 60}, {'A', 142, drop}, {'A', 202, take}}},
        {"two requests, both older", {{'R', 0}, {'R', 20}, {'E', 50}, {'A', 142, again}, {'R', 142}, {'A', 284, drop},
                                      {'A', 426, take}}},
        {"still changing", {{'R', 0}, {'E', 50}, {'A', 142, again}, {'R', 142}, {'E', 200}, {'A', 284, again}}},
        {"a reply nobody asked for", {{'E', 0}, {'A', 100, take}}},
        // A request never answered is forgotten: it does not make later replies look old.
        {"a lost request", {{'R', 0}, {'E', 50}, {'R', 2500}, {'A', 2642, take}}},
        {"an answer later than any", {{'R', 0}, {'E', 50}, {'A', 2100, take}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditBufferRequests requests;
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

// A request is remembered up to a limit; past it the oldest is forgotten.
TEST(EditBufferRequestsTest, TheRecordOfRequestsStaysSmall)
{
    EditBufferRequests requests;
    for (int i = 0; i < EditBufferRequests::MostPending + 5; ++i)
        requests.requested(i);
    requests.edited();
    for (int i = 0; i < EditBufferRequests::MostPending; ++i)
        EXPECT_NE(requests.replied(100), Reply::Take) << i;
    EXPECT_FALSE(requests.waiting());
    EXPECT_EQ(requests.replied(100), Reply::Take);
}
