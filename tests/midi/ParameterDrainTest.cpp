/*
 * Checks the way of a parameter change from the synth into the edit buffers. An NRPN given to
 * fromSynth is queued in MIDI_Module::PRMC, and a short single-shot timer then drains the queue:
 * each entry changes one byte of a program or combo record, goes to the global parameter handler,
 * or is dropped. While this runs Declarations::GONOT is set, so that views refreshed by the change
 * do not send it back to the synth. The tests compare whole buffers, to catch a byte written in
 * the wrong place.
 */
#include "core/ParameterMaps.h"
#include "midi/ParameterDrain.h"
#include "midi/ReceiveDispatch.h"
#include "support/MidiViewFakes.h"
#include "support/ParameterViewFakes.h"
#include "support/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

using namespace Declaration_Module;
using TestSupport::waitUntil;

namespace {

constexpr int Program = Program_Module::ModeProgram;
constexpr int Combo = Program_Module::ModeCombo;
constexpr int Multi = Program_Module::ModeMulti;

struct FakeGlobals : GlobalParameterHandler
{
    // GONOT is recorded at the moment of the call, as it is false again by the time the test can
    // look.
    std::vector<std::tuple<int, int, bool>> calls; // index, value, GONOT
    void MAIN_Parameter(int index, int value) override { calls.emplace_back(index, value, Declarations::GONOT); }
};

// One NRPN as the synth sends it: four controller messages in one block.
QByteArray nrpnBlock(int channel, int number, int value)
{
    // The messages are joined so that they arrive together, as one received block.
    QByteArray block;
    for (const QByteArray &m : TestMidi::nrpnMessages(channel, number, value))
        block += m;
    return block;
}

QList<QByteArray> editBuffers()
{
    // Parts 0 to 3 come first and the combo last, at index 4. These are copies, so a test can
    // alter them into the expected state without touching the records.
    QList<QByteArray> all;
    for (const ProgramRef &p : T4_PRGE)
        all.append(p->Data);
    all.append(T4_CMBE->Data);
    return all;
}

} // namespace

class ParameterDrainTest : public TestMidi::MidiFixture
{
protected:
    FakeGlobals globals;
    TestMidi::FakeParameterViews views;
    std::optional<TestMidi::Registration<GlobalParameterHandler>> globalsRegistration;
    std::optional<TestMidi::Registration<ParameterPanelsView>> panelsRegistration;
    std::optional<TestMidi::Registration<SequencerPageView>> pageRegistration;

    void SetUp() override
    {
        // Must come first: it sets up the registration that r5.reset() gives up below.
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        // Each part gets a pattern of its own, so that a byte written to the wrong part shows up.
        for (int p = 0; p < 4; ++p)
            T4_PRGE[static_cast<size_t>(p)]->SetData(TestRecords::pattern(Rodev_program::Size, 5, p));
        T4_CMBE->SetData(TestRecords::pattern(Rodev_Combo::Size, 3, 1));
        r5.reset(); // the real drain instead of the fake
        ASSERT_NE(ParameterDrain::install(), nullptr);
        globalsRegistration.emplace(&globals);
        views.world = world;
        panelsRegistration.emplace(&views);
        pageRegistration.emplace(&views);
    }

    void TearDown() override
    {
        // The drain is made once and outlives the test, so its timer is stopped before the views
        // and records it works on are torn down.
        ParameterDrain::instance()->PArMIDITimer.stop();
        TestViews::forget<ParameterDrainHandler>();
        MidiFixture::TearDown();
    }

    // Received from the synth, then drained by the timer.
    void receiveAndDrain(const QByteArray &bytes)
    {
        fromSynth(bytes);
        // An empty queue means that the timer has run and every entry has been dealt with, dropped
        // ones included.
        ASSERT_TRUE(waitUntil([] { return MIDI_Module::PRMC.Count == 0; }, 2000));
    }
};

