#include "phantom/PhantomBanks.h"

#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "core/ZAD_Format.h"
#include "files/FilesModule.h"
#include "files/WholeFiles.h"
#include "core/RecordNames.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

struct ShownRows : PhantomProgramView
{
    QMap<int, QString> names;
    QList<int> selected;
    int bankRows = 0;
    void bankRowChanged(int) override { ++bankRows; }
    void slotRowChanged(int slot, const QString &name, const QString &, bool) override { names[slot] = name; }
    void selectBankRow(int bank) override { selected.append(bank); }
};

class PhantomProgramsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestRecords::resetStores();
        store().initialize();
        Phantom_Module_Prg::installFileKinds();
        ASSERT_TRUE(dir.isValid());
        // A data folder of its own: the test cases run side by side.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        QFile::remove(store().listFilePath());
    }
    void TearDown() override { QFile::remove(store().listFilePath()); }

    static PhantomStore<Rodev_program> &store() { return Phantom_Module_Prg::store(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A bank file on disk whose slot i holds pattern program seed + i.
    QString bankFile(const QString &name, int seed)
    {
        store().initialize();
        for (int slot = 0; slot < 128; ++slot)
            store().record(5, slot)->CopyFrom(*TestRecords::patternProgram(seed + slot));
        const QString p = path(name);
        EXPECT_TRUE(Files_Module::Save_File(p, store().Save_Phantom_Bank(5)));
        store().initialize();
        return p;
    }
    // Opens the window's store as the window does: list read, the shown bank
    // (bank 0 at first) selected.
    void open()
    {
        store().windowOpened();
        store().readList();
        store().ChangePhanBank(store().shownBank());
    }

    QTemporaryDir dir;
    FakeFileDialogs dialogs;
};

TEST_F(PhantomProgramsTest, ListFileRoundTripDropsRowsWithoutFile)
{
    store().LogPhantomPath(path("a.t4b"), 0);
    store().LogPhantomPath(path("b.t4b"), 2);
    store().LogPhantomPath(path("c.t4cb"), 3);
    ASSERT_TRUE(store().writeList());
    EXPECT_EQ(fileBytes(store().listFilePath()),
              (path("a.t4b") + "\n" + path("b.t4b") + "\n" + path("c.t4cb") + "\n").toUtf8());

    store().initialize();
    store().readList();
    EXPECT_EQ(store().bankPath(0), path("a.t4b"));
    EXPECT_EQ(store().bankPath(1), path("b.t4b")); // moved up over the empty row
    EXPECT_EQ(store().bankPath(2), path("c.t4cb"));
    EXPECT_EQ(store().bankPath(3), QString());
    EXPECT_EQ(store().bankFileName(0), QString("a").leftJustified(16));
    EXPECT_EQ(store().bankFileName(2), QString("c.t4cb").leftJustified(16));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PhantomProgramsTest, ListFileOfMoreThanHundredLinesKeepsTheFirstHundredAndSaysSo)
{
    QByteArray text;
    for (int i = 0; i < 103; ++i)
        text += "/banks/b" + QByteArray::number(i) + ".t4b\n";
    writeBytes(store().listFilePath(), text);
    store().readList();
    EXPECT_EQ(store().bankPath(99), QString("/banks/b99.t4b"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("103"));
}

TEST_F(PhantomProgramsTest, MissingListFileGivesEmptyBanksAndClosingCreatesAnEmptyList)
{
    open();
    for (int bank = 0; bank < 100; ++bank)
        EXPECT_TRUE(store().bankPath(bank).isEmpty());
    EXPECT_FALSE(store().valid(0, 0));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_TRUE(store().writeList());
    EXPECT_TRUE(QFile::exists(store().listFilePath()));
    EXPECT_TRUE(fileBytes(store().listFilePath()).isEmpty());
}

// A listed file that is missing (a stick unplugged) or cannot be read stays
// listed and on disk; its bank shows empty (or as it was), detached from the
// file; the list written at closing is the list read at opening, byte for
// byte. Once the file reads again, the bank is its file's again.
TEST_F(PhantomProgramsTest, ListedFileThatIsMissingOrDamagedStaysListed)
{
    const QString source = bankFile("source.t4b", 30);
    const QString gone = path("gone.t4b");
    const QString damaged = path("damaged.t4b");
    writeBytes(damaged, QByteArray(5000, 'x'));
    const QByteArray list = (gone + "\n" + damaged + "\n").toUtf8();
    writeBytes(store().listFilePath(), list);
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], "Cannot locate file: \n" + QDir::toNativeSeparators(gone));
    EXPECT_EQ(store().bankPath(0), gone);
    EXPECT_EQ(store().fileState(0), BankFileState::Missing);
    EXPECT_FALSE(store().valid(0, 0));
    EXPECT_FALSE(store().changed(0));

    EXPECT_TRUE(store().ChangePhanBank(1));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].startsWith("The file is not a complete phantom bank: \n"));
    EXPECT_EQ(store().bankPath(1), damaged);
    EXPECT_EQ(store().fileState(1), BankFileState::Unreadable);
    EXPECT_EQ(fileBytes(damaged), QByteArray(5000, 'x'));

    ASSERT_TRUE(store().writeList());
    EXPECT_EQ(fileBytes(store().listFilePath()), list);

    // The stick is back: shown again, the bank reads its file.
    QFile::copy(source, gone);
    writeBytes(store().listFilePath(), list);
    open();
    EXPECT_TRUE(store().ChangePhanBank(0));
    EXPECT_EQ(store().fileState(0), BankFileState::Usable);
    EXPECT_EQ(store().record(0, 5)->Name(), TestRecords::patternProgram(35)->Name());
    EXPECT_EQ(store().fileState(1), BankFileState::Unreadable);
}

