/*
 * Drives the patch view window as a user would, clicking its bank and export buttons, and compares
 * what follows in the listing, the title, the written files and the settings text. Before each
 * window test the fixture resets and fills the record stores, gives the programs known names and
 * opens the window; afterwards it closes the window. The export file names are globals in
 * Declaration_Module, so a test that needs a given starting name sets or clears it first. Dialog
 * answers and messages go through the fake dialogs, whose recorded lists the tests count.
 */
#include "core/RecordNames.h"
#include "core/Stores.h"
#include "files/CubCake.h"
#include "files/SettingsFile.h"
#include "files/gui/PatchView.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pads with spaces to 16 bytes and cuts longer names to 16, so the listing's lines have one known
// width: "Beta 0" gets ten spaces, and with the six characters of "B001  " the line is 22 long.
QByteArray name16(const QByteArray &name)
{
    return name.leftJustified(16, ' ', true);
}

// The split keeps empty parts, so a text that ends in a line feed gives one more, empty, entry at
// the end.
QStringList listingLines(const PatchView &window)
{
    return window.Text1->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class PatchViewWindow : public ::testing::Test
{
protected:
    FakeFileDialogs dialogs;
    QTemporaryDir dir;
    // Borrowed from PatchView::current(), not owned here; it must not be used once the window is
    // closed.
    PatchView *window = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestRecords::resetStores();
        TestRecords::fillBanks();
        const char *const names[] = {"Alpha ", "Beta ", "Gamma ", "Delta "};
        // Each name carries its bank's word and its 0-based program number, so a line taken from
        // the wrong bank or place shows in a comparison: program 127 of bank 1 is "Beta 127".
        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 128; ++s)
                Declaration_Module::EVL_PROG[b][s]->SetName(name16(names[b] + QByteArray::number(s)));
        PatchView::showWindow();
        window = PatchView::current();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // Runs also when SetUp stopped at a failed assertion, so there may be no window to close.
        if (PatchView::current())
            PatchView::current()->close();
        // A deletion the close has posted would otherwise wait for an event loop, which no test
        // runs, and the old window could still be there when the next test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PatchViewWindow, OpensEmptyWithItsControls)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch View"));
    EXPECT_EQ(window->size(), QSize(501, 332));
    EXPECT_TRUE(window->Text1->toPlainText().isEmpty());
    EXPECT_EQ(window->BnkM[0]->text(), QStringLiteral("Bank A"));
    EXPECT_EQ(window->BnkM[1]->text(), QStringLiteral("Bank B"));
    EXPECT_EQ(window->BnkM[1]->geometry(), QRect(39, 43, 86, 20));
    EXPECT_EQ(window->Command1->text(), QStringLiteral("Create Cubase Script"));
    EXPECT_EQ(window->Command2->geometry(), QRect(14, 165, 140, 20));
    EXPECT_EQ(window->Text1->geometry(), QRect(170, 0, 320, 318));
    // Opening again brings the same window forward.
    PatchView::showWindow();
    EXPECT_EQ(PatchView::current(), window);
}

