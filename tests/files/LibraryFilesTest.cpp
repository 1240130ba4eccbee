/*
 * Drives library and bank files through F_LOAD and F_SAVE, using real files in a temporary folder
 * and queued dialog answers. A load is judged by the bytes of the file: library, bank, single dump
 * or bare record each take their own way into the stores, or a message is raised. The tests then
 * compare the stores, the panes, the messages and the bytes on disk. The later ones follow the
 * unsaved mark and the file the library belongs to, through changes, saves and the question asked
 * at quitting.
 */
#include "FileTestHelpers.h"
#include "LibraryTestHelpers.h"

#include "core/DumpMessages.h"
#include "files/FilesModule.h"
#include "files/SysexFiles.h"
#include "support/FakeFileDialogs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace LibraryTest;
namespace Kind = Files_Module::Kind;

namespace {

// Each of the four markers is 13 bytes, so a library is 26 bytes longer than its records. The
// bytes are written out here instead of taken from the library code, so a change of the format
// shows up as a failure.
const QByteArray ProgramOpen("Rodev  Libr >");
const QByteArray ProgramClose("< Rodev  Libr");
const QByteArray ComboOpen("RodevC Libr >");
const QByteArray ComboClose("< RodevC Libr");

QString programName(int i)
{
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

// A program bank file of `count` program dumps; program i is named P000,
// P001, ... and has category i mod 24.
QByteArray programBankFile(int count)
{
    QByteArray file;
    for (int i = 0; i < count; ++i) {
        const ProgramRef program = namedProgram(programName(i).toLatin1().constData(), i % 24, i);
        // Slot numbers wrap at 128, so in a file of 256 dumps number 130 is written for slot 2
        // again while its name stays P130.
        file += ZZZZZ::Format_Rodev_Program(*program, 1, i % 128);
    }
    return file;
}

QByteArray comboBankFile()
{
    QByteArray file;
    for (int i = 0; i < 128; ++i)
        file += ZZZZZ::Format_Rodev_Combo(*namedCombo(QByteArray("C").append(QByteArray::number(i)).constData(), i % 24, i), 0, i);
    return file;
}

QByteArray zeroThen(const QByteArray &data)
{
    // Library files on disk begin with one zero byte ahead of the opening marker. The count
    // constructor is needed for it, as a C string ends at its first zero.
    return QByteArray(1, '\0') + data;
}

int total(const std::array<int, Libraries::StoreCategories> &counts)
{
    int sum = 0;
    for (int c : counts)
        sum += c;
    return sum;
}

} // namespace

// Gives each test a fresh folder, empty libraries and both panes, so a load into one library can
// be checked against the other.
class LibraryFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeFileDialogs dialogs;
    ProgramPane programs;
    ComboPane combos;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetLibraries();
    }
    void TearDown() override
    {
        // These registrations live outside the fixture and would otherwise last into later tests.
        // Loading uses the two Into-kinds and saving the other two, so both pairs are taken out.
        for (int kind : {Kind::ProgramsIntoLibrary, Kind::CombosIntoLibrary})
            Files_Module::setKindReader(kind, nullptr);
        for (int kind : {Kind::ProgramLibrary, Kind::ComboLibrary})
            Files_Module::setKindWriter(kind, nullptr);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Writes the bytes to a file and loads it into the program (combo) library.
    void loadPrograms(const QByteArray &bytes)
    {
        // The file is named "in" without an extension, so the reader has just the bytes to go by.
        // Each call replaces the file and queues a single open path.
        ASSERT_TRUE(FileTest::writeRaw(path("in"), bytes));
        dialogs.openPaths = {path("in")};
        Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    }
    void loadCombos(const QByteArray &bytes)
    {
        ASSERT_TRUE(FileTest::writeRaw(path("in"), bytes));
        dialogs.openPaths = {path("in")};
        Files_Module::F_LOAD(Kind::CombosIntoLibrary, QString(), 0, 0);
    }
};