#ifdef Q_OS_UNIX
// A listed file that is there but cannot be read is not missing: its row
// says why it is not a bank; only a file that is not there cannot be
// located.
TEST_F(PhantomProgramsTest, AListedFileThatIsThereButNoBankSaysWhy)
{
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        const char *what;
        std::function<void(const QString &)> make;
        QString said; // after "\n" and the path
        BankFileState state;
    } cases[] = {
        {"a link to a FIFO", [&](const QString &p) { ASSERT_TRUE(QFile::link(fifo, p)); },
         QStringLiteral("The file is not a complete phantom bank: \n%1\n(it is a link to \"") + QDir::toNativeSeparators(QFileInfo(fifo).canonicalFilePath())
             + QStringLiteral("\", which is a FIFO (named pipe), not a regular file)"),
         BankFileState::Unreadable},
        {"an empty file", [](const QString &p) { writeBytes(p, {}); },
         QStringLiteral("The file is not a complete phantom bank: \n%1\n(it is empty)"), BankFileState::Unreadable},
        {"a link to nothing", [&](const QString &p) { ASSERT_TRUE(QFile::link(path("nothing"), p)); },
         QStringLiteral("Cannot locate file: \n%1"), BankFileState::Missing},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString listed = path(QStringLiteral("bank%1.t4b").arg(++n));
        c.make(listed);
        writeBytes(store().listFilePath(), (listed + "\n").toUtf8());
        dialogs.messages.clear();
        open();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0], c.said.arg(QDir::toNativeSeparators(listed)));
        EXPECT_EQ(store().fileState(0), c.state);
        EXPECT_EQ(store().bankPath(0), listed);
    }
}
#endif

TEST_F(PhantomProgramsTest, BankFileRoundTripAndDamagedFiles)
{
    const QString file = bankFile("one.t4b", 10);
    const QByteArray data = fileBytes(file);
    EXPECT_EQ(data.size(), 1 + 128 * 446);

    EXPECT_EQ(store().Load_Phantom_Bank(data, 0, file), 128);
    for (int slot : {0, 64, 127})
        EXPECT_EQ(store().record(0, slot)->GetData().left(384),
                  TestRecords::patternProgram(10 + slot)->GetData().left(384));
    EXPECT_EQ(store().bankPath(0), file);

    // Twice the bank: the first 128 count. One message short or long: nothing.
    store().initialize();
    EXPECT_EQ(store().Load_Phantom_Bank(data + data.mid(1), 0, file), 128);
    const QByteArray oneShort = data.left(data.size() - 446);
    store().initialize();
    EXPECT_EQ(store().Load_Phantom_Bank(oneShort, 0, file), -1);
    EXPECT_EQ(store().Load_Phantom_Bank(data + data.mid(1, 446), 0, file), -1);
    EXPECT_FALSE(store().valid(0, 0));
    EXPECT_TRUE(store().bankPath(0).isEmpty());
}

TEST_F(PhantomProgramsTest, MessageOfTheWrongLengthKeepsItsSlot)
{
    QByteArray data = fileBytes(bankFile("one.t4b", 10));
    data.remove(1 + 446 * 10 + 6, 2); // message 10 now 444 bytes
    store().record(0, 10)->CopyFrom(*TestRecords::patternProgram(99));
    EXPECT_EQ(store().Load_Phantom_Bank(data, 0, "x"), 127);
    EXPECT_EQ(store().record(0, 10)->Name(), TestRecords::patternProgram(99)->Name());
}

TEST_F(PhantomProgramsTest, LoadThatLoadsNothingKeepsTheChangedFlag)
{
    QByteArray data;
    for (int i = 0; i < 128; ++i)
        data += QByteArray("\xF0\x01\x26\x02\x00\xF7", 6);
    store().record(0, 0)->CopyFrom(*TestRecords::patternProgram(1));
    store().markChanged(0);
    EXPECT_EQ(store().Load_Phantom_Bank(data, 0, path("bad.t4b")), 0);
    EXPECT_TRUE(store().changed(0));
    EXPECT_TRUE(store().bankPath(0).isEmpty());
}

TEST_F(PhantomProgramsTest, SavingFillsEmptySlotsAndNothingToSave)
{
    EXPECT_TRUE(store().Save_Phantom_Bank(0).isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{"Nothing to save."});

    ShownRows rows;
    Views::Registration<PhantomProgramView> reg(&rows);
    for (int slot : {5, 6, 7})
        store().record(0, slot)->CopyFrom(*TestRecords::patternProgram(slot));
    const QByteArray image = store().Save_Phantom_Bank(0);
    ASSERT_EQ(image.size(), 128 * 446);
    EXPECT_EQ(image[4], 0);
    EXPECT_EQ(image[446 * 9 + 5], 9);
    EXPECT_EQ(rows.names.size(), 125); // the initial program's rows
    EXPECT_EQ(rows.names[0], QString(16, QLatin1Char(' ')));
    EXPECT_TRUE(store().changed(0)); // cleared only once written
}

TEST_F(PhantomProgramsTest, SwitchingSavesTheChangedBankIntoItsOwnFileOnly)
{
    const QString a = bankFile("a.t4b", 0);
    const QString b = bankFile("b.t4b", 200);
    const QString c = bankFile("c.t4b", 400);
    writeBytes(store().listFilePath(), (a + "\n" + b + "\n").toUtf8());
    open();
    const QByteArray bBefore = fileBytes(b);
    const QByteArray cBefore = fileBytes(c);

    // Another file is loaded into bank 0: its row now names c, so a save on
    // switching goes to c, never to a (the path that bank 0 had when shown).
    store().Load_Phantom_Bank(fileBytes(c), 0, c);
    const QByteArray aBefore = fileBytes(a);
    store().selectSlot(3);
    store().addCurrent();
    ASSERT_TRUE(store().changed(0));

    dialogs.threeWayAnswers = {FileAnswer::OK};
    EXPECT_TRUE(store().ChangePhanBank(1));
    EXPECT_EQ(dialogs.questions, QStringList{"Save changes in bank 1 (\"c\") of the Phantom Program Banks? NO keeps "
                                             "them unsaved; quitting asks again."});
    EXPECT_TRUE(dialogs.messages.contains("Changes saved"));
    EXPECT_FALSE(store().changed(0));
    EXPECT_EQ(fileBytes(a), aBefore);
    EXPECT_EQ(fileBytes(b), bBefore);
    EXPECT_NE(fileBytes(c), cBefore);
    store().initialize();
    store().Load_Phantom_Bank(fileBytes(c), 0, c);
    EXPECT_EQ(store().record(0, 3)->GetData().left(384),
              Program_Module::currentPartProgram()->GetData().left(384));
}

