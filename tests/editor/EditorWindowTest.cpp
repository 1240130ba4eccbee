// The editor window offscreen, over the real parameter road, the real mode
// switch and a fake synth: which panels show where in each mode, the layer,
// page and view switches, the toolbar's buttons, the keys, the split-point
// picker and what the window's opening and activation send.

#include "app/Access_Module.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "controls/ButtonClass.h"
#include "controls/GrandPiano_Cl.h"
#include "controls/LedClass.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Rodev_Combo.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "core/SequencerSteps.h"
#include "core/ShowingGuard.h"
#include "core/ValueCaptions.h"
#include "core/Stores.h"
#include "editor/EditX.h"
#include "editor/EditorSwitching.h"
#include "editor/KvrCon.h"
#include "editor/LedClass_V.h"
#include "editor/Par_Module.h"
#include "editor/SequencerPageKnob.h"
#include "editor/SplitW.h"
#include "files/PreferenceFile.h"
#include "editor/ToolBarClass.h"
#include "editor/VoicePanels.h"
#include "editor/Voice_Class.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "midi/VPianoView.h"
#include "sequencer/SeqAE.h"
#include "support/HostileTexts.h"
#include "support/MidiViewFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace Program_Module;

namespace {

struct KeyNotes : ComputerKeyNotesView
{
    std::vector<int> codes;
    void PlayNoteON(int code) override { codes.push_back(code); }
};

// Everything the editor window needs, before it is made: fresh stores, the
// port layer on a fake synth, the catalogue and the control table, the
// router, and the windows the toolbar's command buttons open, counted.
class EditorSetting : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    KeyNotes notes;
    std::optional<Views::Registration<ComputerKeyNotesView>> notesRegistration;
    std::map<Access_Module::Window, int> opened;

    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
        world = TestMidi::openFakeSynthPorts();
        Declarations::LoadLabels();
        MapModule::MphPam();
        Par_Module::InitializeParameters();
        Access_Module::install();
        TMAIN::install();
        EditX::makeSequencerPage = SeqAE::make;
        notesRegistration.emplace(&notes);
        using Access_Module::Window;
        for (Window w : {Window::writesnd, Window::writeCmb, Window::VPiano})
            Access_Module::setWindowOpener(w, [this, w] { ++opened[w]; });
        Pref_Module::Pref_Control[1] = 1; // knobs follow a vertical drag
    }

    void TearDown() override
    {
        using Access_Module::Window;
        for (Window w : {Window::writesnd, Window::writeCmb, Window::VPiano})
            Access_Module::setWindowOpener(w, {});
    }

    // The sysex messages sent to the synth, as hex.
    QStringList sysexSent() const
    {
        QStringList out;
        for (const QByteArray &m : world->sentToSynth()) {
            if (m.startsWith('\xF0'))
                out << QString::fromLatin1(m.toHex(' '));
        }
        return out;
    }
};

class EditorWindow : public EditorSetting
{
protected:
    EditX *editor = nullptr;

    // The sequencer page the window hosts.
    SeqAE *page() const { return static_cast<SeqAE *>(editor->SQQ); }

    void SetUp() override
    {
        EditorSetting::SetUp();
        editor = EditX::accessor();
        // The window lives for the whole run: each test starts from the
        // voice panels of program mode, both modes in the full view.
        for (const char *s : {"page 0", "mode 49", "full", "mode 48", "full"})
            step(QString::fromLatin1(s));
        world->clearSent();
    }

    // Shows the window and lets its activation's request go out, then forgets
    // what was sent.
    void showEditor()
    {
        EditX::showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(200);
        world->clearSent();
    }

    // The editor's panels that are not hidden, as "PEA0@0,23".
    QStringList shownPanels() const
    {
        QStringList out;
        auto add = [&out](const auto &panels) {
            for (Voice_Class *p : panels) {
                if (!p->isHidden())
                    out << QStringLiteral("%1@%2,%3").arg(p->objectName()).arg(p->x()).arg(p->y());
            }
        };
        add(editor->PEA);
        add(editor->CEA);
        add(editor->MEA);
        if (!page()->isHidden())
            out << QStringLiteral("SQQ@%1,%2").arg(page()->x()).arg(page()->y());
        return out;
    }

    // Runs one step of a switching script: "mode 49", "layer 200",
    // "wide"/"full" (the view), "page 1"/"page 0", "toggle" (SwitchPanels),
    // "key Home" and the like, "router 901 2".
    void step(const QString &command)
    {
        const QStringList w = command.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("mode"))
            Module_Conf::Switch_Mode(w[1].toInt(), false);
        else if (w[0] == QLatin1String("layer"))
            Module_Conf::Switch_Layers(w[1].toInt());
        else if (w[0] == QLatin1String("wide"))
            Module_Conf::Switch_View(true);
        else if (w[0] == QLatin1String("full"))
            Module_Conf::Switch_View(false);
        else if (w[0] == QLatin1String("page"))
            Module_Conf::Switch_Panels(w[1].toInt());
        else if (w[0] == QLatin1String("toggle"))
            editor->SwitchPanels();
        else if (w[0] == QLatin1String("router"))
            Access_Module::Access(w[1].toInt(), w[2].toInt());
        else if (w[0] == QLatin1String("seemore"))
            editor->ToolBarC->SeeMore->setValue(w[1].toInt());
        else
            ADD_FAILURE() << "unknown step " << command.toStdString();
    }
};

