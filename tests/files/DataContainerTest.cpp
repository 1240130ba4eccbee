#include "FileTestHelpers.h"

#include "core/FactoryBanks.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/WholeFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <vector>

using namespace ZAD_FileL_Module;
namespace Kind = Files_Module::Kind;

namespace {

// Every record's bytes: 4 x 128 programs, then 128 combos.
std::vector<QByteArray> allRecords()
{
    std::vector<QByteArray> records;
    for (const auto &bank : Declaration_Module::EVL_PROG)
        for (const auto &slot : bank)
            records.push_back(slot ? slot->Data : QByteArray());
    for (const auto &slot : Declaration_Module::TRT_COMB[0])
        records.push_back(slot ? slot->Data : QByteArray());
    return records;
}

// Other sounds in every slot, to see which banks a load replaced; no slot
// marked, so that a load asks nothing.
void fillOtherBanks()
{
    SlotMarks::initialize();
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            Declaration_Module::EVL_PROG[b][s] = TestRecords::patternProgram(1000 + b * 128 + s);
    for (int s = 0; s < 128; ++s)
        Declaration_Module::TRT_COMB[0][s] = TestRecords::patternCombo(1000 + s);
}

// The records of one bank: 0-3 program banks, 4 the combo bank.
std::vector<QByteArray> bankOf(const std::vector<QByteArray> &records, int bank)
{
    return {records.begin() + bank * 128, records.begin() + (bank + 1) * 128};
}

std::vector<QByteArray> factoryRecords()
{
    std::vector<QByteArray> records;
    for (int b = 0; b < 4; ++b) {
        const QByteArray section = FactoryBanks::programBankSection(b);
        for (int s = 0; s < 128; ++s)
            records.push_back(section.mid(s * 400, 400));
    }
    const QByteArray combos = FactoryBanks::comboBankSection(0);
    for (int s = 0; s < 128; ++s)
        records.push_back(combos.mid(s * 1024, 1024));
    return records;
}

} // namespace

