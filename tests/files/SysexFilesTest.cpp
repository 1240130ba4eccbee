/*
 * Tests the reading and writing of sysex files: splitting a file into messages, whole banks,
 * single sounds, and the readers of libraries, snapshots and phantom banks. Sounds are turned into
 * dumps, the bytes are altered in one way per case, and the result is loaded over other sounds, so
 * that both a change and its absence can be seen. The splitter leaves its messages in a shared
 * list that the next split replaces, so they have to be copied to be kept. Table rows give the
 * file and the expected outcome, and one loop checks slots, marks, refreshed rows and messages.
 * Banks and dialogs are set up afresh for each fixture test.
 */
#include "FileTestHelpers.h"

#include "core/DumpMessages.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ZAD_Zip.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/SysexFiles.h"
#include "phantom/PhantomBanks.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <set>
#include <vector>

using namespace ZAD_FileL_Module;
namespace Kind = Files_Module::Kind;

namespace {

// Takes int values so that bytes above 7Fh can be written without a cast at each one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

QList<QByteArray> split(const QByteArray &file)
{
    // The messages land in the shared list SysexCol. Returning it by value gives the caller a copy
    // that a later load cannot replace.
    SortSysexFile(file);
    return SysexCol;
}

// What a program record looks like after a trip through a dump: bytes 0-383.
QByteArray throughDump(const QByteArray &record)
{
    // Packs and unpacks the record. Loaded programs must be compared with this result and not with
    // the 400-byte record, which a dump does not carry whole.
    return ZAD_Zip::UnPackData(ZAD_Zip::PackData(record));
}

} // namespace

TEST(SysexSplit, Cases)
{
    // A message runs from an F0 to the next F7. A second F0 on the way does not start a new one,
    // bytes outside a message are skipped, and a start without an end gives nothing.
    const struct { const char *what; QByteArray data; QList<QByteArray> messages; } cases[] = {
        {"empty", {}, {}},
        {"no sysex", "plain text", {}},
        {"one", bytes({0xF0, 0x01, 0xF7}), {bytes({0xF0, 0x01, 0xF7})}},
        {"stray bytes around", "xx" + bytes({0xF0, 0x01, 0xF7}) + "yy" + bytes({0xF0, 0x02, 0x03, 0xF7}) + "z",
         {bytes({0xF0, 0x01, 0xF7}), bytes({0xF0, 0x02, 0x03, 0xF7})}},
        {"unterminated runs into the next", bytes({0xF0, 0x01, 0xF0, 0x02, 0xF7}), {bytes({0xF0, 0x01, 0xF0, 0x02, 0xF7})}},
        {"last without F7 dropped", bytes({0xF0, 0x01, 0xF7, 0xF0, 0x02}), {bytes({0xF0, 0x01, 0xF7})}},
        {"F7 before any F0 skipped", bytes({0xF7, 0xF0, 0xF7}), {bytes({0xF0, 0xF7})}},
    };
    for (const auto &c : cases) {
        // The count that is returned and the messages that are held are checked separately, as
        // they can differ when a limit is given.
        EXPECT_EQ(SortSysexFile(c.data), c.messages.size()) << c.what;
        EXPECT_EQ(SysexCol, c.messages) << c.what;
    }
}

class SysexFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeFileDialogs dialogs;
    FileTest::RowRecorder rows;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Filling comes after the reset, so that each test starts with sounds in the slots and
        // none is empty.
        TestRecords::resetStores();
        TestRecords::fillBanks();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

// One side of the bank files: programs or combos.
struct BankSide
{
    const char *name;
    // Programs go from bank 1 to bank 3. Combos use bank 0 for both, so what the file should bring
    // has to be noted before the bank is refilled.
    int sourceBank;
    int targetBank;
    QByteArray (*save)(int bank);
    bool (*load)(const QByteArray &data, int bank);
    std::function<QByteArray(int bank, int slot)> recordAt;
    std::function<QByteArray(int slot)> editDumpOf; // a dump of the wrong kind for a bank slot
    // What a record should look like once loaded: programs lose the bytes a dump leaves out, while
    // combos come back whole.
    std::function<QByteArray(const QByteArray &record)> afterDump;
    std::function<void(int bank)> refill; // other sounds into every slot
    // The whole message shown when nothing can be loaded.
    const char *refusal;
    // The word used in the message that counts the slots left out.
    const char *sounds;
};