TEST_F(EditorWindow, OpensHiddenInProgramModeOnLayerAWithPROGRAMLit)
{
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Rodev"));
    EXPECT_EQ(Rodev_Mode, ModeProgram);
    EXPECT_EQ(Layer_ID, 0);
    EXPECT_EQ(Declarations::Panel_Mode, 0);
    EXPECT_EQ(shownPanels(), QStringList{QStringLiteral("PEA0@0,23")});
    EXPECT_EQ(editor->PEA[0]->size(), QSize(1148, 670));
    EXPECT_TRUE(editor->ToolBarC->ButtM[0]->mValue);
    EXPECT_FALSE(editor->ToolBarC->ButtM[1]->mValue);
    EXPECT_TRUE(editor->ToolBarC->SeeMore->isHidden());
}

// Making the window asks for the mode and, a moment later, for the edit
// buffer; showing it asks for the edit buffer once more. The two edit-buffer
// requests go out as one only when the window shows within 100 ms of being
// made, which a busy machine need not manage, so the first is let out before
// the window shows.
TEST_F(EditorSetting, OpeningSendsTheModeMessageOnceAndShowingOneEditBufferRequest)
{
    const QString mode = QStringLiteral("f0 01 26 30 f7");
    const QString editBuffer = QStringLiteral("f0 01 26 06 f7");
    EditX::accessor();
    EXPECT_EQ(sysexSent(), QStringList{mode});
    EXPECT_TRUE(TestSupport::waitUntil([this] { return sysexSent().size() > 1; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(sysexSent(), (QStringList{mode, editBuffer}));
    EditX::showWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(EditX::current()));
    QTest::qWait(300);
    EXPECT_EQ(sysexSent(), (QStringList{mode, editBuffer, editBuffer}));
}

// Activation asks for the edit buffer of the layer or voice edited; nothing
// in multi mode.
TEST_F(EditorWindow, ActivationRequestsTheEditBufferByLayerNotByMode)
{
    struct Case
    {
        const char *steps;
        const char *request;
    };
    const Case cases[] = {
        {"mode 48", "f0 01 26 06 f7"},
        {"mode 48;layer 200", "f0 01 26 06 f7"},
        {"mode 49;layer 1024", "f0 01 26 38 f7"},
        {"mode 49;mode 100", ""},
        {"mode 48;mode 100", ""},
    };
    for (const Case &c : cases) {
        for (const QString &s : QString::fromLatin1(c.steps).split(QLatin1Char(';')))
            step(s);
        world->clearSent();
        editor->Event_Activate();
        editor->Event_Activate();
        QTest::qWait(250);
        const QStringList expected = *c.request ? QStringList{QString::fromLatin1(c.request)} : QStringList{};
        EXPECT_EQ(sysexSent(), expected) << c.steps;
    }
}

TEST_F(EditorWindow, PanelsOfEachModeAndTheirPlaces)
{
    struct Case
    {
        const char *steps;
        QStringList shown;
        int layer;
        int page;
        bool seeMore;
    };
    const Case cases[] = {
        {"mode 48", {"PEA0@0,23"}, 0, 0, false},
        {"mode 49", {"CEA0@0,23"}, 0x200, 0, false},
        {"mode 49;mode 100", {}, 0x200, 0, false},
        {"mode 48;wide", {"PEA0@0,23", "PEA1@0,195"}, 0, 0, true},
        {"mode 49;wide", {"CEA0@0,23", "CEA1@0,195", "CEA2@0,367", "CEA3@0,539"}, 0x200, 0, true},
        // The full view shows the layer or voice edited.
        {"mode 48;layer 200", {"PEA0@0,23"}, 200, 0, false},
        {"mode 49;router 901 2", {"CEA0@0,23"}, 0x400, 0, false},
        // In the wide view a layer switch changes only Layer_ID.
        {"mode 48;wide;layer 200", {"PEA0@0,23", "PEA1@0,195"}, 200, 0, true},
        // Back to the full view the layer named stays the one shown.
        {"mode 48;layer 200;wide;full", {"PEA0@0,23"}, 200, 0, false},
        {"mode 49;wide;router 901 3;full", {"CEA0@0,23"}, 0x500, 0, false},
        // The sequencer page and back, in the view the panels had.
        {"mode 48;page 1", {"SQQ@0,23"}, 0, 1, false},
        {"mode 48;wide;toggle", {"SQQ@0,23"}, 0, 1, false},
        {"mode 48;wide;toggle;toggle", {"PEA0@0,23", "PEA1@0,195"}, 0, 0, true},
        {"mode 49;page 1;router 901 1", {"SQQ@0,23"}, 0x300, 1, false},
        {"mode 100;page 1", {"SQQ@0,23"}, 0, 1, false},
        // Every mode switch ends on the voice panels.
        {"mode 48;page 1;mode 49", {"CEA0@0,23"}, 0x200, 0, false},
        // Each mode keeps its view.
        {"mode 48;wide;mode 49;full;mode 48", {"PEA0@0,23", "PEA1@0,195"}, 0, 0, true},
    };
    for (const Case &c : cases) {
        // Both modes back to the full view first.
        for (const char *s : {"mode 49", "full", "mode 48", "full"})
            step(QString::fromLatin1(s));
        for (const QString &s : QString::fromLatin1(c.steps).split(QLatin1Char(';')))
            step(s);
        EXPECT_EQ(shownPanels(), c.shown) << c.steps;
        EXPECT_EQ(Layer_ID, c.layer) << c.steps;
        EXPECT_EQ(Declarations::Panel_Mode, c.page) << c.steps;
        EXPECT_EQ(!editor->ToolBarC->SeeMore->isHidden(), c.seeMore) << c.steps;
    }
}

// The window opens at a size that shows every panel of every mode and view
// whole: the four combo strips too, the last one's captions and value boxes.
TEST_F(EditorWindow, TheDefaultSizeShowsEveryPanelWhole)
{
    showEditor();
    const QSize opened = editor->client->size();
    for (const char *steps : {"mode 48;full", "mode 48;wide", "mode 49;full", "mode 49;wide"}) {
        for (const QString &s : QString::fromLatin1(steps).split(QLatin1Char(';')))
            step(s);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->client->size(), opened) << steps;
        int panelsShown = 0;
        for (Voice_Class *panel : editor->modePanels()) {
            if (panel->isHidden())
                continue;
            ++panelsShown;
            // The wide view's strips run on sideways under the scroll bar.
            const QRect area = panel->H_O_R ? QRect(panel->x(), panel->y(), editor->client->width(), panel->height())
                                            : panel->geometry();
            EXPECT_TRUE(editor->client->rect().contains(area)) << steps << " " << panel->objectName().toStdString();
        }
        EXPECT_EQ(panelsShown, QString::fromLatin1(steps) == QLatin1String("mode 49;wide") ? 4 : steps[8] == 'w' ? 2 : 1);
    }
    for (const char *s : {"mode 49", "full", "mode 48", "full"})
        step(QString::fromLatin1(s));
}

TEST_F(EditorWindow, FullViewShowsTheLayerNamedAndWideViewStartsTheScrollBarAtZero)
{
    step("mode 48");
    step("layer 200");
    EXPECT_EQ(editor->PEA[0]->L_ID, 200);
    step("wide");
    step("seemore 3");
    EXPECT_EQ(editor->PEA[0]->x(), -1710);
    EXPECT_EQ(editor->PEA[1]->x(), -1710);
    step("full");
    EXPECT_EQ(editor->PEA[0]->L_ID, 200);
    EXPECT_EQ(Layer_ID, 200);
    step("wide");
    EXPECT_EQ(editor->ToolBarC->SeeMore->value(), 0);
    EXPECT_EQ(editor->PEA[0]->x(), 0);
    EXPECT_EQ(editor->PEA[0]->L_ID, 0);
    EXPECT_EQ(editor->PEA[1]->L_ID, 200);
}

TEST_F(EditorWindow, ScrollBarSlidesOnlyTheWidePanels)
{
    const int offsets[8] = {0, -590, -1140, -1710, -2280, -2860, -3420, -3815};
    step("mode 49");
    step("wide");
    for (int v = 7; v >= 0; --v) {
        step(QStringLiteral("seemore %1").arg(v));
        for (Voice_Class *p : editor->CEA)
            EXPECT_EQ(p->x(), offsets[v]) << v;
    }
    step("full");
    editor->ToolBarC->SeeMore->setValue(5);
    EXPECT_EQ(editor->CEA[0]->x(), 0);
    step("wide");
    step("page 1");
    editor->ToolBarC->SeeMore->setValue(2);
    EXPECT_EQ(editor->CEA[0]->x(), -10000);
}

TEST_F(EditorWindow, ToolbarCommandButtonsSendTheirCodes)
{
    showEditor();
    using Access_Module::Window;
    struct Case
    {
        const char *steps;
        int button;
        Window opened;
    };
    const Case cases[] = {
        {"mode 48", 3, Window::writesnd},
        {"mode 48;layer 200", 3, Window::writesnd},
        {"mode 49", 3, Window::writeCmb},
        {"mode 49;mode 100", 3, Window::writeCmb}, // Layer_ID, not the mode
        {"mode 48;mode 100", 3, Window::writesnd},
        {"mode 48", 7, Window::VPiano},
        {"mode 49", 7, Window::VPiano},
        {"mode 49;mode 100", 7, Window::VPiano},
    };
    for (const Case &c : cases) {
        for (const QString &s : QString::fromLatin1(c.steps).split(QLatin1Char(';')))
            step(s);
        opened.clear();
        QTest::mouseClick(editor->ToolBarC->TBar[static_cast<size_t>(c.button)], Qt::LeftButton);
        EXPECT_EQ(opened, (std::map<Window, int>{{c.opened, 1}})) << c.steps << " button " << c.button;
    }
    EXPECT_EQ(ToolBarClass::commandFor(700, 0x300), 700);
    EXPECT_EQ(ToolBarClass::commandFor(504, 0), 504);
}

TEST_F(EditorWindow, ModeButtonsSwitchWithRequestsEvenToTheModeInForce)
{
    showEditor();
    ToolBarClass::Host host;
    int notices = 0;
    int banks = 0;
    host.showBankBrowser = [&banks] { ++banks; };
    editor->ToolBarC->setHost(host);

    QTest::mouseClick(editor->ToolBarC->ButtM[0], Qt::LeftButton);
    EXPECT_EQ(sysexSent(), QStringList{QStringLiteral("f0 01 26 30 f7")});
    QTest::mouseClick(editor->ToolBarC->ButtM[1], Qt::LeftButton);
    EXPECT_EQ(Rodev_Mode, ModeCombo);
    EXPECT_TRUE(editor->ToolBarC->ButtM[1]->mValue);
    EXPECT_FALSE(editor->ToolBarC->ButtM[0]->mValue);
    EXPECT_EQ(sysexSent().last(), QStringLiteral("f0 01 26 31 f7"));
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&notices] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                notices += box->objectName() == QLatin1String("MultiNotice") ? 1 : 0;
                box->accept();
            }
        });
        QTest::mouseClick(editor->ToolBarC->ButtM[2], Qt::LeftButton);
    }
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(Rodev_Mode, ModeMulti);
    EXPECT_TRUE(editor->ToolBarC->ButtM[2]->mValue);
    QTest::mouseClick(editor->ToolBarC->MBarB, Qt::LeftButton);
    EXPECT_EQ(banks, 1);
}

