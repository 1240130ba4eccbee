/*
 * Drives saving and loading through F_SAVE and F_LOAD with scripted dialogs: a test queues paths
 * and answers in the fake, makes the call, then checks the recorded dialogs, the messages and the
 * files on disk. Two globals carry the result, FILEMANData for the contents and FILEMANFileName
 * for the path. A saved file holds one zero byte ahead of the contents, and a load keeps that byte
 * in FILEMANData. Readers, writers and save checks are registered globally by kind, so they have
 * to be taken out again after use. The naming rules are tested apart, without the fixture.
 */
#include "BankFilesFixture.h"
#include "FileTestHelpers.h"

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/FileTypes.h"
#include "files/FilesModule.h"
#include "files/WholeFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using Files_Module::F_LOAD;
using Files_Module::F_SAVE;
using ZAD_FileL_Module::FILEMANFileName;
namespace Kind = Files_Module::Kind;

class FileKinds : public BankFilesFixture
{
protected:
    void SetUp() override
    {
        BankFilesFixture::SetUp();
        // A cancelled save leaves both globals filled, so leftovers from an earlier test would
        // upset checks such as the one for an empty FILEMANFileName.
        Files_Module::FILEMANData.clear();
        FILEMANFileName.clear();
    }
    void TearDown() override
    {
        // Passing nullptr takes a reader or writer out. Some of those set in the tests capture
        // local variables by reference and must not be called once their test has ended.
        for (int kind : {Kind::ProgramsIntoLibrary, Kind::SequenceTemplates, Kind::CombosIntoLibrary,
                         Kind::ProgramSnapshots, Kind::ComboSnapshots, Kind::PhantomProgramBank,
                         Kind::PhantomComboBank})
            Files_Module::setKindReader(kind, nullptr);
        // The library kinds differ by direction: ProgramsIntoLibrary and CombosIntoLibrary load,
        // ProgramLibrary and ComboLibrary save, so this list is not the same as the one above.
        for (int kind : {Kind::ProgramLibrary, Kind::SequenceTemplates, Kind::ComboLibrary, Kind::ProgramSnapshots,
                         Kind::ComboSnapshots, Kind::PhantomProgramBank, Kind::PhantomComboBank})
            Files_Module::setKindWriter(kind, nullptr);
    }
};

