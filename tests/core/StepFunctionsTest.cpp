/*
 * Checks the functions that rewrite a range of steps in one sequencer track: chords, copy and
 * paste, reversal, ramps, nudges, random values and undo. The tests load a track, pick it and a
 * range through the Seq_Module globals, apply a code, then compare the steps shown, the bytes
 * stored or the NRPNs sent. Undo puts back whole recorded tracks, and its history holds only while
 * the same layer and the same sound are in place. Tests on another layer set Layer_ID, load its
 * steps and call setLayer before they apply a function.
 */
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/SoundSenders.h"
#include "core/StepFunctions.h"
#include "midi/ReceiveDispatch.h"
#include "support/SequencerFixture.h"

#include <gtest/gtest.h>

#include <set>

using TestSequencer::Track;

namespace {

constexpr int Chord = 1000; // a case's code at or above this is chord (code - Chord)

const Track ramp{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Mixes 126 and 127 with the ordinary end values 0, 124 and 125. Invert computes 125 - v, so 60
// gives 65 and 125 gives 0, but 126 and 127 must give 0 instead of a negative value.
const Track markers{60, 126, 127, 0, 125, 124, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

} // namespace

class StepFunctionsTest : public TestSequencer::Fixture
{
protected:
    // One object serves a whole test, so what Copy took is still there for a later Paste. The undo
    // history is not tied to it: canUndo is static and is asked without an object.
    StepFunctions functions;

    // Track and steps count from 0 and both ends belong to the range, so 14 to 15 is two steps.
    // Nothing is reordered here; a backwards range reaches the functions as given.
    void choose(int track, int from, int to)
    {
        Seq_Module::SeqFunSeq = track;
        Seq_Module::SeqFunFrom = from;
        Seq_Module::SeqFunTo = to;
    }

    // Lets one number in a case stand for either kind of call: 1007 becomes ApplyChord(7), while
    // 55 stays below Chord and goes to ApplyFunction unchanged.
    void apply(int code)
    {
        if (code >= Chord)
            functions.ApplyChord(code - Chord);
        else
            functions.ApplyFunction(code);
    }
};

TEST_F(StepFunctionsTest, ChordsAndFunctionsWriteTheRangeAndUndoRestoresIt)
{
    struct Case
    {
        const char *what;
        int track, from, to;
        // Steps left out of a short list are 0, so {120} is 120 followed by fifteen zeros.
        Track before;
        int code;
        Track after;
        // Counts steps written, not steps changed: a chord on one step writes the same value back
        // and still counts 1, while a ramp that runs out counts only the steps it reached.
        int writes;
    };
    using F = StepFunctions;
    // A chord takes its root from the range's first step and repeats its offsets: Minor on 30
    // gives 30, 36, 44, then 30 again. Track index 0 stops at 127 and index 1 at 126, so 120 + 8
    // becomes 127 or 126. The ramps start from the value of step 0 instead, wherever the range
    // begins, and end before passing 125: Step Q gives 120, 122, 124. Reverse mirrors over all 16
    // steps, so with range 0 to 7 step 0 takes the value of step 15.
    const Case cases[] = {
        {"Basic on two steps", 0, 14, 15, ramp, Chord + 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22}, 2},
        {"Major 7 (2) over the track", 1, 0, 15, {20}, Chord + 7,
         {20, 34, 40, 44, 52, 58, 20, 34, 40, 44, 52, 58, 20, 34, 40, 44}, 16},
        {"Minor from step 3", 2, 3, 9, {0, 0, 0, 30}, Chord + 2, {0, 0, 0, 30, 36, 44, 30, 36, 44, 30}, 7},
        {"Basic past the top of track 2", 1, 0, 3, {120}, Chord + 0, {120, 126, 120, 126}, 4},
        {"Basic past the top of track 1", 0, 0, 3, {120}, Chord + 0, {120, 127, 120, 127}, 4},
        {"a chord on a reset marker", 2, 0, 2, {126}, Chord + 5, {126, 126, 126}, 3},
        {"a chord on one step", 0, 5, 5, ramp, Chord + 1, ramp, 1},
        {"a chord on a range backwards", 0, 9, 4, ramp, Chord + 1, ramp, 0},
        {"Paste with nothing copied", 3, 2, 4, ramp, F::Paste, {0, 1, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 3},
        {"Copy changes nothing", 0, 0, 15, ramp, F::Copy, ramp, 0},
        {"Reverse the track", 0, 0, 15, ramp, F::Reverse, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 16},
        {"Reverse the first half", 0, 0, 7, ramp, F::Reverse, {15, 14, 13, 12, 11, 10, 9, 8, 8, 9, 10, 11, 12, 13, 14, 15}, 8},
        {"Invert with markers", 0, 0, 5, markers, F::Invert, {65, 0, 0, 125, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6},
        {"Step Up runs out at 125", 0, 0, 15, {120, 0, 0, 0, 0, 0, 0, 9, 9}, F::StepUp,
         {120, 121, 122, 123, 124, 125, 0, 9, 9}, 6},
        {"Step Q runs out at 125", 1, 0, 15, {120}, F::StepQ, {120, 122, 124}, 3},
        {"Step Up from step 4 ramps from step 0", 0, 4, 7, {10}, F::StepUp, {10, 0, 0, 0, 10, 11, 12, 13}, 4},
        {"Step Up on a marker writes nothing", 0, 0, 15, {126, 5}, F::StepUp, {126, 5}, 0},
        {"up arrow", 0, 0, 5, {124, 125, 126, 127, 0, 60}, F::NudgeUp, {125, 125, 125, 125, 1, 61}, 6},
        {"down arrow", 0, 0, 5, {0, 1, 126, 127, 125, 60}, F::NudgeDown, {0, 0, 125, 126, 124, 59}, 6},
        {"the blank row", 0, 0, 15, ramp, F::Blank, ramp, 0},
        {"a code outside the table", 0, 0, 15, ramp, 55, ramp, 0},
    };
    // The cases share one functions object, so "Paste with nothing copied" has to stay ahead of
    // the Copy case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setTrack(c.track, c.before);
        choose(c.track, c.from, c.to);
        world->clearSent();

        apply(c.code);

        EXPECT_EQ(shownTrack(c.track), c.after);
        EXPECT_EQ(storedTrack(0, c.track), c.after);
        const TestSequencer::Sent sent = sentNrpns();
        // Stops the test on a wrong count, because the loop below indexes sent up to c.writes.
        ASSERT_EQ(static_cast<int>(sent.size()), c.writes);
        // On layer 0 the numbers start at 120 with 16 per track: track index 2 from step 3 begins
        // at 120 + 32 + 3 = 155.
        for (int k = 0; k < c.writes; ++k) // ascending from the range's first step
            EXPECT_EQ(sent[static_cast<size_t>(k)].first, 120 + c.track * 16 + std::min(c.from, c.to) + k);
        // Holds even for the cases that write nothing, such as Copy or code 55: they too record
        // the track.
        EXPECT_TRUE(StepFunctions::canUndo());

        world->clearSent();
        EXPECT_TRUE(functions.Undo());
        EXPECT_EQ(shownTrack(c.track), c.before);
        EXPECT_EQ(storedTrack(0, c.track), c.before);
        EXPECT_EQ(sentNrpns().size(), 16u); // the whole recorded track goes out again
        EXPECT_FALSE(StepFunctions::canUndo());
    }
}

TEST_F(StepFunctionsTest, CopyThenPasteKeepsThePositions)
{
    setTrack(0, ramp);
    choose(0, 0, 15);
    functions.ApplyFunction(StepFunctions::Copy);
    choose(2, 5, 8);
    functions.ApplyFunction(StepFunctions::Paste);
    // Steps 5 to 8 take the copied steps 5 to 8, not 0 to 3. The others keep the fixture's
    // starting values, 32 to 47 for this track.
    EXPECT_EQ(shownTrack(2), (Track{32, 33, 34, 35, 36, 5, 6, 7, 8, 41, 42, 43, 44, 45, 46, 47}));
}

TEST_F(StepFunctionsTest, RandomiseStaysInItsRangeAndRepeatsWithTheSameSeed)
{
    setTrack(1, ramp);
    choose(1, 2, 9);
    functions.seedRandom(7);
    functions.ApplyFunction(StepFunctions::Randomize);
    const Track first = shownTrack(1);

    // Brings the ramp back, so the second run starts from the same track as well as the same seed.
    functions.Undo();
    functions.seedRandom(7);
    functions.ApplyFunction(StepFunctions::Randomize);
    EXPECT_EQ(shownTrack(1), first);

    std::set<int> seen;
    std::set<int> seenQ;
    for (int run = 0; run < 100; ++run) {
        functions.ApplyFunction(StepFunctions::Randomize);
        const Track plain = shownTrack(1);
        functions.ApplyFunction(StepFunctions::RandomizeQ);
        const Track quantised = shownTrack(1);
        for (int s = 0; s < 16; ++s) {
            const int v = plain[static_cast<size_t>(s)];
            const int q = quantised[static_cast<size_t>(s)];
            // The range 2 to 9 is inclusive; outside it the ramp must survive all the runs, where
            // each step's value equals its index.
            if (s < 2 || s > 9) {
                EXPECT_EQ(v, s);
                EXPECT_EQ(q, s);
                continue;
            }
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 125);
            EXPECT_GE(q, 0);
            EXPECT_LE(q, 100);
            EXPECT_EQ(q % 2, 0);
            seen.insert(v);
            seenQ.insert(q);
        }
    }
    // 100 runs over 8 steps give 800 draws. The plain values can take 126 different values, of
    // which more than 100 must turn up; the even values from 0 to 100 are 51, and every one must.
    EXPECT_GT(seen.size(), 100u);
    EXPECT_EQ(seenQ.size(), 51u);
}

TEST_F(StepFunctionsTest, UndoGoesBackThroughTheTracksNewestFirst)
{
    setTrack(0, ramp);
    setTrack(2, ramp);
    const Track track1 = shownTrack(0);
    choose(0, 0, 15);
    functions.ApplyChord(1);
    const Track afterFirst = shownTrack(0);
    // A second change to the same track adds its own undo entry, so the first undo of this track
    // returns to the chord and not to the ramp.
    functions.ApplyFunction(StepFunctions::Invert);
    choose(2, 3, 6);
    functions.ApplyFunction(StepFunctions::NudgeUp);

    // The recorded track is restored whichever track is chosen now.
    EXPECT_TRUE(functions.Undo());
    EXPECT_EQ(shownTrack(2), ramp);
    EXPECT_TRUE(functions.Undo());
    EXPECT_EQ(shownTrack(0), afterFirst);
    EXPECT_TRUE(functions.Undo());
    EXPECT_EQ(shownTrack(0), track1);
    // Three functions were applied, so a fourth undo finds nothing; setTrack leaves no entry of
    // its own.
    EXPECT_FALSE(functions.Undo());
}

TEST_F(StepFunctionsTest, WritesGoToTheLayerOfTheFunctionsAndAnotherLayerDropsTheUndo)
{
    Program_Module::Layer_ID = 0x300;
    Seq_Module::loadSteps(0x300);
    functions.setLayer(0x300);
    choose(1, 0, 1);
    functions.ApplyFunction(StepFunctions::NudgeUp);
    // Track index 1 starts 16 bytes into the layer's steps, and the fixture's bytes there hold 16
    // and 17 before the nudge.
    EXPECT_EQ(TestSequencer::byteOf(0x300, 16), 17);
    EXPECT_EQ(TestSequencer::byteOf(0x300, 17), 18);
    // This layer's numbers start at 888 where layer 0 starts at 120.
    EXPECT_EQ(sentNrpns(), (TestSequencer::Sent{{888 + 16, 17}, {888 + 17, 18}}));
    EXPECT_TRUE(StepFunctions::canUndo());

    // The page now shows another voice: its values would be written into it.
    Program_Module::Layer_ID = 0x400;
    Seq_Module::loadSteps(0x400);
    functions.setLayer(0x400);
    EXPECT_FALSE(StepFunctions::canUndo());
    world->clearSent();
    EXPECT_FALSE(functions.Undo());
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(TestSequencer::byteOf(0x300, 16), 17);
}

// The undo history belongs to the sound it was made on: whatever road brings
// another sound into the edit buffer drops it, and an undo then writes and
// sends nothing.
TEST_F(StepFunctionsTest, AnotherSoundInTheEditBufferDropsTheUndo)
{
    using Road = std::function<void()>;
    const auto program = TestRecords::patternProgram(40);
    const auto combo = TestRecords::patternCombo(41);
    struct Case
    {
        const char *road;
        int layer;
        Road bring;
    };
    const Case cases[] = {
        {"program edit buffer received", 0,
         [&] { Program_Module::Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program_Edit(*program)); }},
        {"program of a bank slot received", 200,
         [&] {
             // The current program is set to the slot the dump names, bank 1 program 2, so the
             // dump concerns the sound being edited.
             Program_Module::Cur_SBn = 1;
             Program_Module::Cur_SPr = 2;
             Program_Module::Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program(*program, 1, 2));
         }},
        {"program loaded or pasted", 0, [&] { ZZZZZ::Send_Edit_Program(*program, true); }},
        {"synth's program change followed", 200,
         [&] {
             Declaration_Module::EVL_PROG[1][2] = program;
             Program_Module::Cur_SBn = 1;
             Program_Module::Cur_SPr = 2;
             MIDI_Module::SlotFollowUp = 2;
             MIDI_Module::followSelectedSlot();
         }},
        {"combo edit buffer received", 0x300,
         [&] { Program_Module::Rec_Combo_Dump(ZZZZZ::Format_Rodev_Combo_Edit(*combo)); }},
        {"combo loaded or pasted", 0x300, [&] { ZZZZZ::Send_Edit_Combo(*combo, true); }},
        {"synth's combo change followed", 0x500,
         [&] {
             Declaration_Module::TRT_COMB[0][9] = combo;
             Program_Module::Cur_CBn = 0;
             Program_Module::Cur_CPr = 9;
             MIDI_Module::SlotFollowUp = 3;
             MIDI_Module::followSelectedSlot();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        Program_Module::Layer_ID = c.layer;
        Seq_Module::loadSteps(c.layer);
        functions.setLayer(c.layer);
        choose(1, 0, 1);
        functions.ApplyFunction(StepFunctions::NudgeUp);
        // Without an entry to lose, the check after the new sound arrives would pass for no
        // reason.
        ASSERT_TRUE(StepFunctions::canUndo());

        // setLayer is not called again after this, so the history cannot be dropped by a change of
        // layer.
        c.bring();
        Seq_Module::loadSteps(c.layer);
        // Taken after the new sound is in, so the last check shows that the refused undo left that
        // sound's steps alone.
        const Track arrived = storedTrack(c.layer, 1);
        EXPECT_FALSE(StepFunctions::canUndo());
        world->clearSent();
        EXPECT_FALSE(functions.Undo());
        EXPECT_TRUE(toSynth().isEmpty());
        EXPECT_EQ(storedTrack(c.layer, 1), arrived);
    }
}
