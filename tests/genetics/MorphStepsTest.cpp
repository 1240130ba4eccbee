/*
 * Checks how a morph computes its 101 steps from a base record to a target in the banks, for
 * programs and combos. The base is held in MRHP or MRHC, the target is picked by bank and slot or
 * by slot alone, and the results land in MorphersP or MorphersC. Preserve boxes in UseCurMph act
 * only through SetFilt, which turns them into the flags that the morph functions read, so the
 * order is boxes, SetFilt, morph.
 */
#include "core/Stores.h"
#include "genetics/MorphSteps.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;
using namespace MorpherModule;

namespace {

// Base: every byte 100 (names too); target: every byte 0, but bank A slot 4
// in the program case and combo slot 4 in the combo case.
class MorphSteps : public ::testing::Test
{
protected:
    MorphFlags flags{};
    std::array<bool, 4> voices{true, true, true, true};

    void SetUp() override
    {
        TestRecords::resetStores();
        TestRecords::fillBanks();
        MorpherModule::initialize();
        MRHP = TestRecords::program(QByteArray(Rodev_program::Size, char(100)));
        EVL_PROG[0][4] = TestRecords::program(QByteArray(Rodev_program::Size, '\0'));
        MRHC = TestRecords::combo(QByteArray(Rodev_Combo::Size, char(100)));
        TRT_COMB[0][4] = TestRecords::combo(QByteArray(Rodev_Combo::Size, '\0'));
    }

    // Both helpers dereference the step, so a morph must have filled it first.
    int programStep(int s, int offset) const { return MorphersP[size_t(s)]->byteAt(offset); }
    int comboStep(int s, int offset) const { return MorphersC[size_t(s)]->byteAt(offset); }
};

} // namespace

TEST(MorphByte, StepsLieBetweenBaseAndTargetRoundedToTheNearest)
{
    struct Case
    {
        int base, target, step, byte;
    };
    // From 0 to 255 at step 50 is 127.5, which rounds up to 128; 10 to 11 gives 10.5, hence 11.
    // From 0 to 100 at step 29 must be exactly 29, a case where truncating a floating-point
    // product could yield 28.
    const Case cases[] = {
        {100, 0, 33, 67},  {0, 255, 50, 128}, {0, 100, 29, 29}, {0, 255, 0, 0},
        {0, 255, 100, 255}, {255, 0, 100, 0}, {7, 7, 50, 7},    {10, 11, 50, 11},
    };
    for (const Case &c : cases)
        EXPECT_EQ(morphByte(c.base, c.target, c.step), c.byte) << c.base << " " << c.target << " " << c.step;
}

TEST_F(MorphSteps, AProgramMorphStartsAtTheBaseAndEndsAtTheTarget)
{
    MRHP = TestRecords::patternProgram(5);
    EVL_PROG[1][9] = TestRecords::patternProgram(90);
    MorphFunP(flags, 1, 9);
    ASSERT_TRUE(MorphersP[100]);
    // Steps run from 0 to 100; the slot after them stays empty.
    EXPECT_FALSE(MorphersP[101]);
    EXPECT_EQ(MorphersP[0]->Data, MRHP->Data);
    for (int i = 0; i < Rodev_program::Size; ++i) {
        // Folds both layers onto one set of offsets: byte 301 is offset 101 of the second layer,
        // so it is fixed too.
        const int unit = i % 200;
        const bool fixed = unit == 100 || unit == 101 || unit == 117 || unit == 118 || unit == 119;
        const int want = fixed ? MRHP->byteAt(i) : EVL_PROG[1][9]->byteAt(i);
        ASSERT_EQ(programStep(100, i), want) << i;
        // The middle lies half way, rounded.
        const int middle = fixed ? MRHP->byteAt(i) : morphByte(MRHP->byteAt(i), EVL_PROG[1][9]->byteAt(i), 50);
        ASSERT_EQ(programStep(50, i), middle) << i;
    }
    // The flags started at zero and SetFilt was not called, so MorphFunP itself marked the fixed
    // offsets.
    for (int i : {100, 101, 117, 118, 119})
        EXPECT_EQ(flags[size_t(i)], 1);
}