TEST_F(PhantomProgramsTest, SwitchAnswers)
{
    const QString a = bankFile("a.t4b", 0);
    const QString b = bankFile("b.t4b", 200);
    writeBytes(store().listFilePath(), (a + "\n" + b + "\n").toUtf8());
    ShownRows rows;
    Views::Registration<PhantomProgramView> reg(&rows);
    open();
    store().initializeSlot();
    const QByteArray aBefore = fileBytes(a);

    dialogs.threeWayAnswers = {FileAnswer::Cancel};
    EXPECT_FALSE(store().ChangePhanBank(1));
    EXPECT_EQ(store().shownBank(), 0);
    EXPECT_EQ(rows.selected, QList<int>{0});
    EXPECT_TRUE(store().changed(0));
    EXPECT_EQ(store().record(0, 0)->Name(), QByteArray(" ").leftJustified(16));

    // The write fails: the switch stops, the bank keeps its changes and flag.
    store().LogPhantomPath(dir.filePath("no/such/folder/a.t4b"), 0);
    dialogs.threeWayAnswers = {FileAnswer::OK};
    EXPECT_FALSE(store().ChangePhanBank(1));
    EXPECT_TRUE(dialogs.messages.contains(" Bad file path - changes NOT saved!"));
    EXPECT_EQ(store().shownBank(), 0);
    EXPECT_TRUE(store().changed(0));

    dialogs.threeWayAnswers = {FileAnswer::No};
    EXPECT_TRUE(store().ChangePhanBank(1));
    EXPECT_EQ(store().shownBank(), 1);
    EXPECT_TRUE(store().changed(0));
    EXPECT_EQ(fileBytes(a), aBefore);
    // The same bank again: nothing asked, nothing reloaded.
    const int asked = dialogs.questions.size();
    EXPECT_TRUE(store().ChangePhanBank(1));
    EXPECT_EQ(dialogs.questions.size(), asked);
}

// Two banks can come to name one file in a session (a bank saved or loaded
// under another bank's file). The list names that file once, as reading it
// takes it, so the list written reads back as it was written.
TEST_F(PhantomProgramsTest, AFileNamedByTwoBanksIsListedOnce)
{
    const QString a = bankFile("a.t4b", 0);
    const QString b = bankFile("b.t4b", 200);
    store().LogPhantomPath(a, 0);
    store().LogPhantomPath(b, 1);
    store().LogPhantomPath(dir.filePath("x/../a.t4b"), 2);
#ifdef Q_OS_UNIX
    // A hard link is another name of the same file.
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(path("hard.t4b")).constData()), 0);
    store().LogPhantomPath(path("hard.t4b"), 3);
#endif
    const QByteArray text = store().listText();
    EXPECT_EQ(PhantomFiles::listLines(text), (QStringList{a, b}));
    store().readListText(text);
    EXPECT_EQ(store().listText(), text);
#ifdef Q_OS_UNIX
    store().readListText(text + (path("hard.t4b") + "\n").toUtf8());
    EXPECT_EQ(store().listText(), text);
    EXPECT_EQ(store().bankHolding(path("hard.t4b"), -1), 1);
#endif
}

// A changed bank that has no file yet is saved through the save dialog when
// the user answers OK: the list then names the chosen file. A cancelled dialog
// stops the switch, and the bank keeps its changes.
TEST_F(PhantomProgramsTest, ANewBankAnsweredOKIsSavedThroughTheSaveDialog)
{
    open();
    store().initializeSlot();
    ASSERT_TRUE(store().changed(0));
    ASSERT_TRUE(store().bankPath(0).isEmpty());

    dialogs.threeWayAnswers = {FileAnswer::OK};
    EXPECT_FALSE(store().ChangePhanBank(1));
    EXPECT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_FALSE(dialogs.messages.contains(" Bad file path - changes NOT saved!"));
    EXPECT_EQ(store().shownBank(), 0);
    EXPECT_TRUE(store().changed(0));

    const QString chosen = path("new.t4b");
    dialogs.threeWayAnswers = {FileAnswer::OK};
    dialogs.savePaths = {chosen};
    EXPECT_TRUE(store().ChangePhanBank(1));
    EXPECT_EQ(store().shownBank(), 1);
    EXPECT_FALSE(store().changed(0));
    EXPECT_EQ(store().bankPath(0), chosen);
    // The file as the program writes its files: a leading zero byte, then the bank.
    EXPECT_EQ(fileBytes(chosen), QByteArray(1, 0) + store().Save_Phantom_Bank(0));
}

