/*
 * Checks how the lists of program and combo snapshots are written to files, read back and marked
 * as saved. A list can be filled from a snapshot file, a librarian file or a bank dump, and loaded
 * snapshots go behind those already there. A load returns the number it added; a refused file adds
 * nothing and raises a message. The later tests go through Files_Module and its dialogs instead of
 * calling SnapshotFiles directly.
 */
#include "core/DumpMessages.h"
#include "core/SoundPlaces.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/SysexFiles.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/MidiViewFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Declaration_Module;

namespace {

// The opening and closing markers are 13 bytes each, for programs and combos alike, so a file is
// 26 bytes longer than its records.
const QByteArray programOpen("Rodev  Libr >");
const QByteArray programClose("< Rodev  Libr");
const QByteArray comboOpen("RodevC Libr >");
const QByteArray comboClose("< RodevC Libr");

class SnapshotFiles_ : public TestMidi::MidiFixture
{
protected:
    FakeFileDialogs dialogs;

    // The lists and libraries are static and outlive a test, so they are emptied here; otherwise
    // counts and indexes would carry over.
    void SetUp() override
    {
        MidiFixture::SetUp();
        QSnapShots::initialize();
        PRG_Lib_Module::initialize();
        CMB_Lib_Module::initialize();
    }

    static QList<QByteArray> programs()
    {
        QList<QByteArray> list;
        for (int i = 0; i < QSnapShots::SnapPrgCount; ++i)
            list << QSnapShots::program(i)->Data;
        return list;
    }
};

TEST_F(SnapshotFiles_, ASavedListLoadsBackBehindItselfByteForByte)
{
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(1));
    const QByteArray programFile = SnapshotFiles::Save_Program_Snaps();
    // 13 + 400 + 13: one program record between its markers.
    EXPECT_EQ(programFile.size(), 426);
    EXPECT_TRUE(programFile.startsWith(programOpen));
    EXPECT_TRUE(programFile.endsWith(programClose));
    EXPECT_EQ(SnapshotFiles::Load_Program_Snaps(programFile), 1);
    EXPECT_EQ(programs(), QList<QByteArray>(2, TestRecords::patternProgram(1)->Data));

    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(1));
    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(2));
    const QByteArray comboFile = SnapshotFiles::Save_Combo_Snaps();
    EXPECT_EQ(comboFile.size(), 26 + 2 * 1024);
    EXPECT_EQ(SnapshotFiles::Load_Combo_Snaps(comboFile), 2);
    ASSERT_EQ(QSnapShots::SnapCmbCount, 4);
    // Two combos were there and two were loaded, so index 3 is the second one from the file.
    EXPECT_EQ(QSnapShots::combo(3)->Data, TestRecords::patternCombo(2)->Data);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SnapshotFiles_, AnEmptyListSavesNothingAndSaysSo)
{
    EXPECT_TRUE(SnapshotFiles::Save_Program_Snaps().isEmpty());
    EXPECT_TRUE(SnapshotFiles::Save_Combo_Snaps().isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList({"Nothing to save.", "Nothing to save."}));
}

TEST_F(SnapshotFiles_, TheLibrarianReadsASnapshotFileAndTheSnapshotsALibraryFile)
{
    Rodev_program first = *TestRecords::patternProgram(3);
    first.SetCat(4);
    Rodev_program second = *TestRecords::patternProgram(4);
    second.SetCat(9);
    PRG_Lib_Module::AddPresetToLibLg(first, 4);
    PRG_Lib_Module::AddPresetToLibLg(second, 9);
    // With the zero byte that stands before a library file on disk.
    const QByteArray library = '\0' + PRG_Lib_Module::Save_Library();
    EXPECT_EQ(SnapshotFiles::Load_Program_Snaps(library), 2);
    EXPECT_EQ(programs(), QList<QByteArray>({first.Data, second.Data})) << "each keeps its category byte";

    // Emptied so that the sizes below count the reloaded programs alone. The category byte kept in
    // the record decides where each lands: 4 and 9.
    PRG_Lib_Module::initialize();
    EXPECT_TRUE(PRG_Lib_Module::Load_Program_Library(SnapshotFiles::Save_Program_Snaps()));
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[4], 1);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[9], 1);
}

