/*
 * Tests the two roads a changed parameter takes: PRG_Parameter gets a part and a number,
 * SEQ_Parameter a base and a step. Each stores the byte in an edit buffer, shows it in the
 * registered views and sends it as NRPN messages; while a ShowingGuard is alive, nothing is sent.
 * The tests choose mode, shown layer and channel through global variables, make the call, then
 * compare the buffers, the calls noted by a fake view and the messages noted by the fixture.
 * Send_Param_Bulk is checked as a long run over the first road.
 */
#include "core/ShowingGuard.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/SequencerSteps.h"
#include "support/MidiViewFakes.h"
#include "support/ParameterViewFakes.h"

#include <gtest/gtest.h>

#include <QMap>

#include <optional>

using namespace Declaration_Module;
using Program_Module::PRG_Parameter;
using Program_Module::SEQ_Parameter;
using TestMidi::nrpnMessages;

namespace {

constexpr int Program = Program_Module::ModeProgram;
constexpr int Combo = Program_Module::ModeCombo;
constexpr int Multi = Program_Module::ModeMulti;

// Every byte of the four part edit buffers and the combo edit buffer.
QList<QByteArray> editBuffers()
{
    // Parts 0 to 3 take entries 0 to 3 and the combo takes entry 4; the tests pick the buffer they
    // expect to change by that index. The list serves as a snapshot, since a QByteArray copy keeps
    // its bytes when the original is modified.
    QList<QByteArray> all;
    for (const ProgramRef &p : T4_PRGE)
        all.append(p->Data);
    all.append(T4_CMBE->Data);
    return all;
}

} // namespace

class ParameterRoad : public TestMidi::MidiFixture
{
protected:
    TestMidi::FakeParameterViews views;
    // The registrations are optional so that SetUp can create them after the base fixture is
    // ready. They are declared after views because members are destroyed in reverse order: the
    // registrations go first, while the object they were given still exists.
    std::optional<TestMidi::Registration<ParameterPanelsView>> panels;
    std::optional<TestMidi::Registration<SequencerPanelView>> pagePanel;
    std::optional<TestMidi::Registration<SequencerPageView>> page;

    void SetUp() override
    {
        // The base set-up has to come first, as the lines below use the world and the edit
        // buffers.
        MidiFixture::SetUp();
        T4_CMBE->SetData(TestRecords::pattern(Rodev_Combo::Size, 3, 1));
        for (int p = 0; p < 4; ++p)
            T4_PRGE[static_cast<size_t>(p)]->SetData(TestRecords::pattern(Rodev_program::Size, 5, p));
        views.world = world;
        panels.emplace(&views);
        pagePanel.emplace(&views);
        page.emplace(&views);
    }

    void TearDown() override
    {
        // The flag is global. Left set, it would silence the sending in whichever test runs next.
        EXPECT_FALSE(Declarations::GONOT) << "a ShowingGuard outlived its test";
        MidiFixture::TearDown();
    }
};