TEST_F(LibraryFiles, ALibraryOfSeveralCategoriesGoesToDiskAndComesBackByteForByte)
{
    using namespace PRG_Lib_Module;
    // The categories are added in the order 0, 5, 0, so the file order checked below cannot be the
    // order of adding.
    const ProgramRef zeroA = namedProgram("Zero A", 0, 1);
    const ProgramRef five = namedProgram("Five", 5, 2);
    const ProgramRef zeroB = namedProgram("Zero B", 0, 3);
    for (const ProgramRef &p : {zeroA, five, zeroB})
        ASSERT_TRUE(AddPresetToLibLg(*p, p->Cat()));

    dialogs.savePaths = {path("Mine")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
    const QByteArray onDisk = FileTest::readAll(path("Mine.t4l"));
    // 1,226 is 26 bytes of markers plus three records of 400; the extra one is the leading zero
    // byte.
    ASSERT_EQ(onDisk.size(), 1 + 1226);
    // Records are written category by category and in library order within each, so "Five" comes
    // last though it was added second. No category headers are stored: loading relies on the
    // category byte in each record.
    EXPECT_EQ(onDisk, zeroThen(ProgramOpen + LIB_PRG[0][0]->Data + LIB_PRG[0][1]->Data + LIB_PRG[5][0]->Data
                               + ProgramClose));

    resetLibraries();
    Libra_DisplayCat(5);
    dialogs.openPaths = {path("Mine.t4l")};
    Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    EXPECT_EQ(LIB_SIZE[0], 2);
    EXPECT_EQ(LIB_SIZE[5], 1);
    EXPECT_EQ(total(LIB_SIZE), 3);
    EXPECT_EQ(LIB_PRG[0][0]->Data, zeroA->Data);
    EXPECT_EQ(LIB_PRG[0][1]->Data, zeroB->Data);
    EXPECT_EQ(LIB_PRG[5][0]->Data, five->Data);
    // The counts and the shown category are refreshed.
    EXPECT_EQ(programs.counts[0], QStringLiteral("(2)"));
    EXPECT_EQ(programs.shownCategory, 5);
    EXPECT_EQ(programs.rows.size(), 1);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Loading adds behind what the library holds.
    dialogs.openPaths = {path("Mine.t4l")};
    Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    EXPECT_EQ(programNames(0), QStringList({"Zero A", "Zero B", "Zero A", "Zero B"}));
    EXPECT_EQ(programNames(5), QStringList({"Five", "Five"}));
}

TEST_F(LibraryFiles, ComboLibraryRoundTrip)
{
    using namespace CMB_Lib_Module;
    ASSERT_TRUE(AddPresetToLibLg(*namedCombo("Layered", 2, 1), 2));
    ASSERT_TRUE(AddPresetToLibLg(*namedCombo("Split", 23, 2), 23));
    // Save_Library() gives the markers and records alone, here 26 + 2 * 1024 = 2,074 bytes; it
    // lacks the zero byte that a program library on disk begins with.
    const QByteArray file = Save_Library();
    ASSERT_EQ(file.size(), 26 + 2 * 1024);
    EXPECT_TRUE(file.startsWith(ComboOpen));
    EXPECT_TRUE(file.endsWith(ComboClose));

    dialogs.savePaths = {path("Combos")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ComboLibrary, QString(), 0, QByteArray()));
    resetLibraries();
    dialogs.openPaths = {path("Combos.t4cl")};
    Files_Module::F_LOAD(Kind::CombosIntoLibrary, QString(), 0, 0);
    EXPECT_EQ(comboNames(2), QStringList({"Layered"}));
    EXPECT_EQ(comboNames(23), QStringList({"Split"}));
    EXPECT_EQ(Save_Library(), file);
    EXPECT_EQ(total(PRG_Lib_Module::LIB_SIZE), 0);
}

