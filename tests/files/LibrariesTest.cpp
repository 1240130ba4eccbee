/*
 * Runs the add, delete, clear, drag, rename and new-library operations of the program library,
 * with one test of its combo twin, against fake panes and dialogs. The operations work on global
 * stores, so each test that touches them starts from resetLibraries(). Results are then read from
 * two sides: the stores LIB_PRG and LIB_SIZE, and what the pane recorded as rows, counts and
 * displays. Dialog answers are queued before the call that will ask, and the fakes record the
 * questions and messages. Several tests depend on category 0 being the shown one after a reset.
 */
#include "FileTestHelpers.h"
#include "LibraryTestHelpers.h"

#include "files/FilesModule.h"
#include "support/FakeFileDialogs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace LibraryTest;
using namespace PRG_Lib_Module;

class ProgramLibrary : public ::testing::Test
{
protected:
    FakeFileDialogs dialogs;
    ProgramPane pane;

    void SetUp() override { resetLibraries(); }

    // Adds programs named by the letters of `names` to cat, without display.
    void fill(int cat, const char *names)
    {
        // Each record is made with category 0 whatever `cat` is, since adding writes the target
        // category into the stored copy. A failed ASSERT_TRUE leaves fill() but not the test that
        // called it.
        for (const char *c = names; *c; ++c)
            ASSERT_TRUE(AddPresetToLibLg(*namedProgram(QByteArray(1, *c).constData(), 0), cat));
    }
};

TEST(LibraryPaneRules, CountCaptionsRowNumbersAndListHeights)
{
    EXPECT_EQ(LibraryPane::countCaption(0), QStringLiteral("-"));
    EXPECT_EQ(LibraryPane::countCaption(12), QStringLiteral("(12)"));
    EXPECT_EQ(LibraryPane::rowNumber(0), QStringLiteral("001"));
    EXPECT_EQ(LibraryPane::rowNumber(6), QStringLiteral("007"));
    EXPECT_EQ(LibraryPane::rowNumber(999), QStringLiteral("1000"));
    // The height is 18 plus 16 for each row, capped at 376: 22 rows give 18 + 352 = 370, while 23
    // would give 386 and so are the first that scroll.
    const struct { int rows; int height; bool scrolls; } cases[] = {
        {0, 18, false}, {1, 34, false}, {22, 370, false}, {23, 376, true}, {10001, 376, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LibraryPane::listHeight(c.rows), c.height) << c.rows;
        EXPECT_EQ(LibraryPane::listScrolls(c.rows), c.scrolls) << c.rows;
    }
}

TEST_F(ProgramLibrary, AddStoresACopyInTheTargetCategoryAndRefreshesWhatIsShown)
{
    ProgramRef given = namedProgram("Warm Pad", 7);
    // The shown category is 0 before any display: adding to 3 sets only its count.
    ASSERT_TRUE(Libra_AddItem(*given, 3));
    EXPECT_EQ(pane.displays, 0);
    EXPECT_EQ(pane.counts[3], QStringLiteral("(1)"));
    EXPECT_EQ(LIB_SIZE[3], 1);
    const ProgramRef stored = LIB_PRG[3][0];
    EXPECT_NE(stored, given);
    EXPECT_EQ(stored->Cat(), 3);
    EXPECT_EQ(given->Cat(), 7);
    // Byte 117 holds the category, which differs by now (3 against 7), so the comparison stops
    // just before it.
    EXPECT_EQ(stored->Data.left(117), given->Data.left(117));
    // Later changes to the given record do not reach the library.
    given->SetName(name16("Changed"));
    EXPECT_EQ(stored->Name(), name16("Warm Pad"));

    // Adding to the shown category redisplays it.
    Libra_DisplayCat(3);
    ASSERT_TRUE(Libra_AddItem(*namedProgram("Bass", 0), 3));
    EXPECT_EQ(pane.shownCategory, 3);
    ASSERT_EQ(pane.rows.size(), 2);
    EXPECT_EQ(pane.rows[1].number, QStringLiteral("002"));
    EXPECT_EQ(pane.rows[1].name, name16("Bass"));
    // The number column counts from 1 and the index column from 0; deletes take the zero-based
    // value.
    EXPECT_EQ(pane.rows[1].index, QStringLiteral("1"));
    EXPECT_EQ(pane.counts[3], QStringLiteral("(2)"));
}