// The whole tail has to match, dot included, with letter case ignored: "t4p" lacks the dot,
// ".t4pp" runs on past a known extension and "x.t4p" has text in front of one, so all three are
// unknown.
TEST(FileNames, CheckExtensions)
{
    const struct { const char *tail; bool known; } cases[] = {
        {".t4m", true}, {".t4b", true}, {".syx", true}, {".t4l", true}, {".t4s", true},
        {".tt4", true}, {".t4_c", true}, {".t4cb", true}, {".t4cl", true}, {".t4p", true},
        {".T4P", true}, {".SyX", true}, {".T4_C", true},
        {"t4p", false}, {".t4pp", false}, {".txt", false}, {"", false}, {"x.t4p", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Files_Module::CheckExtensions(QString::fromLatin1(c.tail)), c.known) << c.tail;
}

// The shown name is what follows the last slash, less a short extension, padded with spaces or cut
// to 16 characters. "Bank 7.t4b" leaves the six characters "Bank 7" and gets ten spaces.
TEST(FileNames, GetFileName)
{
    const struct { const char *path; const char *shown; } cases[] = {
        {"", "                "},
        {"Strings.t4b", "                "}, // no separator: nothing to show
        {"/home/me/Strings.t4b", "Strings         "},
        {"/home/me/Bank 7.t4b", "Bank 7          "},
        {"/home/me/Bank 7.t4cb", "Bank 7.t4cb     "}, // only three-letter extensions go
        {"/home/me/ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"/home/me/ABCDEFGHIJKLMNOPQRST.syx", "ABCDEFGHIJKLMNOP"},
        {"/home/me/.t4b", ".t4b            "}, // exactly four: kept
        {"/home/me/a.t4b", "a               "},
        {"/home/me/folder/", "                "},
    };
    for (const auto &c : cases) {
        const QString shown = ZAD_FileL_Module::GetFileName(QString::fromLatin1(c.path));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.path;
        // Catches a miscounted run of spaces in the table, which the comparison above would accept
        // if the code padded to the same wrong width.
        EXPECT_EQ(shown.size(), 16) << c.path;
    }
}

// The text is compared whole, so the order in which a type lists its extensions counts as well.
TEST(FileNames, NameFilterListsEveryExtension)
{
    EXPECT_EQ(FileTypes::nameFilter(FileTypes::ApplicationZadT4ps()),
              QStringLiteral("Rodev Programs (*.t4l *.t4b *.t4p *.syx)"));
    EXPECT_EQ(FileTypes::nameFilter(FileTypes::ApplicationZadTt4()), QStringLiteral("Rodev Data (*.tt4)"));
}

// The default extension is appended, not swapped in, unless the name already ends in a known one
// of the same length. For a program the default .t4p has four characters, so "Patch.syx" stays;
// for a combo .t4_c has five, so the same name becomes "Patch.syx.t4_c".
TEST_F(FileKinds, SavedNameGetsTheDefaultExtensionUnlessItEndsInOneOfTheSameLength)
{
    const QByteArray program = ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(1));
    const QByteArray combo = ZZZZZ::Format_Rodev_Combo_Edit(*TestRecords::patternCombo(1));
    // Only the single program and combo rows carry a dump, because those kinds save what they are
    // passed. The bank and all-data kinds put their own contents together.
    const struct { int kind; int bank; QByteArray data; const char *chosen; const char *written; } cases[] = {
        {Kind::SingleProgram, 0, program, "Patch", "Patch.t4p"},
        {Kind::SingleProgram, 0, program, "Patch.T4P", "Patch.T4P"},
        {Kind::SingleProgram, 0, program, "Patch.syx", "Patch.syx"},
        {Kind::SingleCombo, 0, combo, "Patch.syx", "Patch.syx.t4_c"},
        {Kind::SingleCombo, 0, combo, "Patch.t4_c", "Patch.t4_c"},
        {Kind::ComboBank, 0, {}, "Live.syx", "Live.syx.t4cb"},
        {Kind::ProgramBank, 1, {}, "Live.syx", "Live.syx"},
        {Kind::ProgramBank, 1, {}, "Live.t4l", "Live.t4l"}, // another extension of the same length stays
        {Kind::AllData, 0, {}, "Everything", "Everything.tt4"},
    };
    for (const auto &c : cases) {
        dialogs.savePaths = {path(QString::fromLatin1(c.chosen))};
        ASSERT_TRUE(F_SAVE(c.kind, QStringLiteral("x"), c.bank, c.data)) << c.chosen;
        const QString written = path(QString::fromLatin1(c.written));
        EXPECT_EQ(FILEMANFileName, written) << c.chosen;
        const QByteArray onDisk = FileTest::readAll(written);
        ASSERT_FALSE(onDisk.isEmpty()) << c.written;
        EXPECT_EQ(onDisk, QByteArray(1, '\0') + Files_Module::FILEMANData) << c.written;
        EXPECT_TRUE(dialogs.questions.isEmpty());
        // "Patch.t4p" and "Patch.T4P" are one file where the file system ignores letter case; left
        // in place, the first could bring up a replace question in a later case.
        QFile::remove(written);
    }
    // A single program saved from a 444-byte dump is 445 bytes, a zero byte then F0.
    dialogs.savePaths = {path("One")};
    ASSERT_TRUE(F_SAVE(Kind::SingleProgram, QStringLiteral("One"), 0, program));
    const QByteArray one = FileTest::readAll(path("One.t4p"));
    ASSERT_EQ(one.size(), 445);
    EXPECT_EQ(one.left(2), QByteArray("\x00\xF0", 2));
}

// No save path is queued, which the fake treats as a cancelled dialog, so each case shows just
// what was offered. The bank number becomes a letter counted from A: bank 2 is suggested as
// "Program Bank C".
TEST_F(FileKinds, SaveDialogTitleTypeAndSuggestedName)
{
    // A kind that gets its contents from a writer shows no dialog until one is set, so both
    // snapshot kinds need one here.
    Files_Module::setKindWriter(Kind::ProgramSnapshots, [](int) { return QByteArray("snapshots"); });
    Files_Module::setKindWriter(Kind::ComboSnapshots, [](int) { return QByteArray("snapshots"); });
    const QByteArray dump = ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(1));
    const struct { int kind; int bank; const char *name; QByteArray data; const char *title; const char *type; const char *suggested; } cases[] = {
        {Kind::ProgramBank, 2, "", {}, "Save Rodev Program Bank As", "Rodev Program Bank", "Program Bank C"},
        {Kind::ComboBank, 0, "", {}, "Save Rodev Combo Bank As", "Rodev Combo Bank", "Combo Bank A"},
        {Kind::SingleProgram, 0, "Lead", dump, "Save Rodev Program As", "Rodev Program", "Lead"},
        {Kind::AllData, 0, "", {}, "Save Rodev Data As", "Rodev Data", ""},
        {Kind::ProgramSnapshots, 0, "", {}, "Save Program Library As", "Program Library", ""},
        {Kind::ComboSnapshots, 0, "", {}, "Save Rodev Combo Library As", "Rodev Combo Library", ""},
    };
    for (const auto &c : cases) {
        // Cleared for each case so that index 0 is the dialog of this case.
        dialogs.saveDialogs.clear();
        // Cancelled: nothing written, the path is the name offered, the contents stay.
        EXPECT_FALSE(F_SAVE(c.kind, QString::fromLatin1(c.name), c.bank, c.data)) << c.title;
        ASSERT_EQ(dialogs.saveDialogs.size(), 1) << c.title;
        EXPECT_EQ(dialogs.saveDialogs[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(dialogs.saveDialogs[0].typeName, QString::fromLatin1(c.type));
        EXPECT_EQ(dialogs.saveDialogs[0].suggestedName, QString::fromLatin1(c.suggested));
        EXPECT_EQ(FILEMANFileName, QString::fromLatin1(c.suggested));
        EXPECT_FALSE(Files_Module::FILEMANData.isEmpty());
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A sound's name becomes a file name in the dialog's folder: it never names
// another folder, and a name of nothing but dots or separators gives
// "Untitled".
TEST(SuggestedFileName, NamesStayInTheFolder)
{
    // Trailing spaces go, a slash, backslash or colon becomes a dash, and control characters are
    // dropped. "--" stays while "/" gives "Untitled", so the test for a usable name has to look at
    // the characters before they turn into dashes. A name that is empty or all spaces gets no
    // suggestion, not "Untitled".
    const struct { QString name; QString suggested; } cases[] = {
        {QStringLiteral("Warm Pad        "), QStringLiteral("Warm Pad")},
        {QStringLiteral("Bass/Lead\\Pad: 2"), QStringLiteral("Bass-Lead-Pad- 2")},
        {QStringLiteral("..Pad"), QStringLiteral("..Pad")},
        {QStringLiteral("Pad\u0001\u007fLead"), QStringLiteral("PadLead")},
        {QStringLiteral("--"), QStringLiteral("--")},
        {QStringLiteral(".."), QStringLiteral("Untitled")},
        {QStringLiteral(".               "), QStringLiteral("Untitled")},
        {QStringLiteral("../.."), QStringLiteral("Untitled")},
        {QStringLiteral("/"), QStringLiteral("Untitled")},
        {QStringLiteral(". \\ ."), QStringLiteral("Untitled")},
        {QStringLiteral("\u0001\u0002\u001b"), QStringLiteral("Untitled")},
        {QStringLiteral(""), QString()},
        {QStringLiteral("                "), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDialogCalls::suggestedFileName(c.name), c.suggested) << c.name.toStdString();
}

// Follows the rule through F_SAVE itself: without its padding the name is "..", which means the
// parent folder, so it must not reach the dialog as it is.
TEST_F(FileKinds, ASoundNamedDotDotIsSuggestedAsUntitled)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(1));
    EXPECT_FALSE(F_SAVE(Kind::SingleProgram, QStringLiteral("..              "), 0, dump));
    ASSERT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_EQ(dialogs.saveDialogs[0].suggestedName, QStringLiteral("Untitled"));
}

// The dialog can only confirm the name typed there, "Patch", and not the "Patch.t4p" that comes of
// it. F_SAVE therefore has to ask about the longer name itself, or the existing file would be
// overwritten without a question.
TEST_F(FileKinds, AppendedExtensionAsksBeforeReplacing)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(3));
    ASSERT_TRUE(FileTest::writeRaw(path("Patch.t4p"), "old file"));

    dialogs.savePaths = {path("Patch")};
    dialogs.answers = {false};
    EXPECT_FALSE(F_SAVE(Kind::SingleProgram, QStringLiteral("Lead"), 0, dump));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("Patch.t4p")));
    EXPECT_EQ(FileTest::readAll(path("Patch.t4p")), QByteArray("old file"));
    // A refused path is not kept: the global holds the name passed in, just as after a cancelled
    // dialog.
    EXPECT_EQ(FILEMANFileName, QStringLiteral("Lead"));

    dialogs.savePaths = {path("Patch")};
    dialogs.answers = {true};
    EXPECT_TRUE(F_SAVE(Kind::SingleProgram, QStringLiteral("Lead"), 0, dump));
    EXPECT_EQ(FileTest::readAll(path("Patch.t4p")), QByteArray(1, '\0') + dump);

    // The name chosen in the dialog itself was confirmed there: no second question.
    dialogs.questions.clear();
    dialogs.savePaths = {path("Patch.t4p")};
    EXPECT_TRUE(F_SAVE(Kind::SingleProgram, QStringLiteral("Lead"), 0, dump));
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// Contents are gathered before a path is asked for, so a save with nothing to write has to end
// before the dialog. A path is queued in each case to prove it: a dialog opened by mistake would
// be accepted.
TEST_F(FileKinds, NothingToSaveShowsNoDialog)
{
    // One empty slot is enough to make bank 1 incomplete. This is the only case that explains
    // itself with a message; the others stop silently.
    Declaration_Module::EVL_PROG[1][40].reset();
    const struct { int kind; int bank; const char *message; } cases[] = {
        {Kind::ProgramBank, 1, "Program Bank not complete!"},
        {Kind::SingleProgram, 0, nullptr}, // no dump passed
        {Kind::SingleCombo, 0, nullptr},
        {42, 0, nullptr},                     // no such kind
        {Kind::ProgramsIntoLibrary, 0, nullptr}, // load only
        {Kind::PhantomProgramBank, 0, nullptr},  // no writer set
        {Kind::ProgramLibrary, 0, nullptr},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        dialogs.savePaths = {path("never")};
        EXPECT_FALSE(F_SAVE(c.kind, QString(), c.bank, QByteArray())) << c.kind;
        EXPECT_TRUE(dialogs.saveDialogs.isEmpty()) << c.kind;
        EXPECT_EQ(dialogs.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList()) << c.kind;
        EXPECT_TRUE(FILEMANFileName.isEmpty());
    }
    // An unknown kind is turned away on the load side too, before a file is asked for.
    F_LOAD(42, QString(), 0);
    EXPECT_TRUE(dialogs.openDialogs.isEmpty());
}