class DataContainer : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeFileDialogs dialogs;
    FileTest::RowRecorder rows;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestRecords::resetStores();
        TestRecords::fillBanks();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(DataContainer, FileLayoutAndRoundTripOfAll640Records)
{
    const std::vector<QByteArray> saved = allRecords();
    dialogs.savePaths = {path("All")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::AllData, QString(), 0, QByteArray()));

    const QByteArray file = FileTest::readAll(path("All.tt4"));
    ASSERT_EQ(file.size(), 336019);
    EXPECT_EQ(file.at(0), '\0');
    EXPECT_EQ(file.mid(1, 13), QByteArray("Rodev  Data >"));
    for (int b = 0; b < 4; ++b) {
        const int at = 14 + b * ProgramBankRecordLength;
        const QByteArray n = QByteArray::number(b);
        EXPECT_EQ(file.mid(at, 12), "T4 PrgBnk " + n + ">") << b;
        EXPECT_EQ(file.mid(at + 12, 400), saved[b * 128]) << b;
        EXPECT_EQ(file.mid(at + 12 + 51200, 12), "<T4 PrgBnk " + n) << b;
    }
    EXPECT_EQ(file.mid(204910, 12), QByteArray("T4 CmbBnk 0>"));
    EXPECT_EQ(file.mid(204922 + 127 * 1024, 1024), saved[4 * 128 + 127]);
    EXPECT_EQ(file.mid(204922 + 131072, 12), QByteArray("<T4 CmbBnk 0"));
    EXPECT_EQ(file.mid(336006), QByteArray("< Rodev  Data"));

    TestRecords::resetStores();
    dialogs.openPaths = {path("All.tt4")};
    Files_Module::F_LOAD(Kind::AllData, QString(), 0);
    EXPECT_EQ(allRecords(), saved);
    EXPECT_EQ(rows.programRows.size(), 512u);
    EXPECT_EQ(rows.comboRows.size(), 128u);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataContainer, ADamagedBankRecordLeavesThatBankAsItWas)
{
    const QByteArray good = Save_Rodev_All();
    const std::vector<QByteArray> fromFile = allRecords();
    const int bank1Data = 13 + ProgramBankRecordLength + 12;
    const int comboData = 13 + 4 * ProgramBankRecordLength + 12;

    const struct { const char *what; QByteArray file; int damagedBank; const char *named; } cases[] = {
        {"program bank B one byte short", QByteArray(good).remove(bank1Data + 7, 1), 1, "Program Bank B"},
        {"program bank B one byte long", QByteArray(good).insert(bank1Data + 7, 'x'), 1, "Program Bank B"},
        {"combo bank one byte short", QByteArray(good).remove(comboData + 9, 1), 4, "Combo Bank"},
        {"combo bank missing", QByteArray(good).remove(comboData - 12, ComboBankRecordLength), 4, "Combo Bank"},
        // The search for the next section after the damage passes over
        // marker texts in the damaged bank's names.
        {"program bank A one byte short, later markers in its names",
         QByteArray(good).replace(13 + 12 + 3 * 400 + 184, 12, "T4 PrgBnk 1>")
             .replace(13 + 12 + 5 * 400 + 184, 13, "< Rodev  Data")
             .replace(13 + 12 + 9 * 400 + 184, 12, "T4 CmbBnk 0>")
             .remove(13 + 12 + 50 * 400, 1),
         0, "Program Bank A"},
    };
    for (const auto &c : cases) {
        fillOtherBanks();
        const std::vector<QByteArray> before = allRecords();
        rows.clear();
        dialogs.messages.clear();
        EXPECT_TRUE(Load_Rodev_All(c.file)) << c.what;
        const std::vector<QByteArray> after = allRecords();
        for (int bank = 0; bank < 5; ++bank) {
            const auto &expected = bank == c.damagedBank ? before : fromFile;
            EXPECT_EQ(bankOf(after, bank), bankOf(expected, bank)) << c.what << " bank " << bank;
        }
        EXPECT_EQ(rows.programRows.size() + rows.comboRows.size(), 512u) << c.what;
        ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
        EXPECT_TRUE(dialogs.messages[0].contains(QString::fromLatin1(c.named))) << c.what;
    }
}

// Every marker text of the container, as a sound's name in any bank, or the
// container's end marker inside a record's data, loads back as it was, from
// a .tt4 file and from the autosave file.
TEST_F(DataContainer, MarkerTextsInNamesAndDataLoadBackUnchanged)
{
    QList<QByteArray> markers{"Rodev  Data >", "< Rodev  Data", "T4 CmbBnk 0>", "<T4 CmbBnk 0"};
    for (int b = 0; b < 4; ++b) {
        const QByteArray n = QByteArray::number(b);
        markers << "T4 PrgBnk " + n + ">" << "<T4 PrgBnk " + n;
    }
    const auto roundTrip = [&](const std::string &what) {
        const std::vector<QByteArray> saved = allRecords();
        const QByteArray file = QByteArray(1, '\0') + Save_Rodev_All();
        ASSERT_EQ(file.size(), 336019) << what;
        fillOtherBanks();
        dialogs.messages.clear();
        EXPECT_TRUE(Load_Rodev_All(file)) << what;
        EXPECT_TRUE(allRecords() == saved) << what;
        EXPECT_TRUE(dialogs.messages.isEmpty()) << what;
        EXPECT_TRUE(PreLoad_App(file).isEmpty()) << what;
        EXPECT_TRUE(allRecords() == saved) << what;
    };

    for (const QByteArray &marker : markers) {
        for (int bank = 0; bank < 5; ++bank) {
            TestRecords::fillBanks();
            for (int slot : {0, 64, 127}) {
                if (bank < 4)
                    Declaration_Module::EVL_PROG[bank][slot]->SetName(marker);
                else
                    Declaration_Module::TRT_COMB[0][slot]->SetName(marker);
            }
            roundTrip(marker.toStdString() + " as a name in bank " + std::to_string(bank));
        }
    }

    // The container's end marker where a record's data begins, and at the
    // very end of the last record, just before the combo bank's end marker.
    TestRecords::fillBanks();
    const QByteArray end("< Rodev  Data");
    for (int bank = 0; bank < 4; ++bank) {
        QByteArray data = Declaration_Module::EVL_PROG[bank][0]->Data;
        Declaration_Module::EVL_PROG[bank][0]->SetData(data.replace(0, end.size(), end));
    }
    QByteArray last = Declaration_Module::TRT_COMB[0][127]->Data;
    Declaration_Module::TRT_COMB[0][127]->SetData(last.replace(last.size() - end.size(), end.size(), end));
    roundTrip("the container's end marker inside records' data");
}

