#include "app/Access_Module.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "editor/ToolBarMenus.h"
#include "support/FakeFileDialogs.h"
#include "support/MenuTestText.h"
#include "support/MidiViewFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using TestMenus::shown;
using Access_Module::Window;

namespace {

// Every window and operation the toolbar's items reach, as a log.
struct Targets : SnapshotStore, RenameDialogView, LayerSwitchHandler, EditorPageCommands, LayerImportView
{
    QStringList log;
    void AddSnapShotPRG(const Rodev_program &) override { log << QStringLiteral("snapshot program"); }
    void AddSnapShotCMB(const Rodev_Combo &) override { log << QStringLiteral("snapshot combo"); }
    void Set_RenameP(const ProgramRef &, int, int, const QString &source) override { log << QStringLiteral("rename ") + source; }
    void Set_RenameC(const ComboRef &, int, int, const QString &source) override { log << QStringLiteral("rename ") + source; }
    void Switch_Layers(int layerId) override
    {
        log << QStringLiteral("layer %1").arg(layerId, 0, 16);
        Program_Module::Layer_ID = layerId;
    }
    void SwitchPanels() override { log << QStringLiteral("switch panels"); }
    void TBarArr_Click() override { log << QStringLiteral("view arrow"); }
    void ShowME(int layerId, const QByteArray &held) override
    {
        log << QStringLiteral("import %1 %2").arg(layerId, 0, 16).arg(held.size());
        imported = held;
    }
    QByteArray imported;
};

class ToolBar : public TestMidi::MidiFixture
{
protected:
    FakeFileDialogs dialogs;
    Targets targets;
    std::optional<TestMidi::Registration<SnapshotStore>> snapshots;
    std::optional<TestMidi::Registration<RenameDialogView>> rename;
    std::optional<TestMidi::Registration<LayerSwitchHandler>> layers;
    std::optional<TestMidi::Registration<EditorPageCommands>> pages;
    std::optional<TestMidi::Registration<LayerImportView>> import;
    QString choice; // the tag chosen from the next menu; a null string dismisses it
    QPoint poppedAt;

    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        // The router that the items' commands reach, as the program installs it at start.
        Access_Module::install();
        registerEverything();
        PopupMenus::setChooser([this](const QList<PopupMenus::Item> &items, QPoint at) {
            poppedAt = at;
            for (int i = 0; i < items.size(); ++i) {
                if (!choice.isNull() && items.at(i).tag == choice && !items.at(i).isSeparator())
                    return i;
            }
            return -1;
        });
    }

    void TearDown() override
    {
        PopupMenus::setChooser({});
        registerNothing();
        MidiFixture::TearDown();
    }

    void registerEverything()
    {
        snapshots.emplace(&targets);
        rename.emplace(&targets);
        layers.emplace(&targets);
        pages.emplace(&targets);
        import.emplace(&targets);
        for (int w = 0; w < Access_Module::WindowCount; ++w) {
            const QString name = QLatin1String(TestMenus::windowName(static_cast<Window>(w)));
            Access_Module::setWindowOpener(static_cast<Window>(w), [this, name] { targets.log << QStringLiteral("open ") + name; });
        }
    }

    void registerNothing()
    {
        snapshots.reset();
        rename.reset();
        layers.reset();
        pages.reset();
        import.reset();
        for (int w = 0; w < Access_Module::WindowCount; ++w)
            Access_Module::setWindowOpener(static_cast<Window>(w), {});
    }

    // The state a mode switch leaves: program mode edits layer A, combo mode
    // voice 1, multi mode keeps the layer or voice of the mode it left.
    static void enterMode(int mode)
    {
        Program_Module::Rodev_Mode = mode;
        Program_Module::CUR_CHANNEL = 0;
        if (mode == Program_Module::ModeProgram)
            Program_Module::Layer_ID = 0;
        else if (mode == Program_Module::ModeCombo)
            Program_Module::Layer_ID = 0x200;
    }