TEST_F(EditorWindow, ViewArrowTogglesTheViewExceptOnTheSequencerPage)
{
    ToolBarClass *bar = editor->ToolBarC;
    // Points on the arrow's border are outside it.
    EXPECT_FALSE(bar->Event_MouseDown(880, 10));
    EXPECT_FALSE(bar->Event_MouseDown(889, 20));
    // A press released outside changes nothing.
    EXPECT_TRUE(bar->Event_MouseDown(889, 10));
    bar->Event_MouseUp(950, 10);
    EXPECT_FALSE(editor->PEA[0]->H_O_R);
    // A click switches to the wide view, and back.
    EXPECT_TRUE(bar->Event_MouseDown(889, 10));
    bar->Event_MouseUp(889, 11);
    EXPECT_TRUE(editor->PEA[0]->H_O_R);
    EXPECT_FALSE(bar->arrowPointsDown());
    bar->TBarArr_Click();
    EXPECT_FALSE(editor->PEA[0]->H_O_R);
    EXPECT_TRUE(bar->arrowPointsDown());
    step("page 1");
    bar->TBarArr_Click();
    EXPECT_FALSE(editor->PEA[0]->H_O_R);
    EXPECT_TRUE(bar->arrowPointsDown());
}

// Keys as (mode, view, layer, key) -> (result, layer after, scroll value).
TEST_F(EditorWindow, KeysSwitchPagesViewsLayersAndScroll)
{
    struct Case
    {
        const char *steps;
        int key;
        bool result;
        int layer;
        int seeMore;
        int page;
    };
    const int Home = 1, End = 4, Up = 11, Down = 12;
    const Case cases[] = {
        {"mode 48", Up, false, 200, 0, 0},
        {"mode 48;layer 200", Down, false, 0, 0, 0},
        {"mode 48", Down, false, 200, 0, 0},
        {"mode 49", Up, false, 0x300, 0, 0},
        {"mode 49", Down, false, 0x500, 0, 0},
        {"mode 49;router 901 3", Up, false, 0x200, 0, 0},
        {"mode 49;router 901 2", Down, false, 0x300, 0, 0},
        {"mode 48;wide", Down, true, 0, 1, 0},
        {"mode 48;wide;seemore 7", Down, true, 0, 7, 0},
        {"mode 49;wide", Up, true, 0x200, 0, 0},
        {"mode 49;wide;seemore 3", Up, true, 0x200, 2, 0},
        // Multi mode never scrolls; it steps Layer_ID from what it holds.
        {"mode 49;wide;mode 100", Up, false, 0x300, 0, 0},
        // The sequencer page: the hidden scroll bar still steps in the wide view.
        {"mode 48;wide;page 1", Down, true, 0, 1, 1},
        {"mode 48;page 1", Up, false, 200, 0, 1},
        {"mode 48", Home, false, 0, 0, 1},
        {"mode 48;page 1", Home, false, 0, 0, 0},
        {"mode 48;page 1", End, false, 0, 0, 1},
    };
    for (const Case &c : cases) {
        for (const char *s : {"mode 49", "full", "mode 48", "full"})
            step(QString::fromLatin1(s));
        for (const QString &s : QString::fromLatin1(c.steps).split(QLatin1Char(';')))
            step(s);
        const bool result = editor->Event_KeyDown(QString(QChar(c.key)));
        EXPECT_EQ(result, c.result) << c.steps << " key " << c.key;
        EXPECT_EQ(Layer_ID, c.layer) << c.steps << " key " << c.key;
        EXPECT_EQ(editor->ToolBarC->SeeMore->value(), c.seeMore) << c.steps << " key " << c.key;
        EXPECT_EQ(Declarations::Panel_Mode, c.page) << c.steps << " key " << c.key;
    }
    step("mode 48");
    step("full");
    editor->Event_KeyDown(QString(QChar(End)));
    EXPECT_TRUE(editor->PEA[0]->H_O_R);
}