TEST_F(ParameterRoad, StoresTheByteAndSendsItUnderItsNrpnNumber)
{
    struct Case
    {
        int mode, number, value;
        bool combo;  // the byte lands in the combo edit buffer, else in part 0's program
        // Index of the byte within its buffer. In the combo buffer it is the number less 0x200, so
        // 0x463 is stored at 0x263.
        int storedAt;
        // The base of the layer or voice stays and only the offset is translated. For 0x463 the
        // base is 0x400 and the offset 99, which goes out as 118 (0x76), giving 0x476. For 205 the
        // base is 200 and the offset 5, which goes out as 114, giving 314.
        int nrpn;
    };
    const Case cases[] = {
        {Program, 0, 10, false, 0, 0},
        {Program, 5, 64, false, 5, 114},          // Sub OSC 1
        {Program, 114, 3, false, 114, 108},       // Knob 4
        {Program, 15, 12, false, 15, 93},         // P-Bend Range
        {Program, 40, 1, false, 40, 28},          // Pan Spread
        {Program, 99, 60, false, 99, 118},        // Split Point
        {Program, 100, 2, false, 100, 119},       // A-B Mode
        {Program, 205, 64, false, 205, 314},      // layer B
        {Program, 299, 61, false, 299, 318},
        {Program, 314, 7, false, 314, 308},
        {Program, 115, 9, false, 115, MapModule::NoNumber}, // stored and shown, not sent under Sub OSC 2's number
        {Program, 316, 9, false, 316, MapModule::NoNumber}, // nor under layer B's Feedback Vol number
        {Program, 121, 9, false, 121, 121},       // other offsets from 115 go out as they are
        {Program, 117, 7, false, 117, 117},       // category
        {Program, 184, 'A', false, 184, 184},     // name character
        {Program, 320, 60, false, 320, 320},      // a step of layer B
        {Program, 399, 255, false, 399, 399},
        {Multi, 33, 100, false, 33, 30},
        {Combo, 0x205, 64, true, 5, 0x272},
        {Combo, 0x463, 60, true, 0x263, 0x476},   // split point of voice 3
        {Combo, 0x528, 9, true, 0x328, 0x51C},    // Pan Spread of voice 4
        {Combo, 0x275, 4, true, 117, 0x275},      // combo category
        {Combo, 0x2B8, 'Z', true, 184, 0x2B8},    // combo name character
        {Combo, 0x3C0, 'q', true, 0x1C0, 0x3C0},  // a character of voice 2's name
        {Combo, 0x5FF, 1, true, 1023, 0x5FF},
        {Combo, 0x376, 8, true, 0x176, MapModule::NoNumber}, // offset 118 of voice 2
    };
    // A channel other than 0 shows that the messages really use this entry. It holds for the combo
    // cases too, as they are also sent for part 0.
    Key_Piano_Module::MIDI_CH[0] = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        world->clearSent();
        Program_Module::Rodev_Mode = c.mode;
        QList<QByteArray> expected = editBuffers();
        const int record = c.combo ? 4 : 0;
        // The expectation is a copy of all five buffers with one byte changed, so a write to a
        // second place or to the wrong buffer fails as well.
        expected[record][c.storedAt] = static_cast<char>(c.value);

        PRG_Parameter(0, c.number, c.value);

        EXPECT_EQ(editBuffers(), expected);
        EXPECT_EQ(toSynth(), c.nrpn == MapModule::NoNumber ? QList<QByteArray>() : nrpnMessages(3, c.nrpn, c.value));
        // Whatever goes to the synth must also appear at the virtual source, and a number that is
        // not sent must appear at neither.
        EXPECT_EQ(toVirtualSource(), toSynth());
    }
}