TEST_F(LibraryFiles, ABankFileIsSortedByCategoryOrPutIntoTheShownOne)
{
    using namespace PRG_Lib_Module;
    const QByteArray bank = programBankFile(128);
    const QString question = QStringLiteral(
        "Sort bank programs into corresponding library categories? NO puts them all into the category shown.");

    // OK: every program into the category of its own byte.
    dialogs.threeWayAnswers = {FileAnswer::OK};
    loadPrograms(bank);
    EXPECT_EQ(dialogs.questions, QStringList{question});
    EXPECT_EQ(total(LIB_SIZE), 128);
    // 128 is 5 * 24 + 8, so categories 0-7 receive six programs each and 8-23 five.
    EXPECT_EQ(LIB_SIZE[0], 6);  // 0, 24, ... 120
    EXPECT_EQ(LIB_SIZE[8], 5);  // 8, 32, ... 104
    EXPECT_EQ(programNames(7), QStringList({"P007", "P031", "P055", "P079", "P103", "P127"}));
    EXPECT_EQ(LIB_PRG[7][5]->Cat(), 7);

    // No: all of them into the shown category, their category bytes rewritten.
    resetLibraries();
    Libra_DisplayCat(11);
    dialogs.threeWayAnswers = {FileAnswer::No};
    loadPrograms(bank);
    EXPECT_EQ(LIB_SIZE[11], 128);
    EXPECT_EQ(total(LIB_SIZE), 128);
    EXPECT_EQ(LIB_PRG[11][0]->Name(), name16("P000"));
    EXPECT_EQ(LIB_PRG[11][127]->Name(), name16("P127"));
    EXPECT_EQ(LIB_PRG[11][3]->Cat(), 11);
    EXPECT_EQ(programs.rows.size(), 128);

    // Cancel: nothing, and nothing more is said.
    resetLibraries();
    dialogs.messages.clear();
    dialogs.threeWayAnswers = {FileAnswer::Cancel};
    loadPrograms(bank);
    EXPECT_EQ(total(LIB_SIZE), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Of 256 dumps the first 128 count.
    dialogs.threeWayAnswers = {FileAnswer::No};
    // Nothing was displayed since the reset, so the programs go to category 0. With 256 dumps the
    // last one kept is P127, not P255.
    loadPrograms(programBankFile(256));
    EXPECT_EQ(LIB_SIZE[0], 128);
    EXPECT_EQ(LIB_PRG[0][127]->Name(), name16("P127"));
}

TEST_F(LibraryFiles, UnreadableDumpsOfABankAreSkippedAndCounted)
{
    QByteArray bank = programBankFile(128);
    // Damage the data of the dumps of slots 3 and 90 (a byte with its top bit set).
    bank[3 * 446 + 100] = static_cast<char>(0x85);
    bank[90 * 446 + 7] = static_cast<char>(0x90);
    dialogs.threeWayAnswers = {FileAnswer::OK};
    loadPrograms(bank);
    EXPECT_EQ(total(PRG_Lib_Module::LIB_SIZE), 126);
    // P003 would be in category 3, as 3 mod 24 is 3; slot 90 would have gone to category 18.
    EXPECT_FALSE(programNames(3).contains(QStringLiteral("P003")));
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral(
                  "2 of the 128 programs in this file could not be read; the others were added to the library.")});
}