TEST_F(ProgramLibrary, IncompleteAndMisdirectedAddsChangeNothing)
{
    Rodev_program shortOne;
    shortOne.SetData(QByteArray(399, 'x'));
    Rodev_program empty;
    const ProgramRef whole = namedProgram("x", 0);
    // Each case breaks one condition: the two short records go to the valid category 0, and the
    // complete record goes to categories just outside 0-23. A record needs 400 bytes, so 399 is
    // the nearest miss.
    const struct { const char *what; const Rodev_program *program; int cat; } cases[] = {
        {"399 bytes", &shortOne, 0},
        {"no data", &empty, 0},
        {"category 24", whole.get(), 24},
        {"category -1", whole.get(), -1},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(Libra_AddItem(*c.program, c.cat)) << c.what;
        EXPECT_FALSE(AddPresetToLibLg(*c.program, c.cat)) << c.what;
    }
    EXPECT_EQ(programCounts(), (std::array<int, Libraries::StoreCategories>{}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(pane.counts.empty());
}

TEST_F(ProgramLibrary, AFullCategoryRefusesWithAMessageAndKeepsItsCount)
{
    const ProgramRef program = namedProgram("Same", 0);
    for (int i = 0; i < Libraries::CategoryLimit; ++i)
        ASSERT_TRUE(AddPresetToLibLg(*program, 4));
    EXPECT_EQ(roomIn(4), 0);
    // Both calls refuse once the category is full; AddPresetToLibLg just returns false, while
    // Libra_AddItem also raises the message.
    EXPECT_FALSE(AddPresetToLibLg(*program, 4));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(Libra_AddItem(*program, 4));
    EXPECT_EQ(LIB_SIZE[4], Libraries::CategoryLimit);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("\"Category 4\""))) << dialogs.messages[0].toStdString();
    EXPECT_EQ(roomIn(5), Libraries::CategoryLimit);

    // A name the user gave the category is named as it is, also one holding
    // what reads as a place for a number.
    setCategoryName(4, QStringLiteral("Top 40%1 %2"));
    EXPECT_FALSE(Libra_AddItem(*program, 4));
    ASSERT_EQ(dialogs.messages.size(), 2);
    // The whole text is compared because a name substituted before the limit could have its own %1
    // or %2 replaced by the number.
    EXPECT_EQ(dialogs.messages[1].toStdString(), "The library category \"Top 40%1 %2\" already holds "
                                                     + std::to_string(Libraries::CategoryLimit)
                                                     + " programs; nothing was added.");
}

TEST_F(ProgramLibrary, DisplayShowsRowsInLibraryOrder)
{
    fill(6, "abcdefg");
    Libra_DisplayCat(6);
    EXPECT_EQ(Cur_Cat, 6);
    ASSERT_EQ(pane.rows.size(), 7);
    EXPECT_EQ(pane.rows[6].number, QStringLiteral("007"));
    EXPECT_EQ(pane.rows[6].index, QStringLiteral("6"));
    EXPECT_EQ(pane.rows[0].name, name16("a"));
    EXPECT_EQ(pane.counts[6], QStringLiteral("(7)"));

    // An empty category shows no rows and "-"; a category outside 0-23 is not shown.
    Libra_DisplayCat(2);
    EXPECT_TRUE(pane.rows.isEmpty());
    EXPECT_EQ(pane.counts[2], QStringLiteral("-"));
    Libra_DisplayCat(24);
    EXPECT_EQ(Cur_Cat, 2);
}

