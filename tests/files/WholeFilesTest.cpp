#include "BankFilesFixture.h"
#include "FileTestHelpers.h"

#include "core/Stores.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/LineFiles.h"
#include "files/WholeFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/FullDisk.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

class WholeFiles_ : public BankFilesFixture
{
};

TEST_F(WholeFiles_, WritersPutOneZeroByteBeforeTheData)
{
    const QByteArray data = TestRecords::pattern(1000);
    ASSERT_TRUE(Files_Module::Save_File(path("a"), data));
    ASSERT_TRUE(ZZZZZ::Save_Settings(path("b"), data));
    for (const char *name : {"a", "b"}) {
        const QByteArray onDisk = FileTest::readAll(path(QString::fromLatin1(name)));
        EXPECT_EQ(onDisk, QByteArray(1, '\0') + data) << name;
        EXPECT_EQ(Files_Module::Load_File(path(QString::fromLatin1(name))), onDisk) << name;
        EXPECT_EQ(ZZZZZ::Open_File(path(QString::fromLatin1(name))), onDisk) << name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WholeFiles_, SavingOverAFileReplacesItWhole)
{
    ASSERT_TRUE(FileTest::writeRaw(path("f"), QByteArray(5000, 'x')));
    ASSERT_TRUE(Files_Module::Save_File(path("f"), "short"));
    EXPECT_EQ(FileTest::readAll(path("f")), QByteArray("\0short", 6));
}

TEST_F(WholeFiles_, ReadingGivesNothingForMissingEmptyOrOversizedFiles)
{
    ASSERT_TRUE(FileTest::writeRaw(path("empty"), QByteArray()));
    QFile big(path("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(WholeFiles::LoadCap + 1));
    big.close();

    const struct { const char *name; WholeFiles::ReadStatus status; } cases[] = {
        {"missing", WholeFiles::ReadStatus::Empty},
        {"empty", WholeFiles::ReadStatus::Empty},
        {"big", WholeFiles::ReadStatus::TooLarge},
    };
    for (const auto &c : cases) {
        QByteArray bytes("stale");
        EXPECT_EQ(WholeFiles::read(path(QString::fromLatin1(c.name)), bytes), c.status) << c.name;
        EXPECT_TRUE(bytes.isEmpty()) << c.name;
        EXPECT_TRUE(Files_Module::Load_File(path(QString::fromLatin1(c.name))).isEmpty()) << c.name;
        EXPECT_TRUE(ZZZZZ::Open_File(path(QString::fromLatin1(c.name))).isEmpty()) << c.name;
    }
    EXPECT_TRUE(Files_Module::Load_File(QString()).isEmpty());
}

// Reading and writing keep to one size limit, the leading zero byte
// included: whatever is written reads back, and a write that would pass the
// limit is refused before anything is written.
TEST_F(WholeFiles_, AWriteThatWouldPassTheReadersLimitIsRefusedUnwritten)
{
    constexpr qint64 cap = 1000;
    const struct { int dataBytes; bool written; } cases[] = {
        {998, true}, {999, true}, {1000, false}, {5000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dataBytes);
        const QString target = path(QStringLiteral("limit%1").arg(c.dataBytes));
        ASSERT_TRUE(FileTest::writeRaw(target, "old contents"));
        const QByteArray data = TestRecords::pattern(c.dataBytes);
        QString error;
        EXPECT_EQ(WholeFiles::writeWithLeadingZero(target, data, &error, cap), c.written);
        QByteArray back;
        if (c.written) {
            EXPECT_TRUE(error.isEmpty());
            ASSERT_EQ(WholeFiles::read(target, back, cap), WholeFiles::ReadStatus::Read);
            EXPECT_EQ(back, QByteArray(1, '\0') + data);
        } else {
            EXPECT_EQ(error, QStringLiteral("it would be larger than 1000 bytes, the largest file Rodev can load"));
            EXPECT_EQ(FileTest::readAll(target), QByteArray("old contents"));
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file left
}

TEST_F(WholeFiles_, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    if (!FileTest::ReadOnlyFolder::supported())
        GTEST_SKIP() << "needs Unix permissions";
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/All.tt4");
    ASSERT_TRUE(FileTest::writeRaw(target, "old contents"));

    bool saved = true;
    bool written = true;
    {
        FileTest::ReadOnlyFolder readOnly(folder);
        dialogs.savePaths = {target};
        saved = Files_Module::F_SAVE(Files_Module::Kind::AllData, QString(), 0, QByteArray());
        written = ZZZZZ::Save_Settings(target, "new");
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(FileTest::readAll(target), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("All.tt4")});
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("could not be saved")));
    EXPECT_TRUE(dialogs.messages[0].contains(target));
    // Nothing was written: callers that test the path see none chosen.
    EXPECT_TRUE(ZAD_FileL_Module::FILEMANFileName.isEmpty());
}

// A full disk says so, by every writer: the cause is named (before, a small
// file read "Unknown error" or, worse, replaced the old file by an empty one
// and counted as saved), the old file stays as it was, and no temporary file
// is left.
TEST_F(WholeFiles_, AFullDiskSaysSoAndLeavesTheOldFile)
{
    const QByteArray old = TestRecords::pattern(3000);
    // A file small enough for the writer's buffer reaches the disk only as
    // the buffer is emptied; a large one fails on its way.
    const QByteArray small = TestRecords::pattern(100);
    const QByteArray large = TestRecords::pattern(300 * 1024);
    struct Case
    {
        const char *what;
        // Writes to the path; gives the failure's text, "written" when the
        // writer says it wrote.
        std::function<QString(const QString &path)> write;
        QString expected;
    };
    auto wholeFile = [](const QByteArray &data) {
        return [data](const QString &path) {
            QString error;
            return WholeFiles::writeWithLeadingZero(path, data, &error) ? QStringLiteral("written") : error;
        };
    };
    const QString full = QStringLiteral("No space left on the device");
    const Case cases[] = {
        {"a small file", wholeFile(small), full},
        {"a large file", wholeFile(large), full},
        {"a line file",
         [](const QString &path) {
             QString error;
             return LineFiles::writeWholeFile(path, "one line\n", &error) ? QStringLiteral("written") : error;
         },
         QStringLiteral("The file \"old\" could not be written: ") + full},
        {"a save, as the user is told",
         [this, small](const QString &path) {
             return Files_Module::Save_File(path, small) ? QStringLiteral("written") : dialogs.messages.value(0);
         },
         QStringLiteral("The file \"%1\" could not be saved (%2). Any earlier file of that name is unchanged.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> outcome = TestSupport::onFullDisk(old, [&](const QString &folder) {
            const QString path = folder + QStringLiteral("/old");
            const QString said = c.write(path);
            const bool oldKept = FileTest::readAll(path) == old;
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            return QStringList{said, QString::number(oldKept), left.join(QLatin1Char(' ')), path}.join(
                QLatin1Char('\n'));
        });
        if (!outcome)
            GTEST_SKIP() << "no small file system of its own can be made here";
        const QStringList parts = outcome->split(QLatin1Char('\n'));
        ASSERT_EQ(parts.size(), 4) << outcome->toStdString();
        const QString expected = c.expected.contains(QStringLiteral("%1"))
            ? c.expected.arg(QDir::toNativeSeparators(parts[3]), full)
            : c.expected;
        EXPECT_EQ(parts[0].toStdString(), expected.toStdString());
        EXPECT_EQ(parts[1].toStdString(), "1") << "the old file was changed";
        EXPECT_EQ(parts[2].toStdString(), "filler old") << "a temporary file was left";
    }
}

// What is at a path, or where a link there leads, is replaced by a write only
// when it is a regular file: a link to one is written through and stays a
// link; a FIFO, a folder, or a link to either is left as it is and the write
// is refused naming it (before, the rename put a regular file in the FIFO's
// place).
TEST_F(WholeFiles_, AWriteReplacesOnlyARegularFileAndWritesThroughALinkToOne)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "needs FIFOs and links";
#else
    const QString scratch = path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(scratch));
    const QString fifo = scratch + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = scratch + QStringLiteral("/dotfile");
    ASSERT_TRUE(FileTest::writeRaw(file, "old contents"));
    const QString folder = scratch + QStringLiteral("/folder");
    ASSERT_TRUE(QDir().mkpath(folder));

    enum Kind { Link, Fifo, Folder };
    const struct
    {
        const char *what;
        QString target; // empty: the thing itself is at the path
        Kind kind;
        QString cause;  // empty: written
    } cases[] = {
        {"a link to a regular file", file, Link, {}},
        {"a link to a FIFO", fifo, Fifo,
         QStringLiteral("it is a link to \"%1\", which is a FIFO (named pipe), not a regular file").arg(fifo)},
        {"a FIFO", {}, Fifo, QStringLiteral("it is a FIFO (named pipe), not a regular file")},
        {"a link to a folder", folder, Folder,
         QStringLiteral("it is a link to \"%1\", which is a folder, not a regular file").arg(folder)},
        {"a folder", {}, Folder, QStringLiteral("it is a folder, not a regular file")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString at = path(QStringLiteral("Oskavell%1.ini").arg(++n));
        if (!c.target.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.target, at));
        } else if (c.kind == Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QDir().mkpath(at));
        }
        const QString thing = c.target.isEmpty() ? at : c.target;

        WholeFiles::takeFailures();
        QString error;
        EXPECT_EQ(WholeFiles::replace(at, {QByteArrayView("new contents")}, &error), c.cause.isEmpty());
        EXPECT_EQ(error, c.cause);
        EXPECT_EQ(WholeFiles::takeFailures(), c.cause.isEmpty() ? QStringList() : QStringList{c.cause});
        // The thing is what it was; a link stays a link.
        EXPECT_EQ(QFileInfo(at).isSymLink(), !c.target.isEmpty());
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(thing).constData(), &status), 0);
        switch (c.kind) {
        case Link:
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(FileTest::readAll(file), QByteArray("new contents"));
            break;
        case Fifo: EXPECT_TRUE(S_ISFIFO(status.st_mode)); break;
        case Folder: EXPECT_TRUE(S_ISDIR(status.st_mode)); break;
        }
        // The settings' and the autosave's writer says so, naming the cause
        // and nothing else.
        dialogs.messages.clear();
        EXPECT_EQ(ZZZZZ::Save_Settings(at, "data"), c.cause.isEmpty());
        EXPECT_EQ(dialogs.messages,
                  c.cause.isEmpty() ? QStringList() : QStringList{WholeFiles::writeFailureText(at, c.cause)});
        EXPECT_TRUE(QDir(path(QString())).entryList(QStringList{QStringLiteral("*.ini.*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());
    }
#endif
}

// What the program saw of a file tells whether another program changed it:
// its size and its bytes count, a new time alone does not, and a file gone
// leaves nothing to write over.
TEST_F(WholeFiles_, AFileHasChangedWhenItsSizeOrBytesDiffer)
{
    const QByteArray seenBytes = QByteArray(1, '\0') + TestRecords::pattern(2000);
    QByteArray sameSizeOtherBytes = seenBytes;
    sameSizeOtherBytes[1000] = char(sameSizeOtherBytes[1000] ^ 0x55);
    const struct
    {
        const char *what;
        std::function<void(const QString &)> meanwhile;
        bool changed;
    } cases[] = {
        {"untouched", [](const QString &) {}, false},
        {"touched: a new time, the same bytes",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
         },
         false},
        {"rewritten with the same bytes", [&](const QString &p) { ASSERT_TRUE(FileTest::writeRaw(p, seenBytes)); },
         false},
        {"other bytes of the same size",
         [&](const QString &p) { ASSERT_TRUE(FileTest::writeRaw(p, sameSizeOtherBytes)); }, true},
        {"longer", [&](const QString &p) { ASSERT_TRUE(FileTest::writeRaw(p, seenBytes + "x")); }, true},
        {"emptied", [](const QString &p) { ASSERT_TRUE(FileTest::writeRaw(p, {})); }, true},
        {"removed", [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = path(QStringLiteral("seen.t4l"));
        ASSERT_TRUE(FileTest::writeRaw(p, seenBytes));
        QByteArray read;
        ASSERT_EQ(WholeFiles::read(p, read), WholeFiles::ReadStatus::Read);
        const WholeFiles::Seen seen = WholeFiles::seenOf(read);
        EXPECT_EQ(seen, WholeFiles::seenWithLeadingZero(seenBytes.mid(1)));
        c.meanwhile(p);
        EXPECT_EQ(WholeFiles::changedSince(p, seen), c.changed);
        EXPECT_FALSE(WholeFiles::changedSince(p, WholeFiles::Seen{}));
    }
}

// A save into a file the program saw asks first when another program changed
// it since: Overwrite writes, "Save As..." and Cancel write nothing. An
// unchanged file is written without a question, and what was written is
// what the next save compares.
TEST_F(WholeFiles_, ASaveOverAFileChangedOnDiskAsksFirst)
{
    const QString p = path(QStringLiteral("Mine.t4b"));
    const QByteArray outside = "written by another program";
    const struct
    {
        const char *what;
        bool changedOutside;
        int answer;
        Files_Module::SaveOver result;
    } cases[] = {
        {"unchanged", false, -1, Files_Module::SaveOver::Written},
        {"changed, Overwrite", true, OverwriteAnswer::Overwrite, Files_Module::SaveOver::Written},
        {"changed, Save As", true, OverwriteAnswer::SaveAs, Files_Module::SaveOver::SaveAs},
        {"changed, Cancel", true, OverwriteAnswer::Cancel, Files_Module::SaveOver::Cancelled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Files_Module::Save_File(p, "first"));
        WholeFiles::Seen seen = WholeFiles::seenWithLeadingZero("first");
        if (c.changedOutside) {
            ASSERT_TRUE(FileTest::writeRaw(p, outside));
        }
        dialogs.overwriteQuestions.clear();
        dialogs.overwriteAnswers = {c.answer};
        EXPECT_EQ(Files_Module::Save_Over(p, "second", seen), c.result);
        const bool written = c.result == Files_Module::SaveOver::Written;
        EXPECT_EQ(FileTest::readAll(p), written ? QByteArray("\0second", 7) : outside);
        EXPECT_EQ(dialogs.overwriteQuestions,
                  c.changedOutside ? QStringList{Files_Module::changedOnDiskQuestion(p)} : QStringList());
        if (written) {
            // The next save compares what this one wrote.
            dialogs.overwriteQuestions.clear();
            EXPECT_EQ(Files_Module::Save_Over(p, "third", seen), Files_Module::SaveOver::Written);
            EXPECT_TRUE(dialogs.overwriteQuestions.isEmpty());
        }
    }
    EXPECT_EQ(Files_Module::changedOnDiskQuestion(p),
              QStringLiteral("The file \"%1\" was changed by another program since Rodev read or saved it. Overwrite "
                             "it with the changes made here?\n\n\"Save As...\" saves them as another file; Cancel "
                             "saves nothing.")
                  .arg(p));
}