TEST_F(LibraryFiles, TheCombinedReaderPicksTheReaderOfEachKindOfFile)
{
    const ProgramRef program = namedProgram("Single", 9, 4);
    const QByteArray library = ProgramOpen + namedProgram("In Library", 3)->Data + ProgramClose;
    const ComboRef combo = namedCombo("One Combo", 6, 5);
    // `asks` is true for the two banks alone, since a library, a dump or a bare record is filed by
    // its category byte without a question. `cat` is where the first name is looked for, which
    // also checks that filing.
    const struct {
        const char *what;
        bool combos;
        QByteArray file;
        int cat;
        const char *name;
        bool asks;
    } cases[] = {
        {"program library", false, zeroThen(library), 3, "In Library", false},
        {"program bank", false, programBankFile(128), 5, "P005", true},
        {"edit-buffer dump", false, ZZZZZ::Format_Rodev_Program_Edit(*program), 9, "Single", false},
        {"program dump after a zero byte", false, zeroThen(ZZZZZ::Format_Rodev_Program(*program, 2, 7)), 9,
         "Single", false},
        {"bare record", false, program->Data, 9, "Single", false},
        {"combo library", true, ComboOpen + combo->Data + ComboClose, 6, "One Combo", false},
        {"combo bank", true, comboBankFile(), 5, "C5", true},
        {"combo edit-buffer dump", true, ZZZZZ::Format_Rodev_Combo_Edit(*combo), 6, "One Combo", false},
        {"combo dump after a zero byte", true, zeroThen(ZZZZZ::Format_Rodev_Combo(*combo, 0, 3)), 6, "One Combo",
         false},
    };
    for (const auto &c : cases) {
        resetLibraries();
        dialogs.questions.clear();
        dialogs.messages.clear();
        dialogs.threeWayAnswers = {FileAnswer::OK};
        if (c.combos)
            loadCombos(c.file);
        else
            loadPrograms(c.file);
        const QStringList names = c.combos ? comboNames(c.cat) : programNames(c.cat);
        ASSERT_FALSE(names.isEmpty()) << c.what;
        EXPECT_EQ(names.first(), QString::fromLatin1(c.name)) << c.what;
        EXPECT_EQ(dialogs.questions.size(), c.asks ? 1 : 0) << c.what;
        EXPECT_TRUE(dialogs.messages.isEmpty()) << c.what << " " << dialogs.messages.value(0).toStdString();
        // The other library stays as it was.
        EXPECT_EQ(total(c.combos ? PRG_Lib_Module::LIB_SIZE : CMB_Lib_Module::LIC_SIZE), 0) << c.what;
    }
}

TEST_F(LibraryFiles, DamagedForeignAndEmptyFilesGetAMessageAndChangeNothing)
{
    const QByteArray one = namedProgram("Good", 4)->Data;
    QByteArray corruptDump = ZZZZZ::Format_Rodev_Program(*namedProgram("Bad", 4), 0, 0);
    // A byte with its top bit set is not allowed inside a dump, so this record cannot be read,
    // though the length is right.
    corruptDump[200] = static_cast<char>(0xC3);
    const QString damaged = QStringLiteral("This library file is damaged or incomplete; nothing was loaded.");
    const QString noPrograms = QStringLiteral("This file holds no Rodev programs; nothing was loaded.");
    // Two messages are told apart: a file with a program marker but a broken frame, or a body that
    // is no multiple of 400 such as 850, is called damaged; the other files here are said to hold
    // no programs. The empty but well-framed library belongs to the second group. Neither 127 nor
    // 129 dumps pass for a bank.
    const struct {
        const char *what;
        QByteArray file;
        QString message;
    } cases[] = {
        {"library cut short", zeroThen(ProgramOpen + one + one.left(150)), damaged},
        {"library body of 850 bytes", ProgramOpen + one + one + one.left(50) + ProgramClose, damaged},
        {"closing marker before the opening one", ProgramClose + ProgramOpen + one, damaged},
        {"library with no record", zeroThen(ProgramOpen + ProgramClose), noPrograms},
        {"combo library", ComboOpen + namedCombo("Combo", 1)->Data + ComboClose, noPrograms},
        {"combo bank", comboBankFile(), noPrograms},
        {"127 program dumps", programBankFile(127), noPrograms},
        {"129 program dumps", programBankFile(129), noPrograms},
        {"program dump with a damaged byte", corruptDump, noPrograms},
        {"program dump cut short", corruptDump.left(445), noPrograms},
        {"text", QByteArray("These are not the sounds you are looking for."), noPrograms},
        {"zero bytes", QByteArray(446, '\0'), noPrograms},
    };
    for (const auto &c : cases) {
        resetLibraries();
        // One program is put in first, so the checks show that a refused file leaves existing
        // content alone and not merely that nothing arrived.
        ASSERT_TRUE(PRG_Lib_Module::AddPresetToLibLg(*namedProgram("Kept", 4), 4));
        const auto before = programCounts();
        dialogs.messages.clear();
        dialogs.questions.clear();
        loadPrograms(c.file);
        EXPECT_EQ(dialogs.messages, QStringList{c.message}) << c.what;
        EXPECT_TRUE(dialogs.questions.isEmpty()) << c.what;
        EXPECT_EQ(programCounts(), before) << c.what;
        EXPECT_EQ(programNames(4), QStringList{QStringLiteral("Kept")}) << c.what;
    }

    // Files too short to be read at all are refused before any reader.
    dialogs.messages.clear();
    loadPrograms(QByteArray("tiny"));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(total(PRG_Lib_Module::LIB_SIZE), 1);
}