// The window closes (writing the list) and opens again on a list that may
// have changed on disk meanwhile. Every row takes the file of its line and
// nothing past the last line; each bank's records and changed flag go with
// its file; a changed bank the list does not name stays. Selected again, a
// changed bank shows what it holds, its file gone or not; saving every
// changed bank writes each into its own file only.
TEST_F(PhantomProgramsTest, OpeningAgainMovesRecordsAndFlagsWithTheirFiles)
{
    const QString a = bankFile("a.t4b", 0);
    const QString b = bankFile("b.t4b", 200);
    const QString c = bankFile("c.t4b", 400);
    const QByteArray aBytes = fileBytes(a);
    const QByteArray bBytes = fileBytes(b);
    const QByteArray cBytes = fileBytes(c);
    const QByteArray editA = QByteArray("EditA").leftJustified(16);
    const QByteArray fresh = QByteArray("Fresh").leftJustified(16);
    // Expected rows: "a*" is a's bank with its changes, "new*" the changed
    // bank that has no file yet.
    struct Case
    {
        const char *what;
        QStringList list; // the list on disk at opening again; empty: no list file
        QStringList rows;
        bool aGone;
    };
    const Case cases[] = {
        {"as written at closing", {a, b, c}, {"a*", b, c, "new*"}, false},
        {"shorter and reordered", {c, b}, {c, b, "a*", "new*"}, false},
        {"a file listed twice", {b, b, a}, {b, "a*", "new*", ""}, false},
        {"a blank line", {b, "", a}, {b, "", "a*", "new*"}, false},
        {"no list", {}, {"a*", "new*", "", ""}, false},
        {"a's file gone", {a, b, c}, {"a*", b, c, "new*"}, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        writeBytes(a, aBytes);
        writeBytes(store().listFilePath(), (a + "\n" + b + "\n" + c + "\n").toUtf8());
        store().initialize();
        open();
        // Bank 0 (a) changed, then bank 5 (no file) filled; "No" keeps a's changes.
        Program_Module::currentPartProgram()->SetName(editA);
        store().selectSlot(3);
        store().addCurrent();
        dialogs.threeWayAnswers = {FileAnswer::No};
        ASSERT_TRUE(store().ChangePhanBank(5));
        Program_Module::currentPartProgram()->SetName(fresh);
        store().addCurrent();
        ASSERT_TRUE(store().writeList());

        QFile::remove(store().listFilePath());
        if (!k.list.isEmpty())
            writeBytes(store().listFilePath(), (k.list.join('\n') + "\n").toUtf8());
        if (k.aGone)
            QFile::remove(a);
        const int asked = dialogs.questions.size();
        const int told = dialogs.messages.size();
        open(); // opens again on the shown bank
        EXPECT_EQ(dialogs.questions.size(), asked);
        EXPECT_EQ(dialogs.messages.size(), told);

        int aRow = -1;
        for (int row = 0; row < 100; ++row) {
            const QString want = row < k.rows.size() ? k.rows[row] : QString();
            const bool changed = want.endsWith('*');
            EXPECT_EQ(store().bankPath(row), want == "a*" ? a : changed ? QString() : want) << row;
            EXPECT_EQ(store().changed(row), changed) << row;
            if (want == "a*") {
                aRow = row;
                EXPECT_EQ(store().record(row, 3)->Name(), editA);
            } else if (want == "new*") {
                EXPECT_EQ(store().shownBank(), row);
                EXPECT_EQ(store().record(row, 3)->Name(), fresh);
            }
        }
        ASSERT_GE(aRow, 0);
        // Back to a's bank ("No" for the new one): its changes, not its file.
        dialogs.threeWayAnswers = {FileAnswer::No};
        ASSERT_TRUE(store().ChangePhanBank(aRow));
        EXPECT_EQ(store().record(aRow, 3)->Name(), editA);
        EXPECT_TRUE(store().changed(aRow));
        EXPECT_EQ(dialogs.messages.size(), told);

        // Every changed bank with a file is saved, as quitting with "Yes" does.
        for (int bank = 0; bank < 100; ++bank) {
            dialogs.threeWayAnswers = {store().bankPath(bank).isEmpty() ? FileAnswer::No : FileAnswer::OK};
            EXPECT_TRUE(store().offerSave(bank, LeavingBank::Quit)) << bank;
        }
        EXPECT_EQ(fileBytes(b), bBytes);
        EXPECT_EQ(fileBytes(c), cBytes);
        PhantomStore<Rodev_program> saved;
        ASSERT_EQ(saved.Load_Phantom_Bank(fileBytes(a), 0, a), 128);
        EXPECT_EQ(saved.record(0, 3)->Name(), editA);
        EXPECT_EQ(saved.record(0, 4)->GetData().left(384), TestRecords::patternProgram(4)->GetData().left(384));
    }
}

TEST_F(PhantomProgramsTest, EveryEditMarksTheBankChanged)
{
    ModPop::CopyProgram(*TestRecords::patternProgram(3), true);
    struct Case
    {
        const char *what;
        std::function<void()> edit;
    };
    const std::vector<Case> cases = {
        {"paste", [] { store().paste(); }},
        {"initialise", [] { store().initializeSlot(); }},
        {"add current", [] { store().addCurrent(); }},
        {"rename in place", [] { store().renameInPlace(0, "Lead"); }},
        {"category", [] { store().setCategory(0, 4); }},
        {"offspring", [] { store().fillFromOffspring({TestRecords::patternProgram(8)}); }},
    };
    for (const Case &c : cases) {
        store().initialize();
        store().record(0, 0)->CopyFrom(*TestRecords::patternProgram(1));
        c.edit();
        EXPECT_TRUE(store().changed(0)) << c.what;
    }
}

TEST_F(PhantomProgramsTest, PasteFromTheSelectedSlotDropsWhatFallsPastTheEnd)
{
    for (int i = 0; i < 10; ++i)
        ModPop::CopyProgram(*TestRecords::patternProgram(i), i == 0);
    store().selectSlot(123);
    store().paste();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(store().record(0, 123 + k)->Name(), TestRecords::patternProgram(k)->Name());
    EXPECT_FALSE(store().valid(0, 0)); // no wrap
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 10);
}

TEST_F(PhantomProgramsTest, CopyTakesTheHighlightedRowsWhenTheSelectedSlotIsValid)
{
    for (int slot : {2, 7, 9})
        store().record(0, slot)->CopyFrom(*TestRecords::patternProgram(slot));
    ModPop::CopyProgram(*TestRecords::patternProgram(50), true);
    store().selectSlot(0);
    store().copyRows({2, 7});
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 1); // empty selected slot: nothing
    store().selectSlot(9);
    store().copyRows({2, 7, 9});
    ASSERT_EQ(Declaration_Module::COPY_PROG_COUNT, 3);
    EXPECT_EQ(Declaration_Module::COPY_PRG[1]->Name(), TestRecords::patternProgram(7)->Name());
    store().copyRows({});
    EXPECT_EQ(Declaration_Module::COPY_PROG_COUNT, 0);
}