    // Clicks MBar(index), chooses the item with that tag and returns what
    // happened: the targets' calls, the dialogs and what went to the synth.
    QStringList click(int index, const QString &tag)
    {
        targets.log.clear();
        dialogs.saveDialogs.clear();
        dialogs.openDialogs.clear();
        world->clearSent();
        choice = tag;
        ToolBarMenus::MBar_Click(index, QPoint(334, 20));
        QStringList did = targets.log;
        for (const auto &d : dialogs.openDialogs)
            did << QStringLiteral("load ") + d.typeName;
        for (const auto &d : dialogs.saveDialogs)
            did << QStringLiteral("save ") + d.typeName;
        for (const QByteArray &m : toSynth())
            did << QStringLiteral("synth %1").arg(static_cast<unsigned char>(m.at(m.at(0) == '\xF0' ? 3 : 0)), 2, 16, QLatin1Char('0'));
        return did;
    }
};

std::string text(const QStringList &lines)
{
    return lines.join(QStringLiteral("; ")).toStdString();
}

const QStringList programFile{"Load Single Program|LP", "Save Single Program|SP", "-|", "Rodev Bank Manager/Librarian|ML",
                              "Phantom Banks|PB", "-|", "Preferences|PF"};
const QStringList comboFile{"Load Single Combo|LC", "Save Single Combo|SC", "-|", "Rodev Bank Manager/Librarian|ML",
                            "Phantom Banks|PB", "-|", "Preferences|PF"};
const QStringList programEdit{"Copy Layer|CL", "|", "Import Layer|IML", "-|", "Copy Program: |CP", "|",
                              "Rename Program|RP", "-|", "Initialize Program|IP"};
const QStringList comboEdit{"Copy  Combo |CC", "Copy Voice|CV", "|", "Import Voice|IMV", "-|", "|",
                            "Rename Combo|RC", "-|", "Initialize  Combo|IC"};
const QStringList snap{"Add Snapshot|AS", "View Snapshots|VS"};
const QStringList programView{"Sequencer   -> Home Key|SQ", "Toggle Layer View   -> End Key|HV",
                              "Toggle Layers  -> Page Up-Dn Key|LY"};
const QStringList comboView{"Sequencer   -> Home Key|SQ", "Toggle Layer View   -> End Key|HV",
                            "Toggle Voices  -> Page Up-Dn Key|LY"};
const QStringList programMidi{"MIDI Setup|MI", "-|", "Receive Current Program|RCP", "Send Current Program|SNP", "-|",
                              "Global Settings|GL"};
const QStringList comboMidi{"MIDI Setup|MI", "-|", "Receive Current Combo|RCC", "SendCurrent Combo|SNC", "-|",
                            "Global Settings|GL"};
const QStringList none;

// (mode, menu) -> items, with the clipboards empty and every target there.
// Multi mode shows the side of the mode it was entered from.
TEST_F(ToolBar, EachMenuInEachMode)
{
    enum From { Program, Combo, MultiFromProgram, MultiFromCombo };
    const struct
    {
        From mode;
        int menu;
        QStringList items;
    } cases[] = {
        {Program, 0, programFile},        {Combo, 0, comboFile},        {MultiFromProgram, 0, programFile},
        {MultiFromCombo, 0, comboFile},   {Program, 1, programEdit},    {Combo, 1, comboEdit},
        {MultiFromProgram, 1, programEdit}, {MultiFromCombo, 1, comboEdit}, {Program, 2, snap},
        {Combo, 2, snap},                 {MultiFromProgram, 2, snap},  {MultiFromCombo, 2, snap},
        {Program, 3, none},               {Combo, 3, none},             {MultiFromCombo, 3, none},
        {Program, 4, programView},        {Combo, 4, comboView},        {MultiFromProgram, 4, programView},
        {MultiFromCombo, 4, comboView},   {Program, 5, none},           {Combo, 5, none},
        {MultiFromProgram, 5, none},      {Program, 6, programMidi},    {Combo, 6, comboMidi},
        {MultiFromProgram, 6, programMidi}, {MultiFromCombo, 6, comboMidi}, {Program, 7, none},
        {Program, -1, none},
    };
    for (const auto &c : cases) {
        enterMode(c.mode == Combo || c.mode == MultiFromCombo ? Program_Module::ModeCombo : Program_Module::ModeProgram);
        if (c.mode == MultiFromProgram || c.mode == MultiFromCombo)
            enterMode(Program_Module::ModeMulti);
        EXPECT_EQ(text(shown(ToolBarMenus::MBarMenu(c.menu))), text(c.items)) << "mode " << c.mode << " menu " << c.menu;
    }
}

