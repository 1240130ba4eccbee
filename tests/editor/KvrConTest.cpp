#include "ControlFixture.h"

#include "core/ShowingGuard.h"

#include "editor/ControlViews.h"
#include "platform/SkinPictures.h"
#include "support/ControlHost.h"

#include <gtest/gtest.h>

#include <cmath>

using Pref_Module::Pref_Control;

namespace {

// A control of row 0 shown on a layer A panel of part 0.
class ParameterControl : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        host.emplace(0);
    }
    void TearDown() override
    {
        host.reset();
        Program_Module::SyncV = {};
        ControlFixture::TearDown();
    }

    // The control at offset, on the host, showing value (set as the record
    // would), with nothing sent yet.
    KvrCon &shown(int offset, int value)
    {
        KvrCon &control = panelControl(offset);
        host->addControl(&control);
        control.SetValue(value);
        world->clearSent();
        return control;
    }

    // A press and drags at positions relative to the control.
    void pressOn(const KvrCon &control, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        host->press(QPointF(control.Left + at.x(), control.Top + at.y()), button);
    }
    void dragOn(const KvrCon &control, QPoint at) { host->drag(QPointF(control.Left + at.x(), control.Top + at.y())); }

    std::optional<ControlHost> host;
};

// A knob of 0..127 and 65 pixels: "Glide".
constexpr int Glide = 3;

TEST_F(ParameterControl, KnobFrameFollowsTheValue)
{
    struct Case
    {
        int offset; // a knob 0..127 (Glide) or 0..5 (Osc Slop)
        int value;
        int frame;
    };
    const Case cases[] = {
        {Glide, 0, 0},  {Glide, 1, 0},  {Glide, 63, 27}, {Glide, 126, 55}, {Glide, 127, 55},
        {Glide, 200, 56}, // a stored value above the range
        {14, 0, 0},     {14, 1, 11},    {14, 2, 22},      {14, 3, 33},      {14, 4, 44},     {14, 5, 55},
    };
    for (const Case &c : cases) {
        KvrCon &knob = panelControl(c.offset);
        knob.SetValue(c.value);
        EXPECT_EQ(knob.KnobIndex, c.frame) << c.offset << " at " << c.value;
        EXPECT_EQ(knob.knobFrame(), &Skin::knobFrames()[static_cast<size_t>(c.frame)]);
    }
}

TEST_F(ParameterControl, KnobAngleFromThePointer)
{
    KvrCon &knob = panelControl(Glide); // 65 wide: centre (32, 32)
    struct Case
    {
        QPoint at;
        int offset;
    };
    const Case cases[] = {
        {{0, 32}, 24},   // straight left
        {{32, 0}, 63},   // straight up
        {{64, 32}, 102}, // straight right
        {{32, 64}, 0},   // straight down: the dead zone
        {{33, 64}, 127}, // just right of straight down
        {{31, 64}, 0},
        {{54, 60}, 125},
        {{32, 32}, 0},   // the centre itself has an angle: straight down
    };
    for (const Case &c : cases)
        EXPECT_EQ(knob.KnobImg_Turn(c.at.x(), c.at.y(), 32), c.offset) << c.at.x() << "," << c.at.y();
}

TEST_F(ParameterControl, CircularDragSendsTheValueUnderThePointer)
{
    KvrCon &knob = shown(Glide, 64);
    pressOn(knob, {32, 40});
    dragOn(knob, {0, 32});
    dragOn(knob, {1, 32});  // the same value again: nothing more
    dragOn(knob, {64, 32});
    EXPECT_EQ(sentParameters(), (std::vector{sent(Glide, 24), sent(Glide, 102)}));
    EXPECT_EQ(knob.mValue, 102); // through the road's refresh
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(Glide), 102);
}

TEST_F(ParameterControl, CircularDragNeverJumpsAcrossTheDeadZone)
{
    KvrCon &knob = shown(Glide, 127);
    pressOn(knob, {32, 40});
    dragOn(knob, {31, 64}); // would be 0
    dragOn(knob, {30, 50}); // still on the low side
    EXPECT_TRUE(sentParameters().empty());

    knob.SetValue(0);
    dragOn(knob, {54, 60}); // would be 125
    EXPECT_TRUE(sentParameters().empty());

    // A value above the range (from the synth or a file) stands at the top.
    knob.SetValue(200);
    dragOn(knob, {31, 64});
    EXPECT_TRUE(sentParameters().empty());

    // The pointer exactly on the centre gives a defined value: the lowest.
    knob.SetValue(10);
    dragOn(knob, {32, 32});
    EXPECT_EQ(sentParameters(), (std::vector{sent(Glide, 0)}));
}