TEST_F(PhantomProgramsTest, DumpQueuesTheValidSlotsForTheTargetBank)
{
    for (int slot = 0; slot < 10; ++slot)
        store().record(4, slot)->CopyFrom(*TestRecords::patternProgram(slot));
    EXPECT_EQ(store().DumpPhantomBank(1, 4), 10);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 2);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 10);
    for (int slot = 0; slot < 10; ++slot) {
        const QByteArray &m = ZAD_Format::Q_BANK_Q[slot];
        EXPECT_EQ(m.size(), 446);
        EXPECT_EQ(m[4], 1);
        EXPECT_EQ(m[5], slot);
    }
    EXPECT_EQ(store().DumpPhantomBank(0, 7), 0);
    EXPECT_TRUE(ZAD_Format::Q_BANK_Q.isEmpty());
}

TEST_F(PhantomProgramsTest, FillFromSynthBank)
{
    TestRecords::fillBanks();
    const QString a = bankFile("a.t4b", 0);
    writeBytes(store().listFilePath(), (a + "\n").toUtf8());
    open();
    const QByteArray before = store().record(0, 0)->GetData();

    // Cancelled: the bank keeps its file and its old contents.
    EXPECT_FALSE(store().LoadFromBankToPhantom(1));
    EXPECT_EQ(store().bankPath(0), a);
    EXPECT_EQ(store().record(0, 0)->GetData(), before);
    EXPECT_FALSE(store().changed(0));

    const QString filled = path("filled");
    dialogs.savePaths = {filled};
    EXPECT_TRUE(store().LoadFromBankToPhantom(1));
    EXPECT_EQ(store().bankPath(0), filled + ".t4b");
    EXPECT_FALSE(store().changed(0));
    EXPECT_EQ(store().record(0, 17)->GetData(), Declaration_Module::EVL_PROG[1][17]->GetData());
    EXPECT_NE(store().record(0, 17), Declaration_Module::EVL_PROG[1][17]); // a copy, not shared
    store().initialize();
    EXPECT_EQ(store().Load_Phantom_Bank(fileBytes(filled + ".t4b"), 0, filled), 128);
    EXPECT_EQ(store().record(0, 17)->GetData().left(384), Declaration_Module::EVL_PROG[1][17]->GetData().left(384));
}

// Loading a file into the shown bank, "Remove Bank" and a fill from a synth
// bank replace the bank: a changed bank first asks the question a switch
// asks. Cancel keeps everything; No goes on without saving; OK saves the
// changes into the bank's own file, then goes on. An unchanged bank asks
// nothing.
TEST_F(PhantomProgramsTest, ReplacingAChangedBankAsksFirst)
{
    TestRecords::fillBanks();
    const QByteArray edited = QByteArray("Edited").leftJustified(16);
    enum Action { Load, Remove, Fill };
    struct Case
    {
        Action action;
        bool changed;
        int answer; // FileAnswer; none asked when unchanged
    };
    std::vector<Case> cases;
    for (Action action : {Load, Remove, Fill}) {
        cases.push_back({action, false, FileAnswer::Cancel});
        for (int answer : {FileAnswer::Cancel, FileAnswer::No, FileAnswer::OK})
            cases.push_back({action, true, answer});
    }
    const char *names[] = {"load", "remove", "fill"};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(names[c.action]) + (c.changed ? " changed " : " unchanged ") + std::to_string(c.answer));
        const QString a = bankFile("a.t4b", 0);
        const QString other = bankFile("other.t4b", 300);
        const QString filled = path("filled.t4b");
        QFile::remove(filled);
        writeBytes(store().listFilePath(), (a + "\n").toUtf8());
        dialogs.questions.clear();
        dialogs.messages.clear();
        dialogs.saveDialogs.clear();
        open();
        if (c.changed) {
            Program_Module::currentPartProgram()->SetName(edited);
            store().selectSlot(3);
            store().addCurrent();
        }
        const QByteArray aBefore = fileBytes(a);
        dialogs.threeWayAnswers = {c.answer};
        dialogs.openPaths = {other};
        dialogs.savePaths = {filled};
        switch (c.action) {
        case Load: store().loadFile(); break;
        case Remove: store().removeShownBank(); break;
        case Fill: store().LoadFromBankToPhantom(1); break;
        }

        // The question says what NO does.
        const QString ifNo = c.action == Remove ? QStringLiteral("NO removes the bank without saving them.")
                                                : QStringLiteral("NO loads the new contents without saving them.");
        EXPECT_EQ(dialogs.questions,
                  c.changed ? QStringList{"Save changes in bank 1 (\"a\") of the Phantom Program Banks? " + ifNo}
                            : QStringList());
        const bool goesOn = !c.changed || c.answer != FileAnswer::Cancel;
        const bool saved = c.changed && c.answer == FileAnswer::OK;
        if (saved) {
            PhantomStore<Rodev_program> back;
            ASSERT_EQ(back.Load_Phantom_Bank(fileBytes(a), 0, a), 128);
            EXPECT_EQ(back.record(0, 3)->Name(), edited);
            EXPECT_TRUE(dialogs.messages.contains("Changes saved"));
        } else {
            EXPECT_EQ(fileBytes(a), aBefore);
        }
        if (!goesOn) {
            EXPECT_EQ(store().bankPath(0), a);
            EXPECT_EQ(store().record(0, 3)->Name(), edited);
            EXPECT_TRUE(store().changed(0));
            EXPECT_TRUE(dialogs.saveDialogs.isEmpty());
            continue;
        }
        EXPECT_FALSE(store().changed(0));
        switch (c.action) {
        case Load:
            EXPECT_EQ(store().bankPath(0), other);
            EXPECT_EQ(store().record(0, 3)->Name(), TestRecords::patternProgram(303)->Name());
            break;
        case Remove:
            EXPECT_TRUE(store().bankPath(0).isEmpty());
            EXPECT_FALSE(store().valid(0, 3));
            break;
        case Fill:
            EXPECT_EQ(store().bankPath(0), filled);
            EXPECT_EQ(store().record(0, 3)->Name(), Declaration_Module::EVL_PROG[1][3]->Name());
            break;
        }
    }
}

