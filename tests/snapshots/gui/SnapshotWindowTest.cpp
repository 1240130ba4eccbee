/*
 * Works the program and combo snapshot windows with clicks, keys and menus, and checks them
 * against the store they list. Tests fill the store with records of known name and category, act
 * on the window, then compare its rows, the edit buffers, the clipboard and the messages sent to
 * the synth. Menus never wait for a user: the fixture installs a chooser that logs the captions
 * and answers from a string the test sets beforehand. Store, windows, dialog and clipboard are
 * global, so a test has to start from an emptied store and leave no window behind.
 */
#include "app/Access_Module.h"
#include "core/RecordNames.h"
#include "banks/ModeSwitch.h"
#include "editor/ToolBarMenus.h"
#include "midi/VPianoView.h"
#include "core/Clipboards.h"
#include "dialogs/renwin.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/gui/SNAP.h"
#include "platform/PopupMenus.h"
#include "support/GridRows.h"
#include "support/HostileTexts.h"
#include "support/QtTestSupport.h"
#include "support/MidiViewFakes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

// Gives a name the form it has in a record: padded with spaces to 16 bytes, or cut there if
// longer. "Third" becomes 5 letters and 11 spaces.
QByteArray name16(const char *text)
{
    return QByteArray(text).leftJustified(16, ' ', true);
}

// Builds a recognisable program: the seed sets its bytes, then name and category are written over
// the pattern. Category 1 reads as "Cat1" in the list, through the labels made in SetUp.
ProgramRef named(int seed, const char *name, int category = 1)
{
    ProgramRef program = TestRecords::patternProgram(seed);
    program->SetName(name);
    program->SetCat(category);
    return program;
}

class SnapshotWindow_ : public TestMidi::MidiFixture
{
protected:
    // What the menus were shown, and the answers they get: the index of the
    // item whose caption starts with `answer` (empty: dismissed).
    QList<QStringList> menus;
    QString answer;

    void SetUp() override
    {
        MidiFixture::SetUp();
        Snapshots::install();
        renwin::install();
        // The store is static, so snapshots of an earlier test would otherwise show up as extra
        // rows.
        QSnapShots::initialize();
        LIVEEDIT = true; // as the start-up sets it
        // Labels that carry their own number let a row's text prove which category the record
        // holds.
        for (int i = 0; i < 24; ++i)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(i)] = QStringLiteral("Cat%1").arg(i);
        // The chooser must return an index into the items as given, separators counted, or -1 for
        // a dismissed menu. The captions are logged in either case.
        PopupMenus::setChooser([this](const QList<PopupMenus::Item> &items, QPoint) {
            QStringList captions;
            int chosen = -1;
            for (int i = 0; i < items.size(); ++i) {
                captions << items[i].caption;
                // The first match wins, so "Cat1" finds that label even though "Cat10" starts the
                // same way, as long as it is listed earlier.
                if (chosen < 0 && !answer.isEmpty() && items[i].caption.startsWith(answer))
                    chosen = i;
            }
            menus << captions;
            return chosen;
        });
    }

    void TearDown() override
    {
        // The installed chooser holds a pointer to this fixture, so it has to be removed before
        // the fixture is destroyed.
        PopupMenus::setChooser({});
        if (renwin *dialog = renwin::current())
            dialog->close();
        // Deleting a null pointer does nothing, so this also holds for tests that opened just one
        // of the windows or none.
        delete SNAP_P::current();
        delete SNAP_C::current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MidiFixture::TearDown();
    }

    // Turns each row into "number|name|category". The name is trimmed because the list may show it
    // with its padding.
    static QStringList rows(SnapshotWindow *window)
    {
        QStringList texts;
        for (int r = 0; r < window->SnGrid->rowCount(); ++r)
            texts << window->SnGrid->item(r, 0)->text() + QLatin1Char('|') + window->SnGrid->item(r, 1)->text().trimmed()
                         + QLatin1Char('|') + window->SnGrid->item(r, 2)->text();
        return texts;
    }

    // Seed, category and row number agree in each record, so a mix-up of rows shows in whichever
    // field is compared.
    void takeThree()
    {
        QSnapShots::AddSnapShotPRG(*named(1, "First", 1));
        QSnapShots::AddSnapShotPRG(*named(2, "Second", 2));
        QSnapShots::AddSnapShotPRG(*named(3, "Third", 3));
    }

    // The rows' own presses, as a user's mouse gives them.
    static void press(SnapshotWindow *window, int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid. The cell must be in view.
        const QRect cell = window->SnGrid->visualRect(window->SnGrid->model()->index(row, column));
        QTest::mouseClick(window->SnGrid->viewport(), button, {}, cell.center());
    }
};

