/*
 * Checks the process-wide banks, edit buffers, clipboard and showing flag against the state that
 * resetStores leaves. These stores are globals, so a test that reads them calls resetStores first
 * and does not depend on which test ran before it. The append test works on a local list instead
 * and needs no reset.
 */
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

TEST(Stores, BanksAreEmptyBeforeTheyAreLoaded)
{
    TestRecords::resetStores();
    for (const auto &bank : EVL_PROG)
        for (const auto &slot : bank)
            EXPECT_EQ(slot, nullptr);
    for (const auto &slot : TRT_COMB[0])
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(COPY_PROG_COUNT, 0);
    EXPECT_TRUE(COPY_Layer.isEmpty());
}

TEST(Stores, StartUpFillsTheEditBuffersAndState)
{
    // Leaves other values behind on purpose, so the checks below pass only if resetStores writes
    // the start-up values back.
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Program_Module::CUR_CHANNEL = 3;
    Program_Module::E_FIX = true;
    MIDI_Module::Receive_TYPE = 7;
    TestRecords::resetStores();

    EXPECT_EQ(Program_Module::Rodev_Mode, 48);
    EXPECT_EQ(Program_Module::CUR_CHANNEL, 0);
    EXPECT_FALSE(Program_Module::E_FIX);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, -1);
    EXPECT_EQ(Declarations::QHEAD, QByteArray("\xF0\x01\x26"));
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_EQ(Declarations::Panel_Mode, 0);

    for (const auto &part : T4_PRGE) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->OK());
        EXPECT_EQ(part->Name(), QByteArray(16, ' '));
    }
    // Four separate records, not one shared.
    EXPECT_NE(T4_PRGE[0], T4_PRGE[1]);
    // Renames one part and reads another: with a shared record behind the four references, the
    // second name would change too.
    T4_PRGE[0]->SetName("Part One");
    EXPECT_EQ(T4_PRGE[1]->Name(), QByteArray(16, ' '));
    ASSERT_NE(T4_CMBE, nullptr);
    EXPECT_TRUE(T4_CMBE->OK());
}

TEST(Stores, ClipboardAppendAndClear)
{
    TestRecords::resetStores();
    auto first = TestRecords::patternProgram(1);
    ASSERT_TRUE(appendLimited(COPY_PRG, COPY_PROG_COUNT, ClipboardLimit, first));
    ASSERT_TRUE(appendLimited(COPY_PRG, COPY_PROG_COUNT, ClipboardLimit, TestRecords::patternProgram(2)));
    EXPECT_EQ(COPY_PROG_COUNT, 2);

    // Clearing sets the count to 0 and leaves the entries in place.
    COPY_PROG_COUNT = 0;
    EXPECT_EQ(COPY_PRG[0], first);
    auto third = TestRecords::patternProgram(3);
    // The count, not the vector's size, decides where the entry goes: with count 0 it replaces
    // entry 0, and the vector still holds two.
    ASSERT_TRUE(appendLimited(COPY_PRG, COPY_PROG_COUNT, ClipboardLimit, third));
    EXPECT_EQ(COPY_PRG[0], third);
    EXPECT_EQ(COPY_PRG.size(), 2u);
}

TEST(Stores, AppendPastTheLimitIsRefused)
{
    std::vector<ComboRef> list;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(appendLimited(list, count, 3, TestRecords::patternCombo(i)));
    // With the count at the limit of 3 the call returns false and changes neither the count nor
    // the list.
    EXPECT_FALSE(appendLimited(list, count, 3, TestRecords::patternCombo(9)));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list.size(), 3u);
}

TEST(Stores, ShowingGuardsNestAndPutBackWhatWasBefore)
{
    TestRecords::resetStores();
    {
        const Declarations::ShowingGuard outer;
        EXPECT_TRUE(Declarations::GONOT);
        {
            const Declarations::ShowingGuard inner;
            EXPECT_TRUE(Declarations::GONOT);
        }
        // The inner guard going leaves the outer one's state.
        EXPECT_TRUE(Declarations::GONOT);
    }
    EXPECT_FALSE(Declarations::GONOT);
}