TEST_F(ParameterRoad, RefreshesTheShownPageAfterTheStoreAndSendsLast)
{
    struct Case
    {
        int mode, panelMode, part, number;
        const char *member;
    };
    // Each of the three modes is paired with panel modes 0 and 1, and each pair must reach a view
    // member of its own. The parts differ too, so a part that is not passed on shows up.
    const Case cases[] = {
        {Program, 0, 0, 5, "P"},   {Combo, 0, 0, 0x305, "C"}, {Multi, 0, 2, 5, "M"},
        {Program, 1, 0, 101, "PS"}, {Combo, 1, 1, 0x305, "CS"}, {Multi, 1, 3, 184, "MS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        world->clearSent();
        views.refreshes.clear();
        Program_Module::Rodev_Mode = c.mode;
        Declarations::Panel_Mode = c.panelMode;

        PRG_Parameter(c.part, c.number, 77);

        // This one is an ASSERT because the next line reads the first entry.
        ASSERT_EQ(views.refreshes.size(), 1u);
        const auto &r = views.refreshes[0];
        EXPECT_EQ(r.member, c.member);
        EXPECT_EQ(std::tuple(r.part, r.number, r.value), std::tuple(c.part, c.number, 77));
        EXPECT_EQ(r.storedByte, 77);  // store before show
        // The view notes how many messages were out at the moment it was refreshed. The count is 0
        // there and 4 after the call returns, which proves the order.
        EXPECT_EQ(r.messagesSent, 0); // send after show
        EXPECT_EQ(toSynth().size(), 4);
    }
}

TEST_F(ParameterRoad, AGuardedCallStoresAndShowsButSendsNothing)
{
    // Switched off on purpose, so that the test can see which call switches it on: not the guarded
    // ones, but the first one that sends.
    MapModule::MphMap_On = false;
    {
        // The inner block limits the guard's life. It ends at the closing brace, and the same
        // parameter set after that is sent.
        const Declarations::ShowingGuard showing;
        PRG_Parameter(0, 5, 33);
        SEQ_Parameter(0, 3, 44);
        EXPECT_EQ(T4_PRGE[0]->byteAt(5), 33);
        // Step 3 of the first layer is byte 123, as the steps begin at offset 120.
        EXPECT_EQ(T4_PRGE[0]->byteAt(123), 44);
        // Two calls were made, but only one refresh is expected: the step road moves a slider and
        // leaves the parameter panels alone.
        EXPECT_EQ(views.refreshes.size(), 1u);
        EXPECT_EQ(views.sliders, std::vector<int>{3});
        EXPECT_TRUE(toSynth().isEmpty());
        EXPECT_FALSE(MapModule::MphMap_On); // a guarded call needs no map

        // A display that shows under a guard of its own during the refresh
        // does not make the guarded call send.
        views.ownGuard = true;
        PRG_Parameter(0, 6, 1);
        // When the view's own guard ends, the outer one is still alive. Ending the inner guard
        // must therefore restore the earlier state and not simply clear the flag.
        EXPECT_TRUE(toSynth().isEmpty());
        views.ownGuard = false;
    }

    PRG_Parameter(0, 5, 34);
    EXPECT_TRUE(MapModule::MphMap_On);
    EXPECT_EQ(toSynth(), nrpnMessages(0, 114, 34));
}

TEST_F(ParameterRoad, MirrorsOffsets100To183OfTheCurrentPartOnTheSequencerPage)
{
    struct Case
    {
        int mode, part, number;
        // Empty when the page must not be called. Otherwise the number is split into offset and
        // base: 383 in program mode is offset 183 at base 200, and 0x478 in combo mode is offset
        // 120 at base 0x400.
        std::optional<std::pair<int, int>> shown; // offset, base handed to the page
    };
    // The cases sit on both edges of the mirrored range: 99 and 184 stay out, 100 and 183 go in,
    // both in the first layer and, through 0x263, 0x264, 0x3B7 and 0x5B8, in the voices of a
    // combo.
    const Case cases[] = {
        {Program, 0, 99, std::nullopt},
        {Program, 0, 100, std::pair(100, 0)},
        {Program, 0, 117, std::pair(117, 0)}, // the page ignores the category itself
        {Program, 0, 183, std::pair(183, 0)},
        {Program, 0, 184, std::nullopt},
        {Program, 0, 300, std::pair(100, 200)},
        {Program, 0, 383, std::pair(183, 200)},
        {Combo, 0, 0x263, std::nullopt},
        {Combo, 0, 0x264, std::pair(100, 0x200)},
        {Combo, 0, 0x3B7, std::pair(183, 0x300)},
        {Combo, 0, 0x478, std::pair(120, 0x400)},
        {Combo, 0, 0x5B8, std::nullopt},
        {Multi, 0, 120, std::pair(120, 0)},
        {Multi, 2, 120, std::nullopt}, // another part's change never reaches the page
        {Multi, 1, 301, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        views.voiceDisplays.clear();
        Program_Module::Rodev_Mode = c.mode;
        PRG_Parameter(c.part, c.number, 50);
        if (c.shown) {
            // The fake notes offset, value and base in that order. Comparing the whole vector also
            // rules out a second call.
            EXPECT_EQ(views.voiceDisplays, (std::vector{std::tuple(c.shown->first, 50, c.shown->second)}));
        } else {
            EXPECT_TRUE(views.voiceDisplays.empty());
        }
    }
}

TEST_F(ParameterRoad, AStepOfTheShownLayerIsWrittenAndSentByBothRoads)
{
    views.actAsPage = true;
    // The shown layer must be the one that is written. Number 320 is base 200 plus offset 120, so
    // it is step 0 of this layer.
    Program_Module::Layer_ID = 200;
    PRG_Parameter(0, 320, 60);
    EXPECT_EQ(T4_PRGE[0]->byteAt(320), 60);
    EXPECT_EQ(Seq_Module::SEQ_PARM[0], 60);
    EXPECT_EQ(views.sliders, std::vector<int>{0});
    // The same four messages are expected twice: once from PRG_Parameter and once from the step
    // road, which the fake enters when it acts as the page.
    EXPECT_EQ(toSynth(), nrpnMessages(0, 320, 60) + nrpnMessages(0, 320, 60));

    // A step of another part in multi mode stays in that part's buffer.
    world->clearSent();
    views.sliders.clear();
    Program_Module::Rodev_Mode = Multi;
    Program_Module::Layer_ID = 0;
    // Part 0 has a byte at the same offset, so its value is kept to show that the change for part
    // 2 does not spill into it.
    const int partZeroByte = T4_PRGE[0]->byteAt(121);
    PRG_Parameter(2, 121, 77);
    EXPECT_EQ(T4_PRGE[2]->byteAt(121), 77);
    EXPECT_EQ(T4_PRGE[0]->byteAt(121), partZeroByte);
    // Offset 121 would be step 1 of the mirror. It stays at 0 because the page does not show part
    // 2.
    EXPECT_EQ(Seq_Module::SEQ_PARM[1], 0);
    EXPECT_TRUE(views.sliders.empty());
    EXPECT_EQ(toSynth(), nrpnMessages(0, 121, 77));
}

TEST_F(ParameterRoad, IgnoresANumberOutsideTheRecordOfTheCurrentMode)
{
    struct Case
    {
        int mode, part, number;
    };
    // Numbers just past the ends are the telling ones: 399 and 0x5FF are stored in the first test,
    // while 400 and 0x600 are refused here. A number valid in one mode is refused in another, such
    // as 0x205 in program mode and 5 in combo mode. Parts -1 and 4 and the unknown mode 7 are
    // refused too.
    const Case cases[] = {
        {Program, 0, 0x205}, {Program, 0, 400}, {Program, 0, -1}, {Program, 4, 5}, {Multi, -1, 5},
        {Combo, 0, 5},       {Combo, 0, 0x1FF}, {Combo, 0, 0x600}, {7, 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.part << " " << c.number);
        Program_Module::Rodev_Mode = c.mode;
        const QList<QByteArray> before = editBuffers();
        PRG_Parameter(c.part, c.number, 99);
        EXPECT_EQ(editBuffers(), before);
    }
    // Nothing is cleared between the cases, so these three checks cover all of them together.
    EXPECT_TRUE(views.refreshes.empty());
    EXPECT_TRUE(views.voiceDisplays.empty());
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ParameterRoad, StepRoadWritesTheStepOfTheBaseAndSendsItsOwnNumber)
{
    struct Case
    {
        int mode, base, step, value;
        bool combo;
        int storedAt;
        int nrpn;
    };
    // The number sent is base + 120 + step, with no translation: 0x300 + 120 + 17 is 905. Bases 0
    // and 200 store at that same index in part 0's program; bases from 0x200 store 0x200 lower in
    // the combo buffer, here at 393.
    const Case cases[] = {
        {Program, 0, 0, 10, false, 120, 120},
        {Program, 200, 0, 60, false, 320, 320},
        {Program, 0x200, 63, 5, true, 183, 0x2B7},
        {Program, 0x300, 17, 126, true, 393, 905},
        {Program, 0x400, 1, 2, true, 633, 0x479},
        {Program, 0x500, 0, 127, true, 888, 0x578},
        {Combo, 200, 5, 9, false, 325, 325}, // the base chooses the record, not the mode
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nrpn);
        world->clearSent();
        views.sliders.clear();
        Program_Module::Rodev_Mode = c.mode;
        Program_Module::Layer_ID = c.base; // the page shows the step's layer or voice
        QList<QByteArray> expected = editBuffers();
        expected[c.combo ? 4 : 0][c.storedAt] = static_cast<char>(c.value);

        SEQ_Parameter(c.base, c.step, c.value);

        EXPECT_EQ(editBuffers(), expected);
        // The mirror is indexed by the step alone, without base or offset, because it holds the
        // steps of one layer or voice at a time.
        EXPECT_EQ(Seq_Module::SEQ_PARM[static_cast<size_t>(c.step)], c.value);
        EXPECT_EQ(views.sliders, std::vector<int>{c.step});
        EXPECT_EQ(toSynth(), nrpnMessages(0, c.nrpn, c.value));
    }
    EXPECT_TRUE(views.refreshes.empty()); // the parameter panels are not refreshed
}

// The page mirrors only the layer or voice it shows: a step of another one
// (written from a window left open on it) is stored and sent, and neither
// the mirror nor the page's steps change.
TEST_F(ParameterRoad, AStepOfAnotherLayerLeavesThePagesMirrorAlone)
{
    // Each pair is the base shown, then the base written. The pairs stay within a program, stay
    // within a combo, and cross between the two, so comparing offsets alone would not be enough.
    const std::pair<int, int> cases[] = {{200, 0}, {0, 200}, {0x300, 0x200}, {0, 0x500}, {0x200, 200}};
    for (const auto &[shown, written] : cases) {
        SCOPED_TRACE(testing::Message() << shown << " " << written);
        world->clearSent();
        views.sliders.clear();
        Program_Module::Layer_ID = shown;
        // The mirror is loaded for the shown base first, so the comparison is made against that
        // layer's steps and not against leftovers of the previous case.
        Seq_Module::loadSteps(shown);
        const std::array<int, Seq_Module::Steps> mirror = Seq_Module::SEQ_PARM;

        SEQ_Parameter(written, 3, 99);

        EXPECT_EQ(Seq_Module::layerByte(written, 123), 99);
        EXPECT_EQ(Seq_Module::SEQ_PARM, mirror);
        EXPECT_TRUE(views.sliders.empty());
        EXPECT_EQ(toSynth(), nrpnMessages(0, written + 123, 99));
    }
}

TEST_F(ParameterRoad, StepRoadIgnoresAnUnknownBaseOrStep)
{
    const QList<QByteArray> before = editBuffers();
    // Bases 100 and 0x250 lie inside a layer or voice and 0x600 lies past the last voice. Step 64
    // would be offset 120 + 64 = 184, where the name begins, so an unchecked step would overwrite
    // a character of the name.
    for (auto [base, step] : {std::pair(100, 0), std::pair(0x250, 0), std::pair(0x600, 0), std::pair(0, 64), std::pair(0, -1)})
        SEQ_Parameter(base, step, 5);
    EXPECT_EQ(editBuffers(), before);
    EXPECT_EQ(Seq_Module::SEQ_PARM, (std::array<int, 64>{}));
    EXPECT_TRUE(views.sliders.empty());
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ParameterRoad, BulkSendPassesEveryByteOfTheRangeThroughTheRoad)
{
    const ProgramRef source = TestRecords::patternProgram(40);
    // The range given to the bulk send includes its last index, so 383 is still written and 384 is
    // the first byte that must keep its old value.
    const QByteArray keptTail = T4_PRGE[0]->Data.mid(384);
    Program_Module::Send_Param_Bulk(*source, 0, 383);

    EXPECT_EQ(T4_PRGE[0]->Data.left(384), source->Data.left(384));
    EXPECT_EQ(T4_PRGE[0]->Data.mid(384), keptTail);
    QList<QByteArray> expected;
    for (int i = 0; i <= 383; ++i) {
        // Offsets without a number are stored all the same but add no messages. The rest must go
        // out in rising order of offset, since the lists are compared element by element.
        if (const int nrpn = MapModule::outgoingNrpn(i); nrpn != MapModule::NoNumber)
            expected += nrpnMessages(0, nrpn, source->byteAt(i));
    }
    EXPECT_EQ(toSynth(), expected);
    // One refresh for each of the 384 bytes, including those that are not sent.
    EXPECT_EQ(views.refreshes.size(), 384u);
}

TEST_F(ParameterRoad, BulkSendSendsEveryNumberOnceWithItsOwnOffsetsByte)
{
    const ProgramRef source = TestRecords::patternProgram(40);
    Program_Module::Send_Param_Bulk(*source, 0, 383);

    // The four messages of each NRPN: number MSB, LSB, value MSB, LSB.
    const QList<QByteArray> sent = toSynth();
    // The loop reads four messages at a time, so an incomplete last group would make it read past
    // the end of the list.
    ASSERT_EQ(sent.size() % 4, 0);
    QMap<int, int> valueOf;
    for (qsizetype i = 0; i < sent.size(); i += 4) {
        // MIDI data bytes hold 7 bits, so a number is split into two: 314 is sent as 2 and 58, as
        // 2 * 128 + 58 = 314. The value is put together in the same way.
        const int number = sent[i].at(2) * 128 + sent[i + 1].at(2);
        // If offset 115 were sent under its own value, it would use the number that offset 11
        // already has, and the later byte would replace the right one.
        EXPECT_FALSE(valueOf.contains(number)) << "NRPN " << number << " sent twice";
        valueOf[number] = sent[i + 2].at(2) * 128 + sent[i + 3].at(2);
    }
    // Offsets 0-383, less 115, 116, 118 and 119 of each layer.
    EXPECT_EQ(valueOf.size(), 384 - 8);
    for (int base : {0, 200}) {
        // These are the four numbers that equal an offset which is not sent. Each must carry the
        // byte of the offset it is mapped from: in the second layer number 318 holds byte 299, not
        // byte 318.
        for (const auto &[offset, nrpn] : {std::pair(11, 115), std::pair(18, 116), std::pair(99, 118), std::pair(100, 119)})
            EXPECT_EQ(valueOf.value(base + nrpn), source->byteAt(base + offset)) << "offset " << base + offset;
    }
}