TEST_F(SysexFiles, BankFilesByMessageCountAndContents)
{
    const BankSide sides[] = {
        {"programs", 1, 3, Save_Program_Bank, Load_Program_Bank,
         [](int bank, int slot) { return Declaration_Module::EVL_PROG[bank][slot]->Data; },
         [](int slot) { return ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(slot)); },
         throughDump,
         [](int bank) {
             // The pattern numbers from 5000 up give each slot a sound of its own, one that
             // differs from what the file brings.
             for (int s = 0; s < 128; ++s)
                 Declaration_Module::EVL_PROG[bank][s] = TestRecords::patternProgram(5000 + s);
         },
         "This file holds no Rodev program bank; nothing was loaded.", "programs"},
        {"combos", 0, 0, Save_Combo_Bank, Load_Combo_Bank,
         [](int bank, int slot) { return Declaration_Module::TRT_COMB[bank][slot]->Data; },
         [](int slot) { return ZZZZZ::Format_Rodev_Combo_Edit(*TestRecords::patternCombo(slot)); },
         [](const QByteArray &record) { return record; },
         [](int bank) {
             for (int s = 0; s < 128; ++s)
                 Declaration_Module::TRT_COMB[bank][s] = TestRecords::patternCombo(5000 + s);
         },
         "This file holds no Rodev combo bank; nothing was loaded.", "combos"},
    };
    using Dumps = QList<QByteArray>;
    // Two rules decide the outcome. The number of messages must be 128 or 256, otherwise the file
    // is refused; after that each message is judged alone, and a bad one only leaves its own slot
    // as it was. A missing final F7 breaks the first rule, since the last message is dropped and
    // 127 remain.
    const struct {
        const char *what;
        // Gets the dumps by value, so a case can change its list without spoiling the original.
        // For 256 dumps the second half is altered, so taking it in place of the first would show.
        std::function<QByteArray(Dumps, const BankSide &)> file;
        std::set<int> skipped; // slots that keep their sounds
        bool nothing;          // the whole file refused
    } cases[] = {
        {"128 dumps", [](Dumps d, const BankSide &) { return d.join(); }, {}, false},
        {"256 dumps: the first 128 count",
         [](Dumps d, const BankSide &) { return d.join() + QByteArray(d.join()).replace('\x10', '\x11'); }, {}, false},
        {"127 dumps", [](Dumps d, const BankSide &) { d.removeLast(); return d.join(); }, {}, true},
        {"129 dumps", [](Dumps d, const BankSide &) { d.append(d.first()); return d.join(); }, {}, true},
        {"text between the dumps", [](Dumps d, const BankSide &) { return "head" + d.join("--") + "tail"; }, {}, false},
        {"missing final F7", [](Dumps d, const BankSide &) { return d.join().chopped(1); }, {}, true},
        {"6th message an edit-buffer dump",
         [](Dumps d, const BankSide &side) { d[5] = side.editDumpOf(5); return d.join(); }, {5}, false},
        {"11th message one byte short", [](Dumps d, const BankSide &) { d[10].remove(20, 1); return d.join(); }, {10}, false},
        {"foreign sysex in the middle",
         [](Dumps d, const BankSide &) { d[20][1] = '\x7E'; d[30][2] = '\x27'; return d.join(); }, {20, 30}, false},
        {"a data byte of 80h", [](Dumps d, const BankSide &) { d[40][100] = '\x80'; return d.join(); }, {40}, false},
        {"all foreign", [](Dumps d, const BankSide &) {
             // The count of 128 is right, but no message is usable. That is refused like a wrong
             // count and not reported as 128 skipped slots.
             for (auto &m : d)
                 m[1] = '\x7E';
             return d.join();
         }, {}, true},
    };

    for (const BankSide &side : sides) {
        for (const auto &c : cases) {
            // The case before has changed the target bank, and for combos that is also the source.
            TestRecords::fillBanks();
            const Dumps dumps = split(side.save(side.sourceBank));
            ASSERT_EQ(dumps.size(), 128) << side.name;
            std::vector<QByteArray> before, fromFile;
            // Must be read before the refill below, which for combos overwrites this same bank.
            for (int s = 0; s < 128; ++s)
                fromFile.push_back(side.afterDump(side.recordAt(side.sourceBank, s)));
            side.refill(side.targetBank);
            for (int s = 0; s < 128; ++s)
                before.push_back(side.recordAt(side.targetBank, s));
            // Guards the test itself: if old and new sounds were equal, a load that did nothing
            // would pass.
            ASSERT_TRUE(before != fromFile) << side.name;
            rows.clear();
            dialogs.messages.clear();
            // Cleared after the refill, so the marks counted later can only come from the load.
            SlotMarks::initialize();

            const bool loaded = side.load(c.file(dumps, side), side.targetBank);
            EXPECT_EQ(loaded, !c.nothing) << side.name << ": " << c.what;
            for (int s = 0; s < 128; ++s) {
                // A slot keeps its sound if the file was refused or if its own message was bad.
                const bool kept = c.nothing || c.skipped.count(s) > 0;
                EXPECT_EQ(side.recordAt(side.targetBank, s), kept ? before[s] : fromFile[s])
                    << side.name << ": " << c.what << " slot " << s;
                // A loaded slot differs from the synth's until it is sent.
                const bool marked = std::string(side.name) == "combos" ? SlotMarks::comboMarked(side.targetBank, s)
                                                                       : SlotMarks::programMarked(side.targetBank, s);
                EXPECT_EQ(marked, !kept) << side.name << ": " << c.what << " slot " << s;
            }
            // With foreign messages at 20 and 30, for example, 128 - 2 = 126 slots are marked.
            EXPECT_EQ(SlotMarks::markedCount(), c.nothing ? 0 : 128 - static_cast<int>(c.skipped.size()))
                << side.name << ": " << c.what;
            // Only slots that were replaced may have their rows redrawn. A refused file redraws
            // none.
            const size_t refreshed = rows.programRows.size() + rows.comboRows.size();
            EXPECT_EQ(refreshed, c.nothing ? 0u : 128u - c.skipped.size()) << side.name << ": " << c.what;
            if (c.nothing) {
                EXPECT_EQ(dialogs.messages, QStringList{QString::fromLatin1(side.refusal)}) << side.name << ": " << c.what;
            } else if (!c.skipped.empty()) {
                ASSERT_EQ(dialogs.messages.size(), 1) << side.name << ": " << c.what;
                // The text starts with the number of slots left out, such as "2 of the 128
                // programs".
                EXPECT_TRUE(dialogs.messages[0].startsWith(
                    QStringLiteral("%1 of the 128 %2").arg(c.skipped.size()).arg(QLatin1String(side.sounds))))
                    << dialogs.messages[0].toStdString();
            } else {
                EXPECT_TRUE(dialogs.messages.isEmpty()) << side.name << ": " << c.what;
            }
        }
    }
}

