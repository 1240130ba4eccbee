// The editor menu bars: their two tables, the bar the editor window shows in
// each mode, and their items answered by the application's handlers.

#include "app/Access_Module.h"
#include "app/EditorMenuBars.h"
#include "app/MenuBars.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "editor/EditX.h"
#include "editor/Par_Module.h"
#include "sequencer/SeqAE.h"
#include "support/MidiViewFakes.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the key from effectiveShortcuts() and not from the table's own rows, so the test sees what
// that function resolves. An unknown name gives an empty sequence, just as an item without a
// shortcut does; the caption check on the same row tells the two apart.
QKeySequence shortcutOf(const std::vector<Menus::ItemSpec> &table, const char *name)
{
    for (const auto &[item, key] : Menus::effectiveShortcuts(table)) {
        if (item == QLatin1String(name))
            return key;
    }
    return {};
}

// The first item with this name wins. A name not in the table gives a null string, which fails
// against every caption expected below.
QString captionOf(const std::vector<Menus::ItemSpec> &table, const char *name)
{
    for (const Menus::ItemSpec &item : table) {
        if (QLatin1String(item.name) == QLatin1String(name))
            return QString::fromLatin1(item.caption);
    }
    return {};
}

TEST(EditorMenuBarTables, CaptionsAndShortcutsOfBothVariants)
{
    // One row holds what both tables must say of the same item. FilePhantomBanks is the row whose
    // key differs: Ctrl+Shift+L in the program table, Ctrl+Alt+Shift+L in the combo table.
    struct Row
    {
        const char *name;
        const char *programCaption;
        const char *comboCaption;
        // Key texts are parsed by QKeySequence; "" parses to an empty sequence and so means that
        // no shortcut is expected.
        const char *programKey;
        const char *comboKey;
    };
    const Row rows[] = {
        {"ProgramLoadSingleProgram", "Load Single Program", "Load Single Combo", "Ctrl+0", "Ctrl+0"},
        {"ProgramSaveSingleProgram", "Save Single Program", "Save Single Combo", "Ctrl+S", "Ctrl+S"},
        {"FileProgramBanks", "Program Banks", "Combo Bank", "Ctrl+B", "Ctrl+B"},
        {"FilePhantomBanks", "Phantom Banks", "Phantom Banks", "Ctrl+Shift+L", "Ctrl+Alt+Shift+L"},
        {"MIDIReceiveCurrentProgram", "Receive Current Program", "Receive Current Combo", "Ctrl+R", "Ctrl+R"},
        {"MIDITransmitCurrentProgram", "Transmit Current Program", "Transmit Current Combo", "Ctrl+T", "Ctrl+T"},
        {"EditControls", "Controls", "Controls", "Alt+C", "Alt+C"},
        {"EditSequencer", "Sequencer", "Sequencer", "Alt+S", "Alt+S"},
        {"FilePreferences", "Preferences", "Preferences", "Ctrl+'", "Ctrl+'"},
        {"FileQuit", "Quit", "Quit", "Ctrl+Q", "Ctrl+Q"},
        {"mueMainSet", "Global Settings", "Global Settings", "Ctrl+G", "Ctrl+G"},
        {"SnapShotViewSnapShots", "View Snap Shots", "View Snap Shots", "Ctrl+Alt+Shift+A", "Ctrl+Alt+Shift+A"},
        {"AppleAbout", "About", "About", "", ""},
        {"HelpHelpOnLine", "Help On Line", "Help On Line", "", ""},
    };
    const auto &p = EditorMenuBars::menuEditPTable();
    const auto &c = EditorMenuBars::menuEditCTable();
    for (const Row &row : rows) {
        EXPECT_EQ(captionOf(p, row.name), QLatin1String(row.programCaption)) << row.name;
        EXPECT_EQ(captionOf(c, row.name), QLatin1String(row.comboCaption)) << row.name;
        EXPECT_EQ(shortcutOf(p, row.name), QKeySequence(QLatin1String(row.programKey))) << row.name;
        EXPECT_EQ(shortcutOf(c, row.name), QKeySequence(QLatin1String(row.comboKey))) << row.name;
    }
    // The same item names in the same order; every command item has a handler.
    ASSERT_EQ(p.size(), c.size());
    // The size check above is an ASSERT because this loop indexes both tables with p's size.
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_STREQ(p[i].name, c[i].name);
        // An item with an empty parent is a menu of the bar itself, and a caption of "-" is a
        // separator. Neither is a command, so neither is asked for a handler.
        const bool menuOrSeparator = !*p[i].parent || QLatin1String(p[i].caption) == QLatin1String("-");
        if (!menuOrSeparator) {
            EXPECT_TRUE(AppMenuHandlers::has(QString::fromLatin1(p[i].name))) << p[i].name;
        }
    }
}