TEST_F(SnapshotWindow_, ListsTheSnapshotsTakenBeforeAndAfterItOpenedAndTheClear)
{
    takeThree();
    // The window is made after three snapshots exist, so it must fill itself from the store; the
    // fourth one reaches it as an announcement.
    SNAP_P *window = SNAP_P::accessor();
    EXPECT_EQ(QSnapShots::Win_Open_SNP, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Snapshots"));
    EXPECT_EQ(window->Stat->text(), QStringLiteral("-"));
    EXPECT_EQ(rows(window), QStringList({"1|First|Cat1", "2|Second|Cat2", "3|Third|Cat3"}));

    window->hide();
    QSnapShots::AddSnapShotPRG(*named(4, "Fourth", 4));
    EXPECT_EQ(rows(window).last(), QStringLiteral("4|Fourth|Cat4")) << "a hidden window follows the store";

    answer = QStringLiteral("Clear the list");
    window->PushFile_Action();
    // The dash is the separator, logged like any other item.
    EXPECT_EQ(menus.last(), QStringList({"Save Programs", "Load Programs", "-", "Clear the list"}));
    EXPECT_EQ(window->SnGrid->rowCount(), 0);
    // After the clear the numbering starts at 1 again, and the category is the default one.
    QSnapShots::AddSnapShotPRG(*named(5, "Fifth"));
    EXPECT_EQ(rows(window), QStringList({"1|Fifth|Cat1"}));
    EXPECT_EQ(QSnapShots::SnapCmbCount, 0);
}

TEST_F(SnapshotWindow_, SendPutsTheChosenSnapshotIntoTheEditBufferAndWithoutOneSaysSo)
{
    takeThree();
    // With part 1 current, the program has to go into T4_PRGE[1]; the copy of part 0 below proves
    // that no other buffer was hit by mistake.
    Program_Module::CUR_CHANNEL = 1;
    const QByteArray otherPart = T4_PRGE[0]->Data;
    SNAP_P *window = SNAP_P::accessor();
    world->clearSent();

    window->SendOne();
    EXPECT_EQ(window->Stat->text(), QStringLiteral("No snapshot selected."));
    EXPECT_TRUE(toSynth().isEmpty());

    window->SnGrid->selectRow(1);
    QTest::keyClick(window, Qt::Key_Return);
    // The status line keeps the padding, so the expected text is "Sent: " and all 16 characters,
    // 22 in total.
    const QString sentSecond = QStringLiteral("Sent: ") + QString::fromLatin1(name16("Second"));
    // The key press may take effect later through the event loop, so the text is awaited for up to
    // 5 seconds.
    TestSupport::waitUntil([&] { return window->Stat->text() == sentSecond; }, 5000);
    EXPECT_EQ(window->Stat->text(), sentSecond);
    EXPECT_EQ(T4_PRGE[1]->Data, QSnapShots::program(1)->Data);
    EXPECT_EQ(T4_PRGE[0]->Data, otherPart);
    EXPECT_FALSE(toSynth().isEmpty());

    // The selection emptied after a row was chosen: nothing goes out.
    window->SnGrid->clearSelection();
    world->clearSent();
    window->SendOne();
    EXPECT_EQ(window->Stat->text(), QStringLiteral("No snapshot selected."));
    EXPECT_TRUE(toSynth().isEmpty());
}

// The status line names the snapshot sent by the name rule: on one line,
// and cut with a "…" that shows where the line is too narrow for it.
TEST_F(SnapshotWindow_, TheSentLineShowsTheNameOnOneLineCutWithAnEllipsis)
{
    // The first name mixes line breaks, a control character and bytes above ASCII; the second is
    // made of the widest letters to overflow the line.
    const QByteArray names[] = {QByteArray("Bass\nLead\r\x01\x9C\xAD" "Pad ", 16), QByteArray("WWWWWWWWWWWWWWWW")};
    for (const QByteArray &name : names) {
        ProgramRef program = TestRecords::patternProgram(7);
        program->SetName(name);
        QSnapShots::AddSnapShotPRG(*program);
    }
    SNAP_P *window = SNAP_P::accessor();
    window->show();
    for (int k = 0; k < int(std::size(names)); ++k) {
        SCOPED_TRACE(k);
        press(window, k, 3);
        // The timer empties the status line after a while, which would spoil the measuring and
        // drawing below.
        window->TimerStat->stop();
        const QString text = window->Stat->text();
        EXPECT_EQ(text, QStringLiteral("Sent: ") + RecordNames::shown(names[k]));
        // Whether a name fits depends on the font in use, so the ellipsis is looked for only where
        // the text is wider than the label.
        if (QFontMetrics(window->Stat->font()).horizontalAdvance(text) > window->Stat->contentsRect().width()) {
            // The helper gets two callbacks, one to take a picture of the label and one to put
            // another text into it, so it can compare drawings.
            EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(
                text, [window] { return window->Stat->grab().toImage(); },
                [window](const QString &shown) { window->Stat->setText(shown); }));
        }
    }
    // The last name sent is the wide one. This makes sure the check for the ellipsis above was not
    // skipped for both names.
    EXPECT_GT(QFontMetrics(window->Stat->font()).horizontalAdvance(window->Stat->text()),
              window->Stat->contentsRect().width())
        << "the widest name is too wide for the line";
}