TEST_F(SnapshotFiles_, ABankDumpFileGivesOneSnapshotPerDumpInFileOrder)
{
    QByteArray file;
    QList<QByteArray> dumped;
    for (int i = 0; i < 3; ++i) {
        const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(10 + i), 1, i);
        dumped << ZAD_FileL_Module::programOfBankDump(dump);
        // Plain text and an edit-buffer dump follow each bank dump, so the loader has to pick
        // three dumps out of other bytes.
        file += dump + "between";
        file += ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(50));
    }
    EXPECT_EQ(SnapshotFiles::Load_Program_Snaps(file), 3) << "the edit-buffer dumps between are skipped";
    EXPECT_EQ(programs(), dumped);
    // Compared with the source record as well, since the list above was checked against
    // programOfBankDump() and not against the input.
    EXPECT_EQ(programs()[1].left(100), TestRecords::patternProgram(11)->Data.left(100));

    const QByteArray combos = ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(7), 0, 5);
    EXPECT_EQ(SnapshotFiles::Load_Combo_Snaps(combos), 1);
    EXPECT_EQ(QSnapShots::combo(0)->Data, ZAD_FileL_Module::comboOfBankDump(combos));
}

TEST_F(SnapshotFiles_, ADamagedOrForeignFileIsRefusedWithAMessageAndTheListStays)
{
    const QByteArray record = TestRecords::patternProgram(5)->Data;
    QByteArray badDump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(6), 0, 0);
    // Data bytes of a system exclusive message stay below 0x80, so 0x90 breaks the dump.
    badDump[20] = char(0x90); // a packed byte with its top bit set
    struct Case
    {
        const char *what;
        QByteArray file;
        const char *message;
    };
    // Damaged is reported when program markers are present but do not enclose whole records.
    // Foreign is reported when no usable program record is there, as with an empty frame or
    // another kind of file.
    const char *damaged = "This snapshot file is damaged or incomplete; no snapshot was loaded.";
    const char *foreign = "This file holds no program snapshots; nothing was loaded.";
    // The second case has 400 + 200 = 600 bytes between the markers; the whole record before the
    // cut is refused too. Likewise, two whole records without the closing marker load nothing.
    const Case cases[] = {
        {"no closing marker", programOpen + record + record, damaged},
        {"cut inside a record", programOpen + record + record.left(200) + programClose, damaged},
        {"short of one record", programOpen + record.left(399) + programClose, damaged},
        {"closing marker first", programClose + record + programOpen, damaged},
        {"no records", programOpen + programClose, foreign},
        {"a combo library", comboOpen + TestRecords::patternCombo(1)->Data + comboClose, foreign},
        {"a combo dump", ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(1), 0, 0), foreign},
        {"a damaged dump", badDump, foreign},
        {"no sysex at all", QByteArray("just some text, long enough"), foreign},
    };
    // Added once, before the loop: a refused file must leave this one snapshot as it was, so it is
    // the expected list in every case.
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(1));
    for (const Case &c : cases) {
        dialogs.messages.clear();
        EXPECT_EQ(SnapshotFiles::Load_Program_Snaps(c.file), 0) << c.what;
        EXPECT_EQ(dialogs.messages, QStringList({QLatin1String(c.message)})) << c.what;
        EXPECT_EQ(programs(), QList<QByteArray>({TestRecords::patternProgram(1)->Data})) << c.what;
    }
}