TEST_F(EditorWindow, OtherKeysPlayNotesAndAKeyWithoutTextDoesNothing)
{
    showEditor();
    EXPECT_FALSE(editor->Event_KeyDown(QStringLiteral("z")));
    EXPECT_FALSE(editor->Event_KeyDown(QStringLiteral("Z")));
    EXPECT_EQ(notes.codes, (std::vector<int>{'z', 'Z'}));
    const int layer = Layer_ID;
    EXPECT_FALSE(editor->Event_KeyDown(QString()));
    QTest::keyClick(editor, Qt::Key_Shift);
    EXPECT_EQ(notes.codes.size(), 2u);
    EXPECT_EQ(Layer_ID, layer);
    EXPECT_EQ(Declarations::Panel_Mode, 0);
    // Real key events reach the handler.
    QTest::keyClick(editor, Qt::Key_PageUp);
    EXPECT_EQ(Layer_ID, 200);
    QTest::keyClick(editor, Qt::Key_Home);
    EXPECT_EQ(Declarations::Panel_Mode, 1);
}

TEST_F(EditorWindow, SyncModeShowsTheLinkOnTheFirstPanelAndThePage)
{
    // The page, once shown, follows the flag while it is hidden too.
    for (const char *s : {"page 1", "page 0", "mode 49"})
        step(QString::fromLatin1(s));
    editor->SyncMode(2, true);
    EXPECT_TRUE(SyncV[2]);
    EXPECT_TRUE(editor->CEA[0]->SLed[2]->mValue);
    // The flag is one for every panel: each LED of it shows it.
    EXPECT_TRUE(editor->PEA[0]->SLed[2]->mValue);
    EXPECT_TRUE(page()->SLed[2]->Value());
    editor->SyncMode(2, false);
    EXPECT_FALSE(SyncV[2]);
    EXPECT_FALSE(page()->SLed[2]->Value());
    EXPECT_FALSE(editor->CEA[0]->SLed[2]->mValue);
}

