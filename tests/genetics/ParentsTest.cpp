/*
 * Checks the helpers behind breeding without opening a window: cutting a parent's data out of a
 * bank record, choosing a layer or voice base, listing the offsets of an exclusion group, and
 * keeping the Top Offspring store. Most checks run from tables that pair inputs with the expected
 * result. The fixture's tests share global record stores, which are reset and refilled before each
 * test, so a test may empty a slot or move a count. The group checks need no records and therefore
 * run without the fixture.
 */
#include "core/Stores.h"
#include "genetics/Parents.h"
#include "genetics/TopOffspring.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

class Parents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stores are globals, so the reset comes first; a slot emptied or a count raised by
        // one test would otherwise reach the next.
        TestRecords::resetStores();
        TestRecords::fillBanks();
    }
};

} // namespace

TEST_F(Parents, ParentDataIsTheLayerOrVoiceFollowedByTheRecordsName)
{
    struct Case
    {
        int bank, slot, base;
        int recordStart; // -1: empty data
        bool combo;
    };
    // A layer base is itself the offset in the record, 0 or 200. A voice base lies 0x200 above its
    // offset: 0x500 - 0x200 = 768. Decimal 300 is neither, and must not be confused with 0x300.
    const Case cases[] = {
        {2, 5, 200, 200, false},   // bank C, row 006, layer B
        {0, 0, 0, 0, false},       // bank A, row 001, layer A
        {4, 9, 0x200, 0, true},    // combo 010, voice 1
        {1, 9, 0x400, 512, true},  // a voice base takes the combo bank, whatever the bank
        {4, 9, 0x500, 768, true},
        {2, 5, 300, -1, false},    // no layer or voice
        {5, 5, 0, -1, false},      // no such program bank
        {2, 128, 0, -1, false},    // no such slot
    };
    for (const Case &c : cases) {
        const QByteArray data = Genetics::Set_Data(c.bank, c.slot, c.base);
        if (c.recordStart < 0) {
            EXPECT_TRUE(data.isEmpty()) << c.bank << " " << c.slot << " " << c.base;
            continue;
        }
        const QByteArray record = c.combo ? TRT_COMB[0][size_t(c.slot)]->Data
                                          : EVL_PROG[size_t(c.bank)][size_t(c.slot)]->Data;
        // The size is the same for a layer and a voice: 184 parameter bytes and 16 name bytes. For
        // layer B the name still comes from offset 184, which lies before the layer's own start at
        // 200.
        ASSERT_EQ(data.size(), 200);
        EXPECT_EQ(data.left(184), record.mid(c.recordStart, 184));
        EXPECT_EQ(data.mid(184), record.mid(184, 16)); // the program's or combo's own name
    }
    // A slot that exists but holds no record must give empty data, just as an index out of range
    // does.
    EVL_PROG[3][3].reset();
    EXPECT_TRUE(Genetics::Set_Data(3, 3, 0).isEmpty());
}