// No two rows name one file, however its path is spelled (a link to it, a
// link to its folder, a path through "..", a file that is missing): a load
// of another row's file shows that row; a save of a bank as another row's
// file (Save As, a fill, a new bank saved on switching) is refused with a
// message naming that row, and writes nothing.
TEST_F(PhantomProgramsTest, NoTwoRowsNameOneFile)
{
    TestRecords::fillBanks();
    QDir(dir.path()).mkpath("folder/sub");
    const QString b = dir.filePath("folder/b.t4b");
    ASSERT_TRUE(QFile::link(b, path("link.t4b")));
    ASSERT_TRUE(QFile::link(dir.filePath("folder"), path("folderlink")));
    struct Spelling
    {
        const char *what;
        QString path;
        bool missing; // b is not on disk: only saves can meet it
        bool hardLink = false; // the path is made a hard link to b
    };
    const Spelling spellings[] = {
        {"the path itself", b, false},
        {"through ..", dir.filePath("folder/sub/../b.t4b"), false},
        {"a link to the file", path("link.t4b"), false},
        {"a link to its folder", path("folderlink/b.t4b"), false},
#ifdef Q_OS_UNIX
        {"a hard link to the file", path("hardlink.t4b"), false, true},
#endif
        {"missing, through ..", dir.filePath("folder/sub/../b.t4b"), true},
        {"missing, through a link to its folder", path("folderlink/b.t4b"), true},
    };
    enum Action { Load, SaveAs, Fill, NewBankOnSwitch };
    const char *actions[] = {"load", "save as", "fill", "new bank saved on switching"};
    for (const Spelling &spelling : spellings) {
        for (Action action : {Load, SaveAs, Fill, NewBankOnSwitch}) {
            if (spelling.missing && action == Load)
                continue;
            SCOPED_TRACE(std::string(spelling.what) + ", " + actions[action]);
            const QString a = bankFile("a.t4b", 0);
            QFile::remove(b);
            if (!spelling.missing)
                QFile::rename(bankFile("b.t4b", 200), b);
#ifdef Q_OS_UNIX
            if (spelling.hardLink) {
                QFile::remove(spelling.path);
                ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(spelling.path).constData()), 0);
            }
#endif
            const QByteArray bBefore = fileBytes(b);
            writeBytes(store().listFilePath(), (a + "\n" + b + "\n").toUtf8());
            dialogs.messages.clear();
            open();
            int shown = 0;
            if (action == NewBankOnSwitch) {
                ASSERT_TRUE(store().ChangePhanBank(2));
                store().initializeSlot();
                shown = 2;
            }
            const QByteArray before = store().record(shown, 0)->GetData();
            dialogs.openPaths = {spelling.path};
            dialogs.savePaths = {spelling.path};
            dialogs.threeWayAnswers = {FileAnswer::OK};
            dialogs.messages.clear();
            switch (action) {
            case Load: store().loadFile(); break;
            case SaveAs: EXPECT_FALSE(store().saveAs()); break;
            case Fill: EXPECT_FALSE(store().LoadFromBankToPhantom(2)); break;
            case NewBankOnSwitch: EXPECT_FALSE(store().ChangePhanBank(0)); break;
            }

            EXPECT_EQ(store().bankPath(0), a);
            EXPECT_EQ(store().bankPath(1), b);
            EXPECT_TRUE(store().bankPath(2).isEmpty());
            EXPECT_EQ(fileBytes(b), bBefore);
            EXPECT_EQ(QFile::exists(b), !spelling.missing);
            if (action == Load) {
                EXPECT_EQ(store().shownBank(), 1);
                EXPECT_EQ(store().record(1, 3)->Name(), TestRecords::patternProgram(203)->Name());
                EXPECT_TRUE(dialogs.messages.isEmpty());
                continue;
            }
            EXPECT_EQ(store().shownBank(), shown);
            EXPECT_EQ(store().record(shown, 0)->GetData(), before);
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].startsWith("Nothing was saved: \""));
            EXPECT_TRUE(dialogs.messages[0].endsWith("\" is already the file of bank 2 in the Phantom Program Banks."))
                << dialogs.messages[0].toStdString();
        }
    }

    // A file of the combo list is no program bank's either (".syx" names
    // either kind's bank), even one that holds programs.
    const QString combos = path("combos.syx");
    QFile::remove(combos);
    QFile::rename(bankFile("combos.syx", 500), combos);
    const QByteArray combosBefore = fileBytes(combos);
    Phantom_Module_Cmb::store().initialize();
    Phantom_Module_Cmb::store().LogPhantomPath(combos, 4);
    open();
    store().initializeSlot();
    const QByteArray slot0 = store().record(0, 0)->GetData();
    dialogs.savePaths = {combos};
    dialogs.openPaths = {combos};
    dialogs.messages.clear();
    EXPECT_FALSE(store().saveAs());
    store().loadFile();
    EXPECT_EQ(fileBytes(combos), combosBefore);
    EXPECT_EQ(store().bankPath(0), path("a.t4b"));
    EXPECT_EQ(store().record(0, 0)->GetData(), slot0);
    const QString held = QStringLiteral(" \"") + combos + "\" is already the file of bank 5 in the Phantom Combo Banks.";
    EXPECT_EQ(dialogs.messages, (QStringList{"Nothing was saved:" + held, "Nothing was loaded:" + held}));
    Phantom_Module_Cmb::store().initialize();
}