TEST_F(ParameterDrainTest, ReceivedNrpnsReachTheirRecordOrTheGlobalsAndAreNeverEchoed)
{
    struct ProgramByte
    {
        int part, offset;
    };
    struct ComboByte
    {
        int offset;
    };
    struct Global
    {
        int index;
    };
    struct Dropped
    {
    };
    using Effect = std::variant<ProgramByte, ComboByte, Global, Dropped>;
    // One NRPN with the mode and channels it meets. The variant says where it must end up: a byte
    // of a part's program, a byte of the combo, a global parameter, or nowhere.
    struct Case
    {
        const char *what;
        int mode;
        std::array<int, 4> channels; // MIDI_CH of parts 0-3
        int channel, number, value;
        Effect effect;
    };
    const std::array<int, 4> allZero{0, 0, 0, 0};
    // Some numbers go through a map and others stand for their own offset: 114 goes to byte 5, 184
    // to byte 184. Layer B lies 200 higher on both sides, so 314 goes to 205. Globals count from
    // 384, so 386 is index 2. Combo voices take 256 numbers each from 0x200: 0x476 is voice 3 with
    // 0x76, or 118, which maps to 99 (0x63), giving 0x200 + 0x63 = 0x263. A value must fit a byte,
    // so 255 is stored and 256 dropped.
    const Case cases[] = {
        {"layer A through the map", Program, allZero, 0, 114, 64, ProgramByte{0, 5}},
        {"unison on/off", Program, allZero, 0, 99, 1, ProgramByte{0, 95}},
        {"split point", Program, allZero, 0, 118, 60, ProgramByte{0, 99}},
        {"A-B mode", Program, allZero, 0, 119, 2, ProgramByte{0, 100}},
        {"category", Program, allZero, 0, 117, 5, ProgramByte{0, 117}},
        {"a step", Program, allZero, 0, 120, 70, ProgramByte{0, 120}},
        {"a name character", Program, allZero, 0, 184, 'Q', ProgramByte{0, 184}},
        {"layer B", Program, allZero, 0, 314, 9, ProgramByte{0, 205}},
        {"layer B's split point", Program, allZero, 0, 318, 61, ProgramByte{0, 299}},
        {"OSC2 FREQ, the highest value", Program, allZero, 0, 5, 255, ProgramByte{0, 6}},
        {"on the current part's channel", Program, {3, 0, 0, 0}, 3, 0, 7, ProgramByte{0, 0}},
        {"global parameter 2", Program, allZero, 0, 386, 0, Global{2}},
        {"the last global parameter", Combo, allZero, 0, 407, 127, Global{23}},
        {"never sent: 102", Program, allZero, 0, 102, 1, Dropped{}},
        {"never sent: 109", Program, allZero, 0, 109, 1, Dropped{}},
        {"never sent: 303 of layer B", Program, allZero, 0, 303, 1, Dropped{}},
        {"a combo number in program mode", Program, allZero, 0, 0x205, 1, Dropped{}},
        {"between the blocks", Program, allZero, 0, 450, 1, Dropped{}},
        {"a value above a byte", Program, allZero, 0, 5, 256, Dropped{}},
        {"a foreign channel", Program, allZero, 3, 114, 1, Dropped{}},
        {"another part's channel outside multi mode", Program, {0, 3, 0, 0}, 3, 114, 1, Dropped{}},
        {"a global on a foreign channel", Program, allZero, 9, 386, 1, Dropped{}},
        {"combo voice 1 through the map", Combo, allZero, 0, 0x272, 64, ComboByte{5}},
        {"voice 3's split point", Combo, allZero, 0, 0x476, 60, ComboByte{0x263}},
        {"combo category", Combo, allZero, 0, 0x275, 3, ComboByte{117}},
        {"combo name character", Combo, allZero, 0, 0x2B8, 'R', ComboByte{184}},
        {"the last byte of voice 4", Combo, allZero, 0, 0x5FF, 1, ComboByte{1023}},
        {"never sent: 0x366", Combo, allZero, 0, 0x366, 1, Dropped{}},
        {"a program number in combo mode", Combo, allZero, 0, 5, 1, Dropped{}},
        {"past the last voice", Combo, allZero, 0, 0x600, 1, Dropped{}},
        {"multi: part 2 by its channel", Multi, {0, 1, 2, 3}, 2, 114, 33, ProgramByte{2, 5}},
        {"multi: a channel of no part", Multi, {0, 1, 2, 3}, 5, 114, 33, Dropped{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Program_Module::Rodev_Mode = c.mode;
        std::copy(c.channels.begin(), c.channels.end(), Key_Piano_Module::MIDI_CH.begin());
        globals.calls.clear();
        browser.statR.clear();
        // Taken anew for each case, since the changes of earlier cases stay in the buffers.
        QList<QByteArray> expected = editBuffers();
        std::vector<std::tuple<int, int, bool>> expectedGlobals;
        // For a dropped number none of the branches applies, and both expectations stay as they
        // are: nothing may change.
        if (auto *p = std::get_if<ProgramByte>(&c.effect))
            expected[p->part][p->offset] = static_cast<char>(c.value);
        else if (auto *b = std::get_if<ComboByte>(&c.effect))
            expected[4][b->offset] = static_cast<char>(c.value);
        else if (auto *g = std::get_if<Global>(&c.effect))
            expectedGlobals.emplace_back(g->index, c.value, true);

        receiveAndDrain(nrpnBlock(c.channel, c.number, c.value));

        EXPECT_EQ(editBuffers(), expected);
        EXPECT_EQ(globals.calls, expectedGlobals);
        // The status line names dropped numbers too, and shows the channel counted from 1.
        EXPECT_EQ(browser.statR, QStringList{QStringLiteral("Rec (%1) Chn: %2  Value: %3").arg(c.number).arg(c.channel + 1).arg(c.value)});
        // The guard must be down again after the run, or the user's own edits would be held back
        // as well.
        EXPECT_FALSE(Declarations::GONOT);
        EXPECT_EQ(MIDI_Module::PAR_ON, 0);
    }
    // Looked at once after all the cases, so a single echo from any of them fails here.
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_TRUE(toVirtualSource().isEmpty());
    EXPECT_TRUE(browser.statP.isEmpty());
}

TEST_F(ParameterDrainTest, ABurstIsAppliedInArrivalOrderInOneRunWithGonotHeld)
{
    views.ownGuard = true; // a refresh that shows under a guard of its own
    // Kept to show that receiving only queues the change.
    const int splitBefore = T4_PRGE[0]->byteAt(99);
    fromSynth(nrpnBlock(0, 114, 1) + nrpnBlock(0, 114, 2) + nrpnBlock(0, 118, 60));
    EXPECT_EQ(MIDI_Module::PRMC.Count, 3);
    EXPECT_EQ(T4_PRGE[0]->byteAt(99), splitBefore); // not before the timer
    ASSERT_TRUE(waitUntil([] { return MIDI_Module::PRMC.Count == 0; }, 2000));

    // Two entries for the same byte are not merged: each gets its own refresh. The numbers the
    // views are given are record offsets (5, 5, 99), not the NRPN numbers 114 and 118.
    ASSERT_EQ(views.refreshes.size(), 3u);
    EXPECT_EQ(views.refreshes[0].number, 5);
    EXPECT_EQ(views.refreshes[1].number, 5);
    EXPECT_EQ(views.refreshes[2].number, 99);
    // Each refresh must still find the guard up, even though the one before it has set and
    // released a guard of its own.
    for (const auto &r : views.refreshes)
        EXPECT_TRUE(r.gonot);
    // Byte 5 was written as 1 and then as 2, so the later arrival wins.
    EXPECT_EQ(T4_PRGE[0]->byteAt(5), 2);
    EXPECT_EQ(T4_PRGE[0]->byteAt(99), 60);
    EXPECT_EQ(browser.statR.last(), QStringLiteral("Rec (118) Chn: 1  Value: 60"));
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(ParameterDrainTest, ReceivedStepsOfAnotherPartStayOutOfTheCurrentPart)
{
    views.actAsPage = true;
    Program_Module::Rodev_Mode = Multi;
    // Part 1 now listens on channel 1 while the current part 0 stays on channel 0, so the channel
    // alone decides which record is changed.
    Key_Piano_Module::MIDI_CH[1] = 1;
    const int partZeroStep = T4_PRGE[0]->byteAt(125);
    receiveAndDrain(nrpnBlock(1, 125, 99));
    EXPECT_EQ(T4_PRGE[1]->byteAt(125), 99);
    EXPECT_EQ(T4_PRGE[0]->byteAt(125), partZeroStep);
    // The page shows the current part, so a step for part 1 must not reach it; the page would
    // write it into part 0.
    EXPECT_TRUE(views.voiceDisplays.empty());

    // The current part's step reaches the page, which writes it once more, silently.
    receiveAndDrain(nrpnBlock(0, 125, 98));
    EXPECT_EQ(T4_PRGE[0]->byteAt(125), 98);
    // Step bytes start at 120, so byte 125 is slider 5.
    EXPECT_EQ(views.sliders, std::vector<int>{5});
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ParameterDrainTest, AProgramChangeFollowedByAnNrpnKeepsBothInArrivalOrder)
{
    // Program change, then within 10 ms an NRPN: the slot is copied into the
    // edit buffer and the NRPN lands on top of it.
    fromSynth(TestMidi::hex("C0 05"));
    fromSynth(nrpnBlock(0, 114, 99));
    // Both have to be finished: the queue of parameters and the copy of the chosen slot into the
    // edit buffer.
    ASSERT_TRUE(waitUntil([] { return MIDI_Module::PRMC.Count == 0 && MIDI_Module::SlotFollowUp == 0; }, 2000));
    // The whole of slot 5 with only byte 5 replaced, which holds only if the copy came before the
    // NRPN was applied.
    QByteArray expected = EVL_PROG[0][5]->Data;
    expected[5] = static_cast<char>(99);
    EXPECT_EQ(T4_PRGE[0]->Data, expected);
    EXPECT_EQ(display.programs.size(), 1u);

    // An NRPN, then a program change: the slot chosen last is what the edit
    // buffer holds.
    fromSynth(nrpnBlock(0, 114, 98));
    fromSynth(TestMidi::hex("C0 06"));
    ASSERT_TRUE(waitUntil([] { return MIDI_Module::PRMC.Count == 0 && MIDI_Module::SlotFollowUp == 0; }, 2000));
    // The value 98 must leave no trace, because the slot was chosen after it and its copy covers
    // the whole buffer.
    EXPECT_EQ(T4_PRGE[0]->Data, EVL_PROG[0][6]->Data);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ParameterDrainTest, OneDrainPerQuietSpellAndNoneWithoutInstall)
{
    ParameterDrain *drain = ParameterDrain::instance();
    EXPECT_EQ(ParameterDrain::install(), drain); // made once
    fromSynth(nrpnBlock(0, 114, 1));
    EXPECT_TRUE(drain->PArMIDITimer.isActive());
    EXPECT_TRUE(drain->PArMIDITimer.isSingleShot());
    EXPECT_EQ(drain->PArMIDITimer.interval(), ParameterDrain::DelayMs);
    // A single-shot timer turns inactive when it fires, and the queue must be empty after that one
    // run.
    ASSERT_TRUE(waitUntil([&] { return !drain->PArMIDITimer.isActive(); }, 2000));
    EXPECT_EQ(MIDI_Module::PRMC.Count, 0);

    // With no drain registered the entries wait in the queue.
    TestViews::forget<ParameterDrainHandler>();
    fromSynth(nrpnBlock(0, 114, 2));
    TestSupport::runEventsFor(30);
    EXPECT_EQ(MIDI_Module::PRMC.Count, 1);
    // Still the 1 from the first drain: the 2 stays queued, as nobody was there to start the
    // timer.
    EXPECT_EQ(T4_PRGE[0]->byteAt(5), 1);
}