// The sequencer page's "Sync Adj." LEDs and the panels' link LEDs are one
// flag each: a click on any of them links or unlinks, and all of them show
// it; an edit then reaches the linked layer.
TEST_F(EditorWindow, ThePageAndThePanelsShowAndChangeOneLinkFlag)
{
    showEditor();
    Voice_Class *mini = editor->panels().EAsm;
    ASSERT_NE(mini, nullptr);
    const auto clickPage = [this] { QTest::mouseClick(page()->SLed[0], Qt::LeftButton); };
    const auto clickPanel = [this] {
        const QRect led = editor->PEA[0]->SLed[0]->drawnArea();
        QTest::mouseClick(editor->PEA[0], Qt::LeftButton, {}, led.center());
    };
    const auto clickSmallPanel = [mini] {
        const QPointF led = QPointF(mini->SLed[0]->drawnArea().center()) * mini->ScaleWN;
        QTest::mouseClick(mini, Qt::LeftButton, {}, led.toPoint());
    };
    struct Case
    {
        const char *what;
        int page;
        std::function<void()> click;
        bool linked;
    };
    const Case cases[] = {
        {"the page's LED", 1, clickPage, true},
        {"the page's LED again", 1, clickPage, false},
        {"the small panel's LED on the page", 1, clickSmallPanel, true},
        {"the page's LED after it", 1, clickPage, false},
        {"the page's LED, then to the panels", 1, clickPage, true},
        {"the panel's LED", 0, clickPanel, false},
        {"the panel's LED again", 0, clickPanel, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Showing the page sets its layer up afresh, links cleared: only a
        // change of page here.
        if (Declarations::Panel_Mode != c.page)
            step(QStringLiteral("page %1").arg(c.page));
        QCoreApplication::processEvents();
        c.click();
        QCoreApplication::processEvents();
        EXPECT_EQ(SyncV[0], c.linked);
        EXPECT_EQ(page()->SLed[0]->Value(), c.linked);
        EXPECT_EQ(editor->PEA[0]->SLed[0]->mValue, c.linked);
        EXPECT_EQ(mini->SLed[0]->mValue, c.linked);
    }

    // Linked (from the page, then on the panels), an edit of layer A on the
    // panel reaches layer B.
    ASSERT_TRUE(SyncV[0]);
    world->clearSent();
    KvrCon &glide = *editor->PEA[0]->control(3);
    const QPoint centre(glide.Left + glide.width / 2, glide.Top + glide.Height / 2);
    QTest::mousePress(editor->PEA[0], Qt::LeftButton, {}, centre);
    QTest::mouseMove(editor->PEA[0], centre - QPoint(0, 5));
    QTest::mouseRelease(editor->PEA[0], Qt::LeftButton, {}, centre - QPoint(0, 5));
    const QByteArray &data = Declaration_Module::T4_PRGE[0]->Data;
    EXPECT_EQ(data.at(200 + 3), data.at(3));
    EXPECT_EQ(world->sentToSynth().size(), 8);
    editor->SyncMode(0, false);
}

// A mode switch clears every edit link; the link LEDs of every panel go out
// with them, so that a lit LED always means a live link.
TEST_F(EditorWindow, AModeSwitchPutsTheLinkLedsOutWithTheLinks)
{
    step("mode 49");
    editor->SyncMode(1, true);
    editor->SyncMode(3, true);
    ASSERT_TRUE(editor->CEA[0]->SLed[3]->mValue);
    for (const char *mode : {"mode 48", "mode 49"}) {
        step(QString::fromLatin1(mode));
        for (Voice_Class *panel : editor->panels().all())
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(panel->SLed[i]->mValue, SyncV[i]) << mode << " " << panel->objectName().toStdString();
        EXPECT_FALSE(editor->CEA[0]->SLed[3]->mValue) << mode;
    }
}

// The panels' own buttons reach the editor: layer and voice buttons the
// router, the view arrow the view switch, "Sequencer" the page switch.
TEST_F(EditorWindow, PanelButtonsSwitchLayersViewsAndPages)
{
    struct Case
    {
        const char *mode;
        QPoint click; // on the mode's first panel
        int layer;
        bool wide;
        int page;
    };
    const Case cases[] = {
        {"mode 48", {636, 92}, 200, false, 0},  // "Layer B"
        {"mode 49", {766, 119}, 0x400, false, 0}, // "Voice 3"
        {"mode 49", {615, 82}, 0x200, true, 0},  // the view arrow
        {"mode 48", {951, 62}, 0, false, 1},     // "Sequencer"
    };
    for (const Case &c : cases) {
        step(QStringLiteral("page 0"));
        step(QStringLiteral("full"));
        step(QString::fromLatin1(c.mode));
        QTest::mouseClick(editor->firstPanel(), Qt::LeftButton, {}, c.click);
        EXPECT_EQ(Layer_ID, c.layer) << c.mode << " " << c.click.x();
        EXPECT_EQ(editor->firstPanel()->H_O_R, c.wide) << c.mode << " " << c.click.x();
        EXPECT_EQ(Declarations::Panel_Mode, c.page) << c.mode << " " << c.click.x();
        if (c.page == 0) {
            EXPECT_EQ(editor->firstPanel()->L_ID, c.layer) << c.mode << " " << c.click.x();
        }
    }
    step(QStringLiteral("page 0"));
}

// The sequencer page holds the small voice panel: the full panel at 0.4 on
// the layer or voice the page shows, with what the road and a shown record
// bring, and nothing sent for either.
TEST_F(EditorWindow, TheSequencerPageShowsItsLayerOnTheSmallPanel)
{
    step("mode 49");
    step("router 901 2");
    step("page 1");
    auto *mini = qobject_cast<Voice_Class *>(page()->EAsm);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini, editor->panels().EAsm);
    EXPECT_EQ(mini->parentWidget(), page());
    EXPECT_EQ(mini->geometry(), QRect(653, 165, 459, 268));
    EXPECT_FALSE(mini->isHidden());
    EXPECT_TRUE(mini->SAM);
    EXPECT_EQ(mini->L_ID, 0x400);
    EXPECT_EQ(mini->VoiceNo, 2);
    EXPECT_FALSE(mini->H_O_R);

    constexpr int Glide = 3;
    KvrCon *glide = mini->control(Glide);
    ASSERT_NE(glide, nullptr);
    world->clearSent();
    {
        const Declarations::ShowingGuard showing;
        const int value = glide->mValue == glide->Max ? glide->Min : glide->Max;
        Program_Module::PRG_Parameter(0, 0x400 + Glide, value);
        EXPECT_EQ(glide->mValue, value);
        // Another voice's change leaves the small panel as it was.
        Program_Module::PRG_Parameter(0, 0x300 + Glide, glide->Max == value ? glide->Min : glide->Max);
        EXPECT_EQ(glide->mValue, value);
    }
    // A record shown while the page is up fills the small panel and the
    // page's own controls from the voice shown.
    Rodev_Combo &combo = *Declaration_Module::T4_CMBE;
    combo.Data[0x200 + Glide] = static_cast<char>(glide->Min + 1);
    combo.Data[0x200 + 101] = 100;
    combo.Display();
    EXPECT_EQ(glide->mValue, glide->Min + 1);
    EXPECT_EQ(page()->controlValue(101), 100);
    EXPECT_TRUE(world->sentToSynth().isEmpty());

    // The small panel's view arrow leaves the page as it is.
    QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(246, 30));
    EXPECT_EQ(Declarations::Panel_Mode, 1);
    EXPECT_EQ(shownPanels(), QStringList{QStringLiteral("SQQ@0,23")});

    // Layer B of a program: row 1.
    step("mode 48");
    step("router 900 1");
    step("page 1");
    EXPECT_EQ(mini->L_ID, 200);
    EXPECT_EQ(mini->VoiceNo, 1);
    EXPECT_EQ(mini->geometry(), QRect(653, 165, 459, 268));
    step("page 0");
}

