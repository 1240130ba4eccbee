// The application's shortcuts in the windows other than the one whose bar
// carries them.

#include "platform/MenuTables.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const std::vector<Menus::ItemSpec> programBar = {
    {"", "FileMenu", "File", ""},
    {"FileMenu", "FileQuit", "Quit", "Cmd+Q"},
    {"FileMenu", "meuMIDISet", "MIDI Setup", "Cmd+M"},
    {"FileMenu", "EditCopyProgram", "Copy", "Cmd+C"},
    {"FileMenu", "SnapShotAddSnapshot", "Add Snapshot", "Cmd+A"},
    {"FileMenu", "FilePhantomBanks", "Phantom Banks", "Cmd+Shift+L"},
};

// The same items, one key moved, as the combo bar has it.
const std::vector<Menus::ItemSpec> comboBar = {
    {"", "FileMenu", "File", ""},
    {"FileMenu", "FileQuit", "Quit", "Cmd+Q"},
    {"FileMenu", "FilePhantomBanks", "Phantom Banks", "Cmd+Shift+Option+L"},
};

// A window's own bar: its own MIDI Setup item under the same key, nothing
// for Quit.
const std::vector<Menus::ItemSpec> ownBar = {
    {"", "MIDIMenu", "MIDI", ""},
    {"MIDIMenu", "MIDIMidiSetup", "MIDI Setup", "Cmd+M"},
};

class ApplicationShortcuts : public ::testing::Test
{
protected:
    QStringList ran;      // the application's handlers run
    QStringList ownItems; // the items of the window's own bar chosen

    void SetUp() override
    {
        Menus::setApplicationHandlers({[this](const QString &name) {
                                           ran << name;
                                           return true;
                                       },
                                       [](const QString &) { return true; }});
        Menus::setApplicationShortcuts(programBar);
    }
    void TearDown() override
    {
        Menus::setApplicationShortcuts({});
        Menus::setApplicationHandlers({});
    }

    static void activate(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The key as the keyboard gives it, to the control that has the focus.
    static void press(QWidget &window, QKeySequence key)
    {
        QWidget *to = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keySequence(to, key);
    }
};

} // namespace

TEST_F(ApplicationShortcuts, AWindowWithoutABarAnswersThemAll)
{
    QWidget window; // like the V-Piano or the Split Point picker
    activate(window);
    for (const char *key : {"Ctrl+M", "Ctrl+Q", "Ctrl+A", "Ctrl+Shift+L"})
        press(window, QKeySequence(QLatin1String(key)));
    EXPECT_EQ(ran, (QStringList{"meuMIDISet", "FileQuit", "SnapShotAddSnapshot", "FilePhantomBanks"}));

    // The bar of the other mode: its keys from now on, in the window already open.
    ran.clear();
    Menus::setApplicationShortcuts(comboBar);
    press(window, QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    press(window, QKeySequence(QStringLiteral("Ctrl+Alt+Shift+L")));
    press(window, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(ran, QStringList{"FilePhantomBanks"});
}

TEST_F(ApplicationShortcuts, ATextFieldKeepsItsEditingKeys)
{
    QWidget window;
    auto *field = new QLineEdit(QStringLiteral("name"), &window);
    (new QVBoxLayout(&window))->addWidget(field);
    activate(window);
    field->setFocus();
    field->selectAll();
    press(window, QKeySequence(QStringLiteral("Ctrl+C")));
    press(window, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_TRUE(ran.isEmpty());
    press(window, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(ran, QStringList{"meuMIDISet"});
}

TEST_F(ApplicationShortcuts, AWindowWithItsOwnBarAnswersOnlyTheKeysItLeavesFree)
{
    QWidget window; // like a bank manager
    auto *layout = new QVBoxLayout(&window);
    layout->setMenuBar(Menus::buildBar(
        ownBar, [this](const QString &name) { ownItems << name; }, [](const QString &) { return true; }, &window));
    auto *list = new QTableWidget(3, 1, &window);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list);
    activate(window);
    list->setFocus();

    press(window, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(ownItems, QStringList{"MIDIMidiSetup"});
    // Its list keeps select all; the key it has no item for is the application's.
    press(window, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
    press(window, QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(ran, QStringList{"FileQuit"});
}

TEST_F(ApplicationShortcuts, AModalWindowAnswersNone)
{
    QDialog question;
    question.setModal(true);
    activate(question);
    press(question, QKeySequence(QStringLiteral("Ctrl+Q")));
    press(question, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_TRUE(ran.isEmpty());
}