TEST_F(SnapshotWindow_, NoteKeysPlayWhileTheListHasTheFocus)
{
    // Stands in for the keyboard view and records the codes it is asked to play.
    struct Keys : ComputerKeyNotesView
    {
        std::vector<int> codes;
        void PlayNoteON(int code) override { codes.push_back(code); }
    } keys;
    Views::Registration<ComputerKeyNotesView> registration(&keys);
    takeThree();
    SnapshotWindow *window = SNAP_P::accessor();
    window->SnGrid->setFocus();
    // A Qt table takes typed letters as a search through its rows. The current row is set here so
    // that a jump caused by such a search would be noticed.
    window->SnGrid->setCurrentCell(1, 1);
    world->clearSent();
    for (Qt::Key key : {Qt::Key_S, Qt::Key_B, Qt::Key_Space})
        QTest::keyClick(window->SnGrid, key);
    // The codes are the typed characters, lower case because no Shift is held.
    EXPECT_EQ(keys.codes, (std::vector<int>{'s', 'b', ' '}));
    EXPECT_EQ(window->SnGrid->currentRow(), 1);
    EXPECT_TRUE(world->sentToSynth().isEmpty()) << "no snapshot was sent";
}

TEST_F(SnapshotWindow_, TheSendColumnSendsShowsAndSilences)
{
    takeThree();
    SNAP_P *window = SNAP_P::accessor();
    world->clearSent();
    // Column 3 is the send column: one click sends that row without any selection made before.
    press(window, 2, 3);
    EXPECT_EQ(window->Stat->text(), QStringLiteral("Sent: ") + QString::fromLatin1(name16("Third")));
    EXPECT_EQ(T4_PRGE[Program_Module::CUR_CHANNEL]->Data, QSnapShots::program(2)->Data);
    EXPECT_TRUE(window->TimerStat->isActive());
    const QList<QByteArray> sent = toSynth();
    // At least one message for each of the 16 MIDI channels is expected, as the notes are silenced
    // on all of them.
    ASSERT_GE(sent.size(), 16);
    // BF is a control change (B0) on channel 16 (plus 15), and 7B is controller 123, all notes
    // off.
    EXPECT_EQ(sent.last(), TestMidi::hex("BF 7B 00")) << "all notes off, channel 16 last";
    // The status timer clears the line by itself; the wait allows it 5 seconds.
    TestSupport::waitUntil([&] { return window->Stat->text().isEmpty(); }, 5000);
    EXPECT_TRUE(window->Stat->text().isEmpty());
}