TEST_F(MorphSteps, PreserveBoxesKeepTheirOffsetsAtTheBaseInBothLayers)
{
    struct Case
    {
        int box;
        std::vector<int> kept;
        std::vector<int> moving;
    };
    const std::vector<Case> cases = {
        {0, {99, 100, 103, 104, 120, 150, 183}, {105, 110, 98}},
        {3, {0, 7, 14, 17}, {15, 16, 18}},
        {6, {0, 1, 6, 7}, {2, 5, 8}},
        {1, {70, 75, 81}, {69, 82}},
        {4, {82, 90, 94}, {81, 95}},
    };
    // The base is all 100 and the target all 0, so a kept byte reads 100 in every step and a
    // moving one reads 0 at step 100.
    for (const Case &c : cases) {
        UseCurMph = {};
        UseCurMph[size_t(c.box)] = 1;
        // Rebuilds the flags from the boxes; without it the flags of the previous case would still
        // apply.
        SetFilt(flags, false);
        MorphFunP(flags, 0, 4);
        for (int s : {1, 50, 100}) {
            for (int i : c.kept) {
                EXPECT_EQ(programStep(s, i), 100) << "box " << c.box << " offset " << i;
                EXPECT_EQ(programStep(s, 200 + i), 100) << "box " << c.box << " layer B offset " << i;
            }
        }
        for (int i : c.moving)
            EXPECT_EQ(programStep(100, i), 0) << "box " << c.box << " offset " << i;
    }
    // Clearing the boxes lets everything move again but the fixed offsets.
    UseCurMph = {};
    SetFilt(flags, false);
    MorphFunP(flags, 0, 4);
    // Offset 99 was held by box 0 above and moves again, while offset 100 stays at the base with
    // no box set.
    EXPECT_EQ(programStep(100, 99), 0);
    EXPECT_EQ(programStep(100, 100), 100);
}

TEST_F(MorphSteps, AComboMorphMovesOnlyTheChosenVoicesAndKeepsTheirHiddenBytes)
{
    // The base's bytes 200-255 of each voice are not part of the morph: every
    // step keeps them, step 0 is the base byte for byte.
    MRHC = TestRecords::patternCombo(3);
    voices = {true, false, true, true};
    MorphFunC(flags, voices, 4);
    EXPECT_EQ(MorphersC[0]->Data, MRHC->Data);
    for (int s : {0, 33, 100}) {
        for (int v = 0; v < 4; ++v) {
            // Voices lie 256 bytes apart: 200 bytes that can morph, then the 56 that are kept.
            const int start = 256 * v;
            EXPECT_EQ(MorphersC[size_t(s)]->Data.mid(start + 200, 56), MRHC->Data.mid(start + 200, 56)) << s << " " << v;
        }
        // Voice 2 is switched off: the base's voice in every step.
        EXPECT_EQ(MorphersC[size_t(s)]->Data.mid(256, 200), MRHC->Data.mid(256, 200)) << s;
    }
    EXPECT_EQ(comboStep(100, 0), 0);
    // Offset 20 of voice 4, which starts at 768.
    EXPECT_EQ(comboStep(100, 768 + 20), 0);
    EXPECT_EQ(comboStep(100, 512 + 101), MRHC->byteAt(512 + 101)); // tempo never moves
}

TEST_F(MorphSteps, PreserveBoxesChangeNothingInComboMode)
{
    UseCurMph[0] = 1;
    SetFilt(flags, false);
    const MorphFlags programFlags = flags;
    UseCurMph = {};
    SetFilt(flags, true);
    // The boxes were cleared in between, yet the flags still show box 0: in combo mode SetFilt
    // leaves them as they were.
    EXPECT_EQ(flags, programFlags);
    MorphFunC(flags, voices, 4);
    const QByteArray before = MorphersC[100]->Data;
    UseCurMph[3] = 1;
    SetFilt(flags, true);
    MorphFunC(flags, voices, 4);
    EXPECT_EQ(MorphersC[100]->Data, before);
}

TEST_F(MorphSteps, EqualBaseAndTargetGiveEqualSteps)
{
    EVL_PROG[0][4] = TestRecords::program(MRHP->Data);
    MorphFunP(flags, 0, 4);
    for (int s = 0; s < StepCount; ++s)
        ASSERT_EQ(MorphersP[size_t(s)]->Data, MRHP->Data) << s;
}

TEST_F(MorphSteps, AMissingTargetLeavesEveryStepTheBaseAndNoBaseComputesNothing)
{
    // An empty slot has nothing to move towards, so even step 100 equals the base.
    EVL_PROG[2][2].reset();
    MorphFunP(flags, 2, 2);
    EXPECT_EQ(MorphersP[100]->Data, MRHP->Data);
    MorphFunP(flags, 9, 2); // no such bank
    EXPECT_EQ(MorphersP[100]->Data, MRHP->Data);
    // The base is not set again after this, so the morph below must leave the steps empty.
    MorpherModule::initialize();
    MorphFunP(flags, 0, 4);
    EXPECT_FALSE(MorphersP[0]);
}

TEST_F(MorphSteps, StepsAreNewRecordsEachTime)
{
    MorphFunP(flags, 0, 4);
    // Holds on to the old record while the next morph refills the slot. Step 60 goes from 40 (100
    // towards 0) to 70 (100 towards 50), so a step rewritten in place would show in the
    // comparison.
    const ProgramRef sent = MorphersP[60];
    const QByteArray before = sent->Data;
    EVL_PROG[0][4] = TestRecords::program(QByteArray(Rodev_program::Size, char(50)));
    MorphFunP(flags, 0, 4);
    EXPECT_EQ(sent->Data, before);
    EXPECT_NE(MorphersP[60], sent);
}