// A file cut short keeps every bank record that lies whole before the cut.
TEST_F(DataContainer, AFileCutShortLoadsItsWholeBanksAndNamesTheOthers)
{
    const QByteArray good = Save_Rodev_All();
    const std::vector<QByteArray> fromFile = allRecords();
    const std::vector<QByteArray> factory = factoryRecords();
    const int bankEnd[5] = {13 + ProgramBankRecordLength, 13 + 2 * ProgramBankRecordLength,
                            13 + 3 * ProgramBankRecordLength, 13 + 4 * ProgramBankRecordLength,
                            13 + 4 * ProgramBankRecordLength + ComboBankRecordLength};
    const struct { const char *what; int length; int wholeBanks; const char *named; } cases[] = {
        {"inside bank C's records", bankEnd[1] + 20000, 2, "Program Bank C, Program Bank D, Combo Bank"},
        {"inside bank B's end marker", bankEnd[1] - 3, 1,
         "Program Bank B, Program Bank C, Program Bank D, Combo Bank"},
        {"right after bank D", bankEnd[3], 4, "Combo Bank"},
        {"inside the container's end marker", bankEnd[4] + 5, 5, ""},
    };
    for (const auto &c : cases) {
        const QByteArray cut = good.left(c.length);
        fillOtherBanks();
        const std::vector<QByteArray> before = allRecords();
        dialogs.messages.clear();
        SlotMarks::initialize();
        EXPECT_TRUE(Load_Rodev_All(cut)) << c.what;
        for (int bank = 0; bank < 5; ++bank)
            EXPECT_TRUE(bankOf(allRecords(), bank) == bankOf(bank < c.wholeBanks ? fromFile : before, bank))
                << c.what << " bank " << bank;
        // The banks loaded differ from the synth's until they are sent; the others keep no mark.
        EXPECT_EQ(SlotMarks::markedCount(), 128 * c.wholeBanks) << c.what;
        EXPECT_EQ(SlotMarks::programMarked(0, 77), c.wholeBanks > 0) << c.what;
        EXPECT_EQ(SlotMarks::comboMarked(0, 127), c.wholeBanks == 5) << c.what;
        if (c.wholeBanks == 5) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
            EXPECT_TRUE(dialogs.messages[0].endsWith(QString::fromLatin1(c.named) + QLatin1Char('.')))
                << c.what << ": " << dialogs.messages[0].toStdString();
        }

        // At start the banks cut off come from the factory banks.
        const QStringList fromFactory = PreLoad_App(QByteArray(1, '\0') + cut, false);
        EXPECT_EQ(fromFactory.join(QStringLiteral(", ")), QString::fromLatin1(c.named)) << c.what;
        for (int bank = 0; bank < 5; ++bank)
            EXPECT_TRUE(bankOf(allRecords(), bank) == bankOf(bank < c.wholeBanks ? fromFile : factory, bank))
                << c.what << " bank " << bank;
    }
}

TEST_F(DataContainer, NoContainerMarkersLoadsNothing)
{
    const QByteArray inner = FormatRodev(); // valid bank records, no container around them
    fillOtherBanks();
    const std::vector<QByteArray> before = allRecords();
    for (const QByteArray &file : {inner, QByteArray("Rodev  Data >< Rodev  Data"), QByteArray(200, '\0')}) {
        dialogs.messages.clear();
        EXPECT_FALSE(Load_Rodev_All(file));
        EXPECT_EQ(allRecords(), before);
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("This file holds no Rodev data; nothing was loaded.")});
    }
    EXPECT_TRUE(rows.programRows.empty());
}