TEST_F(ParameterControl, LinearDragCountsPixelsFromThePress)
{
    Pref_Control[1] = 1;
    KvrCon &knob = shown(Glide, 64);
    ASSERT_TRUE(knob.E_MouseDown(*host, 0, 30, 100));
    knob.E_MouseDrag(30, 90);
    knob.E_MouseDrag(30, 200);
    knob.E_MouseDrag(30, 250); // still below: nothing more
    EXPECT_EQ(sentParameters(), (std::vector{sent(Glide, 74), sent(Glide, 0)}));

    // From a value above the range (from the synth or a file) the drag counts
    // from the top, where the knob shows it.
    world->clearSent();
    KvrCon &outside = shown(Glide, 200);
    ASSERT_TRUE(outside.E_MouseDown(*host, 0, 30, 100));
    outside.E_MouseDrag(30, 110);
    EXPECT_EQ(sentParameters(), (std::vector{sent(Glide, 117)}));
}

TEST_F(ParameterControl, KnobsIgnoreDragsInAnUnknownMotionMode)
{
    Pref_Control[1] = 7;
    KvrCon &knob = shown(Glide, 64);
    pressOn(knob, {32, 40});
    dragOn(knob, {0, 32});
    EXPECT_TRUE(sentParameters().empty());
}

TEST_F(ParameterControl, WheelStepsFollowThePreference)
{
    struct Case
    {
        int offset, shownValue, preference, deltaY;
        std::optional<int> sends;
    };
    const Case cases[] = {
        {Glide, 10, 1, 1, 11},
        {Glide, 10, 1, -1, 9},
        {Glide, 10, -1, 1, 9},
        {Glide, 10, -1, -1, 11},
        {Glide, 127, 1, 1, std::nullopt}, // the wheel at an end does nothing
        {Glide, 0, 1, -1, std::nullopt},
        {Glide, 10, 1, 0, std::nullopt},
        {73, 3, -1, 1, 2},                 // a value menu ("Mod Dest", 0..47) steps too
        {12, 0, 1, 1, 1},                  // an LED switch
        {12, 1, 1, 1, std::nullopt},
        // A value from the synth or a file above the range: a step either
        // way moves into it ("Filter Frequency" 0..164, "Resonance" 0..127).
        {20, 195, 1, 1, 164},
        {20, 195, 1, -1, 164},
        {21, 208, 1, 1, 127},
        {21, 208, -1, 1, 127},
        {12, 5, 1, 1, 1},
        // Below a range that does not start at 0 ("Tempo", 30..250).
        {101, 10, 1, -1, 30},
    };
    for (const Case &c : cases) {
        KvrCon &control = shown(c.offset, c.shownValue);
        Pref_Control[0] = c.preference;
        host->wheel(QPointF(control.Left + 10, control.Top + 10), c.deltaY);
        std::vector<std::pair<int, int>> expected;
        if (c.sends)
            expected.push_back(sent(c.offset, *c.sends));
        EXPECT_EQ(sentParameters(), expected) << c.offset << " at " << c.shownValue << " step " << c.preference;
    }
}

TEST_F(ParameterControl, AValueMenuStepsThroughTheValuesItLists)
{
    // "Knob 1" lists the layer offsets 0-110 and 120-199; "Glide Mode" 0-3;
    // "Mod Dest" 0-47; the split point's note names every key 0-120.
    constexpr int Knob1 = 111;
    constexpr int GlideMode = 13;
    constexpr int ModDest = 73;
    constexpr int Split = 99;
    struct Case
    {
        int offset, shownValue, step;
        std::optional<int> sends;
    };
    const Case cases[] = {
        // From a value the menu leaves out, to the nearest listed one in the
        // step's direction.
        {Knob1, 115, 1, 120},
        {Knob1, 115, -1, 110},
        {Knob1, 111, -1, 110},
        {Knob1, 119, 1, 120},
        // Across the values it leaves out.
        {Knob1, 110, 1, 120},
        {Knob1, 120, -1, 110},
        {Knob1, 50, 1, 51},
        // From beyond the list (from the synth or a file), either way to the
        // nearer end; at an end, outward, nothing.
        {Knob1, 230, 1, 199},
        {Knob1, 230, -1, 199},
        {Knob1, 199, 1, std::nullopt},
        {Knob1, 0, -1, std::nullopt},
        {GlideMode, 9, 1, 3},
        {GlideMode, 9, -1, 3},
        {GlideMode, 2, 1, 3},
        {ModDest, 60, -1, 47},
        {Split, 200, 1, 120},
        {Split, 60, -1, 59},
    };
    for (const Case &c : cases) {
        KvrCon &control = shown(c.offset, c.shownValue);
        control.E_MouseWheel(0, 5, 5, 0, c.step);
        std::vector<std::pair<int, int>> expected;
        if (c.sends)
            expected.push_back(sent(c.offset, *c.sends));
        EXPECT_EQ(sentParameters(), expected) << c.offset << " at " << c.shownValue << " step " << c.step;
    }
}