TEST_F(SnapshotWindow_, EditingTheListActsOnTheSnapshotTheUserNamed)
{
    struct Case
    {
        const char *what;
        std::function<void(SNAP_P *)> act;
        QStringList rows;
        QStringList clipboard;
        bool unsaved; // the list then holds what no file holds
    };
    // Each case names one action and what must hold afterwards: the rows, the names on the
    // clipboard, and whether the list differs from its file.
    const std::vector<Case> cases = {
        {"category from the Category cell",
         [this](SNAP_P *w) {
             answer = QStringLiteral("Cat7");
             press(w, 1, 2);
         },
         {"1|First|Cat1", "2|Second|Cat7", "3|Third|Cat3"}, {}, true},
        {"category menu dismissed",
         [this](SNAP_P *w) {
             // An empty answer makes the chooser return -1, so the category and the saved state
             // must both stay.
             answer.clear();
             press(w, 1, 2);
         },
         {"1|First|Cat1", "2|Second|Cat2", "3|Third|Cat3"}, {}, false},
        {"renamed in place",
         [](SNAP_P *w) {
             w->SnGrid->selectRow(0);
             // Opens the name cell of the selected row for editing; the setText that follows takes
             // the place of typing.
             w->SnGrid_DoubleClick();
             w->SnGrid->item(0, 1)->setText(QStringLiteral("Newer name that is far too long"));
         },
         {"1|Newer name that is far too long|Cat1", "2|Second|Cat2", "3|Third|Cat3"}, {}, true},
        {"copied from the contextual menu of another row",
         [this](SNAP_P *w) {
             // Row 0 is selected while the menu is opened on row 2. The copy must take "Third",
             // the row under the mouse, and leave the selection alone.
             w->SnGrid->selectRow(0);
             answer = QStringLiteral("Copy");
             press(w, 2, 1, Qt::RightButton);
             EXPECT_EQ(w->SnGrid->selectedRanges().first().topRow(), 0) << "the selection stays";
         },
         {"1|First|Cat1", "2|Second|Cat2", "3|Third|Cat3"}, {"Third"}, false},
        {"copied and pasted twice",
         [this](SNAP_P *w) {
             answer = QStringLiteral("Copy");
             press(w, 0, 1, Qt::RightButton);
             // Both pastes are made from row 1, yet the copies are added at the end as rows 4 and
             // 5.
             answer = QStringLiteral("Paste");
             press(w, 1, 1, Qt::RightButton);
             press(w, 1, 1, Qt::RightButton);
         },
         {"1|First|Cat1", "2|Second|Cat2", "3|Third|Cat3", "4|First|Cat1", "5|First|Cat1"}, {"First"}, true},
    };
    for (const Case &c : cases) {
        QSnapShots::initialize();
        COPY_PROG_COUNT = 0;
        // The old window goes before the list is filled again, so each case looks at a window
        // newly built from the store.
        delete SNAP_P::current();
        takeThree();
        // Adding snapshots marks the list as unsaved. Declaring it saved after the three adds
        // leaves the flag to tell about the action alone.
        QSnapShots::programFileState().saved(QStringLiteral("Kept.t4l"));
        SNAP_P *window = SNAP_P::accessor();
        c.act(window);
        EXPECT_EQ(rows(window), c.rows) << c.what;
        EXPECT_EQ(QSnapShots::programFileState().unsaved(), c.unsaved) << c.what;
        QStringList clipboard;
        // COPY_PROG_COUNT bounds the valid entries, so the array is read no further than that.
        for (int i = 0; i < COPY_PROG_COUNT; ++i)
            clipboard << QString::fromLatin1(COPY_PRG[i]->Name()).trimmed();
        EXPECT_EQ(clipboard, c.clipboard) << c.what;
    }
    // In place, the first 16 characters are stored, the rest shown only.
    EXPECT_EQ(QSnapShots::program(0)->Name(), QByteArray("First           "));
}

// A name typed in the list's cell is kept as every typed name is: printable
// ASCII only, 16 bytes.
TEST_F(SnapshotWindow_, ANameTypedInTheListKeepsWhatATypedNameHolds)
{
    takeThree();
    SNAP_P *window = SNAP_P::accessor();
    window->SnGrid->selectRow(1);
    window->SnGrid_DoubleClick();
    // The tab and the two non-ASCII characters drop out, and the spaces on either side of them
    // stay. That leaves "BassLead  and more", 18 characters, cut to 16 as "BassLead  and mo".
    window->SnGrid->item(1, 1)->setText(QString::fromUtf8("Bass\tLead \xC3\xA9\xE2\x82\xAC and more"));
    EXPECT_EQ(QSnapShots::program(1)->Name(), QByteArray("BassLead  and mo"));
}

