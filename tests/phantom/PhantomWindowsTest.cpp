#include "phantom/gui/PhantomWindows.h"

#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "controls/ManagerGrid.h"
#include "core/Clipboards.h"
#include "core/RecordNames.h"
#include "core/SoundPlaces.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "core/ZAD_Format.h"
#include "dialogs/ExitQuestion.h"
#include "dialogs/Intr.h"
#include "files/FilesModule.h"
#include "files/LineFiles.h"
#include "files/WholeFiles.h"
#include "midi/MidiState.h"
#include "midi/VPianoView.h"
#include "phantom/PhantomBanks.h"
#include "platform/MenuTables.h"
#include "platform/PopupMenus.h"
#include "support/GridRows.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMidiBackend.h"
#include "support/HostileTexts.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDir>

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

QByteArray name16(const QString &text)
{
    return text.toLatin1().leftJustified(16, ' ', true);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct EditorOpened : EditorWindowOpenerView
{
    int shown = 0;
    void showEditorWindow() override { ++shown; }
};

// Every item of a menu bar as "parent/name=caption", in order.
QStringList barItems(QMenuBar *bar)
{
    QStringList items;
    std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &parent) {
        for (QAction *a : menu->actions()) {
            items << parent + QLatin1Char('/') + a->objectName() + QLatin1Char('=')
                         + (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->menu())
                walk(a->menu(), a->objectName());
        }
    };
    for (QAction *a : bar->actions()) {
        items << a->objectName() + QLatin1Char('=') + a->text();
        if (a->menu())
            walk(a->menu(), a->objectName());
    }
    return items;
}