TEST_F(LibraryFiles, ANameHoldingTheClosingMarkerDoesNotCutTheLibraryShort)
{
    using namespace PRG_Lib_Module;
    // The marker text fits the 16-character name, so it appears inside the first record. A loader
    // that stopped at its first occurrence would lose the rest of this record and the two programs
    // behind it.
    ASSERT_TRUE(AddPresetToLibLg(*namedProgram("< Rodev  Libr", 2), 2));
    ASSERT_TRUE(AddPresetToLibLg(*namedProgram("Behind It", 2), 2));
    ASSERT_TRUE(AddPresetToLibLg(*namedProgram("Next Category", 3), 3));
    const QByteArray file = Save_Library();
    resetLibraries();
    EXPECT_TRUE(Load_Program_Library(zeroThen(file)));
    EXPECT_EQ(programNames(2), QStringList({"< Rodev  Libr", "Behind It"}));
    EXPECT_EQ(programNames(3), QStringList({"Next Category"}));
    EXPECT_EQ(Save_Library(), file);
}

TEST_F(LibraryFiles, CategoryBytesAbove23FileIntoCategoryZero)
{
    using namespace PRG_Lib_Module;
    QByteArray stray = namedProgram("Stray", 0)->Data;
    // Byte 117 of a record is its category. 40 and 200 are both above 23, and 200 also has the top
    // bit set, which a bare record may have and a dump may not.
    stray[117] = static_cast<char>(40);
    QByteArray single = namedProgram("Single Stray", 0)->Data;
    single[117] = static_cast<char>(200);
    loadPrograms(ProgramOpen + stray + ProgramClose);
    loadPrograms(single);
    EXPECT_EQ(programNames(0), QStringList({"Stray", "Single Stray"}));
    EXPECT_EQ(LIB_PRG[0][0]->Cat(), 0);
    EXPECT_EQ(LIB_PRG[0][1]->Cat(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LibraryFiles, AFileThatWouldOverfillACategoryIsRefusedWhole)
{
    using namespace PRG_Lib_Module;
    const ProgramRef filler = namedProgram("Filler", 3);
    for (int i = 0; i < Libraries::CategoryLimit - 1; ++i)
        ASSERT_TRUE(AddPresetToLibLg(*filler, 3));
    const auto before = programCounts();
    // The file needs two places in category 3 where one is left. "Other" would fit into category 1
    // but is not added either, so no part of the file is taken when one category lacks room.
    loadPrograms(ProgramOpen + namedProgram("Other", 1)->Data + filler->Data + filler->Data + ProgramClose);
    EXPECT_EQ(programCounts(), before);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("\"Category 3\""))) << dialogs.messages[0].toStdString();

    // One more still fits.
    dialogs.messages.clear();
    loadPrograms(filler->Data);
    EXPECT_EQ(LIB_SIZE[3], Libraries::CategoryLimit);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LibraryFiles, DialogsOfTheLibraryKinds)
{
    // An empty library has nothing to save: no dialog.
    EXPECT_FALSE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
    EXPECT_FALSE(Files_Module::F_SAVE(Kind::ComboLibrary, QString(), 0, QByteArray()));
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Nothing to save."), QStringLiteral("Nothing to save.")}));
    EXPECT_TRUE(dialogs.saveDialogs.isEmpty());

    // No open path is queued, so both dialogs are cancelled and just their titles are checked.
    Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    Files_Module::F_LOAD(Kind::CombosIntoLibrary, QString(), 0, 0);
    ASSERT_EQ(dialogs.openDialogs.size(), 2);
    EXPECT_EQ(dialogs.openDialogs[0].title, QStringLiteral("Load Rodev Programs"));
    EXPECT_EQ(dialogs.openDialogs[1].title, QStringLiteral("Load Rodev Combos"));

    ASSERT_TRUE(PRG_Lib_Module::AddPresetToLibLg(*namedProgram("x", 1), 1));
    ASSERT_TRUE(CMB_Lib_Module::AddPresetToLibLg(*namedCombo("y", 1), 1));
    // Both saves are given the same name. The program save accepts .syx as it stands, while the
    // combo save appends .t4cl, so the second does not overwrite the first.
    dialogs.savePaths = {path("Lib.syx"), path("Lib.syx")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ComboLibrary, QString(), 0, QByteArray()));
    ASSERT_EQ(dialogs.saveDialogs.size(), 2);
    EXPECT_EQ(dialogs.saveDialogs[0].title, QStringLiteral("Save Program Library As"));
    EXPECT_EQ(dialogs.saveDialogs[1].title, QStringLiteral("Save Rodev Combo Library As"));
    EXPECT_TRUE(QFileInfo::exists(path("Lib.syx")));
    EXPECT_TRUE(QFileInfo::exists(path("Lib.syx.t4cl")));
}