TEST_F(PatchViewWindow, ABankButtonListsItsBankAndReplacesTheListing)
{
    // Bank A is listed first so that the line count below shows replacement: a listing added to
    // the old one would have more than 131 lines.
    QTest::mouseClick(window->BnkM[0], Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch View - Bank A"));
    QTest::mouseClick(window->BnkM[1], Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch View - Bank B"));
    QStringList lines = listingLines(*window);
    // The caption, an empty line, 128 programs, and the empty text after the last NL.
    ASSERT_EQ(lines.size(), 131);
    EXPECT_EQ(lines[0], QStringLiteral("Bank B"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("B001  Beta 0          "));
    // A program's line is its 0-based number plus 2, after the caption and the empty line, so
    // program 127 is at index 129 and is shown as B128.
    EXPECT_EQ(lines[129], QStringLiteral("B128  Beta 127        "));
    for (int n = 2; n < 130; ++n)
        EXPECT_EQ(lines[n].size(), 22) << n;

    // Pressing a bank button again lists the bank as it is now.
    Declaration_Module::EVL_PROG[1][0]->SetName(name16("Renamed"));
    window->BnkM_Action(1);
    EXPECT_EQ(listingLines(*window)[2], QStringLiteral("B001  Renamed         "));
}

TEST_F(PatchViewWindow, WithoutAFileNameAnExportAsksForOneAndTheSettingsKeepIt)
{
    struct Case
    {
        QPushButton *button;
        // A reference to the global itself: clearing or setting it through the const case changes
        // what the window's next export uses.
        QString &name;
        int settingsLine;
        const char *typeName;
        QByteArray (*text)();
        const char *fileName;
    };
    const Case cases[] = {
        {window->Command1, Declaration_Module::CubasePatchFileName, 31, "Cubase Patch Name Script", CubCake::CreateCubScr,
         "Rodev names.txt"},
        {window->Command2, Declaration_Module::CakePatchFileName, 32, "Cakewalk Instrument Definitions",
         CubCake::CreateCakeScr, "Rodev names.ins"},
    };
    for (const Case &c : cases) {
        const QString what = c.button->text();
        // The counts of 1, 2 and 3 save dialogs below are for one button, so each case starts from
        // none.
        dialogs.saveDialogs.clear();
        dialogs.messages.clear();
        c.name.clear();
        window->BnkM_Action(0);
        const QString listing = window->Text1->toPlainText();

        // Cancelled: nothing is written or kept.
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(dialogs.saveDialogs.size(), 1) << qPrintable(what);
        EXPECT_EQ(dialogs.saveDialogs[0].title, what);
        EXPECT_EQ(dialogs.saveDialogs[0].typeName, QLatin1String(c.typeName));
        EXPECT_TRUE(c.name.isEmpty()) << qPrintable(what);
        EXPECT_EQ(window->Text1->toPlainText(), listing) << qPrintable(what);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << qPrintable(what);

        // Chosen: written there as plain text, and kept for the settings file.
        const QString path = dir.filePath(QLatin1String(c.fileName));
        // One path answers one dialog. The last press of this case is left without an answer, and
        // the next case again starts with a dialog that counts as cancelled.
        dialogs.savePaths = {path};
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(c.name, path) << qPrintable(what);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(what);
        EXPECT_EQ(file.readAll(), c.text()) << qPrintable(what);
        EXPECT_EQ(window->Text1->toPlainText(), QString::fromLatin1(c.text())) << qPrintable(what);
        EXPECT_EQ(dialogs.messages.size(), 1) << qPrintable(what);
        const QList<QByteArray> settings = ZZZZZ::settingsText().split('\n');
        EXPECT_EQ(QString::fromLatin1(settings.value(c.settingsLine - 1)), path) << qPrintable(what);

        // The next press writes there without asking.
        QTest::mouseClick(c.button, Qt::LeftButton);
        // Still 2, one for the cancelled press and one for the chosen path: a kept name opens no
        // dialog.
        EXPECT_EQ(dialogs.saveDialogs.size(), 2) << qPrintable(what);

        // A file that cannot be written is forgotten: the next press asks again.
        c.name = dir.filePath(QStringLiteral("missing/folder/names"));
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(dialogs.messages.last().startsWith(QStringLiteral("Invalid Path"))) << qPrintable(what);
        EXPECT_TRUE(c.name.isEmpty()) << qPrintable(what);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(dialogs.saveDialogs.size(), 3) << qPrintable(what);
    }
}

// The settings file keeps an export's file name on a line of its own: a
// path holding a line feed or a carriage return would come back another
// path, and the next export would write there. It is refused when chosen,
// named on one line, and nothing is written or kept.
TEST_F(PatchViewWindow, AnExportPathHoldingALineBreakIsRefusedAndNotKept)
{
    const struct
    {
        QPushButton *button;
        QString &name;
        int settingsLine;
    } exports[] = {
        {window->Command1, Declaration_Module::CubasePatchFileName, 31},
        {window->Command2, Declaration_Module::CakePatchFileName, 32},
    };
    for (const auto &e : exports) {
        // A line feed, a carriage return and the pair are tried apart, since a check for just one
        // of them would let another through.
        for (const char *lineBreak : {"\n", "\r", "\r\n"}) {
            // The break is traced in hex, "\r\n" as 0d0a, as the raw characters would split the
            // trace message.
            SCOPED_TRACE(e.button->text().toStdString() + ", " + QByteArray(lineBreak).toHex().toStdString());
            const QString path = dir.filePath(QStringLiteral("Rodev") + QLatin1String(lineBreak) + QStringLiteral("names.txt"));
            e.name.clear();
            dialogs.messages.clear();
            dialogs.savePaths = {path};
            QTest::mouseClick(e.button, Qt::LeftButton);
            // Joining all messages makes the comparison fail on a second message as well as on a
            // wrong text.
            EXPECT_EQ(dialogs.messages.join('|'),
                      QStringLiteral("Nothing was written: the path \"") + RecordNames::shown(path)
                          + QStringLiteral("\" holds a line break, which the settings file cannot keep. Choose a "
                                           "name (and folder) without one."));
            EXPECT_TRUE(e.name.isEmpty());
            EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "nothing was written";
            EXPECT_TRUE(ZZZZZ::settingsText().split('\n').value(e.settingsLine - 1).isEmpty());
        }
    }
}

TEST_F(PatchViewWindow, ExportButtonsShowTheTextTheyWrote)
{
    window->BnkM_Action(0);
    // With both names set beforehand neither press needs a dialog.
    Declaration_Module::CubasePatchFileName = dir.filePath(QStringLiteral("Rodev.txt"));
    Declaration_Module::CakePatchFileName = dir.filePath(QStringLiteral("Rodev.ins"));
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_EQ(window->Text1->toPlainText(), QString::fromLatin1(CubCake::CreateCubScr()));
    // An export replaces the listing's text but leaves the title of the bank listed before it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch View - Bank A"));
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_EQ(window->Text1->toPlainText(), QString::fromLatin1(CubCake::CreateCakeScr()));
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(Declaration_Module::CubasePatchFileName));
    EXPECT_TRUE(QFileInfo::exists(Declaration_Module::CakePatchFileName));
}

// The limit is 32000 bytes: a text of just that size is shown whole, while 32001 bytes give the
// first 32000 followed by the cut mark, which is not counted in the limit.
TEST(PatchViewListing, LongExportTextsAreCut)
{
    const QByteArray cut = "\n--------------Cut--------------";
    const struct { int size; QByteArray shown; } cases[] = {
        {0, {}},
        {32000, QByteArray(32000, 'x')},
        {32001, QByteArray(32000, 'x') + cut},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PatchView::shownExport(QByteArray(c.size, 'x')), c.shown) << c.size;
}

// The listing keeps its left edge at 170 and is 181 narrower and 14 lower in height than the
// window: 900 x 1200 gives 719 x 1186. At a width of 120 the difference would be -61, so the width
// stops at 0.
TEST_F(PatchViewWindow, TheListingFollowsTheWindowAndNeverGetsANegativeSize)
{
    const struct { QSize window; QRect listing; } cases[] = {
        {{501, 332}, {170, 0, 320, 318}},
        {{900, 1200}, {170, 0, 719, 1186}},
        {{400, 700}, {170, 0, 219, 686}},
        {{120, 64}, {170, 0, 0, 50}},
        {{64, 64}, {170, 0, 0, 50}},
    };
    for (const auto &c : cases) {
        window->resize(c.window);
        QApplication::processEvents();
        // Checked first because the expected listing holds only if the window really took the
        // requested size.
        EXPECT_EQ(window->size(), c.window);
        EXPECT_EQ(window->Text1->geometry(), c.listing) << c.window.width() << "x" << c.window.height();
    }
}