class PhantomWindows_ : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    QTemporaryDir dir;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    EditorOpened editor;
    Views::Registration<EditorWindowOpenerView> editorRegistration{&editor};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A data folder of its own: the bank list files of this case only.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        TestRecords::resetStores();
        MIDI_Module::initialize();
        TestRecords::fillBanks();
        for (int s = 0; s < 128; ++s)
            EVL_PROG[2][size_t(s)]->SetName(name16(QStringLiteral("C%1").arg(s)));
        prg().initialize();
        cmb().initialize();
        world = TestMidi::openFakeSynthPorts();
        Access_Module::install();
        AppMenuHandlers::install();
        PhantomWindows::install();
        Program_Module::Rodev_Mode = Program_Module::ModeProgram;
        LIVEEDIT = true; // as from start
    }

    void TearDown() override
    {
        PopupMenus::setChooser({});
        PhantomWindows::setQuitting(true);
        if (PhanPrg *w = PhanPrg::current())
            delete w;
        if (PhanCmb *w = PhanCmb::current())
            delete w;
        PhantomWindows::setQuitting(false);
        QApplication::processEvents();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    static PhantomStore<Rodev_program> &prg() { return Phantom_Module_Prg::store(); }
    static PhantomStore<Rodev_Combo> &cmb() { return Phantom_Module_Cmb::store(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A program bank file whose slot i holds a program named prefix + i.
    QString bankFile(const QString &name, const QString &prefix)
    {
        PhantomStore<Rodev_program> scratch;
        for (int s = 0; s < 128; ++s) {
            scratch.record(7, s)->CopyFrom(*TestRecords::patternProgram(s));
            scratch.record(7, s)->SetName(name16(prefix + QString::number(s)));
        }
        const QString p = path(name);
        EXPECT_TRUE(Files_Module::Save_File(p, scratch.Save_Phantom_Bank(7)));
        return p;
    }
    void writeList(const QStringList &paths)
    {
        QFile f(prg().listFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(paths.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    static void selectBank(PhantomBankWindow *w, int row)
    {
        w->pathList->selectRow(row);
        QApplication::processEvents();
    }
    static QString slotName(PhantomBankWindow *w, int row) { return w->LPrGrid->cellText(row, 1); }
};

TEST_F(PhantomWindows_, FirstOpeningWithoutListShowsEmptyRowsAndLaysOutToTheWindow)
{
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Phantom Program Banks"));
    ASSERT_EQ(w->pathList->rowCount(), 100);
    ASSERT_EQ(w->LPrGrid->rowCount(), 128);
    EXPECT_EQ(w->pathList->cellText(0, 0), QStringLiteral("1."));
    EXPECT_EQ(w->pathList->cellText(99, 0), QStringLiteral("100."));
    EXPECT_EQ(w->LPrGrid->cellText(0, 0), QStringLiteral("S001"));
    EXPECT_EQ(w->LPrGrid->cellText(127, 0), QStringLiteral("S128"));
    EXPECT_EQ(w->pathList->selectedRowsInOrder(), QList<int>{0});
    EXPECT_EQ(w->Stat->text(), QStringLiteral("-"));
    EXPECT_EQ(w->PushButton2->text(), QStringLiteral("Add Current Program"));
    EXPECT_EQ(w->LPrGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Program"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    EXPECT_EQ(w->client->size(), QSize(460, 384));
    EXPECT_EQ(w->LPrGrid->geometry(), QRect(8, 124, 444, 244));
    EXPECT_EQ(w->pathList->width(), 444);
    w->resize(w->width() + 100, w->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(w->LPrGrid->size(), QSize(544, 294));
    EXPECT_EQ(w->pathList->size(), QSize(544, 93));
    // Shorter than the grid's top: the grid keeps a height of zero.
    w->resize(300, w->minimumHeight());
    QApplication::processEvents();
    EXPECT_EQ(w->LPrGrid->size(), QSize(284, 0));
}

TEST_F(PhantomWindows_, SwitchingShowsTheOtherBankAndSavesAChangedOneToItsOwnFile)
{
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    const QString second = bankFile("second.t4b", QStringLiteral("G"));
    writeList({first, second});
    const QByteArray secondBefore = fileBytes(second);
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    EXPECT_EQ(w->pathList->cellText(1, 1).trimmed(), QStringLiteral("second"));
    EXPECT_EQ(slotName(w, 3).trimmed(), QStringLiteral("F3"));

    selectBank(w, 1);
    EXPECT_EQ(prg().shownBank(), 1);
    EXPECT_EQ(slotName(w, 3).trimmed(), QStringLiteral("G3"));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    // "Add Current Program" into slot 4 of the second bank, then away: the
    // question, Cancel keeps the bank and its row.
    prg().selectSlot(4);
    Program_Module::currentPartProgram()->SetName(name16(QStringLiteral("Edited")));
    w->PushButton2->click();
    EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
    EXPECT_TRUE(prg().changed(1));
    dialogs.threeWayAnswers = {FileAnswer::Cancel};
    selectBank(w, 0);
    EXPECT_EQ(prg().shownBank(), 1);
    EXPECT_EQ(w->pathList->selectedRowsInOrder(), QList<int>{1});
    EXPECT_EQ(dialogs.questions.size(), 1);

    // OK saves into the second bank's file only.
    const QByteArray firstBefore = fileBytes(first);
    dialogs.threeWayAnswers = {FileAnswer::OK};
    selectBank(w, 0);
    EXPECT_EQ(prg().shownBank(), 0);
    EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("F4"));
    EXPECT_EQ(fileBytes(first), firstBefore);
    EXPECT_NE(fileBytes(second), secondBefore);
    EXPECT_FALSE(prg().changed(1));
    selectBank(w, 1);
    EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
}

// The close box really closes the program window. Opened again, it shows the
// bank that was shown, with its changes and its highlighted slot, and asks
// nothing; the next switch offers the changes, and a bank selected again
// shows what it holds.
TEST_F(PhantomWindows_, ProgramWindowOpenedAgainShowsTheChangedBankAsItWas)
{
    struct Case
    {
        const char *what;
        int bank;
        bool listed;
    };
    const Case cases[] = {
        {"a listed bank", 1, true},
        {"a bank without a file", 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = bankFile("first.t4b", QStringLiteral("F"));
        const QString second = bankFile("second.t4b", QStringLiteral("G"));
        writeList({first, second});
        prg().initialize();
        FakeFileDialogs dialogs;
        PhanPrg *w = PhanPrg::accessor();
        selectBank(w, c.bank);
        w->LPrGrid->selectRow(4);
        w->LPrGrid_CellClick(4, 1);
        Program_Module::currentPartProgram()->SetName(name16(QStringLiteral("Edited")));
        w->PushButton2->click();
        ASSERT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
        const QByteArray firstBefore = fileBytes(first);
        const QByteArray secondBefore = fileBytes(second);

        w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(PhanPrg::current(), nullptr);
        w = PhanPrg::accessor();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_EQ(w->pathList->selectedRowsInOrder(), QList<int>{c.bank});
        EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
        EXPECT_EQ(w->LPrGrid->selectedRowsInOrder(), QList<int>{4});
        EXPECT_EQ(w->pathList->cellText(c.bank, 2), c.listed ? QDir::toNativeSeparators(second) : QString());
        EXPECT_TRUE(prg().changed(c.bank));
        EXPECT_EQ(fileBytes(first), firstBefore);
        EXPECT_EQ(fileBytes(second), secondBefore);

        // Away: the question; "OK" writes the bank's own file, "No" keeps
        // the changes, which the bank shows when selected again.
        dialogs.threeWayAnswers = {c.listed ? FileAnswer::OK : FileAnswer::No};
        selectBank(w, 0);
        EXPECT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(prg().shownBank(), 0);
        EXPECT_EQ(fileBytes(first), firstBefore);
        EXPECT_EQ(fileBytes(second) != secondBefore, c.listed);
        selectBank(w, c.bank);
        EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
        EXPECT_EQ(slotName(w, 3).trimmed(), c.listed ? QStringLiteral("G3") : QString());

        PhantomWindows::setQuitting(true);
        delete w;
        PhantomWindows::setQuitting(false);
    }
}

// Quitting with a changed bank asks as switching away from it does: Cancel
// or a failed save keeps the program running and the bank changed; OK writes
// the bank's own file; No lets the program go without writing.
TEST_F(PhantomWindows_, QuittingOffersToSaveAChangedBank)
{
    auto readyToQuit = [] {
        bool ready = true;
        Views::notify<QuitGuardView>([&](QuitGuardView &guard) { ready = ready && guard.readyToQuit(); });
        return ready;
    };
    struct Case
    {
        int answer;
        bool badPath;
        bool quits;
        bool written;
    };
    const Case cases[] = {
        {FileAnswer::Cancel, false, false, false},
        {FileAnswer::OK, true, false, false},
        {FileAnswer::OK, false, true, true},
        {FileAnswer::No, false, true, false},
    };
    for (const Case &c : cases) {
        const QString file = bankFile("quit.t4b", QStringLiteral("Q"));
        writeList({file});
        FakeFileDialogs dialogs;
        PhanPrg *w = PhanPrg::accessor();
        EXPECT_TRUE(readyToQuit()); // nothing changed: nothing asked
        EXPECT_TRUE(dialogs.questions.isEmpty());
        prg().selectSlot(2);
        w->PushButton2->click();
        ASSERT_TRUE(prg().changed(0));
        if (c.badPath)
            prg().LogPhantomPath(path("no/such/folder/quit.t4b"), 0);
        const QByteArray before = fileBytes(file);
        dialogs.threeWayAnswers = {c.answer};
        EXPECT_EQ(readyToQuit(), c.quits) << c.answer << c.badPath;
        EXPECT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(prg().changed(0), !c.written);
        EXPECT_EQ(fileBytes(file) != before, c.written);
        prg().initialize();
        PhantomWindows::setQuitting(true);
        delete w;
        PhantomWindows::setQuitting(false);
    }
}

// The question names each changed bank as its window lists it: its number,
// its file's name when it has a file, and which window; a new bank without a
// file is named as well.
TEST_F(PhantomWindows_, QuittingNamesEachChangedBankAsItsWindowListsIt)
{
    const QString file = bankFile("kept.t4b", QStringLiteral("K"));
    writeList({file});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    // Bank 3, new and without a file, then bank 1 of the file ("No" keeps
    // bank 3's changes on the switch).
    selectBank(w, 2);
    prg().selectSlot(2);
    w->PushButton2->click();
    dialogs.threeWayAnswers = {FileAnswer::No};
    selectBank(w, 0);
    prg().selectSlot(2);
    w->PushButton2->click();
    cmb().selectSlot(4);
    cmb().addCurrent();
    ASSERT_TRUE(prg().changed(0) && prg().changed(2) && cmb().changed(0));
    dialogs.questions.clear();
    dialogs.threeWayAnswers = {FileAnswer::No, FileAnswer::No, FileAnswer::No};

    bool ready = true;
    Views::notify<QuitGuardView>([&](QuitGuardView &guard) { ready = ready && guard.readyToQuit(); });

    EXPECT_TRUE(ready);
    EXPECT_EQ(dialogs.questions,
              (QStringList{QStringLiteral("Save changes in bank 1 (\"kept\") of the Phantom Program Banks? NO quits "
                                          "without saving them."),
                           QStringLiteral("Save changes in bank 3 of the Phantom Program Banks? NO quits without "
                                          "saving them."),
                           QStringLiteral("Save changes in bank 1 of the Phantom Combo Banks? NO quits without saving "
                                          "them.")}));
}

TEST_F(PhantomWindows_, MissingAndDamagedListedFilesAreShownAndKept)
{
    const QString damaged = path("damaged.t4b");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    const QString missing = path("gone.t4b");
    writeList({missing, damaged});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Cannot locate file:")));
    // The bank shows empty; its row keeps the missing file and says so.
    EXPECT_EQ(w->pathList->cellText(0, 1), QStringLiteral("gone (missing)"));
    EXPECT_EQ(w->pathList->cellText(0, 2), QDir::toNativeSeparators(missing));
    EXPECT_TRUE(slotName(w, 0).isEmpty());

    selectBank(w, 1);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].contains(QStringLiteral("not a complete phantom bank")));
    EXPECT_EQ(w->pathList->cellText(1, 1), QStringLiteral("damaged (unreadable)"));
    EXPECT_EQ(w->pathList->cellText(0, 1), QStringLiteral("gone (missing)"));
    EXPECT_TRUE(QFile::exists(damaged));
    // Clicks on the empty rows send nothing; "Edit" on one does nothing.
    for (int column = 0; column < 4; ++column)
        w->LPrGrid_CellClick(5, column);
    w->PushButton1->click();
    EXPECT_EQ(editor.shown, 0);
    EXPECT_TRUE(w->isVisible());
}

// A listed file that is missing when a window opens stays listed: closing
// the window (the program window's close box, or either window at quit)
// leaves the list file's bytes as they were, and the window opened again
// shows the row as missing still.
TEST_F(PhantomWindows_, AMissingFileStaysListedAcrossClosingAndOpening)
{
    struct Case
    {
        const char *what;
        bool combos;
    };
    const Case cases[] = {{"program window, close box", false}, {"combo window, at quit", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prg().initialize();
        cmb().initialize();
        const QString missing = path(c.combos ? "stick/gone.t4cb" : "stick/gone.t4b");
        const QString kept = bankFile("kept.t4b", QStringLiteral("K"));
        const QString listFile = c.combos ? cmb().listFilePath() : prg().listFilePath();
        const QByteArray list = (missing + "\n" + kept + "\n").toUtf8();
        {
            QFile f(listFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(list);
        }
        FakeFileDialogs dialogs;
        auto open = [&]() -> PhantomBankWindow * {
            if (c.combos)
                return PhanCmb::accessor();
            return PhanPrg::accessor();
        };
        PhantomBankWindow *w = open();
        QApplication::processEvents();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("Cannot locate file: \n") + QDir::toNativeSeparators(missing));
        EXPECT_EQ(w->pathList->cellText(0, 1), c.combos ? QStringLiteral("gone.t4cb (missing)") : QStringLiteral("gone (missing)"));

        PhantomWindows::setQuitting(c.combos);
        w->close();
        PhantomWindows::setQuitting(false);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(fileBytes(listFile), list);

        w = open();
        QApplication::processEvents();
        EXPECT_EQ(w->pathList->cellText(0, 2), QDir::toNativeSeparators(missing));
        EXPECT_EQ(w->pathList->cellText(0, 1), c.combos ? QStringLiteral("gone.t4cb (missing)") : QStringLiteral("gone (missing)"));
        EXPECT_EQ(w->pathList->cellText(1, 2), QDir::toNativeSeparators(kept));
        PhantomWindows::setQuitting(true);
        w->close();
        PhantomWindows::setQuitting(false);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(fileBytes(listFile), list);
    }
}

// "Load Vazid Bank Data" of a file that another row holds selects that row;
// of another file into a changed bank, it asks first, and Cancel keeps the
// grid as it was.
// Files and folders are named outside the program. On a narrow window each
// bank row shows its file's name and path on one line by the name rule, cut
// in their middle with a "…" that shows (so that a name still ends with
// "(missing)"); the bank keeps its path as it was given. (A path holding a
// line feed or a carriage return is refused when loaded: the list file could
// not keep it.)
TEST_F(PhantomWindows_, AFilesNameAndPathShowOnOneLineCutWithAnEllipsisOnANarrowWindow)
{
    QList<HostileTexts::Case> names = HostileTexts::all();
    names.removeIf([](const HostileTexts::Case &c) { return !LineFiles::fitsOnALine(c.text); });
    QStringList paths;
    for (const HostileTexts::Case &c : names) {
        ASSERT_TRUE(QDir().mkpath(path(c.text)));
        paths << bankFile(c.text + QLatin1Char('/') + c.text + QStringLiteral(".t4b"), QStringLiteral("N"));
    }
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    for (int k = 0; k < names.size(); ++k) {
        selectBank(w, k);
        dialogs.openPaths = {paths[k]};
        w->chooseItem(QStringLiteral("FileLoadBankData"));
    }
    w->resize(w->minimumWidth(), w->height());
    QApplication::processEvents();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();

    ManagerGrid *list = w->pathList;
    const struct
    {
        const char *what;
        int column;
        Qt::TextElideMode cut;
    } columns[] = {{"the file's name", 1, Qt::ElideMiddle}, {"the path", 2, Qt::ElideMiddle}};
    for (int k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k].what);
        EXPECT_EQ(prg().bankPath(k), paths[k]);
        EXPECT_EQ(list->cellText(k, 1), RecordNames::shown(prg().bankFileName(k)));
        EXPECT_EQ(list->cellText(k, 2), RecordNames::shown(QDir::toNativeSeparators(paths[k])));
        list->scrollToItem(list->item(k, 0));
        for (const auto &c : columns) {
            SCOPED_TRACE(c.what);
            QTableWidgetItem *cell = list->item(k, c.column);
            ASSERT_NE(cell, nullptr);
            // With the margins a cell keeps on both sides.
            if (QFontMetrics(list->font()).horizontalAdvance(cell->text()) + 8 <= list->columnWidth(c.column))
                continue;
            const auto drawn = [list, cell] {
                return list->viewport()->grab(list->visualItemRect(cell) & list->viewport()->rect()).toImage();
            };
            EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(
                cell->text(), drawn, [cell](const QString &text) { cell->setText(text); }, c.cut));
        }
    }
    EXPECT_GT(list->columnWidth(2), 40) << "the path keeps a column to be read in";
}

TEST_F(PhantomWindows_, LoadingShowsTheRowThatHoldsTheFileAndAsksAboutChanges)
{
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    const QString second = bankFile("second.t4b", QStringLiteral("G"));
    const QString third = bankFile("third.t4b", QStringLiteral("H"));
    writeList({first, second});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    dialogs.openPaths = {second};
    w->chooseItem(QStringLiteral("FileLoadBankData"));
    EXPECT_EQ(w->pathList->selectedRowsInOrder(), QList<int>{1});
    EXPECT_EQ(prg().shownBank(), 1);
    EXPECT_EQ(slotName(w, 3).trimmed(), QStringLiteral("G3"));
    EXPECT_EQ(w->pathList->cellText(0, 2), QDir::toNativeSeparators(first));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    prg().selectSlot(4);
    Program_Module::currentPartProgram()->SetName(name16(QStringLiteral("Edited")));
    w->PushButton2->click();
    dialogs.openPaths = {third};
    dialogs.threeWayAnswers = {FileAnswer::Cancel};
    w->chooseItem(QStringLiteral("FileLoadBankData"));
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Save changes in bank 2 (\"second\") of the Phantom Program "
                                                            "Banks? NO loads the new contents without saving them.")});
    EXPECT_EQ(slotName(w, 4).trimmed(), QStringLiteral("Edited"));
    EXPECT_EQ(w->pathList->cellText(1, 2), QDir::toNativeSeparators(second));
    EXPECT_TRUE(prg().changed(1));
}

TEST_F(PhantomWindows_, ContextMenuCaptionsFollowTheSlotAndTheClipboard)
{
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    prg().selectSlot(5);
    const QString blank16(16, QLatin1Char(' '));
    EXPECT_EQ(w->contextCaptions(),
              (QStringList{"Copy", "Paste", "Rename", "-", QStringLiteral("Initialize 005 ")}));

    bool reset = true;
    for (const char *n : {"A", "B", "C"}) {
        Rodev_program program;
        program.CopyFrom(*TestRecords::patternProgram(1));
        program.SetName(name16(QLatin1String(n)));
        ModPop::CopyProgram(program, std::exchange(reset, false));
    }
    ASSERT_EQ(COPY_PROG_COUNT, 3);
    EXPECT_EQ(w->contextCaptions()[1], QStringLiteral("Paste ") + name16("A") + "..." + name16("C"));

    // "Initialize" from the menu fills the empty slot and marks the bank.
    PopupMenus::setChooser([](const QList<PopupMenus::Item> &items, QPoint) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].caption.startsWith(QLatin1String("Initialize")))
                return i;
        return -1;
    });
    w->LPrGrid_ContextClick(5, QPoint());
    EXPECT_TRUE(prg().valid(0, 5));
    EXPECT_TRUE(prg().changed(0));
    EXPECT_EQ(slotName(w, 5), QStringLiteral(" ").leftJustified(16, ' '));
    EXPECT_EQ(w->LPrGrid->cellText(5, 3), QStringLiteral("->"));
    EXPECT_EQ(w->contextCaptions()[0], QStringLiteral("Copy 005 ") + blank16);

    // A contextual click on an empty row selects its slot, which the menu
    // then names.
    PopupMenus::setChooser([](const QList<PopupMenus::Item> &, QPoint) { return -1; });
    w->LPrGrid_ContextClick(9, QPoint());
    EXPECT_EQ(prg().selectedSlot(), 9);
    EXPECT_EQ(w->contextCaptions().last(), QStringLiteral("Initialize 009 "));
}