TEST_F(SnapshotFiles_, TheFileKindsSaveAndLoadThroughTheDialogs)
{
    // Makes the snapshot kinds known to Files_Module; F_SAVE and F_LOAD below are given just the
    // kind.
    SnapshotFiles::installFileKinds();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("snaps.t4cl"));
    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(4));
    dialogs.savePaths << path;
    EXPECT_TRUE(Files_Module::F_SAVE(Files_Module::Kind::ComboSnapshots, QString(), 0, QByteArray()));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.size(), 1 + 1050) << "the zero byte before every file on disk";

    // A load adds to the list, so without this the count below would be 2.
    QSnapShots::clearCombos();
    dialogs.openPaths << path;
    Files_Module::F_LOAD(Files_Module::Kind::ComboSnapshots, QString(), 0, 0);
    ASSERT_EQ(QSnapShots::SnapCmbCount, 1);
    EXPECT_EQ(QSnapShots::combo(0)->Data, TestRecords::patternCombo(4)->Data);
    ASSERT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_EQ(dialogs.saveDialogs[0].title, QStringLiteral("Save ") + dialogs.saveDialogs[0].typeName + " As");
}

// Every change of a snapshot list marks it unsaved; a save, a load into the
// empty list and a clear leave it saved. A snapshot file saved, or loaded into
// the empty list, becomes its file; a dump file does not.
TEST_F(SnapshotFiles_, EveryChangeMarksTheListUnsavedAndSavesAndLoadsIntoItEmptyClearIt)
{
    SnapshotFiles::installFileKinds();
    QSnapShots::install();
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("Own.t4l"));
    const QString other = dir.filePath(QStringLiteral("Other.t4l"));
    const QString dumps = dir.filePath(QStringLiteral("Dumps.syx"));
    // Writes a file as it stands on disk, with the zero byte in front. It returns true when the
    // full length was written, and the file is closed on leaving, before a load reads it.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(1, '\0') + bytes) == bytes.size() + 1;
    };
    ASSERT_TRUE(write(other, programOpen + TestRecords::patternProgram(7)->Data + programClose));
    ASSERT_TRUE(write(dumps, ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(8), 1, 2)));
    auto load = [&](const QString &path) {
        dialogs.openPaths = {path};
        Files_Module::F_LOAD(Files_Module::Kind::ProgramSnapshots, QString(), 0, 0);
    };
    struct Case
    {
        const char *what;
        bool fromEmpty; // else one snapshot, saved to Own.t4l
        std::function<void()> act;
        bool unsaved;
        QString file;
    };
    // Loading behind saved snapshots keeps Own.t4l as the file, but the list now holds two
    // snapshots and the file one, so it is unsaved. Clearing drops the file name too.
    const Case cases[] = {
        {"nothing done", false, [] {}, false, own},
        {"a snapshot taken", false, [] { QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(2)); }, true, own},
        {"renamed through its place", false,
         [] { SoundPlaces::owner(QStringLiteral("SNP"))->renamed(0, 0, QStringLiteral("x")); }, true, own},
        {"a file loaded behind", false, [&] { load(other); }, true, own},
        {"the list cleared", false, [] { QSnapShots::clearPrograms(); }, false, {}},
        {"a snapshot file into the empty list", true, [&] { load(other); }, false, other},
        {"a dump file into the empty list", true, [&] { load(dumps); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes back what the last case left; the cases from an empty list rely on it.
        QSnapShots::initialize();
        if (!c.fromEmpty) {
            QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(1));
            EXPECT_TRUE(QSnapShots::programFileState().unsaved());
            dialogs.savePaths = {own};
            ASSERT_TRUE(Files_Module::F_SAVE(Files_Module::Kind::ProgramSnapshots, QString(), 0, QByteArray()));
        }
        // Both starts have to be saved, or the check after act() could pass on a mark set earlier.
        EXPECT_FALSE(QSnapShots::programFileState().unsaved());
        c.act();
        EXPECT_EQ(QSnapShots::programFileState().unsaved(), c.unsaved);
        EXPECT_EQ(QSnapShots::programFileState().file(), c.file);
        // Programs and combos are tracked apart: nothing done to the programs may mark the combos.
        EXPECT_FALSE(QSnapShots::comboFileState().unsaved());
    }
}

} // namespace