// The toolbar's menus reach the page switch and the view arrow through the
// editor; the page's status line names a control by its caption and value.
TEST_F(EditorWindow, ThePageAndItsStatusLineReachTheEditor)
{
    auto pageCommand = [](void (EditorPageCommands::*command)()) {
        Views::notify<EditorPageCommands>([command](EditorPageCommands &e) { (e.*command)(); });
    };
    pageCommand(&EditorPageCommands::SwitchPanels);
    EXPECT_EQ(Declarations::Panel_Mode, 1);
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(page()->pos(), QPoint(0, 23));

    const int row = page()->panelRow();
    const KvrCon &tempo = *Par_Module::sequencerControl(row, 101);
    ASSERT_FALSE(tempo.Caption.isEmpty());
    page()->statusFrom(row, 101);
    EXPECT_EQ(page()->statusText(), tempo.Caption + QStringLiteral(":   ") + tempo.ValueLabel);

    pageCommand(&EditorPageCommands::SwitchPanels);
    EXPECT_EQ(Declarations::Panel_Mode, 0);
    EXPECT_TRUE(page()->isHidden());
    const bool wide = editor->PEA[0]->H_O_R;
    pageCommand(&EditorPageCommands::TBarArr_Click);
    EXPECT_NE(editor->PEA[0]->H_O_R, wide);
}

// A change made on the sequencer page shows on its status line with the new
// value: the page's own knob and menus, and the controls of its small panel.
TEST_F(EditorWindow, TheStatusLineShowsTheValueJustSet)
{
    struct Case
    {
        int offset;
        int before, after;
        QString shown; // the status line after the change
    };
    const Case cases[] = {
        {101, 120, 130, QStringLiteral("Tempo:   130 bpm")},
        {107, 0, 1, QStringLiteral("Destination:   ") + Module_ValCaps::PARAM_LAB(77, 1)},
        {110, 1, 0, QStringLiteral("Destination:   ") + Module_ValCaps::PARAM_LAB(80, 0)},
        {3, 40, 41, QStringLiteral("Glide:   41")},
    };
    step("page 1");
    ASSERT_EQ(page()->panelRow(), 0);
    for (const Case &c : cases) {
        Program_Module::PRG_Parameter(0, c.offset, c.before);
        Program_Module::PRG_Parameter(0, c.offset, c.after);
        EXPECT_EQ(page()->statusText().toStdString(), c.shown.toStdString()) << c.offset;
    }
    // A step, which no control names, leaves the line as it was.
    Seq_Module::writeStep(0, 3, 17);
    EXPECT_EQ(page()->statusText().toStdString(), cases[3].shown.toStdString());
    step("page 0");
}