// A right click names a slot in the menu, and "Copy" copies that slot,
// whichever rows are highlighted; a row outside the highlight becomes the
// highlighted one, a row inside it leaves the highlight as it is.
TEST_F(PhantomWindows_, ContextMenuCopyCopiesTheSlotItNames)
{
    FakeFileDialogs dialogs;
    PopupMenus::setChooser([](const QList<PopupMenus::Item> &items, QPoint) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].caption.startsWith(QLatin1String("Copy")))
                return i;
        return -1;
    });
    auto rightClick = [](PhantomBankWindow *w, int row) {
        const QRect cell = w->LPrGrid->visualRect(w->LPrGrid->model()->index(row, 1));
        QTest::mouseClick(w->LPrGrid->viewport(), Qt::RightButton, {}, cell.center());
        QApplication::processEvents();
    };
    auto highlight = [](PhantomBankWindow *w, const QList<int> &rows) {
        w->LPrGrid->clearSelection();
        for (int row : rows)
            w->LPrGrid->selectionModel()->select(w->LPrGrid->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->LPrGrid_CellClick(rows.first(), 1);
    };
    auto copied = [](bool programs) {
        QStringList names;
        const int count = programs ? COPY_PROG_COUNT : COPY_CMB_COUNT;
        for (int k = 0; k < count; ++k)
            names << QString::fromLatin1(programs ? COPY_PRG[size_t(k)]->Name() : COPY_CMB[size_t(k)]->Name()).trimmed();
        return names;
    };

    // The program grid: one highlighted row.
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    writeList({first});
    PhanPrg *program = PhanPrg::accessor();
    program->show();
    QApplication::processEvents();
    highlight(program, {2});
    rightClick(program, 5);
    EXPECT_EQ(copied(true), QStringList{"F5"});
    EXPECT_EQ(program->LPrGrid->selectedRowsInOrder(), QList<int>{5});
    EXPECT_EQ(prg().selectedSlot(), 5);

    // The combo grid: several highlighted rows.
    PhanCmb *combo = PhanCmb::accessor();
    for (int s = 0; s < 128; ++s) {
        cmb().record(0, s)->CopyFrom(*TestRecords::patternCombo(s));
        cmb().record(0, s)->SetName(name16(QStringLiteral("K%1").arg(s)));
        cmb().PhanList(0, s);
    }
    combo->show();
    QApplication::processEvents();
    highlight(combo, {2, 9});
    rightClick(combo, 7);
    EXPECT_EQ(copied(false), QStringList{"K7"});
    EXPECT_EQ(combo->LPrGrid->selectedRowsInOrder(), QList<int>{7});
    highlight(combo, {2, 9});
    rightClick(combo, 9);
    EXPECT_EQ(copied(false), QStringList{"K9"});
    EXPECT_EQ(combo->LPrGrid->selectedRowsInOrder(), (QList<int>{2, 9}));
    EXPECT_EQ(cmb().selectedSlot(), 9);
}