TEST_F(ProgramLibrary, RemovalsMoveTheLaterEntriesUp)
{
    fill(1, "abcde");
    Libra_DisplayCat(1);
    Libra_DeleteItem(2, 1);
    EXPECT_EQ(programNames(1), QStringList({"a", "b", "d", "e"}));
    // The indices are renumbered after the delete, so the rows stay usable as delete targets; a
    // stale 3 on "d" would remove "e" instead.
    EXPECT_EQ(pane.hiddenColumn(), QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(pane.counts[1], QStringLiteral("(4)"));

    // A batch from the highest index down, then one display.
    const int displays = pane.displays;
    // From a, b, d, e, index 3 takes e and index 0 takes a. In the other order the first removal
    // would shift e to 2, and index 3 would hit nothing.
    Libra_DeleteItemS(3, 1);
    Libra_DeleteItemS(0, 1);
    EXPECT_EQ(pane.displays, displays);
    EXPECT_EQ(programNames(1), QStringList({"b", "d"}));

    // Indices outside the category, and other categories, do nothing.
    for (const auto &[index, cat] : {std::pair{2, 1}, std::pair{-1, 1}, std::pair{0, 0}, std::pair{0, 30}})
        Libra_DeleteItem(index, cat);
    // With two entries left, 2 is just past the end and -1 before the start; category 0 is empty
    // and 30 does not exist.
    EXPECT_EQ(programNames(1), QStringList({"b", "d"}));

    // Removing the last entries leaves an empty list and "-".
    Libra_DeleteItem(1, 1);
    Libra_DeleteItem(0, 1);
    EXPECT_TRUE(pane.rows.isEmpty());
    EXPECT_EQ(pane.counts[1], QStringLiteral("-"));
}

TEST_F(ProgramLibrary, ClearCategoryEmptiesOnlyThatCategory)
{
    fill(1, "ab");
    fill(2, "c");
    Libra_DisplayCat(1);
    Libra_ClearCat(1);
    EXPECT_EQ(LIB_SIZE[1], 0);
    EXPECT_EQ(LIB_SIZE[2], 1);
    EXPECT_EQ(pane.counts[1], QStringLiteral("-"));
    EXPECT_TRUE(pane.rows.isEmpty());
}

TEST_F(ProgramLibrary, AddCurrentAddsThePartBeingEditedToTheShownCategory)
{
    // CUR_CHANNEL picks which record of T4_PRGE is the one being edited, so the name has to go
    // into entry 2 to be found in the library.
    Program_Module::CUR_CHANNEL = 2;
    Declaration_Module::T4_PRGE[2]->SetName(name16("Part Three"));
    ASSERT_TRUE(Libra_AddCurrent());
    EXPECT_EQ(programNames(0), QStringList({"Part Three"}));
    Libra_DisplayCat(9);
    ASSERT_TRUE(Libra_AddCurrent());
    EXPECT_EQ(programNames(9), QStringList({"Part Three"}));
    EXPECT_EQ(LIB_PRG[9][0]->Cat(), 9);
}

TEST_F(ProgramLibrary, DragBufferTakesCopiesOfAnyLength)
{
    EXPECT_FALSE(DragProgram(nullptr));
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
    Rodev_program odd;
    // Twelve bytes would be refused by the library, which takes full records; the drag buffer
    // keeps such data unchanged.
    odd.SetData(QByteArray(12, 'x'));
    const ProgramRef whole = namedProgram("Whole", 5);
    ASSERT_TRUE(DragProgram(&odd));
    ASSERT_TRUE(DragProgram(whole.get()));
    EXPECT_EQ(Program_Module::drag_prg_count, 2);
    EXPECT_EQ(drag_prg[0]->Data, QByteArray(12, 'x'));
    EXPECT_NE(drag_prg[1], whole);
    EXPECT_EQ(drag_prg[1]->Cat(), 5);
    // A drop adds the buffer's copies again as copies.
    ASSERT_TRUE(Libra_AddItem(*drag_prg[1], 8));
    EXPECT_NE(LIB_PRG[8][0], drag_prg[1]);
    // The drop wrote category 8 into the library's copy, not into the buffer's.
    EXPECT_EQ(drag_prg[1]->Cat(), 5);
}

TEST_F(ProgramLibrary, CategoryNamesLoseLineBreaksAndKeepTheirWidth)
{
    // Control characters are dropped, not replaced by spaces, and names are cut at 16 characters:
    // "A Very Long Cate" is exactly 16.
    const struct { const char *given; const char *kept; } cases[] = {
        {"Pads", "Pads"},
        {"Two\nLines\r", "TwoLines"},
        {"Tab\tStop", "TabStop"},
        {"A Very Long Category Name", "A Very Long Cate"},
        {"", ""},
    };
    for (const auto &c : cases) {
        setCategoryName(5, QString::fromLatin1(c.given));
        EXPECT_EQ(CatLabel[5], QString::fromLatin1(c.kept)) << c.given;
    }
    setCategoryName(24, QStringLiteral("Hidden"));
    EXPECT_TRUE(CatLabel[24].isEmpty());
}

// Starting a new library: what each answer leaves.
TEST_F(ProgramLibrary, NewLibraryGoesOnOnlyWhenTheLibraryIsSafe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("Kept.t4l"));
    const struct {
        const char *what;
        int answer;
        QString savePath; // empty: the save dialog is cancelled
        bool emptied;
        int saveDialogs;
    } cases[] = {
        {"Cancel", FileAnswer::Cancel, {}, false, 0},
        {"OK, save dialog cancelled", FileAnswer::OK, {}, false, 1},
        {"OK, save into a missing folder", FileAnswer::OK, dir.filePath(QStringLiteral("gone/Lib.t4l")), false, 1},
        {"No", FileAnswer::No, {}, true, 0},
        {"OK, saved", FileAnswer::OK, saved, true, 1},
    };
    for (const auto &c : cases) {
        // The fakes live through the whole loop, so what they recorded is cleared for each case;
        // otherwise the question and dialog counts would add up.
        resetLibraries();
        fill(0, "ab");
        fill(5, "c");
        dialogs.questions.clear();
        dialogs.saveDialogs.clear();
        dialogs.messages.clear();
        dialogs.threeWayAnswers = {c.answer};
        dialogs.savePaths = c.savePath.isEmpty() ? QStringList() : QStringList{c.savePath};
        pane.clears.clear();

        EXPECT_EQ(Libra_NewLibrary(), c.emptied) << c.what;
        EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral(
                                         "Would you like to save changes to the library? NO starts the new library "
                                         "without saving.")})
            << c.what;
        EXPECT_EQ(dialogs.saveDialogs.size(), c.saveDialogs) << c.what;
        // The fill puts two programs in category 0 and one in 5, so a kept library counts 3. That
        // includes the failed save into a missing folder: an OK alone does not empty the library.
        EXPECT_EQ(LIB_SIZE[0] + LIB_SIZE[5], c.emptied ? 0 : 3) << c.what;
        EXPECT_EQ(pane.clears, c.emptied ? QList<bool>{true} : QList<bool>{}) << c.what;
        if (c.emptied) {
            EXPECT_EQ(pane.counts[5], QStringLiteral("-")) << c.what;
        }
    }
    // The saved file holds the three programs.
    EXPECT_EQ(FileTest::readAll(saved).size(), 1 + 26 + 3 * 400);
}