TEST_F(FileKinds, LaterKindsGoThroughTheirReadersAndWriters)
{
    // The set call returns false for a kind that has its own handling, here the reading of a
    // single program and the writing of all data.
    EXPECT_FALSE(Files_Module::setKindReader(Kind::SingleProgram, [](const QByteArray &, int, const QString &) {}));
    EXPECT_FALSE(Files_Module::setKindWriter(Kind::AllData, [](int) { return QByteArray("x"); }));

    int writtenBank = -1;
    // The writer gets the bank number as given, 42 here, and what it returns becomes the contents
    // of the file after the zero byte.
    ASSERT_TRUE(Files_Module::setKindWriter(Kind::PhantomProgramBank, [&](int bank) {
        writtenBank = bank;
        return QByteArray("phantom bank contents");
    }));
    dialogs.savePaths = {path("Phantom")};
    EXPECT_TRUE(F_SAVE(Kind::PhantomProgramBank, QString(), 42, QByteArray()));
    EXPECT_EQ(writtenBank, 42);
    // The length is spelled out because the literal begins with a zero byte, where a length worked
    // out from the string would stop at once. One zero and 21 characters make 22.
    EXPECT_EQ(FileTest::readAll(path("Phantom.t4b")), QByteArray("\0phantom bank contents", 22));

    QByteArray readData;
    int readBank = -1;
    QString readPath;
    ASSERT_TRUE(Files_Module::setKindReader(Kind::PhantomProgramBank, [&](const QByteArray &data, int bank,
                                                                          const QString &from) {
        readData = data;
        readBank = bank;
        readPath = from;
    }));
    dialogs.openPaths = {path("Phantom.t4b")};
    F_LOAD(Kind::PhantomProgramBank, QString(), 7);
    // The reader gets the file whole, so it has to expect the leading zero byte that the writer
    // never returned.
    EXPECT_EQ(readData, QByteArray("\0phantom bank contents", 22));
    EXPECT_EQ(readBank, 7);
    EXPECT_EQ(readPath, path("Phantom.t4b"));
    EXPECT_EQ(dialogs.openDialogs.last().title, QStringLiteral("Load Rodev Program Bank"));

    // A library save with data passed writes the data without a writer.
    dialogs.savePaths = {path("Lib")};
    EXPECT_TRUE(F_SAVE(Kind::ProgramLibrary, QString(), 0, QByteArray("library text")));
    EXPECT_EQ(FileTest::readAll(path("Lib.t4l")), QByteArray("\0library text", 13));

    // A kind whose reader is not set reads the file and does nothing further.
    dialogs.messages.clear();
    dialogs.openPaths = {path("Lib.t4l")};
    F_LOAD(Kind::ProgramsIntoLibrary, QString(), 0);
    EXPECT_EQ(dialogs.openDialogs.last().title, QStringLiteral("Load Rodev Programs"));
    EXPECT_EQ(Files_Module::FILEMANData, QByteArray("\0library text", 13));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A kind's save check sees the bank and the file chosen before anything is
// written; refused, nothing is written, the save is not done and the path
// chosen is not taken.
TEST_F(FileKinds, SaveCheckRefusesAFileBeforeItIsWritten)
{
    // Save checks follow the same rule as readers and writers: a kind with its own handling does
    // not take one.
    EXPECT_FALSE(Files_Module::setKindSaveCheck(Kind::AllData, [](int, const QString &) { return false; }));
    ASSERT_TRUE(Files_Module::setKindWriter(Kind::PhantomProgramBank, [](int) { return QByteArray("bank"); }));
    QList<std::pair<int, QString>> asked;
    bool allow = false;
    ASSERT_TRUE(Files_Module::setKindSaveCheck(Kind::PhantomProgramBank, [&](int bank, const QString &chosen) {
        asked.append({bank, chosen});
        return allow;
    }));
    // The refusal comes first on purpose. The other way round, the file from the allowed pass
    // would still be there and the check that nothing was written would fail.
    for (bool allowed : {false, true}) {
        allow = allowed;
        asked.clear();
        dialogs.savePaths = {path("Held")};
        EXPECT_EQ(F_SAVE(Kind::PhantomProgramBank, QStringLiteral("name"), 12, QByteArray()), allowed);
        // The check is asked once, and with the extension already appended, so it judges
        // "Held.t4b", the file that would really be written, and not the "Held" that was chosen.
        EXPECT_EQ(asked, (QList<std::pair<int, QString>>{{12, path("Held.t4b")}}));
        EXPECT_EQ(QFileInfo::exists(path("Held.t4b")), allowed);
        EXPECT_EQ(FILEMANFileName, allowed ? path("Held.t4b") : QStringLiteral("name"));
    }
    // TearDown takes out readers and writers but not save checks, and this one refers to the
    // locals asked and allow, so it has to go before they do.
    Files_Module::setKindSaveCheck(Kind::PhantomProgramBank, nullptr);
}

// The limit looks at length alone. The nine-byte file begins with F0 and ends with F7 like a
// proper sysex message and is still refused, while the ten-byte one gets through and fails on its
// contents instead.
TEST_F(FileKinds, FilesUnderTenBytesReachNoReader)
{
    // Copies the record and not the pointer to it; otherwise a load that changed the record in
    // place would also change the value it is compared with.
    const ProgramRef editBefore = std::make_shared<Rodev_program>(*Declaration_Module::T4_PRGE[0]);
    const QByteArray bank0Slot0 = Declaration_Module::EVL_PROG[0][0]->Data;
    ASSERT_TRUE(FileTest::writeRaw(path("empty"), QByteArray()));
    ASSERT_TRUE(FileTest::writeRaw(path("nine"), QByteArray("\xF0\x01\x26\x03\x00\x00\x00\x00\xF7", 9)));
    ASSERT_TRUE(FileTest::writeRaw(path("ten"), QByteArray("\xF0\x01\x26\x03\x00\x00\x00\x00\x00\xF7", 10)));

    for (int kind : {Kind::SingleProgram, Kind::ProgramBank, Kind::AllData, Kind::SingleCombo, Kind::ComboBank}) {
        for (const char *file : {"empty", "nine"}) {
            dialogs.messages.clear();
            dialogs.openPaths = {path(QString::fromLatin1(file))};
            F_LOAD(kind, QString(), 0);
            // Exactly one message shows that the load ended at the length check, with no second
            // complaint from a reader.
            ASSERT_EQ(dialogs.messages.size(), 1) << kind << file;
            EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("too short"))) << kind << file;
        }
    }
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->Data, editBefore->Data);
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0]->Data, bank0Slot0);

    // Ten bytes reach the reader, which judges them.
    dialogs.messages.clear();
    dialogs.openPaths = {path("ten")};
    F_LOAD(Kind::SingleProgram, QString(), 0);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("This file holds no Rodev program; nothing was loaded.")});
}