TEST_F(DataContainer, BankRecordsMayStandInAnyOrder)
{
    const std::vector<QByteArray> saved = allRecords();
    const QByteArray shuffled = "Rodev  Data >" + Set_Combo_Bank(0) + Set_Program_Bank(3) + Set_Program_Bank(1)
        + Set_Program_Bank(0) + Set_Program_Bank(2) + "< Rodev  Data";
    fillOtherBanks();
    EXPECT_TRUE(Load_Rodev_All(shuffled));
    EXPECT_EQ(allRecords(), saved);
}

// A slot without a complete record no longer drops its whole bank from the
// container: the slot gets the initial record, in the store and in the file.
TEST_F(DataContainer, IncompleteSlotsAreRepairedWithTheInitialRecord)
{
    Declaration_Module::EVL_PROG[2][5].reset();
    Declaration_Module::EVL_PROG[3][7]->SetData(TestRecords::pattern(399));
    Declaration_Module::TRT_COMB[0][9]->SetData(TestRecords::pattern(1025));
    std::vector<QByteArray> expected = allRecords();
    Rodev_program initialProgram;
    initialProgram.INITIALIZE();
    Rodev_Combo initialCombo;
    initialCombo.INITIALIZE();
    expected[2 * 128 + 5] = initialProgram.Data;
    expected[3 * 128 + 7] = initialProgram.Data;
    expected[4 * 128 + 9] = initialCombo.Data;

    const QByteArray container = Save_Rodev_All();
    EXPECT_EQ(container.size(), ContainerLength);
    EXPECT_EQ(allRecords(), expected);
    EXPECT_EQ(rows.programRows, (std::set<std::pair<int, int>>{{2, 5}, {3, 7}}));
    EXPECT_EQ(rows.comboRows, (std::set<std::pair<int, int>>{{0, 9}}));

    fillOtherBanks();
    EXPECT_TRUE(Load_Rodev_All(container));
    EXPECT_EQ(allRecords(), expected);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataContainer, AutosaveWrittenAtQuitIsReadAtStart)
{
    ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs/Rodev")));
    const std::vector<QByteArray> saved = allRecords();
    ASSERT_TRUE(PreSave_App());
    const QString autosave = path("prefs/Rodev/Rodev4.dat");
    EXPECT_EQ(autosavePath(), autosave);
    const QByteArray file = FileTest::readAll(autosave);
    EXPECT_EQ(file.size(), 336019);
    EXPECT_EQ(file.at(0), '\0');

    TestRecords::resetStores();
    PreLoad_App(ZZZZZ::Open_File(autosave));
    EXPECT_EQ(allRecords(), saved);
    EXPECT_TRUE(rows.programRows.empty()); // the start-up load refreshes no list
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

namespace {

// Marks on a few slots of every bank: A001, B064, D128 and combo 065.
void markSomeSlots()
{
    SlotMarks::setProgramMark(0, 0, true);
    SlotMarks::setProgramMark(1, 63, true);
    SlotMarks::setProgramMark(3, 127, true);
    SlotMarks::setComboMark(0, 64, true);
}

} // namespace

// The marks are kept in a file of their own beside the autosave, written
// with it and naming it by the digest of its bytes; the autosave stays
// exactly as it was. At start the marks of the banks taken from the autosave
// come back; a bank that came from the factory banks keeps none.
TEST_F(DataContainer, SlotMarksAreSavedBesideTheAutosaveAndReadBackAtStart)
{
    ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs/Rodev")));
    markSomeSlots();
    ASSERT_TRUE(PreSave_App());
    const QByteArray autosave = FileTest::readAll(autosavePath());
    EXPECT_EQ(autosave, QByteArray(1, '\0') + Save_Rodev_All());
    EXPECT_EQ(marksPath(), path("prefs/Rodev/Rodev4.marks"));
    const QByteArray marks = FileTest::readAll(marksPath());
    const QList<QByteArray> lines = marks.split('\n');
    ASSERT_EQ(lines.size(), 8); // seven lines, each ended
    EXPECT_EQ(lines[0], QByteArray("Rodev slot marks 2"));
    EXPECT_EQ(lines[1], "autosave sha256 " + QCryptographicHash::hash(autosave, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(lines[2], "1" + QByteArray(127, '0'));
    EXPECT_EQ(lines[5], QByteArray(127, '0') + "1");
    EXPECT_EQ(lines[6].indexOf('1'), 64);

    for (const QStringList &notFromAutosave : {QStringList{}, QStringList{QStringLiteral("Program Bank D")}}) {
        TestRecords::resetStores();
        ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs/Rodev")));
        PreLoad_App(ZZZZZ::Open_File(autosavePath()));
        EXPECT_EQ(SlotMarks::markedCount(), 0);
        EXPECT_TRUE(PreLoad_Slot_Marks(autosave, notFromAutosave));
        EXPECT_TRUE(SlotMarks::programMarked(0, 0));
        EXPECT_TRUE(SlotMarks::programMarked(1, 63));
        EXPECT_EQ(SlotMarks::programMarked(3, 127), notFromAutosave.isEmpty());
        EXPECT_TRUE(SlotMarks::comboMarked(0, 64));
        EXPECT_EQ(SlotMarks::markedCount(), notFromAutosave.isEmpty() ? 4 : 3);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The marks belong to the autosave they were written with. When the marks
// file names another autosave (an older autosave restored by hand, the power
// lost between the two writes at quit), or is missing, damaged or of the
// older kind that names none, nothing tells which sounds are the computer's
// only: every slot of the autosave's banks is marked, and that is said once.
TEST_F(DataContainer, MarksThatDoNotBelongToTheAutosaveMarkEverySlotOfItsBanks)
{
    ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs")));
    markSomeSlots();
    ASSERT_TRUE(PreSave_App());
    const QByteArray older = FileTest::readAll(autosavePath());
    const QByteArray olderMarks = FileTest::readAll(marksPath());
    // A sound changed and saved again: the autosave and its marks now differ.
    Declaration_Module::EVL_PROG[2][7] = TestRecords::patternProgram(4711);
    ASSERT_TRUE(PreSave_App());
    const QByteArray autosave = FileTest::readAll(autosavePath());
    const QByteArray good = FileTest::readAll(marksPath());
    ASSERT_NE(autosave, older);

    const QByteArray marksLines = good.mid(good.indexOf('\n', good.indexOf('\n') + 1) + 1);
    struct Case
    {
        const char *what;
        QByteArray autosave; // the autosave the start read
        QByteArray marks;    // null: no marks file
        bool matches;
    };
    const Case cases[] = {
        {"matching", autosave, good, true},
        {"an older autosave restored by hand", older, good, false},
        {"the marks of an older autosave (power lost between the writes)", autosave, olderMarks, false},
        {"no marks file", autosave, {}, false},
        {"an empty marks file", autosave, QByteArray(""), false},
        {"an older marks file naming no autosave", autosave, "Rodev slot marks 1\n" + marksLines, false},
        {"another digest", autosave, QByteArray(good).replace(good.indexOf("sha256 ") + 7, 1, "x"), false},
        {"a line one mark short", autosave, QByteArray(good).remove(good.size() - 10, 1), false},
        {"a character other than 0 or 1", autosave, QByteArray(good).replace(good.size() - 5, 1, "x"), false},
        {"a line too many", autosave, good + "0\n", false},
        {"cut short", autosave, good.left(good.size() / 2), false},
        {"foreign bytes", autosave, autosave.left(2000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QStringList &notFromAutosave : {QStringList{}, QStringList{QStringLiteral("Program Bank D")}}) {
            QFile::remove(marksPath());
            if (!c.marks.isNull()) {
                ASSERT_TRUE(FileTest::writeRaw(marksPath(), c.marks));
            }
            SlotMarks::initialize();
            dialogs.messages.clear();
            EXPECT_EQ(PreLoad_Slot_Marks(c.autosave, notFromAutosave), c.matches);
            const bool bankD = notFromAutosave.isEmpty();
            if (c.matches) {
                EXPECT_EQ(SlotMarks::markedCount(), bankD ? 4 : 3);
                EXPECT_TRUE(dialogs.messages.isEmpty());
                continue;
            }
            EXPECT_EQ(SlotMarks::markedCount(), (bankD ? 5 : 4) * 128);
            EXPECT_EQ(SlotMarks::programMarked(3, 5), bankD);
            EXPECT_TRUE(SlotMarks::comboMarked(0, 127));
            EXPECT_EQ(dialogs.messages,
                      QStringList{QStringLiteral("The marks of changed slots did not match the saved banks: every slot "
                                                 "is marked until it is sent or received.")});
        }
    }

    // No bank came from the autosave: nothing to mark, nothing to say.
    QFile::remove(marksPath());
    SlotMarks::initialize();
    dialogs.messages.clear();
    const QStringList allFactory{QStringLiteral("Program Bank A"), QStringLiteral("Program Bank B"),
                                 QStringLiteral("Program Bank C"), QStringLiteral("Program Bank D"),
                                 QStringLiteral("Combo Bank")};
    EXPECT_FALSE(PreLoad_Slot_Marks(autosave, allFactory));
    EXPECT_EQ(SlotMarks::markedCount(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A marks file that cannot be written is reported; the autosave is written all the same.
TEST_F(DataContainer, AFailedMarksWriteIsReported)
{
    ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs")));
    ASSERT_TRUE(QDir().mkpath(marksPath())); // a folder where the file should go
    EXPECT_FALSE(PreSave_App());
    EXPECT_EQ(FileTest::readAll(autosavePath()).size(), 336019);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Rodev4.marks"))) << dialogs.messages[0].toStdString();
}

TEST_F(DataContainer, StartWithoutAutosaveGivesTheFactoryBanks)
{
    ASSERT_TRUE(Declarations::setAppPrefPath(path("fresh")));
    PreLoad_App(ZZZZZ::Open_File(autosavePath()));
    EXPECT_EQ(allRecords(), factoryRecords());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataContainer, DamagedAutosaveTakesTheMissingBankFromTheFactoryAndSaysSo)
{
    const std::vector<QByteArray> saved = allRecords();
    const int comboData = 13 + 4 * ProgramBankRecordLength + 12;
    const QByteArray damaged = QByteArray(1, '\0') + Save_Rodev_All().remove(comboData, 1);
    PreLoad_App(damaged);
    const std::vector<QByteArray> loaded = allRecords();
    const std::vector<QByteArray> factory = factoryRecords();
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_EQ(bankOf(loaded, bank), bankOf(saved, bank)) << bank;
    EXPECT_EQ(bankOf(loaded, 4), bankOf(factory, 4));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Combo Bank")));
    EXPECT_FALSE(dialogs.messages[0].contains(QStringLiteral("Program Bank")));
}

TEST_F(DataContainer, AFailedAutosaveKeepsTheOldFile)
{
    if (!FileTest::ReadOnlyFolder::supported())
        GTEST_SKIP() << "needs Unix permissions";
    ASSERT_TRUE(Declarations::setAppPrefPath(path("prefs")));
    const QByteArray old("older autosave");
    ASSERT_TRUE(FileTest::writeRaw(autosavePath(), old));
    bool saved = true;
    {
        FileTest::ReadOnlyFolder readOnly(path("prefs"));
        saved = PreSave_App();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileTest::readAll(autosavePath()), old);
    EXPECT_EQ(dialogs.messages.size(), 1);

    dialogs.messages.clear();
    Declarations::initialize(); // no preferences folder known
    EXPECT_FALSE(PreSave_App());
    EXPECT_EQ(dialogs.messages.size(), 1);
}