// What a copy puts into the menus: the paste items, with the full stored
// name; one layer clipboard serves layers and voices; the View menu follows
// the page and the layer.
TEST_F(ToolBar, MenusFollowTheClipboardsThePageAndTheLayer)
{
    enterMode(Program_Module::ModeProgram);
    T4_PRGE[0]->SetName("Warm Pad");
    click(ToolBarMenus::Edit, QStringLiteral("CP"));
    click(ToolBarMenus::Edit, QStringLiteral("CL"));
    EXPECT_EQ(shown(ToolBarMenus::MBarMenu(ToolBarMenus::Edit)).at(1), QStringLiteral("Paste Layer|PL"));
    EXPECT_EQ(shown(ToolBarMenus::MBarMenu(ToolBarMenus::Edit)).at(5), QStringLiteral("Paste Program: Warm Pad        |PP"));

    enterMode(Program_Module::ModeCombo);
    const QStringList combo = shown(ToolBarMenus::MBarMenu(ToolBarMenus::Edit));
    EXPECT_EQ(combo.at(2), QStringLiteral("Paste Voice|PV"));
    EXPECT_EQ(combo.at(5), QStringLiteral("|"));
    T4_CMBE->SetName("R&B Split");
    click(ToolBarMenus::Edit, QStringLiteral("CC"));
    EXPECT_EQ(shown(ToolBarMenus::MBarMenu(ToolBarMenus::Edit)).at(5), QStringLiteral("Paste  Combo: R&B Split       |PC"));

    Declarations::Panel_Mode = 1;
    EXPECT_EQ(shown(ToolBarMenus::MBarMenu(ToolBarMenus::View)),
              (QStringList{"Voice  -> Home Key|VC", "Toggle Voices  -> Page Up-Dn Key|LY"}));
    Program_Module::Layer_ID = 200;
    EXPECT_EQ(shown(ToolBarMenus::MBarMenu(ToolBarMenus::View)).at(1), QStringLiteral("Toggle Layers  -> Page Up-Dn Key|LY"));
    Declarations::Panel_Mode = 0;
}

// Items whose windows come with later work stay disabled until their owner
// registers; registering a target enables exactly its items.
TEST_F(ToolBar, ItemsWaitForTheirTargets)
{
    registerNothing();
    enterMode(Program_Module::ModeProgram);
    auto disabled = [] {
        QStringList tags;
        for (int menu = 0; menu <= 6; ++menu)
            for (const PopupMenus::Item &item : ToolBarMenus::MBarMenu(menu))
                if (!item.enabled)
                    tags << item.tag;
        return tags;
    };
    EXPECT_EQ(disabled(), (QStringList{"ML", "PB", "IML", "RP", "AS", "VS", "SQ", "HV", "LY", "MI", "GL"}));
    EXPECT_FALSE(ToolBarMenus::MBarAvailable(ToolBarMenus::Genetics));
    EXPECT_FALSE(ToolBarMenus::MBarAvailable(ToolBarMenus::Morpher));
    EXPECT_TRUE(ToolBarMenus::MBarAvailable(ToolBarMenus::File));

    // A disabled item cannot be chosen, and a click on it does nothing.
    EXPECT_EQ(text(click(ToolBarMenus::Snap, QStringLiteral("AS"))), "");

    const struct
    {
        std::function<void()> registerTarget;
        QStringList enabled;
    } cases[] = {
        {[] { Access_Module::setWindowOpener(Window::MBANK, [] {}); }, {"ML"}},
        {[] { Access_Module::setWindowOpener(Window::PhanPrg, [] {}); }, {"PB"}},
        {[this] { import.emplace(&targets); }, {"IML"}},
        {[this] { rename.emplace(&targets); }, {"RP"}},
        {[this] { snapshots.emplace(&targets); }, {"AS"}},
        {[] { Access_Module::setWindowOpener(Window::SNAP_P, [] {}); }, {"VS"}},
        {[this] { pages.emplace(&targets); }, {"SQ", "HV"}},
        {[this] { layers.emplace(&targets); }, {"LY"}},
        {[] { Access_Module::setWindowOpener(Window::MIDI_IO, [] {}); }, {"MI"}},
        {[] { Access_Module::setWindowOpener(Window::Glb, [] {}); }, {"GL"}},
    };
    QStringList stillDisabled = disabled();
    for (const auto &c : cases) {
        c.registerTarget();
        const QStringList now = disabled();
        QStringList enabled;
        for (const QString &tag : stillDisabled)
            if (!now.contains(tag))
                enabled << tag;
        EXPECT_EQ(enabled, c.enabled);
        stillDisabled = now;
    }
    EXPECT_TRUE(stillDisabled.isEmpty());
    // The combo side's windows are their own targets.
    enterMode(Program_Module::ModeCombo);
    EXPECT_EQ(disabled(), (QStringList{"ML", "PB", "VS"}));

    Access_Module::setWindowOpener(Window::SndMut, [] {});
    Access_Module::setWindowOpener(Window::Morpher, [] {});
    EXPECT_TRUE(ToolBarMenus::MBarAvailable(ToolBarMenus::Genetics));
    EXPECT_TRUE(ToolBarMenus::MBarAvailable(ToolBarMenus::Morpher));
}