TEST_F(SysexFiles, ProgramBankFileSavedFromOneBankLoadsIntoAnother)
{
    const QByteArray contents = Save_Program_Bank(2);
    // 128 dumps of 446 bytes, with nothing between them.
    ASSERT_EQ(contents.size(), 57088);
    const QList<QByteArray> dumps = split(contents);
    ASSERT_EQ(dumps.size(), 128);
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(dumps[i].size(), 446);
        // The fifth byte is the bank the dump was saved from and the sixth is the slot number.
        EXPECT_EQ(dumps[i].left(6), bytes({0xF0, 0x01, 0x26, 0x02, 2, i})) << i;
    }

    // Given without an ending; the save adds the one for program banks.
    dialogs.savePaths = {path("Strings")};
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::ProgramBank, QString(), 2, QByteArray()));
    const QByteArray file = FileTest::readAll(path("Strings.t4b"));
    EXPECT_EQ(file, QByteArray(1, '\0') + contents);

    dialogs.openPaths = {path("Strings.t4b")};
    Files_Module::F_LOAD(Kind::ProgramBank, QString(), 0);
    // The dumps name bank 2, yet they have to land in bank 0: the bank chosen at the load decides,
    // not the one in the file.
    for (int s = 0; s < 128; ++s)
        EXPECT_EQ(Declaration_Module::EVL_PROG[0][s]->Data, throughDump(Declaration_Module::EVL_PROG[2][s]->Data)) << s;
    EXPECT_EQ(dialogs.openDialogs.last().title, QStringLiteral("Load Rodev Program Bank"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const QByteArray combos = Save_Combo_Bank(0);
    // 128 dumps of 1177 bytes. Their header has no bank byte, so the slot number is already the
    // fifth.
    ASSERT_EQ(combos.size(), 150656);
    const QList<QByteArray> comboDumps = split(combos);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(comboDumps[i].left(5), bytes({0xF0, 0x01, 0x26, 0x22, i})) << i;
}

TEST_F(SysexFiles, IncompleteBankIsNotSaved)
{
    // Each case damages one bank in a way of its own, and the save has to notice it before it asks
    // for a file name.
    const struct { const char *what; std::function<void()> spoil; const char *message; } cases[] = {
        {"empty program slot", [] { Declaration_Module::EVL_PROG[1][0].reset(); }, "Program Bank not complete!"},
        // 401 + 399 bytes: the right total, yet two records that make no dump.
        {"program records of 401 and 399 bytes", [] {
             Declaration_Module::EVL_PROG[1][3]->SetData(TestRecords::pattern(401));
             Declaration_Module::EVL_PROG[1][4]->SetData(TestRecords::pattern(399));
         }, "Program Bank not complete!"},
        {"combo record of 1023 bytes", [] { Declaration_Module::TRT_COMB[0][127]->SetData(TestRecords::pattern(1023)); },
         "Combo Bank not complete!"},
    };
    for (const auto &c : cases) {
        TestRecords::fillBanks();
        c.spoil();
        dialogs.messages.clear();
        // A path is ready in case the dialog is opened by mistake. The folder would then no longer
        // be empty at the end.
        dialogs.savePaths = {path("never")};
        // The kind to save is told from the first word of the expected message.
        const bool combo = QByteArray(c.message).startsWith("Combo");
        EXPECT_FALSE(Files_Module::F_SAVE(combo ? Kind::ComboBank : Kind::ProgramBank, QString(), combo ? 0 : 1,
                                          QByteArray()))
            << c.what;
        EXPECT_EQ(dialogs.messages, QStringList{QString::fromLatin1(c.message)}) << c.what;
        EXPECT_TRUE(dialogs.saveDialogs.isEmpty()) << c.what;
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SysexFiles, SingleProgramFilesByLength)
{
    // Selects part 2 as the one a single program is loaded into.
    Program_Module::CUR_CHANNEL = 2;
    const QByteArray record = TestRecords::patternProgram(77)->Data;
    const QByteArray edit = ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(77));
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(77), 2, 17);
    const QByteArray zero(1, '\0');
    const QByteArray viaDump = throughDump(record);
    // Two messages of the right length with one wrong byte each: the first in the maker's byte,
    // the second with the command of a bank slot dump in place of the edit buffer's.
    QByteArray foreign = edit;
    foreign[1] = '\x7E';
    QByteArray wrongCommand = edit;
    wrongCommand[3] = '\x02';

    // The length alone is not enough. 401 bytes need a zero in front, and the cut dump with two
    // zeros has 2 + 443 = 445 bytes, the length of a good file, but must be refused. An empty last
    // column stands for a refusal.
    const struct { const char *what; QByteArray file; QByteArray loads; } cases[] = {
        {"bare record, 400", record, record},
        {"zero and bare record, 401", zero + record, record},
        {"401 without the leading zero", "x" + record, {}},
        {"edit-buffer dump, 444", edit, viaDump},
        {"zero and edit-buffer dump, 445", zero + edit, viaDump},
        {"dump of bank 2 number 17, 446", dump, viaDump},
        {"zero and dump, 447", zero + dump, viaDump},
        {"448", zero + zero + dump, {}},
        {"399", record.left(399), {}},
        {"foreign sysex, 444", foreign, {}},
        {"444 message of the dump command", wrongCommand, {}},
        {"truncated dump without F7, 445", zero + zero + edit.chopped(1), {}},
    };
    for (const auto &c : cases) {
        // Puts a known other sound into the part, so that a refused file can be seen to leave it
        // alone.
        Declaration_Module::T4_PRGE[2]->SetData(TestRecords::pattern(400, 3));
        const QByteArray before = Declaration_Module::T4_PRGE[2]->Data;
        const QByteArray part0 = Declaration_Module::T4_PRGE[0]->Data;
        ASSERT_TRUE(FileTest::writeRaw(path("single.t4p"), c.file));
        dialogs.messages.clear();
        dialogs.openPaths = {path("single.t4p")};
        Files_Module::F_LOAD(Kind::SingleProgram, QString(), 0);
        if (c.loads.isEmpty()) {
            EXPECT_EQ(Declaration_Module::T4_PRGE[2]->Data, before) << c.what;
            EXPECT_EQ(dialogs.messages,
                      QStringList{QStringLiteral("This file holds no Rodev program; nothing was loaded.")})
                << c.what;
        } else {
            EXPECT_EQ(Declaration_Module::T4_PRGE[2]->Data, c.loads) << c.what;
            EXPECT_TRUE(dialogs.messages.isEmpty()) << c.what;
        }
        // Part 0 is not the selected one and must not change, whatever the file holds.
        EXPECT_EQ(Declaration_Module::T4_PRGE[0]->Data, part0) << c.what;
    }
}