TEST_F(ProgramLibrary, NewLibraryOfAnEmptyLibraryOnlySaysSo)
{
    // An empty library has nothing to lose, so the call succeeds without a question and still
    // refreshes the captions, from category 0 up to 23.
    EXPECT_TRUE(Libra_NewLibrary());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Nothing in the Library!")});
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(pane.counts[0], QStringLiteral("-"));
    EXPECT_EQ(pane.counts[23], QStringLiteral("-"));
}

TEST(ComboLibrary, TwinOperationsKeepTheirOwnStore)
{
    FakeFileDialogs dialogs;
    ComboPane combos;
    ProgramPane programs;
    resetLibraries();
    Program_Module::CUR_CHANNEL = 0;
    Declaration_Module::T4_CMBE->SetName(name16("Edited Combo"));
    CMB_Lib_Module::Libra_DisplayCat(4);
    ASSERT_TRUE(CMB_Lib_Module::Libra_AddCurrent());
    ASSERT_TRUE(CMB_Lib_Module::Libra_AddItem(*namedCombo("Split", 9), 4));
    Rodev_Combo shortCombo;
    // 400 bytes would do for a program, but a combo record is 1,024 bytes long, so this one is
    // refused.
    shortCombo.SetData(QByteArray(400, 'x'));
    EXPECT_FALSE(CMB_Lib_Module::Libra_AddItem(shortCombo, 4));

    EXPECT_EQ(comboNames(4), QStringList({"Edited Combo", "Split"}));
    EXPECT_EQ(CMB_Lib_Module::LIB_CMB[4][1]->Cat(), 4);
    EXPECT_EQ(combos.rows.size(), 2);
    EXPECT_EQ(programs.displays, 0);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 0);
    EXPECT_EQ(PRG_Lib_Module::Cur_Cat, 0);

    ASSERT_TRUE(CMB_Lib_Module::DragCombo(CMB_Lib_Module::LIB_CMB[4][0].get()));
    EXPECT_EQ(CMB_Lib_Module::drag_Cmb_count, 1);
    CMB_Lib_Module::Libra_DeleteItem(0, 4);
    EXPECT_EQ(comboNames(4), QStringList({"Split"}));

    // A new combo library saves as a combo library file.
    dialogs.threeWayAnswers = {FileAnswer::OK};
    // The OK answer asks for a save, but no save path is queued, so the dialog is cancelled and
    // the library keeps its remaining combo.
    EXPECT_FALSE(CMB_Lib_Module::Libra_NewLibrary());
    ASSERT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_EQ(dialogs.saveDialogs[0].title, QStringLiteral("Save Rodev Combo Library As"));
    EXPECT_EQ(CMB_Lib_Module::LIC_SIZE[4], 1);
}