TEST_F(Parents, LayerAndVoiceButtonsChooseABaseByTheParentsBank)
{
    struct Case
    {
        int bank, index, current, base;
    };
    // In a program bank only indexes 0 and 1 choose a base; in the combo bank 0 to 3 do. Any other
    // index, or an unknown bank such as 7, returns the current base unchanged.
    const Case cases[] = {
        {0, 0, 0x400, 0},     {3, 1, 0, 200},     {2, 2, 200, 200},  {2, 3, 0x400, 0x400},
        {4, 0, 200, 0x200},   {4, 3, 0, 0x500},   {4, 4, 0x300, 0x300}, {7, 1, 0x300, 0x300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Genetics::parentBase(c.bank, c.index, c.current), c.base) << c.bank << " " << c.index;
}

TEST(ExclusionGroups, EachGroupCoversItsOffsetsAndNoOther)
{
    struct Case
    {
        int group, first, last, count;
    };
    // First, last and count together show whether a group has gaps: 20 to 31 with 12 offsets has
    // none, while 0 to 16 with 16 offsets lacks one, which is checked separately below.
    const Case cases[] = {
        {0, 0, 16, 16},     // "OSC 1-2": 0-14 and 16, not 15
        {1, 20, 31, 12},    {10, 93, 95, 3},  {11, 96, 98, 3}, {12, 99, 100, 2},
        {13, 101, 106, 6},  {14, 107, 110, 4}, {19, 168, 183, 16}, {20, 184, 199, 16},
    };
    for (const Case &c : cases) {
        const std::vector<int> offsets = Genetics::groupOffsets(c.group);
        ASSERT_EQ(int(offsets.size()), c.count) << c.group;
        EXPECT_EQ(offsets.front(), c.first);
        EXPECT_EQ(offsets.back(), c.last);
    }
    const std::vector<int> osc = Genetics::groupOffsets(0);
    EXPECT_EQ(std::count(osc.begin(), osc.end(), 15), 0);
    EXPECT_TRUE(Genetics::groupOffsets(15).empty()); // "PARAM KNOBS"
    EXPECT_TRUE(Genetics::groupOffsets(21).empty());
    // No offset lies in two groups; 15, 17-19 and 111-119 lie in none.
    std::vector<int> owner(200, -1);
    for (int g = 0; g < Genetics::GroupCount; ++g) {
        for (int i : Genetics::groupOffsets(g)) {
            ASSERT_EQ(owner[size_t(i)], -1) << i;
            owner[size_t(i)] = g;
        }
    }
    for (int i : {15, 17, 18, 19, 111, 115, 119})
        EXPECT_EQ(owner[size_t(i)], -1) << i;
}

TEST_F(Parents, RowNumbersHaveAtLeastThreeDigits)
{
    EXPECT_EQ(Genetics::rowNumber(0), QStringLiteral("001"));
    EXPECT_EQ(Genetics::rowNumber(127), QStringLiteral("128"));
    EXPECT_EQ(Genetics::rowNumber(999), QStringLiteral("1000"));
}

TEST_F(Parents, TopOffspringTakesCopiesOfCompleteRecordsUpToItsLimit)
{
    const ProgramRef kid = TestRecords::patternProgram(3);
    ASSERT_EQ(Genetics::AddToTopOfP(*kid), Genetics::TopAppend::Appended);
    ASSERT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopPKids[0]->Data, kid->Data);
    EXPECT_NE(TopPKids[0], kid); // a copy of its own
    kid->SetName("changed later");
    EXPECT_NE(TopPKids[0]->Name(), kid->Name());

    // One byte short of a full program of 400 is enough for refusal. The combo below has 400
    // bytes, far too few, since its fourth voice only starts at 768.
    const ProgramRef broken = TestRecords::program(QByteArray(399, '\0'));
    EXPECT_EQ(Genetics::AddToTopOfP(*broken), Genetics::TopAppend::Invalid);
    const ComboRef brokenCombo = TestRecords::combo(QByteArray(400, '\0'));
    EXPECT_EQ(Genetics::AddToTopOfC(*brokenCombo), Genetics::TopAppend::Invalid);
    EXPECT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopCKidsCount, 0);

    // The last free slot is taken; past it nothing changes.
    TopPKidsCount = TopKidsLimit - 1;
    // Moving the count alone is enough to get here, because an append writes at the index the
    // count gives, now TopKidsLimit - 1.
    EXPECT_EQ(Genetics::AddToTopOfP(*kid), Genetics::TopAppend::Appended);
    EXPECT_EQ(TopPKidsCount, TopKidsLimit);
    const ProgramRef lastEntry = TopPKids[size_t(TopKidsLimit - 1)];
    EXPECT_EQ(Genetics::AddToTopOfP(*TestRecords::patternProgram(9)), Genetics::TopAppend::Full);
    EXPECT_EQ(TopPKidsCount, TopKidsLimit);
    EXPECT_EQ(int(TopPKids.size()), TopKidsLimit);
    EXPECT_EQ(TopPKids[size_t(TopKidsLimit - 1)], lastEntry);
}

TEST_F(Parents, ClearingTopOffspringEmptiesOnlyTheModesStore)
{
    Genetics::AddToTopOfP(*TestRecords::patternProgram(1));
    Genetics::AddToTopOfC(*TestRecords::patternCombo(1));
    // Multi mode has no Top store of its own, so both counts must survive.
    Genetics::clearTop(Program_Module::ModeMulti);
    EXPECT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopCKidsCount, 1);
    Genetics::clearTop(Program_Module::ModeProgram);
    EXPECT_EQ(TopPKidsCount, 0);
    EXPECT_EQ(TopCKidsCount, 1);
    Genetics::clearTop(Program_Module::ModeCombo);
    EXPECT_EQ(TopCKidsCount, 0);
    // The next append takes slot 0 again.
    const ProgramRef next = TestRecords::patternProgram(2);
    Genetics::AddToTopOfP(*next);
    EXPECT_EQ(TopPKids[0]->Data, next->Data);
}