// The list names each bank's file on a line of its own. A file whose path
// holds a line feed or a carriage return would split its line in two: it is
// refused by every road a bank takes a file, with a message that names it on
// one line, and everything held stays as it was. U+2028 and U+2029 end no
// line of the list: such a path is kept.
TEST_F(PhantomProgramsTest, AFileWhosePathHoldsALineBreakIsRefusedAndTheListStaysWhole)
{
    TestRecords::fillBanks();
    enum Action { Load, SaveAs, Fill, NewBankOnSwitch };
    const char *actions[] = {"load", "save as", "fill", "new bank saved on switching"};
    for (const char *lineBreak : {"\n", "\r", "\r\n"}) {
        for (Action action : {Load, SaveAs, Fill, NewBankOnSwitch}) {
            SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString() + ", " + actions[action]);
            const QString a = bankFile("a.t4b", 0);
            const QString broken = path(QStringLiteral("Pads") + QLatin1String(lineBreak) + QStringLiteral("Strings.t4b"));
            QFile::remove(broken);
            if (action == Load) {
                ASSERT_TRUE(QFile::rename(bankFile("b.t4b", 200), broken));
            }
            const QByteArray brokenBefore = fileBytes(broken);
            writeBytes(store().listFilePath(), (a + "\n").toUtf8());
            open();
            int shown = 0;
            if (action == NewBankOnSwitch) {
                ASSERT_TRUE(store().ChangePhanBank(2));
                store().initializeSlot();
                shown = 2;
            }
            const QByteArray before = store().record(shown, 0)->GetData();
            const bool changedBefore = store().changed(shown);
            dialogs.openPaths = {broken};
            dialogs.savePaths = {broken};
            dialogs.threeWayAnswers = {FileAnswer::OK};
            dialogs.messages.clear();
            switch (action) {
            case Load: store().loadFile(); break;
            case SaveAs: EXPECT_FALSE(store().saveAs()); break;
            case Fill: EXPECT_FALSE(store().LoadFromBankToPhantom(2)); break;
            case NewBankOnSwitch: EXPECT_FALSE(store().ChangePhanBank(0)); break;
            }

            const QString what = action == Load ? QStringLiteral("loaded") : QStringLiteral("saved");
            EXPECT_EQ(dialogs.messages.join('|').toStdString(),
                      ("Nothing was " + what + ": the path \"" + RecordNames::shown(broken)
                       + "\" holds a line break, which the list of phantom banks cannot keep. Rename the file (or "
                         "its folder) so that its path has none.")
                          .toStdString());
            EXPECT_EQ(fileBytes(broken), brokenBefore);
            EXPECT_EQ(QFile::exists(broken), action == Load) << "nothing was written";
            EXPECT_EQ(store().shownBank(), shown);
            EXPECT_EQ(store().record(shown, 0)->GetData(), before);
            EXPECT_EQ(store().changed(shown), changedBefore);
            EXPECT_EQ(store().bankPath(0), a);
            for (int bank = 1; bank < 4; ++bank)
                EXPECT_TRUE(store().bankPath(bank).isEmpty()) << bank;
            ASSERT_TRUE(store().writeList());
            EXPECT_EQ(fileBytes(store().listFilePath()), (a + "\n").toUtf8());
            QFile::remove(broken);
        }
    }

    for (const QChar separator : {QChar(0x2028), QChar(0x2029)}) {
        SCOPED_TRACE(int(separator.unicode()));
        const QString kept = path(QStringLiteral("Pads") + separator + QStringLiteral("Strings.t4b"));
        QFile::remove(kept);
        ASSERT_TRUE(QFile::rename(bankFile("b.t4b", 200), kept));
        QFile::remove(store().listFilePath());
        open();
        dialogs.openPaths = {kept};
        dialogs.messages.clear();
        store().loadFile();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(store().bankPath(0), kept);
        ASSERT_TRUE(store().writeList());
        store().initialize();
        store().readList();
        EXPECT_EQ(store().bankPath(0), kept);
        EXPECT_TRUE(store().bankPath(1).isEmpty());
        QFile::remove(kept);
    }
}