TEST_F(ParameterControl, LedSwitchesToggleInsideTheirLed)
{
    KvrCon &sync = shown(12, 1); // kind 1, caption right of the LED
    pressOn(sync, {3, 5});
    EXPECT_EQ(sentParameters(), (std::vector{sent(12, 0)}));
    world->clearSent();
    pressOn(sync, {Skin::IledR0().width() + 1, 5}); // one pixel right of the LED
    pressOn(sync, {3, Skin::IledR0().height() + 8}); // below its reach
    EXPECT_TRUE(sentParameters().empty());

    // An LED lit by a value outside 0..1 goes out.
    KvrCon &lit = shown(12, 5);
    pressOn(lit, {3, 5});
    EXPECT_EQ(sentParameters(), (std::vector{sent(12, 0)}));
    world->clearSent();

    KvrCon &keyboard = shown(4, 0); // kind 101, caption under the LED: any x
    pressOn(keyboard, {50, 5});
    EXPECT_EQ(sentParameters(), (std::vector{sent(4, 1)}));
    world->clearSent();
    pressOn(keyboard, {30, Skin::IledR0().height() + 1});
    EXPECT_TRUE(sentParameters().empty());
}

TEST_F(ParameterControl, AnEditReachesTheEditedLayerOrVoiceAndTheLinkedOnes)
{
    struct Case
    {
        int mode, layerBase;
        std::array<bool, 4> links;
        std::vector<int> numbers; // in the order sent
    };
    const int program = Program_Module::ModeProgram;
    const int combo = Program_Module::ModeCombo;
    const Case cases[] = {
        {program, 0, {false, false, false, false}, {20}},
        {program, 0, {true, false, false, false}, {20, 220}},
        {program, 200, {false, false, false, false}, {220}},
        {program, 200, {true, false, false, false}, {220, 20}},
        {combo, 0x300, {false, false, false, false}, {0x314}},
        {combo, 0x300, {true, false, true, false}, {0x214, 0x314, 0x414}},
        {combo, 0x500, {false, true, false, false}, {0x314, 0x514}},
        {program, 0x150, {true, true, true, true}, {}}, // no layer or voice: nothing
    };
    KvrCon &frequency = panelControl(20);
    for (const Case &c : cases) {
        Program_Module::Rodev_Mode = c.mode;
        Program_Module::SyncV = c.links;
        world->clearSent();
        frequency.L_ID = c.layerBase;
        frequency.A_ValueChanged(99);
        std::vector<std::pair<int, int>> expected;
        for (int number : c.numbers)
            expected.push_back(sent(number, 99));
        EXPECT_EQ(sentParameters(), expected) << std::hex << c.layerBase;
    }
}

TEST_F(ParameterControl, ValueTexts)
{
    struct Case
    {
        int offset;
        int value;
        const char *text;
    };
    const Case cases[] = {
        {101, 120, "120 bpm"},   // Tempo
        {1, 40, "-10"},          // Fine
        {25, 0, "-127"},         // a bipolar amount
        {25, 254, "127"},
        {0, 36, "C3"},           // Osc 1 Freq: the note name of value + 24
        {6, 0, "C0"},
        {0, 131, "B10"},         // the last name of the note list
        {0, 132, ""},            // past its end: no text
        {0, 250, ""},
        {2, 3, "SAW/TRI"},       // Shape/PW
        {8, 14, "PW 10"},
        {42, 151, "32 st"},      // an LFO frequency
        {57, 150, "150"},
        {3, 77, "77"},           // any other knob
        {13, 1, "Fixed Rate Auto"}, // a value menu: its caption
        {45, 47, "Feedback Gain"},
        {96, 60, "C5"},          // the Push It note
    };
    for (const Case &c : cases) {
        KvrCon &control = panelControl(c.offset);
        control.SetValue(c.value);
        EXPECT_EQ(control.ValueLabel, QString::fromLatin1(c.text)) << c.offset << " at " << c.value;
    }
}