// Copy Layer on layer B, Paste Layer on layer A: the sound and the sequence
// move, key mode, assignments and name stay; one edit-buffer dump is sent.
TEST_F(ToolBar, CopyLayerBAndPasteItOnLayerA)
{
    enterMode(Program_Module::ModeProgram);
    T4_PRGE[0] = TestRecords::patternProgram(21);
    const QByteArray before = T4_PRGE[0]->Data;
    Program_Module::Layer_ID = 200;
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("CL"))), "");
    EXPECT_EQ(COPY_Layer, before.mid(200, 184));

    Program_Module::Layer_ID = 0;
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("PL"))), "synth 03");
    const QByteArray after = T4_PRGE[0]->Data;
    for (int i = 0; i < 200; ++i) {
        const bool kept = i == 99 || i == 100 || (i >= 111 && i <= 119) || i >= 184;
        ASSERT_EQ(after.at(i), kept ? before.at(i) : before.at(200 + i)) << i;
    }
    EXPECT_EQ(after.mid(200), before.mid(200));
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0])});
    EXPECT_EQ(display.programs.size(), 1u);
    // Pasting twice sends twice.
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("PL"))), "synth 03");
}

// A layer copied in program mode pastes into combo voice 3 by the same rule.
TEST_F(ToolBar, ALayerPastesIntoAComboVoice)
{
    enterMode(Program_Module::ModeProgram);
    T4_PRGE[0] = TestRecords::patternProgram(5);
    click(ToolBarMenus::Edit, QStringLiteral("CL"));
    const QByteArray layer = COPY_Layer;

    enterMode(Program_Module::ModeCombo);
    T4_CMBE = TestRecords::patternCombo(6);
    const QByteArray before = T4_CMBE->Data;
    Program_Module::Layer_ID = 0x400;
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("PV"))), "synth 37");
    for (int i = 0; i < 256; ++i) {
        const bool kept = i == 99 || i == 100 || (i >= 111 && i <= 119) || i >= 184;
        ASSERT_EQ(T4_CMBE->Data.at(0x200 + i), kept ? before.at(0x200 + i) : layer.at(i)) << i;
    }
    EXPECT_EQ(T4_CMBE->Data.left(0x200), before.left(0x200));
    EXPECT_EQ(T4_CMBE->Data.mid(0x300), before.mid(0x300));

    // Copy Voice takes voice 3 as it is now; copying sends nothing.
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("CV"))), "");
    EXPECT_EQ(COPY_Layer, T4_CMBE->Data.mid(0x200, 184));
}

// Save Single Program offers the 16-character name and writes the 444-byte
// edit-buffer dump.
TEST_F(ToolBar, SaveSingleProgramWritesTheEditBufferDump)
{
    enterMode(Program_Module::ModeProgram);
    T4_PRGE[0]->SetName("Bell");
    QTemporaryDir dir;
    dialogs.savePaths << dir.filePath(QStringLiteral("bell.t4p"));
    EXPECT_EQ(text(click(ToolBarMenus::File, QStringLiteral("SP"))), "save Rodev Program");
    QFile file(dir.filePath(QStringLiteral("bell.t4p")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray dump = file.readAll().mid(1);
    EXPECT_EQ(dump.size(), 444);
    EXPECT_EQ(dump.left(4), TestMidi::hex("F0 01 26 03"));
    EXPECT_EQ(dump.right(1), TestMidi::hex("F7"));
    EXPECT_EQ(dump, ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0]));
}