TEST_F(SnapshotWindow_, TheContextualMenuNamesTheSnapshotItActsOn)
{
    takeThree();
    ModPop::CopyProgram(*named(9, "Clip one"), true);
    // The second program joins the first on the clipboard, and the Paste caption below shows both
    // names with dots between them.
    ModPop::CopyProgram(*named(10, "Clip two"), false);
    SNAP_P *window = SNAP_P::accessor();
    window->SnGrid->selectRow(0);
    answer = QStringLiteral("Rename");
    press(window, 2, 1, Qt::RightButton);
    // The captions count from 0, so row 2 is "002" here while the list itself shows it as number
    // 3.
    EXPECT_EQ(menus.last(), QStringList({"Copy 002 " + QString::fromLatin1(name16("Third")),
                                         "Paste " + QString::fromLatin1(name16("Clip one")) + "..."
                                             + QString::fromLatin1(name16("Clip two")),
                                         "Rename 002 " + QString::fromLatin1(name16("Third"))}));
    renwin *dialog = renwin::current();
    ASSERT_NE(dialog, nullptr);
    // The dialog offers the name without its padding.
    EXPECT_EQ(dialog->EText->text(), QStringLiteral("Third"));
    dialog->EText->setText(QStringLiteral("Renamed"));
    QTest::mouseClick(dialog->PushButton2, Qt::LeftButton);
    EXPECT_EQ(rows(window), QStringList({"1|First|Cat1", "2|Second|Cat2", "3|Renamed|Cat3"}));

    // After a clear, the old current snapshot names nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(renwin::current(), nullptr);
    QSnapShots::clearPrograms();
    // Both actions are called directly on the emptied list, with row 2 still the last one a menu
    // was opened on. Neither may touch a record.
    window->contextMenuAction(1);
    window->contextMenuAction(3);
    // With no snapshot to name, the caption is the bare word, without number or name.
    EXPECT_EQ(window->contextMenuItems().first().first, QStringLiteral("Copy"));
    EXPECT_EQ(COPY_PROG_COUNT, 2) << "Copy of nothing leaves the clipboard";
    EXPECT_EQ(renwin::current(), nullptr);
}

// A click on the row that shows in part at the list's foot leaves the list
// where it is: a right click at the same place then opens that snapshot's
// menu, and "Rename" renames that snapshot.
TEST_F(SnapshotWindow_, ARowMenuActsOnTheRowItWasOpenedOn)
{
    // Forty rows are meant to be more than the list can show, so that one is cut off at its foot.
    for (int i = 0; i < 40; ++i)
        QSnapShots::AddSnapShotPRG(*named(i, QStringLiteral("Snap %1").arg(i).toLatin1().constData()));
    SNAP_P *window = SNAP_P::accessor();
    window->show();
    QApplication::processEvents();
    QTableWidget *grid = window->SnGrid;
    const TestSupport::HalfShownRow half = TestSupport::showLastRowByHalf(grid);
    ASSERT_GT(half.row, 0);
    const int last = half.row;
    const QPoint at = half.at;
    const QString name = grid->item(last, 1)->text().trimmed();
    // By default a Qt view scrolls a clicked row fully into view, which would put another row
    // under the same point. The helper waits until any such scrolling would have happened.
    TestSupport::clickAndWaitPastTheListsScrolling(grid, at);
    EXPECT_EQ(grid->rowAt(at.y()), last);

    answer = QStringLiteral("Rename");
    // The right click uses the very same point, so a list that had moved would open the menu of a
    // different snapshot.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    renwin *dialog = renwin::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->EText->text(), name);
}