TEST_F(ParameterControl, SetValueShowsWithoutSendingAndOnlyWhatIsNew)
{
    KvrCon &knob = panelControl(Glide);
    EXPECT_EQ(knob.mValue, KvrCon::NotShown);
    EXPECT_EQ(knob.knobFrame(), nullptr); // nothing but the caption until a value comes
    EXPECT_TRUE(knob.SetValue(0));
    EXPECT_FALSE(knob.SetValue(0));
    EXPECT_FALSE(knob.SetValue(-5));
    EXPECT_EQ(knob.Value, -5);
    EXPECT_EQ(knob.mValue, 0);
    EXPECT_TRUE(knob.SetValue(5));
    EXPECT_TRUE(sentParameters().empty());
}

TEST_F(ParameterControl, ARefreshFromTheProgramNeverSendsBack)
{
    KvrCon &knob = shown(Glide, 10);
    KvrCon &menu = shown(13, 0);
    {
        // A received parameter: stored and shown, not edited.
        const Declarations::ShowingGuard showing;
        Program_Module::PRG_Parameter(0, Glide, 90);
        Program_Module::PRG_Parameter(0, 13, 2);
    }
    EXPECT_EQ(knob.mValue, 90);
    EXPECT_EQ(menu.ValueLabel, QStringLiteral("Fixed Time"));
    EXPECT_TRUE(toSynth().isEmpty());
    // A whole record shown on the panel.
    Declaration_Module::T4_PRGE[0]->Data[Glide] = 33;
    host->showStoredValues();
    EXPECT_EQ(knob.mValue, 33);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ParameterControl, AContextualClickListsThePropertiesAndEditsNothing)
{
    struct Window : ControlPropertiesView
    {
        QList<QList<std::pair<QString, QString>>> shown;
        void showProperties(const QList<std::pair<QString, QString>> &rows) override { shown.append(rows); }
    } window;
    TestMidi::Registration<ControlPropertiesView> registration(&window);
    host->chooseFromMenu = [](const ValueMenuItem &) { return 3; };

    KvrCon &menu = shown(13, 1);
    menu.ChBounds(10, -4); // moved by a layout
    KvrCon &knob = shown(Glide, 64);
    pressOn(menu, {5, 5}, Qt::RightButton);
    pressOn(knob, {32, 40}, Qt::RightButton);
    dragOn(knob, {0, 32});

    EXPECT_TRUE(host->menusShown.empty());
    EXPECT_TRUE(sentParameters().empty());
    ASSERT_EQ(window.shown.size(), 2);
    const QList<std::pair<QString, QString>> expectedMenu{
        {"Left", "346"},       {"Top ", "17"},  {"Width", "110"},  {"Height", "32"},
        {"Visible ", "Y"},     {"Index ", "13"}, {"Caption ", "Glide Mode"}, {"Min ", "0"},
        {"Max ", "3"},         {"CntType ", "0"}, {"ValueLabWidth ", "110"}, {"Param ", "11"},
    };
    EXPECT_EQ(window.shown[0], expectedMenu);
    EXPECT_EQ(window.shown[1].size(), 12);
    EXPECT_EQ(window.shown[1][6].second, QStringLiteral("Glide"));
    EXPECT_EQ(window.shown[1][9].second, QStringLiteral("3"));
    const QList<std::pair<QString, QString>> hidden = panelControl(107).propertyRows();
    EXPECT_EQ(hidden[4].second, QStringLiteral("N"));
}

TEST_F(ParameterControl, ArrowKeysStepSwitchesAndKnobsOnly)
{
    struct Case
    {
        int offset, shownValue, key;
        std::optional<int> sends;
    };
    const Case cases[] = {
        {Glide, 10, 28, 9}, {Glide, 10, 30, 9}, {Glide, 10, 29, 11}, {Glide, 10, 31, 11},
        {Glide, 10, 'a', std::nullopt}, {12, 0, 29, 1}, {13, 1, 29, std::nullopt}, // value menus ignore keys
    };
    for (const Case &c : cases) {
        KvrCon &control = shown(c.offset, c.shownValue);
        control.E_KeyDown(QString(QChar(c.key)));
        std::vector<std::pair<int, int>> expected;
        if (c.sends)
            expected.push_back(sent(c.offset, *c.sends));
        EXPECT_EQ(sentParameters(), expected) << c.offset << " key " << c.key;
    }
}

} // namespace