TEST_F(PhantomWindows_, ClickedEmptySlotIsTheOneAddCurrentFills)
{
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    writeList({first});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    w->LPrGrid_CellClick(3, 1);
    w->chooseItem(QStringLiteral("EditClearBank"));
    world->clearSent();
    // Neither sent nor silenced, but it is the slot the button fills: the
    // slot clicked before stays empty.
    w->LPrGrid_CellClick(10, 3);
    EXPECT_TRUE(world->sentToSynth().isEmpty());
    Program_Module::currentPartProgram()->SetName(name16(QStringLiteral("Edited")));
    w->PushButton2->click();
    EXPECT_EQ(slotName(w, 10).trimmed(), QStringLiteral("Edited"));
    EXPECT_FALSE(prg().valid(0, 3));
}

TEST_F(PhantomWindows_, SendColumnAuditionsTheSlotAndEndsWithAllNotesOff)
{
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    writeList({first});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    world->clearSent();
    w->LPrGrid_CellClick(2, 3);
    EXPECT_EQ(prg().selectedSlot(), 2);
    EXPECT_EQ(w->Stat->text(), QStringLiteral("Sent: ") + name16("F2"));
    const QList<QByteArray> sent = world->sentToSynth();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(quint8(sent.first()[0]), 0xF0);
    int allOff = 0;
    for (const QByteArray &m : sent)
        allOff += m.size() == 3 && (quint8(m[0]) & 0xF0) == 0xB0 && m[1] == 123 && m[2] == 0;
    EXPECT_EQ(allOff, 16);
    EXPECT_EQ(QString::fromLatin1(Program_Module::currentPartProgram()->Name()).trimmed(), QStringLiteral("F2"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return w->Stat->text().isEmpty(); }, 3000));

    // A click in the name column selects and silences only.
    world->clearSent();
    w->LPrGrid_CellClick(6, 1);
    EXPECT_EQ(prg().selectedSlot(), 6);
    EXPECT_EQ(world->sentToSynth().size(), 16);

    // "Edit" loads the selected slot into the editor and hides the window.
    w->PushButton1->click();
    EXPECT_EQ(editor.shown, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(QString::fromLatin1(Program_Module::currentPartProgram()->Name()).trimmed(), QStringLiteral("F6"));
}