TEST_F(SysexFiles, SingleComboFilesByLength)
{
    const ComboRef combo = TestRecords::patternCombo(5);
    const QByteArray record = combo->Data;
    const QByteArray edit = ZZZZZ::Format_Rodev_Combo_Edit(*combo);
    // One byte longer than the edit buffer's dump, because it carries a slot number. That is why
    // two different kinds of file have 1177 bytes.
    const QByteArray dump = ZZZZZ::Format_Rodev_Combo(*combo, 0, 9);
    const QByteArray zero(1, '\0');
    QByteArray foreign = dump;
    foreign[2] = '\x27';

    // A flag is enough here, as a combo comes out of a dump with all its 1024 bytes. Programs need
    // a separate expected result for dumps.
    const struct { const char *what; QByteArray file; bool loads; } cases[] = {
        {"bare record, 1024", record, true},
        {"zero and bare record, 1025", zero + record, true},
        {"edit-buffer dump, 1176", edit, true},
        // 1177 bytes either way: the first message's length decides where the data begin.
        {"zero and edit-buffer dump, 1177", zero + edit, true},
        {"combo dump, 1177", dump, true},
        {"zero and combo dump, 1178", zero + dump, true},
        {"1179", zero + zero + dump, false},
        {"1023", record.left(1023), false},
        {"foreign sysex, 1177", foreign, false},
    };
    for (const auto &c : cases) {
        // Written anew for each case, as an accepted file has replaced it with the very record the
        // next one brings.
        Declaration_Module::T4_CMBE->SetData(TestRecords::pattern(1024, 5));
        const QByteArray before = Declaration_Module::T4_CMBE->Data;
        ASSERT_TRUE(FileTest::writeRaw(path("single.t4_c"), c.file));
        dialogs.messages.clear();
        dialogs.openPaths = {path("single.t4_c")};
        Files_Module::F_LOAD(Kind::SingleCombo, QString(), 0);
        EXPECT_EQ(Declaration_Module::T4_CMBE->Data, c.loads ? record : before) << c.what;
        EXPECT_EQ(dialogs.messages.isEmpty(), c.loads) << c.what;
    }
}