TEST_F(EditorWindow, AKnobDraggedOnLayerASendsItsParameter)
{
    showEditor();
    auto stored = [](int offset) { return static_cast<unsigned char>(Declaration_Module::T4_PRGE[0]->Data.at(offset)); };
    KvrCon *knob = nullptr;
    for (int offset = 0; offset < Par_Module::PanelControlCount && !knob; ++offset) {
        KvrCon *c = Par_Module::panelControl(0, offset);
        if (c && c->Visible && c->CntType == KvrCon::KindKnob && c->Max - stored(offset) >= 10)
            knob = c;
    }
    ASSERT_NE(knob, nullptr);
    const int before = stored(knob->xIndex);
    const QPoint centre(knob->Left + knob->width / 2, knob->Top + knob->Height / 2);
    QTest::mousePress(editor->PEA[0], Qt::LeftButton, {}, centre);
    QTest::mouseMove(editor->PEA[0], centre - QPoint(0, 10));
    QTest::mouseRelease(editor->PEA[0], Qt::LeftButton, {}, centre - QPoint(0, 10));
    EXPECT_EQ(stored(knob->xIndex), before + 10);
    const QList<QByteArray> m = world->sentToSynth();
    ASSERT_GE(m.size(), 4);
    auto data = [&m](qsizetype i) { return static_cast<unsigned char>(m[i].at(2)); };
    const qsizetype last = m.size() - 4;
    EXPECT_EQ(data(last) * 128 + data(last + 1), MapModule::outgoingNrpn(knob->xIndex));
    EXPECT_EQ(data(last + 2) * 128 + data(last + 3), before + 10);
    EXPECT_EQ(knob->mValue, before + 10);
}

// The sequencer page's own controls are the control table's sequencer row of
// the layer the page shows: the tempo knob dragged on layer B's page edits
// layer B's tempo and shows the new value.
TEST_F(EditorWindow, ThePageTempoKnobEditsTheLayerThePageShows)
{
    showEditor();
    step("router 900 1");
    step("toggle");
    ASSERT_EQ(Layer_ID, 200);
    ASSERT_EQ(page()->panelRow(), 1);
    for (int p : SequencerPageKnob::Offsets)
        EXPECT_NE(page()->control(p), nullptr) << p;

    KvrCon &tempo = *Par_Module::sequencerControl(1, 101);
    ASSERT_EQ(tempo.CntType, KvrCon::KindKnob);
    auto stored = [] { return static_cast<unsigned char>(Declaration_Module::T4_PRGE[0]->Data.at(200 + 101)); };
    const int before = stored();
    const char layerATempo = Declaration_Module::T4_PRGE[0]->Data.at(101);
    const int turn = tempo.Max - before >= 10 ? 10 : -10;
    const QPoint centre(tempo.Left + tempo.width / 2, tempo.Top + tempo.Height / 2);
    EXPECT_EQ(page()->FindControl(centre.x(), centre.y()), 101);
    world->clearSent();
    QTest::mousePress(page(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(page(), centre - QPoint(0, turn));
    QTest::mouseRelease(page(), Qt::LeftButton, {}, centre - QPoint(0, turn));
    EXPECT_EQ(stored(), before + turn);
    EXPECT_EQ(tempo.mValue, before + turn);
    EXPECT_GE(world->sentToSynth().size(), 4);
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->Data.at(101), layerATempo);
}

TEST_F(EditorWindow, CloseAsksUnlessQuittingAndNoKeepsTheWindow)
{
    EXPECT_FALSE(editor->Event_CancelClose(true));
    QStringList asked;
    auto answer = [&asked](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&asked, button] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(button)->click();
            }
        });
    };
    answer(QMessageBox::No);
    EXPECT_TRUE(editor->Event_CancelClose(false));
    answer(QMessageBox::Yes);
    EXPECT_FALSE(editor->Event_CancelClose(false));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Are you sure you want to exit?")}));
    answer(QMessageBox::No);
    editor->show();
    editor->close();
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorWindow, SplitPointPickerSetsTheParameterAndClosesOnTheSameKeyTwice)
{
    struct Case
    {
        int parameter;
        std::vector<int> keys;
        int stored;     // the byte at `parameter` afterwards
        bool open;      // the picker still open
    };
    const Case cases[] = {
        {99, {60}, 60, true},
        {99, {60, 60}, 60, false},
        {99, {60, 62, 62}, 62, false},
        {99, {127}, 120, true},
        {296, {127}, 127, true},
        {96, {0}, 0, false}, // a new picker remembers key 0
    };
    for (const Case &c : cases) {
        SplitW::accessor()->ShowMe(c.parameter, 100, 100);
        for (int key : c.keys) {
            SplitW *picker = SplitW::current();
            ASSERT_NE(picker, nullptr);
            Q_EMIT picker->GrandPiano_Cl1->KeyON(key);
            Q_EMIT picker->GrandPiano_Cl1->KeyOFF(key);
        }
        EXPECT_EQ(static_cast<unsigned char>(Declaration_Module::T4_PRGE[0]->Data.at(c.parameter)), c.stored)
            << c.parameter;
        EXPECT_EQ(SplitW::current() != nullptr, c.open) << c.parameter;
        EXPECT_EQ(Declaration_Module::Win_split, c.open ? 1 : 0) << c.parameter;
        SplitW::closePicker();
        QApplication::processEvents();
    }
    // The parameter goes to the synth; the editor's activation closes the picker.
    world->clearSent();
    SplitW::accessor()->ShowMe(99, 10, 10);
    Q_EMIT SplitW::current()->GrandPiano_Cl1->KeyON(64);
    EXPECT_EQ(world->sentToSynth().size(), 4);
    editor->Event_Activate();
    EXPECT_EQ(SplitW::current(), nullptr);
    EXPECT_EQ(Declaration_Module::Win_split, 0);
}

TEST_F(EditorWindow, EachOpeningBringsThePickerToTheFrontActive)
{
    QWidget elsewhere; // another window of the program, in front meanwhile
    for (int opening = 0; opening < 3; ++opening) {
        SplitW::accessor()->ShowMe(opening == 1 ? 296 : 99, 100 + 10 * opening, 100);
        SplitW *picker = SplitW::current();
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker)) << opening;
        EXPECT_EQ(picker->pos(), QPoint(100 + 10 * opening, 100)) << opening;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    }
    SplitW::closePicker();
    QApplication::processEvents();
}