// The status line names the sound sent by the name rule: on one line, and
// on a narrow window cut with a "…" that shows, not at the window's edge.
TEST_F(PhantomWindows_, TheSentLineShowsTheNameOnOneLineCutWithAnEllipsisOnANarrowWindow)
{
    writeList({bankFile("first.t4b", QStringLiteral("F"))});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    const QByteArray names[] = {QByteArray("Bass\nLead\r\x01\x9C\xAD" "Pad ", 16), QByteArray("WWWW MMMM WWWW M")};
    for (int k = 0; k < int(std::size(names)); ++k) {
        prg().record(0, k)->SetName(names[k]);
        prg().PhanList(0, k);
    }
    w->resize(w->minimumWidth(), w->height());
    QApplication::processEvents();
    for (int k = 0; k < int(std::size(names)); ++k) {
        SCOPED_TRACE(k);
        w->LPrGrid_CellClick(k, 3);
        w->TimerStat->stop();
        const QString text = w->Stat->text();
        EXPECT_EQ(text, QStringLiteral("Sent: ") + RecordNames::shown(names[k]));
        // What shows of the line in the window.
        const auto drawn = [w] { return w->client->grab(w->Stat->geometry() & w->client->rect()).toImage(); };
        EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(text, drawn, [w](const QString &shown) { w->Stat->setText(shown); }));
    }
}