// The ten-byte limit does not apply to this kind: three bytes load without a message, and the
// caller picks contents and path up from the two globals.
TEST_F(FileKinds, RawSysexKindLeavesTheFileForItsCaller)
{
    ASSERT_TRUE(FileTest::writeRaw(path("os.syx"), QByteArray("\xF0\x01\xF7", 3)));
    dialogs.openPaths = {path("os.syx")};
    F_LOAD(Kind::RawSysex, QString(), 0);
    EXPECT_EQ(Files_Module::FILEMANData, QByteArray("\xF0\x01\xF7", 3));
    EXPECT_EQ(FILEMANFileName, path("os.syx"));
    EXPECT_EQ(dialogs.openDialogs.last().title, QStringLiteral("Load Raw Sysex Data"));
    EXPECT_EQ(dialogs.openDialogs.last().typeName, QStringLiteral("Raw Sysex Data"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The queued path has been used up, so this load counts as cancelled. It empties the contents,
    // where a cancelled save keeps them, so the caller cannot take the previous file for a new
    // one.
    F_LOAD(Kind::RawSysex, QString(), 0); // cancelled
    EXPECT_TRUE(Files_Module::FILEMANData.isEmpty());
    EXPECT_TRUE(FILEMANFileName.isEmpty());
}

TEST_F(FileKinds, OversizedFileIsRefusedUnread)
{
    QFile big(path("big.tt4"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length without the test having to build that much data in memory. One byte past the
    // cap is enough for a refusal.
    ASSERT_TRUE(big.resize(WholeFiles::LoadCap + 1));
    big.close();
    const QByteArray slot = Declaration_Module::EVL_PROG[2][3]->Data;

    dialogs.openPaths = {path("big.tt4")};
    F_LOAD(Kind::AllData, QString(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("too large")));
    EXPECT_TRUE(Files_Module::FILEMANData.isEmpty());
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][3]->Data, slot);
    // Load_File called directly refuses the file too, so the cap also covers callers that do not
    // come through F_LOAD and its dialog.
    EXPECT_TRUE(Files_Module::Load_File(path("big.tt4")).isEmpty());
}