// Another program changed a bank's file while the bank was changed here: the
// save into that file (OK to the question of a switch) asks first.
// Overwrite writes the bank over it; "Save As..." saves it as the file the
// save dialog gives, which the row then names; Cancel stops the switch and
// keeps the changes. Unless overwritten, the other program's file stays.
TEST_F(PhantomProgramsTest, ASaveIntoABankFileChangedOnDiskAsksFirst)
{
    const struct
    {
        const char *what;
        bool readFromFile; // else the bank was saved to its file here
        int answer;
        bool switched;
    } cases[] = {
        {"read, Overwrite", true, OverwriteAnswer::Overwrite, true},
        {"read, Save As", true, OverwriteAnswer::SaveAs, true},
        {"read, Cancel", true, OverwriteAnswer::Cancel, false},
        {"saved, Overwrite", false, OverwriteAnswer::Overwrite, true},
        {"saved, Cancel", false, OverwriteAnswer::Cancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString other = path("other.t4b");
        const QByteArray outside = fileBytes(bankFile("outside.t4b", 300));
        const QString own = bankFile("own.t4b", 0);
        QFile::remove(other);
        store().initialize();
        writeBytes(store().listFilePath(), (own + "\n").toUtf8());
        open();
        if (!c.readFromFile) {
            store().initializeSlot();
            dialogs.threeWayAnswers = {FileAnswer::OK};
            ASSERT_TRUE(store().offerSave(0, LeavingBank::Quit));
        }
        store().selectSlot(3);
        store().addCurrent();
        writeBytes(own, outside);
        const QByteArray bank = QByteArray(1, '\0') + store().Save_Phantom_Bank(0);

        dialogs.threeWayAnswers = {FileAnswer::OK};
        dialogs.overwriteAnswers = {c.answer};
        dialogs.overwriteQuestions.clear();
        dialogs.savePaths = {other};
        EXPECT_EQ(store().ChangePhanBank(1), c.switched);
        EXPECT_EQ(dialogs.overwriteQuestions, QStringList{Files_Module::changedOnDiskQuestion(own)});
        EXPECT_EQ(fileBytes(own), c.answer == OverwriteAnswer::Overwrite ? bank : outside);
        EXPECT_EQ(fileBytes(other), c.answer == OverwriteAnswer::SaveAs ? bank : QByteArray());
        EXPECT_EQ(store().changed(0), !c.switched);
        EXPECT_EQ(store().bankPath(0), c.answer == OverwriteAnswer::SaveAs ? other : own);

        // What was written is what the next save compares: no question.
        if (c.switched) {
            ASSERT_TRUE(store().ChangePhanBank(0));
            store().initializeSlot();
            dialogs.threeWayAnswers = {FileAnswer::OK};
            dialogs.overwriteQuestions.clear();
            EXPECT_TRUE(store().ChangePhanBank(1));
            EXPECT_TRUE(dialogs.overwriteQuestions.isEmpty());
        }
    }
}

// A changed bank whose file was missing, could not be read, or cannot be
// written is never saved over that file without a dialog: OK to the
// question of a switch or a quit goes through the save dialog (after " Bad
// file path - changes NOT saved!" where the write failed). A cancelled dialog
// stops the switch or the quit and keeps the changes; a file chosen takes the
// bank, and the old file is as it was.
TEST_F(PhantomProgramsTest, ADetachedOrUnwritableBankIsSavedThroughTheDialog)
{
    const QByteArray edited = QByteArray("Edited").leftJustified(16);
    enum State { Missing, CutBank, TextFile, Unwritable };
    const char *states[] = {"missing", "a cut bank", "a text file", "cannot be written"};
    for (State state : {Missing, CutBank, TextFile, Unwritable}) {
        for (bool quit : {false, true}) {
            for (bool chosen : {false, true}) {
                SCOPED_TRACE(std::string(states[state]) + (quit ? ", quit" : ", switch")
                             + (chosen ? ", a file chosen" : ", dialog cancelled"));
                QDir(dir.filePath("stick")).removeRecursively();
                QDir(dir.path()).mkpath("stick");
                const QString file = dir.filePath("stick/bank.t4b");
                QFile::rename(bankFile("bank.t4b", 0), file);
                const QString b = bankFile("b.t4b", 200);
                const QString other = path("other.t4b");
                QFile::remove(other);
                if (state == Missing)
                    QDir(dir.filePath("stick")).removeRecursively();
                if (state == CutBank)
                    writeBytes(file, fileBytes(file).chopped(446));
                if (state == TextFile)
                    writeBytes(file, "A list of things to buy.\n");
                const QByteArray fileBefore = fileBytes(file);
                writeBytes(store().listFilePath(), (file + "\n" + b + "\n").toUtf8());
                dialogs.messages.clear();
                dialogs.saveDialogs.clear();
                open();
                EXPECT_EQ(store().fileState(0), state == Missing ? BankFileState::Missing
                                                : state == Unwritable ? BankFileState::Usable
                                                                      : BankFileState::Unreadable);
                EXPECT_EQ(store().bankPath(0), file);
                Program_Module::currentPartProgram()->SetName(edited);
                store().selectSlot(3);
                store().addCurrent();
                if (state == Unwritable)
                    QDir(dir.filePath("stick")).removeRecursively();
                dialogs.messages.clear();
                dialogs.threeWayAnswers = {FileAnswer::OK};
                dialogs.savePaths = chosen ? QStringList{other} : QStringList();

                const bool wentOn = quit ? store().offerSave(0, LeavingBank::Quit) : store().ChangePhanBank(1);
                EXPECT_EQ(wentOn, chosen);
                EXPECT_EQ(dialogs.saveDialogs.size(), 1);
                EXPECT_FALSE(dialogs.messages.contains("Changes saved"));
                EXPECT_EQ(dialogs.messages.contains(" Bad file path - changes NOT saved!"), state == Unwritable);
                EXPECT_EQ(fileBytes(file), state == Unwritable ? QByteArray() : fileBefore);
                EXPECT_EQ(QFile::exists(file), state == CutBank || state == TextFile);
                EXPECT_EQ(store().shownBank(), quit || !chosen ? 0 : 1);
                EXPECT_EQ(store().changed(0), !chosen);
                EXPECT_EQ(store().bankPath(0), chosen ? other : file);
                if (chosen) {
                    EXPECT_EQ(store().fileState(0), BankFileState::Usable);
                    PhantomStore<Rodev_program> back;
                    ASSERT_EQ(back.Load_Phantom_Bank(fileBytes(other), 0, other), 128);
                    EXPECT_EQ(back.record(0, 3)->Name(), edited);
                }
            }
        }
    }
}

TEST(PhantomCombos, BankFileRoundTripDumpAndOwnListFile)
{
    TestRecords::resetStores();
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    FakeFileDialogs dialogs;
    auto &store = Phantom_Module_Cmb::store();
    store.initialize();
    for (int slot = 0; slot < 128; ++slot)
        store.record(2, slot)->CopyFrom(*TestRecords::patternCombo(slot));
    const QByteArray image = store.Save_Phantom_Bank(2);
    ASSERT_EQ(image.size(), 128 * 1177);
    EXPECT_EQ(image[1177 * 9 + 4], 9);
    store.initialize();
    EXPECT_EQ(store.Load_Phantom_Bank(image, 0, "/x/c.t4cb"), 128);
    EXPECT_EQ(store.record(0, 77)->GetData(), TestRecords::patternCombo(77)->GetData());

    EXPECT_EQ(store.DumpPhantomBank(0, 0), 128);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 9);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q[0].size(), 1177);

    EXPECT_TRUE(store.listFilePath().endsWith("/t4phancmb.ini"));
    EXPECT_TRUE(Phantom_Module_Prg::store().listFilePath().endsWith("/t4phanprg.ini"));
    EXPECT_TRUE(store.listFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

} // namespace

// A file's name is shown as it is, also one holding what reads as a place
// for a number ("%2F" stands for "/" in a name taken from a web address).
TEST_F(PhantomProgramsTest, AHeldFileIsNamedAsItIsWhateverItsNameHolds)
{
    const QString held = path("Pads%2FStrings %1 %3A.syx");
    ASSERT_TRUE(QFile::rename(bankFile("combos.syx", 500), held));
    Phantom_Module_Cmb::store().initialize();
    Phantom_Module_Cmb::store().LogPhantomPath(held, 4);
    open();
    store().initializeSlot();
    dialogs.savePaths = {held};
    dialogs.messages.clear();
    EXPECT_FALSE(store().saveAs());
    EXPECT_EQ(dialogs.messages.join('\n').toStdString(),
              ("Nothing was saved: \"" + held + "\" is already the file of bank 5 in the Phantom Combo Banks.").toStdString());
    Phantom_Module_Cmb::store().initialize();
}