TEST_F(PhantomWindows_, NoteKeysPlayWhileTheSlotListHasTheFocus)
{
    struct Keys : ComputerKeyNotesView
    {
        std::vector<int> codes;
        void PlayNoteON(int code) override { codes.push_back(code); }
    } keys;
    Views::Registration<ComputerKeyNotesView> registration(&keys);
    const QString first = bankFile("first.t4b", QStringLiteral("F"));
    writeList({first});
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    w->LPrGrid->setFocus();
    w->LPrGrid->setCurrentCell(4, 1);
    for (Qt::Key key : {Qt::Key_X, Qt::Key_C, Qt::Key_Space})
        QTest::keyClick(w->LPrGrid, key);
    EXPECT_EQ(keys.codes, (std::vector<int>{'x', 'c', ' '}));
    EXPECT_EQ(w->LPrGrid->currentRow(), 4);
}

TEST_F(PhantomWindows_, MenuBarsHoldTheirItemsInOrder)
{
    FakeFileDialogs dialogs;
    EXPECT_EQ(barItems(PhanPrg::accessor()->PhanBar),
              (QStringList{"FileMenu=&File", "FileMenu/FileLoadBankData=Load Vazid Bank Data",
                           "FileMenu/FileSaveAs=Save As", "FileMenu/FileLoadFrom=Load From",
                           "FileLoadFrom/LoadFromProgramBank0=Program Bank A",
                           "FileLoadFrom/LoadFromProgramBank1=Program Bank B",
                           "FileLoadFrom/LoadFromProgramBank2=Program Bank C", "FileLoadFrom/UntitledMenu1=-",
                           "FileLoadFrom/LoadFromGeneticsTopOffSpring=Genetics Top OffSpring",
                           "FileMenu/UntitledMenu0=-", "FileMenu/FileClose=Close", "EditMenu=&Edit",
                           "EditMenu/EditCopyX=Copy Program", "EditMenu/EditPaste=Paste Program",
                           "EditMenu/EditRename=Rename", "EditMenu/UntitledSeparator=-",
                           "EditMenu/EditInsterInitialProgram=Insert Initial Program",
                           "EditMenu/EditClearBank=Remove Bank", "MIDIMenu=MIDI",
                           "MIDIMenu/MIDIDumpBanktoBank0=Dump Bank to Bank A ",
                           "MIDIMenu/MIDIDumpBanktoBank1=Dump Bank to Bank B",
                           "MIDIMenu/MIDIDumpBanktoBank2=Dump Bank to Bank C"}));
    PhanCmb *combo = PhanCmb::accessor();
    EXPECT_EQ(combo->windowTitle(), QStringLiteral("Phantom Combo Banks"));
    EXPECT_EQ(combo->PushButton2->text(), QStringLiteral("Add Current Combo"));
    EXPECT_EQ(barItems(combo->PhanBar),
              (QStringList{"FileMenu=&File", "FileMenu/FileLoadBankData=Load Combo Bank", "FileMenu/FileSaveAs=Save As",
                           "FileMenu/FileLoadFrom=Load From", "FileLoadFrom/LoadFromProgramBankA=Combo Bank",
                           "FileMenu/UntitledMenu0=-", "FileMenu/FileClose=Close", "EditMenu=&Edit",
                           "EditMenu/EditCopyX=Copy Combo", "EditMenu/EditPaste=Paste Combo",
                           "EditMenu/EditRename=Rename", "EditMenu/UntitledSeparator=-",
                           "EditMenu/EditInsterInitialProgram=Insert Initial Combo",
                           "EditMenu/EditClearBank=Remove Bank", "MIDIMenu=MIDI",
                           "MIDIMenu/MIDIDumpBanktoBankA=Dump Combo Bank"}));
}