class EditorMenuBar : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    EditX *editor = nullptr;
    // Runs before each test. Stores are reset and the fake ports opened before the handlers are
    // installed, so each test starts from fresh records and sends its MIDI to the fake world.
    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        Declarations::LoadLabels();
        Par_Module::InitializeParameters();
        TMAIN::install();
        EditorMenuBars::install();
        // The page factory is set before accessor() is called, and attach() comes last because it
        // takes the editor that accessor() returns.
        EditX::makeSequencerPage = SeqAE::make;
        editor = EditX::accessor();
        EditorMenuBars::attach(editor);
    }
};

TEST_F(EditorMenuBar, TheEditorShowsTheBarOfTheMode)
{
    // The pointer is kept to compare identity later: going back to a mode must show the same bar
    // object, not a rebuilt one.
    QMenuBar *program = editor->installedBar();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->objectName(), QStringLiteral("MenuEditP"));
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    ASSERT_NE(editor->installedBar(), nullptr);
    EXPECT_EQ(editor->installedBar()->objectName(), QStringLiteral("MenuEditC"));
    QMenuBar *combo = editor->installedBar();
    // Multi mode has no bar of its own; it shows the program bar.
    Module_Conf::Switch_Mode(Program_Module::ModeMulti, false);
    EXPECT_EQ(editor->installedBar(), program);
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    EXPECT_EQ(editor->installedBar(), combo);
    // Only the shown bar holds its shortcuts, so the two never compete.
    EXPECT_TRUE(Menus::findItem(program, QStringLiteral("FileQuit"))->shortcut().isEmpty());
    EXPECT_EQ(Menus::findItem(combo, QStringLiteral("FileQuit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

TEST_F(EditorMenuBar, AWindowWithoutABarAnswersTheEditorBarsShortcuts)
{
    int midiSetups = 0;
    // The opener is replaced by a counter, so the shortcut's effect is seen without a MIDI setup
    // window. The lambda holds a reference to a local variable, which is why the opener is emptied
    // at the end of the test.
    Access_Module::setWindowOpener(Access_Module::Window::MIDI_IO, [&midiSetups] { ++midiSetups; });
    QWidget piano; // as the V-Piano, which has no bar
    piano.show();
    piano.activateWindow();
    // Shortcuts depend on the active window, so the key is sent only once the activation has taken
    // effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&piano));
    QTest::keySequence(&piano, QKeySequence(QStringLiteral("Ctrl+M")));
    // Exactly one call: a second answer to the same key press would give 2.
    EXPECT_EQ(midiSetups, 1);
    // The editor answers through its own bar, once.
    EditX::showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keySequence(editor, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(midiSetups, 2);
    // In combo mode too.
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    piano.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&piano));
    QTest::keySequence(&piano, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(midiSetups, 3);
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
    editor->hide();
    Access_Module::setWindowOpener(Access_Module::Window::MIDI_IO, {});
}

// Both items flip the same flag. Panel_Mode goes 0, 1, 0 by EditSequencer, then EditControls takes
// it from 0 to 1 again.
TEST_F(EditorMenuBar, ControlsAndSequencerBothToggleThePage)
{
    QMenuBar *bar = editor->installedBar();
    Menus::findItem(bar, QStringLiteral("EditSequencer"))->trigger();
    EXPECT_EQ(Declarations::Panel_Mode, 1);
    Menus::findItem(bar, QStringLiteral("EditSequencer"))->trigger();
    EXPECT_EQ(Declarations::Panel_Mode, 0);
    Menus::findItem(bar, QStringLiteral("EditControls"))->trigger();
    EXPECT_EQ(Declarations::Panel_Mode, 1);
}

// Each item acts on what its caption names: in combo mode the combo bar's
// "Receive Current Combo", "Transmit Current Combo" and "Write" ask for,
// send and write the combo edit buffer; in program and multi mode the same
// items act on the program edit buffer.
TEST_F(EditorMenuBar, ReceiveTransmitAndWriteActOnTheSoundOfTheMode)
{
    struct Case
    {
        int mode;
        const char *item;
        QByteArray sentHead; // the first four bytes of what reaches the synth
        // 0 means that nothing may be sent; sentHead is then not looked at.
        int sentSize;
        // Null means that neither write dialog may be open afterwards.
        const char *dialog; // the write dialog opened
    };
    // The fourth byte tells the dumps apart: 0x03 for the program edit buffer, 0x37 for the combo
    // one.
    const QByteArray programDump("\xF0\x01\x26\x03", 4);
    const QByteArray comboDump("\xF0\x01\x26\x37", 4);
    const Case cases[] = {
        {Program_Module::ModeCombo, "MIDIReceiveCurrentProgram", QByteArray("\xF0\x01\x26\x38", 4), 5, nullptr},
        {Program_Module::ModeCombo, "MIDITransmitCurrentProgram", comboDump, 1176, nullptr},
        {Program_Module::ModeCombo, "ProgramWriteProgram", {}, 0, "writeCmb"},
        {Program_Module::ModeProgram, "MIDIReceiveCurrentProgram", QByteArray("\xF0\x01\x26\x06", 4), 5, nullptr},
        {Program_Module::ModeProgram, "MIDITransmitCurrentProgram", programDump, 444, nullptr},
        {Program_Module::ModeProgram, "ProgramWriteProgram", {}, 0, "writesnd"},
        {Program_Module::ModeMulti, "MIDITransmitCurrentProgram", programDump, 444, nullptr},
        {Program_Module::ModeMulti, "ProgramWriteProgram", {}, 0, "writesnd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.item);
        // The switch and the events it leaves come before clearSent(), so that messages they may
        // cause are not counted as the item's own.
        Module_Conf::Switch_Mode(c.mode, false);
        QApplication::processEvents();
        world->clearSent();
        // Fetched anew for each case, because the mode decides which bar is installed.
        QMenuBar *bar = editor->installedBar();
        ASSERT_NE(bar, nullptr);
        QAction *action = Menus::findItem(bar, QLatin1String(c.item));
        ASSERT_NE(action, nullptr);
        action->trigger();

        const QList<QByteArray> sent = world->sentToSynth();
        if (c.sentSize == 0) {
            EXPECT_TRUE(sent.isEmpty());
        } else {
            // Exactly one message is allowed, and the check must stop the test here, since front()
            // on an empty list is undefined.
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.front().left(4), c.sentHead);
            EXPECT_EQ(sent.front().size(), c.sentSize);
        }
        // With no dialog named, the string is empty and equals neither name, so both current()
        // pointers must be null.
        const QString dialog = c.dialog ? QLatin1String(c.dialog) : QString();
        EXPECT_EQ(writesnd::current() != nullptr, dialog == QLatin1String("writesnd"));
        EXPECT_EQ(writeCmb::current() != nullptr, dialog == QLatin1String("writeCmb"));
        for (QWidget *open : {static_cast<QWidget *>(writesnd::current()), static_cast<QWidget *>(writeCmb::current())}) {
            if (open)
                open->close();
        }
        // Carries out deletions posted while closing, so that no dialog lingers into the next
        // case. The multi transmit row, for one, follows a program write and expects no dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The last cases leave multi mode on; the mode is put back to program for what runs next.
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
}

} // namespace