// A file of millions of tiny messages (10 MB of F0 F7) is refused by every
// reader of sysex files, as a file of the wrong count or of no dumps is,
// without copying its messages first: a bank reader stops at the first
// message past two banks, the snapshot readers copy only messages of a
// dump's length. Nothing held is changed.
TEST_F(SysexFiles, EveryReaderRefusesMillionsOfTinyMessagesWithoutCopyingThem)
{
    const QByteArray pairs = QByteArray("\xF0\xF7").repeated(5 * 1000 * 1000);
    // Snapshots, library file kinds and phantom stores are not set up by the fixture, and the
    // readers below work on them.
    QSnapShots::initialize();
    Libraries::installFileKinds();
    Phantom_Module_Prg::store().initialize();
    Phantom_Module_Cmb::store().initialize();
    // Adds up the sizes of both libraries over all categories, so one sound taken into any of them
    // makes the sum positive. The check relies on both being empty at the start.
    auto librarySounds = [] {
        int n = 0;
        for (int cat = 0; cat < Libraries::StoreCategories; ++cat)
            n += PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)] + CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)];
        return n;
    };
    struct Case
    {
        const char *reader;
        std::function<bool()> loads; // true when the reader took anything
        bool says;                   // the reader itself tells the user
    };
    // The readers report in different ways: banks by a bool, snapshots by a count, phantom banks
    // by a number that is below 0 on refusal, and libraries only through the sum above.
    const Case cases[] = {
        {"program bank", [&] { return Load_Program_Bank(pairs, 1); }, true},
        {"combo bank", [&] { return Load_Combo_Bank(pairs, 0); }, true},
        {"program library", [&] { PRG_Lib_Module::Load_LibraryPRG(pairs); return librarySounds() > 0; }, true},
        {"combo library", [&] { CMB_Lib_Module::Load_LibraryCMB(pairs); return librarySounds() > 0; }, true},
        {"program snapshots", [&] { return SnapshotFiles::Load_Program_Snaps(pairs) > 0; }, true},
        {"combo snapshots", [&] { return SnapshotFiles::Load_Combo_Snaps(pairs) > 0; }, true},
        {"phantom program bank",
         [&] { return Phantom_Module_Prg::store().Load_Phantom_Bank(pairs, 0, path("p.t4b")) >= 0; }, false},
        {"phantom combo bank",
         [&] { return Phantom_Module_Cmb::store().Load_Phantom_Bank(pairs, 0, path("c.t4cb")) >= 0; }, false},
    };
    // Taken once before all the readers run and compared once after the last, so a change by any
    // of them is caught.
    const std::vector<QByteArray> banksBefore = [] {
        std::vector<QByteArray> all;
        for (const auto &bank : Declaration_Module::EVL_PROG)
            for (const auto &slot : bank)
                all.push_back(slot->Data);
        for (const auto &slot : Declaration_Module::TRT_COMB[0])
            all.push_back(slot->Data);
        return all;
    }();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reader);
        // Empties the shared list first, so that the size checked below is not left over from the
        // reader before.
        SortSysexFile(QByteArray());
        dialogs.messages.clear();
        EXPECT_FALSE(c.loads());
        // The phantom readers only return their refusal, so no message may appear for them.
        EXPECT_EQ(dialogs.messages.size(), c.says ? 1 : 0);
        // Not one message more than two banks' was copied.
        EXPECT_LE(SysexCol.size(), 2 * 128);
    }
    std::vector<QByteArray> banksAfter;
    for (const auto &bank : Declaration_Module::EVL_PROG)
        for (const auto &slot : bank)
            banksAfter.push_back(slot->Data);
    for (const auto &slot : Declaration_Module::TRT_COMB[0])
        banksAfter.push_back(slot->Data);
    EXPECT_TRUE(banksAfter == banksBefore);
    // Both counts must still be zero, and neither phantom bank may be flagged as changed by a file
    // that was refused.
    EXPECT_EQ(QSnapShots::SnapPrgCount + QSnapShots::SnapCmbCount, 0);
    EXPECT_FALSE(Phantom_Module_Prg::store().changed(0) || Phantom_Module_Cmb::store().changed(0));
    // Leaves no snapshot state behind for the tests that follow.
    QSnapShots::initialize();
}

// A bank reader stops at the first message past two banks: what it holds
// then is the first 256, and the count says one more.
TEST(SysexSplit, StopsAtTheFirstMessageTooMany)
{
    const QByteArray three = bytes({0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7, 0xF0, 0x03, 0xF7});
    // The count goes one past the limit, which is how a caller can tell that there were too many
    // without the third message being copied.
    EXPECT_EQ(SortSysexFile(three, 2), 3);
    EXPECT_EQ(SysexCol, (QList<QByteArray>{bytes({0xF0, 0x01, 0xF7}), bytes({0xF0, 0x02, 0xF7})}));
    // A limit equal to the number of messages drops nothing. Both calls return 3, so the result
    // only has a meaning next to the limit that was given.
    EXPECT_EQ(SortSysexFile(three, 3), 3);
    EXPECT_EQ(SysexCol.size(), 3);
}