TEST_F(PhantomWindows_, MenuCommandsFillDumpAndEditTheShownBank)
{
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    // "Program Bank C" fills the shown bank from synth bank C and saves it
    // under a new file, which its row then names.
    const QString saved = path("from-c.t4b");
    dialogs.savePaths = {saved};
    w->chooseItem(QStringLiteral("LoadFromProgramBank2"));
    EXPECT_EQ(slotName(w, 7).trimmed(), QStringLiteral("C7"));
    EXPECT_EQ(w->pathList->cellText(0, 1).trimmed(), QStringLiteral("from-c"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(prg().changed(0));

    // "Dump Bank to Bank B": 128 dumps for bank B, the transmit kind set.
    w->chooseItem(QStringLiteral("MIDIDumpBanktoBank1"));
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 2);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q.size(), 128);

    // Copy slot 7, paste it into slot 9: marked changed, row rewritten.
    w->LPrGrid_CellClick(7, 0);
    w->LPrGrid->selectRow(7);
    w->chooseItem(QStringLiteral("EditCopyX"));
    ASSERT_EQ(COPY_PROG_COUNT, 1);
    w->LPrGrid_CellClick(9, 0);
    w->chooseItem(QStringLiteral("EditPaste"));
    EXPECT_EQ(slotName(w, 9).trimmed(), QStringLiteral("C7"));
    EXPECT_TRUE(prg().changed(0));

    // "Remove Bank" on the changed bank asks first; "No" empties it and
    // forgets its file.
    dialogs.threeWayAnswers = {FileAnswer::No};
    w->chooseItem(QStringLiteral("EditClearBank"));
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Save changes in bank 1 (\"from-c\") of the Phantom Program "
                                                            "Banks? NO removes the bank without saving them.")});
    EXPECT_TRUE(slotName(w, 9).isEmpty());
    EXPECT_TRUE(w->LPrGrid->cellText(9, 3).isEmpty());
    EXPECT_TRUE(w->pathList->cellText(0, 1).isEmpty());

    // The genetics fill with no genetics window says so.
    w->chooseItem(QStringLiteral("LoadFromGeneticsTopOffSpring"));
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Nothing to paste!"));
}

TEST_F(PhantomWindows_, RenameWritesThroughTheSoundPlaceAndMarksTheBank)
{
    FakeFileDialogs dialogs;
    PhanPrg *w = PhanPrg::accessor();
    w->chooseItem(QStringLiteral("EditInsterInitialProgram"));
    prg().selectSlot(3);
    struct Dialog : RenameDialogView
    {
        void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) override
        {
            // What the dialog's OK does.
            program->SetName(name16(QStringLiteral("Renamed")));
            SoundPlaces::owner(source)->renamed(bank, slot, QStringLiteral("Renamed"));
        }
        void Set_RenameC(const ComboRef &, int, int, const QString &) override {}
    } dialog;
    Views::Registration<RenameDialogView> registration(&dialog);
    prg().Save_Phantom_Bank(0); // nothing else keeps it changed
    w->chooseItem(QStringLiteral("EditRename"));
    EXPECT_EQ(slotName(w, 3).trimmed(), QStringLiteral("Renamed"));
    EXPECT_EQ(SoundPlaces::ownedProgram(QStringLiteral("PHP"), 0, 3)->Name(), name16("Renamed"));
    EXPECT_TRUE(prg().changed(0));
}