// While the MIDI service is off the line names that cause, as the message
// about it does, and not the ports.
TEST_F(EditorWindow, TheStatusLineNamesTheServerWhileItIsDown)
{
    showEditor();
    auto *status = editor->findChild<QLabel *>(QStringLiteral("SynthStatus"));
    ASSERT_NE(status, nullptr);
    world->stopped = true;
    world->connectedDestination.clear();
    world->tell(MidiPlatform::ServiceNews::ServiceLost);
    QApplication::processEvents();
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), MIDI_OSX_Module::serverStoppedText());
    world->stopped = false;
    world->tell(MidiPlatform::ServiceNews::ServiceBack);
    QApplication::processEvents();
    EXPECT_NE(status->text(), MIDI_OSX_Module::serverStoppedText());
}

// A note that names ports (whose names other programs choose) shows on one
// line by the name rule, cut with a "…" that shows where it is too wide.
TEST_F(EditorWindow, TheStatusLineShowsPortsNamesOnOneLineCutWithAnEllipsis)
{
    showEditor();
    auto *status = editor->findChild<QLabel *>(QStringLiteral("SynthStatus"));
    ASSERT_NE(status, nullptr);
    const int height = status->height();
    for (const HostileTexts::Case &c : HostileTexts::all()) {
        SCOPED_TRACE(c.what);
        const QString note = QStringLiteral("Connected again to %1: the port is back.").arg(c.text + c.text + c.text);
        Views::notify<SynthOutputView>([&note](SynthOutputView &view) { view.synthOutputNote(note); });
        QApplication::processEvents();
        EXPECT_EQ(status->text(), RecordNames::shown(note));
        EXPECT_EQ(status->height(), height);
        if (QFontMetrics(status->font()).horizontalAdvance(status->text()) > status->contentsRect().width()) {
            EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(
                status->text(), [status] { return status->grab().toImage(); },
                [status](const QString &text) { status->setText(text); }));
        }
    }
}

TEST_F(EditorWindow, TheStatusLineSaysTheSynthIsNotConnectedUntilAnOutputPortIsOpen)
{
    showEditor();
    auto *status = editor->findChild<QLabel *>(QStringLiteral("SynthStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible()) << "the fake synth's port is open";
    const int height = editor->height();

    struct Step
    {
        const char *what;
        std::function<void()> run;
        bool said;
    };
    const Step steps[] = {
        {"the port closed", [] { MIDI_OSX_Module::MIDI_OUT_OSX_DEACTIVATE(); }, true},
        {"opened again", [] { MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE(); }, false},
        {"no output port chosen", [] {
             MIDI_Module::MIDI_OUT_NUMBER = -1;
             MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
         }, true},
        {"said once only", [] { MIDI_OSX_Module::MIDI_OUT_OSX_DEACTIVATE(); }, true},
        {"chosen in MIDI Setup", [] {
             MIDI_Module::MIDI_OUT_NUMBER = 0;
             MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
         }, false},
    };
    for (const Step &s : steps) {
        s.run();
        QApplication::processEvents();
        EXPECT_EQ(MIDI_OSX_Module::synthOutputOpen(), !s.said) << s.what;
        EXPECT_EQ(status->isVisible(), s.said) << s.what;
        // The window grows by the line: the panels keep their whole area.
        EXPECT_EQ(editor->height(), height + (s.said ? status->height() : 0)) << s.what;
        EXPECT_GE(editor->client->height(), EditX::ClientHeight) << s.what;
    }
    const QString text = EditX::notConnectedText();
    for (const char *part : {"not connected", "MIDI Setup", "Ctrl+M"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    EXPECT_EQ(status->text(), text);
}

// A point on key k of the picker's key strip: a sharp in the strip's upper
// rows, a white key in its lower rows (octaves 63 pixels wide).
QPoint onKeyStrip(int key)
{
    static const int left[12] = {0, 6, 9, 15, 18, 27, 33, 36, 42, 45, 51, 54};
    static const bool sharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    const int s = key % 12;
    return {63 * (key / 12) + left[s] + 4, sharp[s] ? 10 : 40};
}

TEST_F(EditorWindow, EveryKeyClickedOnTheStripSetsThatKey)
{
    // The push-it note of layer B: no limit caps it.
    for (int key = 0; key < 128; ++key) {
        SplitW::accessor()->ShowMe(296, 10, 10);
        QTest::mouseClick(SplitW::current()->GrandPiano_Cl1, Qt::LeftButton, {}, onKeyStrip(key));
        EXPECT_EQ(static_cast<unsigned char>(Declaration_Module::T4_PRGE[0]->Data.at(296)), key) << key;
    }
    SplitW::closePicker();
    QApplication::processEvents();

    // The split point stops at 120; the same key clicked twice closes the picker.
    SplitW::accessor()->ShowMe(99, 10, 10);
    const QPointer<SplitW> picker = SplitW::current();
    QTest::mouseClick(picker->GrandPiano_Cl1, Qt::LeftButton, {}, onKeyStrip(127));
    EXPECT_EQ(static_cast<unsigned char>(Declaration_Module::T4_PRGE[0]->Data.at(99)), 120);
    EXPECT_EQ(SplitW::current(), picker.data());
    QTest::mouseClick(picker->GrandPiano_Cl1, Qt::LeftButton, {}, onKeyStrip(127));
    EXPECT_EQ(SplitW::current(), nullptr);
    EXPECT_EQ(Declaration_Module::Win_split, 0);
    QApplication::processEvents();
    EXPECT_TRUE(picker.isNull());
}

} // namespace
