#include "PanelFixture.h"

#include "controls/LCDClass_V.h"
#include "core/ParameterMaps.h"
#include "core/SoundSenders.h"
#include "editor/ButtonClass_V.h"
#include "editor/EnvClassV.h"
#include "editor/KVRprop.h"
#include "editor/LabelClass_V.h"
#include "editor/LedClass_V.h"
#include "editor/PanelLayouts.h"
#include "editor/ParaLedClass_V.h"
#include "editor/ZoneKeyClass_V.h"
#include "midi/KeyPianoState.h"
#include "midi/ParameterDrain.h"
#include "platform/SkinFonts.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

using Program_Module::SyncV;

class VoicePanelsTest : public PanelFixture
{
protected:
    // A program whose every byte differs from its neighbours', given to the
    // editor as a loaded sound is: copied into the edit buffer, shown, sent.
    void loadProgram()
    {
        ProgramRef loaded = TestRecords::patternProgram(3);
        loaded->SetName("Glass Bells     ");
        loaded->SetCat(5);
        loaded->Data[99] = 36;
        loaded->Data[100] = 2;
        loaded->Data[30] = 90;
        ZZZZZ::Send_Edit_Program(*loaded, true);
        world->clearSent();
    }

    static int shown(const Voice_Class &panel, int offset) { return panel.control(offset)->mValue; }
};