// What each item does, in the mode where it acts. The router's items follow
// the mode: in multi mode the mode-bound ones do nothing, while the
// toolbar's own layer items still act on the side shown.
TEST_F(ToolBar, EachItemRunsItsAction)
{
    const int P = Program_Module::ModeProgram;
    const int C = Program_Module::ModeCombo;
    const int M = Program_Module::ModeMulti;
    const struct
    {
        int mode;
        int menu;
        const char *tag;
        QStringList did;
    } cases[] = {
        {P, 0, "LP", {"load Rodev Program"}},
        {C, 0, "LC", {"load Rodev Combo"}},
        {C, 0, "SC", {"save Rodev Combo"}},
        {P, 0, "ML", {"open MBANK"}},
        {C, 0, "ML", {"open CBANK"}},
        {P, 0, "PB", {"open PhanPrg"}},
        {C, 0, "PB", {"open PhanCmb"}},
        {P, 1, "IML", {"import 0 184"}},
        {C, 1, "IMV", {"import 200 184"}},
        {P, 1, "RP", {"rename ED"}},
        {C, 1, "RC", {"rename CD"}},
        {P, 1, "IP", {"synth 03"}},
        {C, 1, "IC", {"synth 37"}},
        {P, 2, "AS", {"snapshot program"}},
        {C, 2, "AS", {"snapshot combo"}},
        {P, 2, "VS", {"open SNAP_P"}},
        {C, 2, "VS", {"open SNAP_C"}},
        {P, 3, nullptr, {"open SndMut"}},
        {C, 5, nullptr, {"open Morpher"}},
        {P, 4, "SQ", {"switch panels"}},
        {P, 4, "HV", {"view arrow"}},
        {P, 4, "LY", {"layer c8"}},
        {C, 4, "LY", {"layer 300"}},
        {P, 6, "MI", {"open MIDI_IO"}},
        {P, 6, "GL", {"open Glb"}},
        {P, 6, "RCP", {"synth 06"}},
        {P, 6, "SNP", {"synth 03"}},
        {C, 6, "RCC", {"synth 38"}},
        {C, 6, "SNC", {"synth 37"}},
        // Multi mode entered from program mode.
        {M, 1, "CL", {}},
        {M, 1, "IML", {"import 0 184"}},
        {M, 1, "CP", {}},
        {M, 1, "RP", {}},
        {M, 1, "IP", {}},
        {M, 2, "AS", {}},
        {M, 2, "VS", {}},
        {M, 0, "ML", {}},
        {M, 0, "PB", {}},
        {M, 0, "LP", {"load Rodev Program"}},
        {M, 6, "SNP", {"synth 03"}},
        // A dismissed menu, and the blank item of an empty clipboard.
        {P, 0, "??", {}},
        {P, 1, "", {}},
    };
    for (const auto &c : cases) {
        enterMode(c.mode == C ? C : P);
        if (c.mode == M)
            enterMode(M);
        COPY_PROG_COUNT = 0;
        COPY_PRG.clear();
        const QString tag = c.tag ? QLatin1String(c.tag) : QString();
        EXPECT_EQ(text(click(c.menu, tag)), text(c.did)) << c.mode << " " << c.menu << " " << (c.tag ? c.tag : "-");
    }
    // The menus pop up where the toolbar says.
    EXPECT_EQ(poppedAt, QPoint(334, 20));
}

// The clipboard items go through the router: copy, then paste, into the edit
// buffer, which is shown and sent.
TEST_F(ToolBar, CopyAndPasteTheProgram)
{
    enterMode(Program_Module::ModeProgram);
    T4_PRGE[0] = TestRecords::patternProgram(70);
    const QByteArray copied = T4_PRGE[0]->Data;
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("CP"))), "");
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    T4_PRGE[0]->Data[3] = 1;
    EXPECT_EQ(text(click(ToolBarMenus::Edit, QStringLiteral("PP"))), "synth 03");
    EXPECT_EQ(T4_PRGE[0]->Data, copied);
}

} // namespace
