// The JACK engine's ring of arm commands, read as its process callback reads
// it at the start of each period, with no server: the GUI thread's write of
// a command that wraps the ring becomes visible in two steps (the library
// moves its write pointer once for each part), and the callback may look
// between them.
#include "platform/JackEngine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace MidiPlatform::Jack;

namespace {

enum class Kind { Arm, AfterReply, Withdraw };

struct SplitCase
{
    const char *name;
    Kind kind;
    // Bytes of the ring before the command's first, counted back from the
    // ring's end: the command wraps where this is less than its size.
    size_t fromEnd;
    // Bytes of the command visible at the first look.
    size_t visible;
};

ArmCommand command(Kind kind, quint64 generation)
{
    ArmCommand c{};
    c.generation = generation;
    if (kind == Kind::Withdraw)
        return c;
    const unsigned char request[] = {0xF0, 0x00, 0x20, 0x3C, 0x05, 0x01, 0x07, 0xF7};
    c.requestSize = sizeof request;
    std::memcpy(c.request.data(), request, sizeof request);
    c.pauseFrames = 480;
    if (kind == Kind::Arm) {
        const unsigned char head[] = {0xF0, 0x00, 0x20, 0x3C, 0x02, 0x01, 0x06};
        c.headSize = sizeof head;
        std::memcpy(c.head.data(), head, sizeof head);
        c.replyLength = 447;
    }
    return c;
}

void write(jack_ringbuffer_t *ring, const ArmCommand &c, size_t from, size_t to)
{
    ASSERT_EQ(jack_ringbuffer_write(ring, reinterpret_cast<const char *>(&c) + from, to - from), to - from);
}

class JackArmCommands : public ::testing::TestWithParam<SplitCase>
{
protected:
    Engine engine;

    void SetUp() override { ASSERT_TRUE(engine.makeRings(4096, 4096)); }

    // Moves the ring's read and write places to `fromEnd` bytes before its end.
    void placeAt(size_t fromEnd)
    {
        jack_ringbuffer_t *ring = engine.arms;
        const size_t skip = (ring->size - fromEnd - ring->write_ptr) & ring->size_mask;
        jack_ringbuffer_write_advance(ring, skip);
        jack_ringbuffer_read_advance(ring, skip);
        ASSERT_EQ(ring->write_ptr, ring->size - fromEnd);
        ASSERT_EQ(jack_ringbuffer_read_space(ring), 0u);
    }

    // The engine holds what this command says, whole.
    void expectTaken(Kind kind, const ArmCommand &c)
    {
        switch (kind) {
        case Kind::Arm: {
            // The last one armed.
            ASSERT_GT(engine.armedCount, 0u);
            const ArmCommand &armed = engine.armed[engine.armedCount - 1];
            EXPECT_EQ(armed.generation, c.generation);
            EXPECT_EQ(armed.requestSize, c.requestSize);
            EXPECT_EQ(armed.headSize, c.headSize);
            EXPECT_EQ(armed.replyLength, c.replyLength);
            EXPECT_EQ(armed.pauseFrames, c.pauseFrames);
            EXPECT_EQ(armed.request, c.request);
            EXPECT_EQ(armed.head, c.head);
            break;
        }
        case Kind::AfterReply:
            ASSERT_TRUE(engine.requestDue);
            EXPECT_EQ(engine.dueSize, c.requestSize);
            EXPECT_EQ(engine.dueRequest, c.request);
            EXPECT_EQ(engine.dueFrame, engine.lastSysexEnd + c.pauseFrames);
            break;
        case Kind::Withdraw:
            EXPECT_EQ(engine.armedCount, 0u);
            EXPECT_FALSE(engine.requestDue);
            break;
        }
    }
};

} // namespace

TEST_P(JackArmCommands, ACommandSeenInPartWaitsForTheNextPeriodAndIsThenTakenWhole)
{
    const SplitCase row = GetParam();
    jack_ringbuffer_t *ring = engine.arms;
    engine.lastSysexEnd = 1000;
    // A withdrawal finds a request armed and one set off.
    if (row.kind == Kind::Withdraw) {
        write(ring, command(Kind::Arm, 1), 0, sizeof(ArmCommand));
        write(ring, command(Kind::AfterReply, 2), 0, sizeof(ArmCommand));
        engine.takeArmCommands();
        ASSERT_EQ(engine.armedCount, 1u);
        ASSERT_TRUE(engine.requestDue);
    }
    placeAt(row.fromEnd);
    const ArmCommand c = command(row.kind, 7);

    // A period starts while only the first part is there: nothing is taken.
    write(ring, c, 0, row.visible);
    engine.takeArmCommands();
    if (row.kind == Kind::Withdraw) {
        EXPECT_EQ(engine.armedCount, 1u);
        EXPECT_TRUE(engine.requestDue);
    } else {
        EXPECT_EQ(engine.armedCount, 0u);
        EXPECT_FALSE(engine.requestDue);
    }
    EXPECT_EQ(jack_ringbuffer_read_space(ring), row.visible);

    // The next period finds it whole, and takes it.
    write(ring, c, row.visible, sizeof(ArmCommand));
    engine.takeArmCommands();
    expectTaken(row.kind, c);
    EXPECT_EQ(jack_ringbuffer_read_space(ring), 0u);

    // The commands after it are read from their first byte.
    const ArmCommand next = command(Kind::Arm, 8);
    write(ring, next, 0, sizeof(ArmCommand));
    engine.takeArmCommands();
    expectTaken(Kind::Arm, next);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, JackArmCommands,
    ::testing::Values(
        // JACK publishes a write that wraps the ring up to its end first.
        SplitCase{"ArmWrappingAfterItsGeneration", Kind::Arm, 8, 8},
        SplitCase{"ArmWrappingInItsRequest", Kind::Arm, 30, 30},
        SplitCase{"ArmWrappingBeforeItsLastByte", Kind::Arm, 55, 55},
        SplitCase{"AfterReplyWrappingInItsSizes", Kind::AfterReply, 12, 12},
        SplitCase{"WithdrawalWrappingInItsSizes", Kind::Withdraw, 20, 20},
        // A command that does not wrap, seen before its write ended.
        SplitCase{"ArmSeenInPartInTheRingsMiddle", Kind::Arm, 2000, 40}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// Requests armed one after another stand in a chain, in the order armed, up
// to ArmedChain of them; one armed beyond them is dropped, and a withdrawal
// takes the whole chain.
TEST(JackArmChain, RequestsArmedInTurnWaitInOrderUpToTheChainsLength)
{
    Engine engine;
    ASSERT_TRUE(engine.makeRings(4096, 4096));
    for (quint64 g = 1; g <= ArmedChain + 1; ++g) {
        const ArmCommand c = command(Kind::Arm, g);
        write(engine.arms, c, 0, sizeof(ArmCommand));
    }
    engine.takeArmCommands();
    ASSERT_EQ(engine.armedCount, ArmedChain);
    for (size_t i = 0; i < ArmedChain; ++i)
        EXPECT_EQ(engine.armed[i].generation, i + 1);
    EXPECT_EQ(engine.armsTakenUpTo.load(), ArmedChain + 1);

    write(engine.arms, command(Kind::Withdraw, ArmedChain + 2), 0, sizeof(ArmCommand));
    engine.takeArmCommands();
    EXPECT_EQ(engine.armedCount, 0u);
}