TEST_F(SnapshotWindow_, ARenameConfirmedAfterTheListChangedWritesInsideItOrNowhere)
{
    takeThree();
    SNAP_P *window = SNAP_P::accessor();
    answer = QStringLiteral("Rename");
    // The dialog is opened for index 2, the last of three snapshots, and stays open while the list
    // changes below.
    press(window, 2, 1, Qt::RightButton);
    renwin *dialog = renwin::current();
    ASSERT_NE(dialog, nullptr);
    dialog->EText->setText(QStringLiteral("Late name"));

    QSnapShots::clearPrograms();
    QSnapShots::AddSnapShotPRG(*named(7, "Only one"));
    // The single new snapshot is at index 0. Its bytes are kept to show that the late rename does
    // not fall back on it.
    const QByteArray kept = QSnapShots::program(0)->Data;
    // Confirming now refers to index 2 of a list with one entry, so the name has to be dropped.
    QTest::mouseClick(dialog->PushButton2, Qt::LeftButton);
    EXPECT_EQ(QSnapShots::SnapPrgCount, 1);
    EXPECT_EQ(QSnapShots::program(0)->Data, kept);
    EXPECT_EQ(QSnapShots::SnapPrg.size(), 1u) << "nothing written past the list's end";
    EXPECT_EQ(rows(window), QStringList({"1|Only one|Cat1"}));
}

TEST_F(SnapshotWindow_, EditLoadsTheSelectedSnapshotAndHidesTheWindow)
{
    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(3));
    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(4));
    SNAP_C *window = SNAP_C::accessor();
    EXPECT_EQ(window->SnGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Combo"));
    const QByteArray before = T4_CMBE->Data;
    // Without a selected row, Edit must neither load anything nor hide the window.
    window->PushEdit_Action();
    EXPECT_EQ(T4_CMBE->Data, before) << "no row selected";
    EXPECT_TRUE(window->isVisible());
    window->SnGrid->selectRow(1);
    window->PushEdit_Action();
    // The second snapshot is chosen, so loading the first by default would fail here.
    EXPECT_EQ(T4_CMBE->Data, QSnapShots::combo(1)->Data);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SnapshotWindow_, TheRouterAndTheToolbarReachTheWindowOfTheMode)
{
    // 506 is the command that opens the snapshot window and 800 the one that takes a snapshot.
    EXPECT_TRUE(Access_Module::hasHandler(506));
    EXPECT_TRUE(Access_Module::hasHandler(800));
    for (const int bar : {ToolBarMenus::Snap, ToolBarMenus::Edit})
        for (const PopupMenus::Item &item : ToolBarMenus::MBarMenu(bar)) {
            // Other entries of the two menus are passed over, as their state does not belong to
            // this test.
            if (item.tag == "AS" || item.tag == "VS" || item.tag == "IML") {
                EXPECT_TRUE(item.enabled) << item.caption.toStdString();
            }
        }

    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Access_Module::Access(506, 0, 0);
    // Combo mode must not even create the program window, so null is expected and not merely a
    // hidden one.
    EXPECT_EQ(SNAP_P::current(), nullptr);
    ASSERT_NE(SNAP_C::current(), nullptr);
    EXPECT_TRUE(SNAP_C::current()->isVisible());
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    // In multi mode the command finds no window to open, and the program window still does not
    // exist.
    Access_Module::Access(506, 0, 0);
    EXPECT_EQ(SNAP_P::current(), nullptr) << "nothing in multi mode";
}

TEST_F(SnapshotWindow_, AModeSwitchHidesTheOtherModesWindowOnly)
{
    SNAP_P *programs = SNAP_P::accessor();
    SNAP_C *combos = SNAP_C::accessor();
    // Sends the mode to the registered window views directly, so the hiding is tested without the
    // rest of a mode switch.
    const auto hideFor = [](int mode) {
        Views::notify<ModeWindowsView>([&](ModeWindowsView &view) { view.hideForMode(mode); });
    };
    // Multi mode hides the combo window and leaves the program window on screen; it takes combo
    // mode to hide that one.
    hideFor(Program_Module::ModeMulti);
    EXPECT_TRUE(programs->isVisible());
    EXPECT_FALSE(combos->isVisible());
    hideFor(Program_Module::ModeCombo);
    EXPECT_FALSE(programs->isVisible());
    // The call may hide windows but never show them, so returning to program mode leaves the
    // program window hidden.
    hideFor(Program_Module::ModeProgram);
    EXPECT_FALSE(programs->isVisible()) << "not shown again";
}

} // namespace