// A click on the slot that shows in part at the grid's foot leaves the grid
// where it is: a right click at the same place then opens that slot's menu,
// and "Rename" renames that slot even when the grid scrolls while the menu
// is open.
TEST_F(PhantomWindows_, ARowMenuActsOnTheRowItWasOpenedOn)
{
    FakeFileDialogs dialogs;
    writeList({bankFile("first.t4b", QStringLiteral("F"))});
    PhanPrg *w = PhanPrg::accessor();
    w->show();
    QApplication::processEvents();
    struct Dialog : RenameDialogView
    {
        QList<int> slots;
        void Set_RenameP(const ProgramRef &, int, int slot, const QString &) override { slots << slot; }
        void Set_RenameC(const ComboRef &, int, int, const QString &) override {}
    } renamed;
    Views::Registration<RenameDialogView> registration(&renamed);
    ManagerGrid *grid = w->LPrGrid;
    const TestSupport::HalfShownRow half = TestSupport::showLastRowByHalf(grid);
    ASSERT_GT(half.row, 0);
    const int last = half.row;
    const QPoint at = half.at;
    TestSupport::clickAndWaitPastTheListsScrolling(grid, at);
    EXPECT_EQ(grid->rowAt(at.y()), last);

    QString named;
    PopupMenus::setChooser([&](const QList<PopupMenus::Item> &items, QPoint) {
        named = items.at(2).caption;
        grid->scrollToBottom();
        return 2; // Rename
    });
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(named, QStringLiteral("Rename %1 ").arg(last, 3, 10, QLatin1Char('0'))
                         + name16(QStringLiteral("F%1").arg(last)));
    EXPECT_EQ(renamed.slots, QList<int>{last});
}

TEST_F(PhantomWindows_, ComboWindowCopiesItsHighlightedRowsIntoTheComboClipboardOnly)
{
    FakeFileDialogs dialogs;
    PhanCmb *w = PhanCmb::accessor();
    for (int s = 0; s < 128; ++s) {
        cmb().record(0, s)->CopyFrom(*TestRecords::patternCombo(s));
        cmb().record(0, s)->SetName(name16(QStringLiteral("K%1").arg(s)));
        cmb().PhanList(0, s);
    }
    COPY_PROG_COUNT = 0;
    // The click selects slot 9; the highlight is rows 2, 7 and 9.
    w->LPrGrid_CellClick(9, 0);
    for (int row : {2, 7, 9})
        w->LPrGrid->selectionModel()->select(w->LPrGrid->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->chooseItem(QStringLiteral("EditCopyX"));
    ASSERT_EQ(COPY_CMB_COUNT, 3);
    EXPECT_EQ(COPY_CMB[0]->Name(), name16("K2"));
    EXPECT_EQ(COPY_CMB[2]->Name(), name16("K9"));
    EXPECT_EQ(COPY_PROG_COUNT, 0);

    // Pasted from slot 126 on: the third falls past the end and is dropped.
    w->LPrGrid_CellClick(126, 0);
    w->chooseItem(QStringLiteral("EditPaste"));
    EXPECT_EQ(slotName(w, 126).trimmed(), QStringLiteral("K2"));
    EXPECT_EQ(slotName(w, 127).trimmed(), QStringLiteral("K7"));
    EXPECT_EQ(slotName(w, 0).trimmed(), QStringLiteral("K0"));
    EXPECT_TRUE(cmb().changed(0));
}

TEST_F(PhantomWindows_, RouterOpensTheWindowOfTheModeAndClosingWritesTheList)
{
    FakeFileDialogs dialogs;
    EXPECT_TRUE(Menus::applicationHandlerAvailable(QStringLiteral("FilePhantomBanks")));
    Access_Module::Access(508, 0);
    ASSERT_NE(PhanPrg::current(), nullptr);
    EXPECT_EQ(PhanCmb::current(), nullptr);
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Access_Module::Access(508, 0);
    ASSERT_NE(PhanCmb::current(), nullptr);

    // "Close" only hides; the combo close box only hides; the program close
    // box closes and writes its list.
    const QString bank = bankFile("kept.t4b", QStringLiteral("K"));
    prg().LogPhantomPath(bank, 4);
    PhanPrg::current()->chooseItem(QStringLiteral("FileClose"));
    EXPECT_FALSE(PhanPrg::current()->isVisible());
    EXPECT_FALSE(QFile::exists(prg().listFilePath()));
    PhanCmb::current()->close();
    QApplication::processEvents();
    ASSERT_NE(PhanCmb::current(), nullptr);
    EXPECT_FALSE(QFile::exists(cmb().listFilePath()));
    PhanPrg::current()->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PhanPrg::current(), nullptr);
    EXPECT_EQ(fileBytes(prg().listFilePath()).trimmed(), bank.toUtf8());
}

} // namespace