TEST_F(VoicePanelsTest, LoadedProgramShowsOnBothLayerPanels)
{
    showOnly({panels->PEA[0], panels->PEA[1]});
    loadProgram();
    const Voice_Class &a = *panels->PEA[0];
    const Voice_Class &b = *panels->PEA[1];
    // One control of every section; the value menus and knobs show the byte.
    for (int offset : {0, 13, 15, 20, 24, 32, 42, 45, 62, 71, 84, 93, 97, 98, 101, 111}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(shown(a, offset), program()->byteAt(offset));
        EXPECT_EQ(shown(b, offset), program()->byteAt(200 + offset));
    }
    EXPECT_EQ(a.LCD_M->NamePrgX, QStringLiteral("Glass Bells     "));
    EXPECT_EQ(a.LCD_M->NameCatX, PRG_Lib_Module::CatLabel[5]);
    EXPECT_EQ(a.LCD_M->NameBankX, program()->BnPr);
    // The split point and the A/B mode are layer A's, on both panels.
    EXPECT_EQ(a.StatT[2]->Caption, Key_Piano_Module::noteName(60));
    EXPECT_EQ(b.StatT[2]->Caption, Key_Piano_Module::noteName(60));
    EXPECT_EQ(std::make_pair(a.Zones->KeyL, a.Zones->KeyR), std::make_pair(0, 36));
    EXPECT_EQ(std::make_pair(b.Zones->KeyL, b.Zones->KeyR), std::make_pair(36, 127));
    EXPECT_EQ(a.ParS->mValue, 2);
    EXPECT_EQ(b.ParS->mValue, 2);
    EXPECT_EQ(a.CHANX, 0);
    // The filter envelope's sustain level follows the stored byte.
    const EnvClassV &filter = *a.EnvC[0];
    int sustainPoint = -1;
    for (int point = 0; point < 5; ++point)
        if (filter.parameterY(point) == 30)
            sustainPoint = point;
    ASSERT_GE(sustainPoint, 0);
    EXPECT_EQ(filter.ValueY[static_cast<size_t>(sustainPoint)] + filter.offset, program()->byteAt(30));
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(VoicePanelsTest, LoadedComboShowsEveryVoice)
{
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Program_Module::Layer_ID = 0x200;
    for (int v = 1; v < 4; ++v)
        panels->CEA[static_cast<size_t>(v)]->SetMe(v, 0x200 + 0x100 * v, true);
    panels->CEA[0]->SetMe(0, 0x200, true);
    showOnly({panels->CEA[0], panels->CEA[1], panels->CEA[2], panels->CEA[3]});
    ComboRef loaded = TestRecords::patternCombo(4);
    loaded->SetVoiceName(0x400, "Third Voice     ");
    ZZZZZ::Send_Edit_Combo(*loaded, true);
    for (int v = 0; v < 4; ++v) {
        const Voice_Class &panel = *panels->CEA[static_cast<size_t>(v)];
        for (int offset : {3, 20, 42, 96}) {
            SCOPED_TRACE(v * 1000 + offset);
            EXPECT_EQ(shown(panel, offset), combo()->byteAt(0x100 * v + offset));
        }
    }
    EXPECT_EQ(panels->CEA[2]->LCD_M->NamePrgX, QStringLiteral("Third Voice     "));
    EXPECT_EQ(panels->CEA[2]->LCD_M->NameBankX, QString());
}

// A press or drag at a control's place edits that byte of the layer or voice
// that the panel shows, and sends it.
TEST_F(VoicePanelsTest, EditsReachTheShownLayerOrVoice)
{
    struct Case {
        const char *what;
        int mode;
        int layer;       // what the first panel of the mode shows
        bool strip;
        QPoint press;    // panel units
        QPoint dragTo;   // none: a click
        int number;      // the parameter that changes
    };
    const Case cases[] = {
        {"filter knob, layer A", 48, 0, false, {52, 226}, {80, 204}, 20},
        {"4 Pole switch, layer A", 48, 0, false, {20, 279}, {}, 24},
        {"filter knob, layer B strip", 48, 200, true, {1185, 62}, {1213, 40}, 220},
        {"LFO knob, voice 3", 49, 0x400, false, {626, 552}, {599, 580}, 0x400 + 42},
        {"unison switch, voice 1 strip", 49, 0x200, true, {4445, 40}, {}, 0x200 + 95},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Program_Module::Rodev_Mode = c.mode;
        Voice_Class &panel = *(c.mode == 48 ? panels->PEA[0] : panels->CEA[0]);
        panel.SetMe(0, c.layer, c.strip);
        showOnly({&panel});
        if (c.mode == 48)
            panels->Display_P(*program());
        else
            panels->Display_P(*combo());
        const QByteArray before = c.mode == 48 ? program()->Data : combo()->Data;
        world->clearSent();
        const bool taken = panel.E_MouseDown(c.press.x(), c.press.y());
        if (taken)
            panel.E_MouseDrag(c.dragTo.x(), c.dragTo.y());
        panel.E_MouseUp(c.dragTo.x(), c.dragTo.y());
        const QByteArray after = c.mode == 48 ? program()->Data : combo()->Data;
        const int at = c.mode == 48 ? c.number : c.number - 0x200;
        ASSERT_NE(after.at(at), before.at(at));
        for (int i = 0; i < after.size(); ++i) {
            if (i != at) {
                ASSERT_EQ(after.at(i), before.at(i)) << "byte " << i;
            }
        }
        ASSERT_FALSE(sentParameters().empty());
        EXPECT_EQ(sentParameters().back(), sent(c.number, static_cast<unsigned char>(after.at(at))));
    }
}

TEST_F(VoicePanelsTest, WheelStepsTheControlAndIsLeftToTheWindow)
{
    Voice_Class &panel = *panels->PEA[0];
    const int before = program()->byteAt(3);
    EXPECT_FALSE(panel.E_MouseWheel(247, 66, 0, 1));
    EXPECT_EQ(program()->byteAt(3), before + 1);
    // Over an envelope or an empty place nothing changes.
    const QByteArray data = program()->Data;
    EXPECT_FALSE(panel.E_MouseWheel(400, 220, 0, 1));
    EXPECT_FALSE(panel.E_MouseWheel(5, 5, 0, 1));
    EXPECT_EQ(program()->Data, data);
}

// A received parameter reaches only the panel that shows its layer or part,
// repaints only its control and is not sent back.
TEST_F(VoicePanelsTest, ReceivedParameterUpdatesOnlyItsPanel)
{
    showOnly({panels->PEA[0], panels->PEA[1]});
    loadProgram();
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QCoreApplication::processEvents();

    struct PaintSpy : QObject
    {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } spyA, spyB;
    panels->PEA[0]->installEventFilter(&spyA);
    panels->PEA[1]->installEventFilter(&spyB);

    const int channel = Key_Piano_Module::MIDI_CH[0];
    {
        const Declarations::ShowingGuard received;
        ParameterDrain::FirePar(MapModule::outgoingNrpn(221), 77, channel);
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(shown(*panels->PEA[1], 21), 77);
    EXPECT_EQ(program()->byteAt(221), 77);
    EXPECT_TRUE(spyA.painted.isEmpty());
    const QRect control = panels->PEA[1]->control(21)->bounds();
    EXPECT_TRUE(spyB.painted.boundingRect().contains(control));
    EXPECT_LT(spyB.painted.boundingRect().width(), control.width() + 8);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(VoicePanelsTest, MultiPanelsFollowTheirOwnPart)
{
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    showOnly({panels->MEA[0], panels->MEA[1], panels->MEA[2], panels->MEA[3]});
    for (int part = 0; part < 4; ++part) {
        Key_Piano_Module::MIDI_CH[static_cast<size_t>(part)] = part + 4;
        Declaration_Module::T4_PRGE[static_cast<size_t>(part)]->Data[20] = static_cast<char>(10 + part);
    }
    panels->displayMultiPanels();
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ(shown(*panels->MEA[static_cast<size_t>(part)], 20), 10 + part);

    {
        const Declarations::ShowingGuard received;
        ParameterDrain::FirePar(MapModule::outgoingNrpn(20), 99, 6);
    }
    EXPECT_EQ(shown(*panels->MEA[2], 20), 99);
    EXPECT_EQ(shown(*panels->MEA[0], 20), 10);
    EXPECT_EQ(shown(*panels->MEA[3], 20), 13);
    EXPECT_EQ(Declaration_Module::T4_PRGE[2]->byteAt(20), 99);
    EXPECT_TRUE(toSynth().isEmpty());
}

// Which panel shows a changed parameter in program mode, with the first panel
// on layer B (the full view of layer B).
TEST_F(VoicePanelsTest, ProgramRefreshPicksThePanelOfTheLayer)
{
    panels->PEA[0]->SetMe(0, 200, false);
    showOnly({panels->PEA[0]});
    panels->PEA[1]->show();
    struct Case { int number; int value; int panel; int offset; };
    const Case cases[] = {
        {20, 11, -1, 20},  // layer A: on screen nowhere
        {221, 12, 0, 21},  // layer B: the first panel
        {315, 13, -1, 115},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const int row0 = shown(*panels->PEA[0], c.offset % 115);
        panels->P_Parameter(0, c.number, c.value);
        if (c.panel == 0)
            EXPECT_EQ(shown(*panels->PEA[0], c.offset), c.value);
        else
            EXPECT_EQ(shown(*panels->PEA[0], c.offset % 115), row0);
    }
    // The split point: the layer-B panel shows the keys above it.
    panels->P_Parameter(0, 99, 60);
    EXPECT_EQ(panels->PEA[0]->Zones->KeyL, 60);
    EXPECT_EQ(panels->PEA[0]->Zones->KeyR, 127);
    EXPECT_EQ(panels->PEA[0]->StatT[2]->Caption, Key_Piano_Module::noteName(84));
    panels->P_Parameter(0, 299, 10);
    EXPECT_EQ(panels->PEA[0]->Zones->KeyL, 60);
    // A change of another part than the panel showed changes nothing.
    panels->P_Parameter(1, 221, 99);
    EXPECT_NE(shown(*panels->PEA[0], 21), 99);
}

TEST_F(VoicePanelsTest, PushItAndAssignTakeTurnsInTheBox)
{
    Voice_Class &panel = *panels->PEA[0];
    const QPoint toggle(1030, 335);
    auto showsKnobs = [&] { return panel.FindControl(1020, 200) == 111; };
    ASSERT_FALSE(showsKnobs());
    EXPECT_EQ(panel.FindControl(1025, 215), 97);

    click(panel, toggle);
    EXPECT_TRUE(showsKnobs());
    for (int offset = 96; offset <= 98; ++offset)
        EXPECT_TRUE(Par_Module::isParked(*panel.control(offset)));
    EXPECT_EQ(panel.StatT[4]->Caption, QStringLiteral("ASSIGN"));
    EXPECT_EQ(panel.TBarL[5]->Caption(), QStringLiteral("PUSH IT!"));
    EXPECT_EQ(panel.TBarL[5]->FUNCT, Voice_Class::PushItOn);

    click(panel, toggle);
    EXPECT_FALSE(showsKnobs());
    EXPECT_EQ(QPoint(panel.control(97)->Left, panel.control(97)->Top), QPoint(1019, 197));
    EXPECT_EQ(panel.StatT[4]->Caption, QStringLiteral("PUSH IT!"));
    EXPECT_EQ(panel.TBarL[5]->Caption(), QStringLiteral("Assign Params"));

    // A new layout starts in push-it mode again.
    click(panel, toggle);
    panel.SetMe(0, 0, false);
    EXPECT_FALSE(showsKnobs());
    // The layer-B panel has no toggle: its box always shows push-it.
    panel.SetMe(0, 200, false);
    click(panel, toggle);
    EXPECT_FALSE(showsKnobs());
    // The strip shows both groups side by side (the layer-B strip no knobs).
    panel.SetMe(0, 0, true);
    EXPECT_EQ(panel.FindControl(4720, 40), 111);
    EXPECT_EQ(panel.FindControl(4650, 50), 96);
}

TEST_F(VoicePanelsTest, ButtonsLabelsAndLcdAskTheEditor)
{
    struct Case {
        const char *what;
        int panel;   // 0 PEA(0), 1 CEA(0), 2 CEA(2)
        int layer;
        QPoint at;
        const char *call; // "" nothing
    };
    const Case cases[] = {
        {"Layer B", 0, 0, {610, 90}, "Access 900 1"},
        {"Layer A", 0, 200, {610, 90}, "Access 900 0"},
        {"Voice 3", 1, 0x200, {740, 118}, "Access 901 2"},
        {"Sequencer", 0, 0, {930, 60}, "SwitchPanels"},
        {"view arrow", 0, 0, {610, 70}, "Switch_View compact"},
        {"Sync Adj.", 0, 0, {605, 112}, "Set_RenameP 0"},
        {"split note", 0, 0, {825, 115}, "CategoryPop ED"},
        {"Sync Adjust:", 1, 0x200, {620, 138}, "Set_RenameC"},
        {"LCD name, voice 1", 1, 0x200, {700, 90}, "Set_RenameC"},
        {"LCD category, layer A", 0, 0, {750, 65}, "CategoryPop ED"},
        {"LCD number", 0, 0, {680, 65}, ""},
        {"LCD name, voice 3", 2, 0x400, {700, 80}, ""},
        {"zone strip", 0, 0, {650, 150}, "Picker 99 339 259"},
        {"letter label", 0, 0, {640, 70}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Voice_Class &panel = *(c.panel == 0 ? panels->PEA[0] : panels->CEA[c.panel == 1 ? 0 : 2]);
        panel.SetMe(c.panel == 2 ? 2 : 0, c.layer, false);
        panel.show();
        actions.calls.clear();
        click(panel, c.at);
        if (*c.call)
            EXPECT_EQ(actions.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(actions.calls.empty());
    }
    // The strip's arrow brings the full view back.
    panels->PEA[0]->SetMe(0, 0, true);
    actions.calls.clear();
    click(*panels->PEA[0], {610, 70});
    EXPECT_EQ(actions.calls, std::vector<std::string>{"Switch_View full"});
}

// One press does one thing: the A/B mode LEDs' rectangle reaches two rows
// into the zone strip's, and there the strip alone takes the press.
TEST_F(VoicePanelsTest, APressOnTheZoneStripNeverSwitchesTheLayerMode)
{
    struct Case
    {
        const char *what;
        QPoint at;
        bool picker; // the split-point picker opened
        int mode;    // the A/B mode afterwards (sent when it changed)
    };
    const Case cases[] = {
        {"strip's first row, inside the LEDs' rectangle", {740, 141}, false, 0},
        {"strip's second row, inside the LEDs' rectangle", {740, 142}, true, 0},
        {"strip below the LEDs", {740, 150}, true, 0},
        {"split LED above the strip", {740, 135}, false, 2},
        {"stack LED", {740, 112}, false, 1},
    };
    Voice_Class &panel = *panels->PEA[0];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            const Declarations::ShowingGuard showing;
            Program_Module::PRG_Parameter(0, ParaLedClass_V::ModeParameter, 0);
        }
        panel.Disp_Param(ParaLedClass_V::ModeParameter, 0, 0);
        world->clearSent();
        actions.calls.clear();
        click(panel, c.at);
        EXPECT_EQ(!actions.calls.empty() && actions.calls.front().rfind("Picker 99", 0) == 0, c.picker);
        EXPECT_EQ(actions.calls.size(), c.picker ? 1u : 0u);
        EXPECT_EQ(program()->byteAt(ParaLedClass_V::ModeParameter), c.mode);
        std::vector<std::pair<int, int>> expected;
        if (c.mode)
            expected.push_back(sent(ParaLedClass_V::ModeParameter, c.mode));
        EXPECT_EQ(sentParameters(), expected);
    }
}

// A button pressed on and released off itself does nothing.
TEST_F(VoicePanelsTest, ReleaseOffTheButtonRunsNothing)
{
    Voice_Class &panel = *panels->PEA[0];
    EXPECT_TRUE(panel.E_MouseDown(610, 90));
    panel.E_MouseUp(700, 200);
    EXPECT_TRUE(actions.calls.empty());
}

// The layer switch rebuilds the panel's buttons while the click on one of them
// is being handled; the pressed button must outlive its own handler.
TEST_F(VoicePanelsTest, LayerButtonRebuildsThePanelDuringItsOwnClick)
{
    struct Switching : FakePanelActions
    {
        Voice_Class *panel = nullptr;
        void Access(int code, int arg, int arg2) override
        {
            FakePanelActions::Access(code, arg, arg2);
            if (code == 900)
                panel->SetMe(0, arg == 1 ? 200 : 0, false);
        }
    } switching;
    switching.panel = panels->PEA[0];
    actionsRegistration.reset(&switching);
    click(*panels->PEA[0], {610, 90});
    EXPECT_EQ(panels->PEA[0]->L_ID, 200);
    EXPECT_EQ(panels->PEA[0]->TBarL[0]->Caption(), QStringLiteral("Layer A"));
    EXPECT_EQ(panels->PEA[0]->StatT[0]->Caption, QStringLiteral("B"));
    click(*panels->PEA[0], {610, 90});
    EXPECT_EQ(panels->PEA[0]->L_ID, 0);
    actionsRegistration.reset(&actions);
}

TEST_F(VoicePanelsTest, LinkLedsLinkVoicesAndFollowTheFlags)
{
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Voice_Class &panel = *panels->CEA[0];
    showOnly({&panel});
    click(panel, {760, 152}); // the third link LED
    EXPECT_TRUE(SyncV[2]);
    EXPECT_TRUE(panel.SLed[2]->mValue);
    // An edit of voice 1 is made on voice 3 too.
    world->clearSent();
    panel.E_MouseWheel(247, 66, 0, 1);
    EXPECT_EQ(combo()->byteAt(0x200 + 3), combo()->byteAt(3));
    EXPECT_EQ(sentParameters().size(), 2u);

    // A mode switch clears the flags: the LEDs agree at the next paint.
    SyncV.fill(false);
    const QImage picture = panel.rendered();
    EXPECT_FALSE(panel.SLed[2]->mValue);
    const QPoint led = panel.SLed[2]->drawnArea().center();
    EXPECT_EQ(picture.pixel(led), panel.rendered().pixel(panels->CEA[0]->SLed[1]->drawnArea().center()));
}

TEST_F(VoicePanelsTest, LayoutsShowTheirSubWidgets)
{
    struct Case {
        int panel;   // 0 PEA(0), 1 PEA(1), 2 CEA(2)
        int layer;
        bool strip;
        bool arrow, layerButton, lcd, modeLeds, links;
        QSize size;
    };
    const Case cases[] = {
        {0, 0, false, true, true, true, true, true, {1148, 670}},
        {0, 0, true, true, false, true, true, true, {4840, 172}},
        {1, 200, true, false, false, false, false, false, {4840, 172}},
        {2, 0x400, false, true, true, true, false, true, {1148, 670}},
        {2, 0x400, true, false, false, true, false, false, {4840, 172}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panel * 10 + c.strip);
        Voice_Class &panel = *(c.panel == 0 ? panels->PEA[0] : c.panel == 1 ? panels->PEA[1] : panels->CEA[2]);
        panel.SetMe(c.panel == 2 ? 2 : c.panel, c.layer, c.strip);
        EXPECT_EQ(panel.H_O_R, c.strip);
        EXPECT_EQ(panel.size(), c.size);
        EXPECT_EQ(panel.TBarL[6]->Visible, c.arrow);
        EXPECT_EQ(panel.TBarL[0]->Visible, c.layerButton);
        EXPECT_EQ(panel.LCD_M->Visible, c.lcd);
        EXPECT_EQ(panel.ParS->Visible, c.modeLeds);
        EXPECT_EQ(panel.SLed[0]->Visible, c.links);
    }
    // The envelopes follow the layout.
    EXPECT_EQ(QPoint(panels->CEA[2]->EnvC[0]->Left, panels->CEA[2]->EnvC[0]->Top), QPoint(1481, 17));
    // Voice panels are built with their own head.
    const Voice_Class &fourth = *panels->CEA[3];
    EXPECT_EQ(fourth.StatT[0]->Caption, QStringLiteral("V-4"));
    EXPECT_EQ(fourth.LCD_M->TypeX, 1);
    EXPECT_EQ(QRect(fourth.LCD_M->Left, fourth.LCD_M->Top, fourth.LCD_M->Width, fourth.LCD_M->Height),
              QRect(674, 72, 188, 19));
    EXPECT_EQ(fourth.TBarL[6]->TOP, 73);
    EXPECT_EQ(panels->MEA[1]->TBarL[0]->Caption(), QStringLiteral("Layer B"));
}

TEST_F(VoicePanelsTest, ContextualClickListsTheControl)
{
    Voice_Class &panel = *panels->PEA[0];
    host->show();
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(52, 226));
    KVRprop *window = KVRprop::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Control Property"));
    ASSERT_EQ(window->LB->rowCount(), 12);
    EXPECT_EQ(window->LB->item(5, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(window->LB->item(0, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(window->LB->item(1, 1)->text(), QStringLiteral("194"));

    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(1100, 215));
    EXPECT_EQ(KVRprop::existing(), window);
    ASSERT_EQ(window->LB->rowCount(), 12);
    EXPECT_EQ(window->LB->item(5, 1)->text(), QStringLiteral("96"));
    EXPECT_EQ(window->LB->item(6, 1)->text(), QString());
    // Nothing was edited.
    EXPECT_TRUE(toSynth().isEmpty());
    window->close();
    QCoreApplication::processEvents();
}

// What a musician sees: plates on the backdrop, the logo only at the head of
// the first strip, a reduced copy on the sequencer page.
// A value shown repaints its control's place only; what that repaint draws
// is what a whole paint draws there: no neighbour left out, none drawn stale.
TEST_F(VoicePanelsTest, ARepaintOfOneControlDrawsWhatAWholePaintDraws)
{
    loadProgram();
    for (const bool strip : {false, true}) {
        Voice_Class &panel = *panels->PEA[0];
        panel.SetMe(0, 0, strip);
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&image);
        // A knob, a knob beside another, an LED switch, a value menu, a
        // knob of a moved section.
        for (const int offset : {3, 14, 12, 13, 21}) {
            const KvrCon &c = *panel.control(offset);
            const int value = c.mValue == c.Max ? c.Min : c.Max;
            panel.Disp_Param(offset, value, 0);
            ASSERT_EQ(shown(panel, offset), value) << offset;
            const QRect area = c.bounds().adjusted(-1, -1, 1, 1);
            panel.render(&image, area.topLeft(), QRegion(area));
            EXPECT_EQ(image, panel.rendered()) << (strip ? "strip " : "full ") << offset;
        }
    }
    panels->PEA[0]->SetMe(0, 0, false);
}

// The split point's note label shows every note whole, and a repaint after a
// change leaves nothing of the old note: what the panel repaints is what a
// whole paint draws ("C#10" then "C5" must not read "C5 0").
TEST_F(VoicePanelsTest, TheSplitNoteIsDrawnWholeAndRepaintedClean)
{
    Voice_Class &panel = *panels->PEA[0];
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // What the panel's paint events cover.
    struct Repaints : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } repaints;
    panel.installEventFilter(&repaints);
    const LabelClass_V &note = *panel.StatT[2];
    const QFontMetrics metrics(Skin::font(QStringLiteral("Arial"), note.TextSize, note.Bold));
    int widest = 0;
    for (int value = 0; value < 128; ++value)
        widest = std::max(widest, metrics.horizontalAdvance(Key_Piano_Module::noteName(value + 24)));
    EXPECT_GE(note.Width, widest);

    struct Case
    {
        int from, to;
    };
    const Case cases[] = {{97, 36}, {97, 60}, {121, 0}, {36, 97}};
    for (const Case &c : cases) {
        panel.Disp_Param(99, c.from, 0);
        QCoreApplication::processEvents();
        QImage image = panel.rendered();
        repaints.region = QRegion();
        panel.Disp_Param(99, c.to, 0);
        QCoreApplication::processEvents();
        ASSERT_FALSE(repaints.region.isEmpty());
        // The repainted area drawn over the picture of before.
        QPainter p(&image);
        p.setClipRegion(repaints.region);
        p.drawImage(0, 0, panel.rendered());
        p.end();
        EXPECT_EQ(image, panel.rendered()) << note.Caption.toStdString() << " after " << c.from;
    }
    panel.removeEventFilter(&repaints);
}

// The labels of the panels of each kind are as wide as their texts.
TEST_F(VoicePanelsTest, EveryLabelIsAsWideAsItsText)
{
    for (Voice_Class *panel : {panels->PEA[0], panels->PEA[1], panels->CEA[0], panels->CEA[3]}) {
        for (size_t i = 0; i <= 4; ++i) {
            const LabelClass_V &l = *panel->StatT[i];
            if (!l.Visible || l.Caption.isEmpty())
                continue;
            const QFontMetrics metrics(Skin::font(QStringLiteral("Arial"), l.TextSize, l.Bold));
            EXPECT_GE(l.Width, metrics.horizontalAdvance(l.Caption)) << l.Caption.toStdString();
        }
    }
}

// The Control Property window shows every property of every control whole:
// each column as wide as its widest text, both within the window.
TEST_F(VoicePanelsTest, ControlPropertiesShowEveryValueWhole)
{
    host->show();
    for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
        const KvrCon &c = *Par_Module::panelControl(0, offset);
        KVRprop::accessor()->showProperties(c.propertyRows());
        KVRprop &window = *KVRprop::existing();
        QTableWidget &list = *window.LB;
        for (int row = 0; row < list.rowCount(); ++row)
            for (int column = 0; column < 2; ++column) {
                EXPECT_GE(list.columnWidth(column), list.sizeHintForIndex(list.model()->index(row, column)).width())
                    << offset << " " << list.item(row, column)->text().toStdString();
            }
        EXPECT_LE(list.columnViewportPosition(1) + list.columnWidth(1), list.viewport()->width()) << offset;
        EXPECT_LE(list.width(), window.width());
    }
    EXPECT_EQ(KVRprop::existing()->LB->item(6, 1)->text(), Par_Module::panelControl(0, 114)->Caption);
    KVRprop::existing()->close();
    QCoreApplication::processEvents();
}

// The panel keeps its background, captions and fixed texts in a picture of
// their own and draws the values over it: each control still looks on the
// panel exactly as it draws itself (fill, caption, value), in both layouts.
TEST_F(VoicePanelsTest, EveryControlLooksOnThePanelAsItDrawsItself)
{
    loadProgram();
    Voice_Class &panel = *panels->PEA[0];
    int compared = 0;
    for (const bool strip : {false, true}) {
        panel.SetMe(0, 0, strip);
        const QImage whole = panel.rendered();
        std::vector<QRect> areas;
        for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset)
            if (const KvrCon *c = panel.control(offset); c->Visible && !Par_Module::isParked(*c))
                areas.push_back(c->bounds());
        for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
            const KvrCon &c = *panel.control(offset);
            const QRect area = c.bounds();
            if (!c.Visible || Par_Module::isParked(c) || !whole.rect().contains(area))
                continue;
            // Where a neighbour shares a pixel row, both draw there.
            if (std::count_if(areas.begin(), areas.end(), [&](const QRect &a) { return a.intersects(area); }) > 1)
                continue;
            QImage alone(area.size(), QImage::Format_ARGB32_Premultiplied);
            {
                QPainter p(&alone);
                p.translate(-area.topLeft());
                c.ImageG(p, 1.0f);
            }
            EXPECT_EQ(whole.copy(area).convertToFormat(QImage::Format_RGB32), alone.convertToFormat(QImage::Format_RGB32))
                << (strip ? "strip " : "full ") << offset;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
    panel.SetMe(0, 0, false);
}

TEST_F(VoicePanelsTest, PanelsPaintPlatesAndLogo)
{
    loadProgram();
    Voice_Class &full = *panels->PEA[0];
    const QImage picture = full.rendered();
    // RODEV_PANEL_SHOTS=<folder> keeps the pictures for a look.
    const QString shots = qEnvironmentVariable("RODEV_PANEL_SHOTS");
    if (!shots.isEmpty()) {
        picture.save(shots + QStringLiteral("/full-layer-a.png"));
        panels->CEA[2]->SetMe(2, 0x400, false);
        panels->CEA[2]->PushItMode(false);
        panels->CEA[2]->rendered().save(shots + QStringLiteral("/full-voice-3-assign.png"));
        panels->CEA[2]->SetMe(2, 0x400, true);
        panels->CEA[2]->rendered().save(shots + QStringLiteral("/strip-voice-3.png"));
        panels->PEA[0]->SetMe(0, 0, true);
        panels->PEA[0]->rendered().save(shots + QStringLiteral("/strip-layer-a.png"));
        panels->PEA[0]->SetMe(0, 0, false);
    }
    EXPECT_EQ(picture.pixel(100, 11), 0xFFE9E9E9);   // the OSCILLATORS plate's frame
    EXPECT_EQ(picture.pixel(330, 25), 0xFF221E1E);   // inside it, between controls
    auto logoShown = [](const QImage &image) {
        for (int x = 617; x < 700; ++x)
            for (int y = 22; y < 48; ++y)
                if (qRed(image.pixel(x, y)) > 0xC0 && qBlue(image.pixel(x, y)) < 0x80)
                    return true;
        return false;
    };
    EXPECT_TRUE(logoShown(picture));
    panels->PEA[1]->SetMe(1, 200, true);
    EXPECT_FALSE(logoShown(panels->PEA[1]->rendered()));
    panels->PEA[0]->SetMe(0, 0, true);
    EXPECT_TRUE(logoShown(panels->PEA[0]->rendered()));

    Voice_Class small;
    small.ConstructorX(0, 0.4f, 0, 653, 165, 459, 268);
    EXPECT_EQ(small.size(), QSize(183, 107));
    const QImage reduced = small.rendered();
    EXPECT_EQ(reduced.pixel(0, 50), 0xFFA2A2A2); // the reduced backdrop's frame
}

} // namespace