// A program library of more than 32 MiB (84,100 programs in nine categories)
// saves, and the file loads back whole.
TEST_F(LibraryFiles, ALibraryAbove32MiBLoadsBackFromItsFile)
{
    using namespace PRG_Lib_Module;
    constexpr int categories = 9;
    // 9 * 9,344 = 84,096 records of 400 bytes are 33,638,400 bytes, just above the 33,554,432 of
    // 32 MiB. Spread over nine categories, no single one passes its limit.
    constexpr int perCategory = 9344;
    for (int cat = 0; cat < categories; ++cat) {
        const ProgramRef program = namedProgram("Big", cat, cat);
        for (int i = 0; i < perCategory; ++i)
            ASSERT_TRUE(AddPresetToLibLg(*program, cat));
    }
    dialogs.savePaths = {path("Big.t4l")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
    ASSERT_GT(QFileInfo(path("Big.t4l")).size(), 32 * 1024 * 1024);

    resetLibraries();
    dialogs.openPaths = {path("Big.t4l")};
    Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        EXPECT_EQ(LIB_SIZE[static_cast<size_t>(cat)], cat < categories ? perCategory : 0) << cat;
    // Comparing the last record of the last filled category shows that the end of the file was
    // read correctly, which the counts alone do not.
    EXPECT_EQ(LIB_PRG[8][perCategory - 1]->Data, namedProgram("Big", 8, 8)->Data);
}

// Every road that changes a library marks it unsaved; a save, a load into the
// empty library and a new library leave it saved. A library file saved or
// loaded into the empty library becomes its file; a load behind sounds
// already there keeps the file it had.
TEST_F(LibraryFiles, EveryChangeMarksTheLibraryUnsavedAndSavesAndLoadsIntoItEmptyClearIt)
{
    using namespace PRG_Lib_Module;
    ASSERT_TRUE(FileTest::writeRaw(path("Other.t4l"), zeroThen(ProgramOpen + namedProgram("O", 2)->Data + ProgramClose)));
    ASSERT_TRUE(FileTest::writeRaw(path("Bank.t4b"), programBankFile(128)));
    ASSERT_TRUE(FileTest::writeRaw(path("One.t4p"), ZZZZZ::Format_Rodev_Program_Edit(*namedProgram("One", 9))));
    // An opening marker, ten bytes and no closing marker: refused as damaged, so neither the
    // unsaved mark nor the file may change.
    ASSERT_TRUE(FileTest::writeRaw(path("Bad.t4l"), zeroThen(ProgramOpen + QByteArray(10, 'x'))));
    auto load = [&](const char *name) {
        dialogs.openPaths = {path(QString::fromLatin1(name))};
        dialogs.threeWayAnswers = {FileAnswer::OK};
        Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
    };
    const ProgramRef sound = namedProgram("Sound", 1);
    struct Case
    {
        const char *what;
        bool fromEmpty; // else from two programs in category 1, saved to Lib.t4l
        std::function<void()> act;
        bool unsaved;
        const char *file;
    };
    const Case cases[] = {
        {"nothing done", false, [] {}, false, "Lib.t4l"},
        {"add", false, [&] { Libra_AddItem(*sound, 4); }, true, "Lib.t4l"},
        {"add without display", false, [&] { AddPresetToLibLg(*sound, 4); }, true, "Lib.t4l"},
        {"add the edit buffer", false, [] { Libra_AddCurrent(); }, true, "Lib.t4l"},
        {"an add refused", false, [] { Libra_AddItem(Rodev_program(), 4); }, false, "Lib.t4l"},
        {"delete", false, [] { Libra_DeleteItem(1, 1); }, true, "Lib.t4l"},
        {"delete without display", false, [] { Libra_DeleteItemS(0, 1); }, true, "Lib.t4l"},
        {"delete of nothing", false, [] { Libra_DeleteItem(5, 1); }, false, "Lib.t4l"},
        {"clear a category", false, [] { Libra_ClearCat(1); }, true, "Lib.t4l"},
        {"clear an empty category", false, [] { Libra_ClearCat(7); }, false, "Lib.t4l"},
        {"library file loaded behind", false, [&] { load("Other.t4l"); }, true, "Lib.t4l"},
        {"bank file loaded behind", false, [&] { load("Bank.t4b"); }, true, "Lib.t4l"},
        {"damaged file refused", false, [&] { load("Bad.t4l"); }, false, "Lib.t4l"},
        {"new library", false,
         [&] {
             dialogs.threeWayAnswers = {FileAnswer::No};
             Libra_NewLibrary();
         },
         false, ""},
        {"saved elsewhere after a change", false,
         [&] {
             // Without this change the library would already count as saved, and the save could
             // not be seen to clear the mark.
             Libra_DeleteItem(0, 1);
             dialogs.savePaths = {path("Elsewhere.t4l")};
             Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray());
         },
         false, "Elsewhere.t4l"},
        {"library file into the empty library", true, [&] { load("Other.t4l"); }, false, "Other.t4l"},
        {"bank file into the empty library", true, [&] { load("Bank.t4b"); }, false, ""},
        {"single program into the empty library", true, [&] { load("One.t4p"); }, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetLibraries();
        if (!c.fromEmpty) {
            ASSERT_TRUE(AddPresetToLibLg(*namedProgram("A", 1), 1));
            ASSERT_TRUE(AddPresetToLibLg(*namedProgram("B", 1), 1));
            EXPECT_TRUE(fileState().unsaved());
            dialogs.savePaths = {path("Lib.t4l")};
            ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
        }
        // Both starting points count as saved: the empty library after a reset, and the two
        // programs once written to Lib.t4l. A mark found after act() therefore comes from act().
        EXPECT_FALSE(fileState().unsaved());
        c.act();
        EXPECT_EQ(fileState().unsaved(), c.unsaved);
        // File names are compared without their folder, and a library with no file gives an empty
        // name. Bank and single-program files do not become the library's file, even when loaded
        // into an empty library.
        EXPECT_EQ(QFileInfo(fileState().file()).fileName(), QLatin1String(c.file));
        EXPECT_FALSE(CMB_Lib_Module::fileState().unsaved());
    }
}

// The library's own file, read by a load or written by a save, was changed by
// another program before quitting saves the library into it: the save asks
// first. Overwrite writes the library over it, "Save As..." writes it to
// the file the save dialog gives, Cancel keeps the program running; the
// other program's file stays as it is unless overwritten.
TEST_F(LibraryFiles, QuittingAsksBeforeSavingOverALibraryFileChangedOnDisk)
{
    using namespace PRG_Lib_Module;
    const QString own = path("Lib.t4l");
    const QString other = path("Other.t4l");
    const QByteArray outside = zeroThen(ProgramOpen + namedProgram("Outside", 3)->Data + ProgramClose);
    const struct
    {
        const char *what;
        bool loaded; // else saved to its file
        int answer;
        bool goesOn;
        const char *fileAfter;
    } cases[] = {
        {"loaded, Overwrite", true, OverwriteAnswer::Overwrite, true, "Lib.t4l"},
        {"loaded, Save As", true, OverwriteAnswer::SaveAs, true, "Other.t4l"},
        {"loaded, Cancel", true, OverwriteAnswer::Cancel, false, "Lib.t4l"},
        {"saved, Overwrite", false, OverwriteAnswer::Overwrite, true, "Lib.t4l"},
        {"saved, Save As", false, OverwriteAnswer::SaveAs, true, "Other.t4l"},
        {"saved, Cancel", false, OverwriteAnswer::Cancel, false, "Lib.t4l"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetLibraries();
        // Removes what an earlier Save As case wrote, or readAll(other) would find it below.
        QFile::remove(other);
        ASSERT_TRUE(AddPresetToLibLg(*namedProgram("A", 1), 1));
        if (c.loaded) {
            ASSERT_TRUE(FileTest::writeRaw(own, zeroThen(ProgramOpen + namedProgram("A", 1)->Data + ProgramClose)));
            // The load has to meet an empty library, or the file would not become the library's
            // own.
            resetLibraries();
            dialogs.openPaths = {own};
            Files_Module::F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0, 0);
        } else {
            dialogs.savePaths = {own};
            ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray()));
        }
        ASSERT_EQ(fileState().file(), own);
        // Makes the library unsaved, so that quitting has something to offer.
        ASSERT_TRUE(AddPresetToLibLg(*namedProgram("Here", 1), 1));
        // Written last, behind the library's back. It has 427 bytes like the one-program file it
        // replaces, so the length alone does not give the change away.
        ASSERT_TRUE(FileTest::writeRaw(own, outside));
        // What the save should write, taken before quitting: two programs behind a zero byte,
        // unlike the single one in `outside`.
        const QByteArray library = zeroThen(Save_Library());

        // The OK accepts the offer to save; the overwrite question has its own answer below. The
        // path in savePaths is there for the Save As cases.
        dialogs.threeWayAnswers = {FileAnswer::OK};
        dialogs.overwriteAnswers = {c.answer};
        dialogs.overwriteQuestions.clear();
        dialogs.savePaths = {other};
        EXPECT_EQ(Libraries::offerSavesAtQuit(), c.goesOn);
        EXPECT_EQ(dialogs.overwriteQuestions, QStringList{Files_Module::changedOnDiskQuestion(own)});
        // Each file holds either the library or its former content. A missing `other` reads as
        // empty bytes, and after Cancel the library stays unsaved with its old file.
        EXPECT_EQ(FileTest::readAll(own), c.answer == OverwriteAnswer::Overwrite ? library : outside);
        EXPECT_EQ(FileTest::readAll(other), c.answer == OverwriteAnswer::SaveAs ? library : QByteArray());
        EXPECT_EQ(fileState().unsaved(), !c.goesOn);
        EXPECT_EQ(QFileInfo(fileState().file()).fileName(), QLatin1String(c.fileAfter));

        // What was written is what the next save compares: no question.
        if (c.goesOn) {
            // A new change makes quitting offer a save again. Since the file on disk is now what
            // the last save wrote, be it Lib.t4l or Other.t4l, it goes in without the overwrite
            // question.
            ASSERT_TRUE(AddPresetToLibLg(*namedProgram("Again", 1), 1));
            dialogs.threeWayAnswers = {FileAnswer::OK};
            dialogs.overwriteQuestions.clear();
            EXPECT_TRUE(Libraries::offerSavesAtQuit());
            EXPECT_TRUE(dialogs.overwriteQuestions.isEmpty());
        }
    }
}
