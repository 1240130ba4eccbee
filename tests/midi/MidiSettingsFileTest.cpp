/*
 * These tests drive ReadWriteMIDI, which saves the MIDI port numbers, port names and three options
 * to a small text file with "W" and loads them with "R". The values live in globals of
 * MIDI_Module, so a test sets them with store, writes or reads, and compares them with expectHeld.
 * Between a write and a read the globals are reset, so that what is compared can only have come
 * from the file. The file lies in a configuration folder of the test's own, and messages to the
 * user land in a fake notice.
 */
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "support/MidiViewFakes.h"
#include "support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace MIDI_Module;

namespace {

// The order of the fields matters to the brace lists below: the numbers go in, out, keyboard, but
// the names go in, keyboard, out, as the lines of the file do.
struct Values
{
    int in, out, kbd;
    QString inName, kbdName, outName;
    bool clock, realTime, vsysex;
};

// Sets the globals directly, with no file involved; ReadWriteMIDI("W") then takes its values from
// them.
void store(const Values &v)
{
    MIDI_IN_NUMBER = v.in;
    MIDI_OUT_NUMBER = v.out;
    MIDI_KBD_NUMBER = v.kbd;
    MIDI_IN_STRING = v.inName;
    MIDI_KBD_STRING = v.kbdName;
    MIDI_OUT_STRING = v.outName;
    ClockOn = v.clock;
    RealTmCnt = v.realTime;
    VsysexOn = v.vsysex;
}

// Uses EXPECT rather than ASSERT, so one wrong value does not hide the others.
void expectHeld(const Values &v)
{
    EXPECT_EQ(MIDI_IN_NUMBER, v.in);
    EXPECT_EQ(MIDI_OUT_NUMBER, v.out);
    EXPECT_EQ(MIDI_KBD_NUMBER, v.kbd);
    EXPECT_EQ(MIDI_IN_STRING, v.inName);
    EXPECT_EQ(MIDI_KBD_STRING, v.kbdName);
    EXPECT_EQ(MIDI_OUT_STRING, v.outName);
    EXPECT_EQ(ClockOn, v.clock);
    EXPECT_EQ(RealTmCnt, v.realTime);
    EXPECT_EQ(VsysexOn, v.vsysex);
}

} // namespace

class MidiSettingsFile : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    TestMidi::FakeNotice notice;
    // Declared after the notice it points to, so it is destroyed first and the notice is never
    // registered after its end.
    std::optional<TestMidi::Registration<MidiUserNotice>> registration;

    void SetUp() override
    {
        // The settings are globals that outlive a test, so they are reset before and after each
        // one.
        MIDI_Module::initialize();
        registration.emplace(&notice);
    }
    void TearDown() override { MIDI_Module::initialize(); }

    // Puts raw bytes at the settings path, for content the program itself would not write. The
    // file is flushed and closed when it goes out of scope, so a read right after the call sees it
    // all.
    void writeFile(const QByteArray &content)
    {
        const QString path = midiSettingsPath();
        // QFile does not create missing folders, and the test's configuration folder starts
        // without this one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(MidiSettingsFile, LivesInThePreferencesFolder)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    EXPECT_TRUE(folder.startsWith(configHome.path()));
    EXPECT_EQ(midiSettingsPath(), folder + QStringLiteral("/kvrmidT4.ini"));
}

TEST_F(MidiSettingsFile, WritingThenReadingGivesEveryValueBack)
{
    // Covers the defaults-like case of no ports, plain names, and names whose leading, trailing
    // and doubled blanks or non-ASCII letters must survive the file.
    const Values cases[] = {
        {-1, -1, -1, {}, {}, {}, false, false, false},
        {0, 3, 2, QStringLiteral("Synth:out"), QStringLiteral("Keys:out"), QStringLiteral("Synth:in"), true, true, true},
        {12, -1, 5, QStringLiteral("  lead and trail  "), QStringLiteral("inner  blanks here"),
         QStringLiteral("Ünïcode:pørt"), true, false, true},
    };
    for (const Values &v : cases) {
        store(v);
        ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W")));
        MIDI_Module::initialize();
        ReadWriteMIDI(QStringLiteral("R"));
        expectHeld(v);
    }
    EXPECT_TRUE(notice.messages.isEmpty());
}

TEST_F(MidiSettingsFile, WritesNineLinesInTheirOrder)
{
    store({1, 2, -1, QStringLiteral("In"), QStringLiteral("Kbd"), QStringLiteral("Out"), true, false, true});
    ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W")));
    QFile file(midiSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One value a line: the three numbers, the three names, then clock, real time and vsysex as
    // "on" or "off". The keyboard's name comes before the output's, though its number comes after.
    EXPECT_EQ(file.readAll(), QByteArray("1\n2\n-1\nIn\nKbd\nOut\non\noff\non\n"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(midiSettingsPath()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(MidiSettingsFile, LineBreaksInAPortNameAreDroppedSoTheOptionsStayInTheirLines)
{
    // A break kept inside a name would push each later line down by one, and the options would be
    // read from the wrong lines. LF, CR and the pair are all tried.
    store({0, 1, -1, QStringLiteral("Synth\nout"), QStringLiteral("Keys\r\n:out"), QStringLiteral("Synth:\rin"), true,
           false, true});
    ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W")));
    QFile file(midiSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("0\n1\n-1\nSynthout\nKeys:out\nSynth:in\non\noff\non\n"));

    MIDI_Module::initialize();
    ReadWriteMIDI(QStringLiteral("R"));
    expectHeld({0, 1, -1, QStringLiteral("Synthout"), QStringLiteral("Keys:out"), QStringLiteral("Synth:in"), true,
                false, true});
}

TEST_F(MidiSettingsFile, ShortAndOddFilesReadAsTheMissingLinesWereEmpty)
{
    struct Case
    {
        const char *what;
        QByteArray content;
        // Needed because a missing clock line leaves ClockOn as it was, whereas a missing real
        // time line gives true and a missing vsysex line gives false.
        bool clockBefore;
        Values expected;
    };
    // Numbers are read as far as their digits go: "abc" gives 0, "7x" gives 7, and one out of
    // range stops at INT_MAX or INT_MIN. Only "off" among the words tried turns real time off, so
    // "no" leaves it on, while "ON" counts as "on" for vsysex. Lines after the ninth are ignored.
    const Case cases[] = {
        {"an empty file", "", false, {0, 0, 0, {}, {}, {}, false, true, false}},
        {"an empty file keeps clock thru", "", true, {0, 0, 0, {}, {}, {}, true, true, false}},
        {"six lines", "1\n2\n3\nA\nB\nC\n", false, {1, 2, 3, "A", "B", "C", false, true, false}},
        {"minus one and letters", "-1\nabc\n7x\n", false, {-1, 0, 7, {}, {}, {}, false, true, false}},
        {"options in other words", "0\n0\n0\n\n\n\nyes\nno\nON\n", false, {0, 0, 0, {}, {}, {}, false, true, true}},
        {"twelve lines", "4\n5\n6\nI\nK\nO\non\noff\noff\n9\nx\ny\n", false, {4, 5, 6, "I", "K", "O", true, false, false}},
        {"line ends of another platform", "4\r\n5\r\n6\r\nI\r\nK\r\nO\r\non\r\n", false,
         {4, 5, 6, "I", "K", "O", true, true, false}},
        {"a number too big for its line", "99999999999999\n-99999999999999\n", false,
         {INT_MAX, INT_MIN, 0, {}, {}, {}, false, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MIDI_Module::initialize();
        // Set after the reset, which would otherwise decide the value the read starts from.
        ClockOn = c.clockBefore;
        writeFile(c.content);
        ReadWriteMIDI(QStringLiteral("R"));
        expectHeld(c.expected);
    }
}

TEST_F(MidiSettingsFile, NoFileChangesNothing)
{
    // Every value differs from what an empty file would give for the numbers and names, so taking
    // a missing file for an empty one would show.
    const Values held{3, 4, 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), true, true, true};
    store(held);
    ReadWriteMIDI(QStringLiteral("R"));
    expectHeld(held);
}

TEST_F(MidiSettingsFile, AHugeLineIsCutAndLaterLinesStillCount)
{
    // The fourth line is 100000 characters long. The name keeps the first 4096 and the rest of
    // that line is dropped, not taken as further lines, so "K" is still the fifth line and "O" the
    // sixth.
    writeFile("1\n2\n3\n" + QByteArray(100000, 'n') + "\nK\nO\n");
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(MIDI_IN_STRING.size(), 4096);
    EXPECT_EQ(MIDI_KBD_STRING, QStringLiteral("K"));
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("O"));
}

// The file is read as every line file is: a regular file only, up to a size
// cap, and LF, CRLF and a lone CR each end a line. Anything at the file's
// place that is not a regular file (a pipe, a link to an endless device, a
// folder) is taken as no file: nothing changes and start-up goes on.
TEST_F(MidiSettingsFile, ReadsAsEveryLineFileIs)
{
    // What the globals hold before each read; a case that expects these values expects the read to
    // have changed nothing.
    const Values held{3, 4, 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), false, false, true};
    const Values written{1, 2, -1, QStringLiteral("Synth Out"), QStringLiteral("Keys"), QStringLiteral("Synth In"), true,
                         false, true};
    struct Case
    {
        const char *what;
        // Puts the case's file, folder, pipe or link at the path and tells whether that worked.
        std::function<bool(const QString &path)> make;
        Values expected;
    };
    auto text = [](const QByteArray &end) {
        QByteArray bytes;
        for (const char *line : {"1", "2", "-1", "Synth Out", "Keys", "Synth In", "on", "off", "on"})
            bytes += QByteArray(line) + end;
        return bytes;
    };
    // Returns a maker that keeps its own copy of the bytes, as it runs only later in the loop. The
    // file is closed on return, before the read.
    auto contents = [](const QByteArray &bytes) {
        return [bytes](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    // In the case with a CR inside a name, "Synth" and "Out" become two lines and everything after
    // moves down by one. "Synth In" then stands on the clock line and leaves it false, "on" is
    // read as real time and "off" as vsysex.
    const Case cases[] = {
        {"LF", contents(text("\n")), written},
        {"CRLF", contents(text("\r\n")), written},
        {"CR", contents(text("\r")), written},
        {"CR, no end on the last line", contents(text("\r").chopped(1)), written},
        {"CR inside a name ends its line as anywhere else",
         contents("1\n2\n-1\nSynth\rOut\nKeys\nSynth In\non\noff\non\n"),
         {1, 2, -1, QStringLiteral("Synth"), QStringLiteral("Out"), QStringLiteral("Keys"), false, true, false}},
        {"a folder", [](const QString &path) { return QDir().mkpath(path); }, held},
#ifdef Q_OS_UNIX
        {"a pipe", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         held},
        {"a link to a pipe",
         [](const QString &path) {
             const QString pipe = path + QStringLiteral(".pipe");
             // A pipe left behind by an earlier run would make mkfifo fail.
             QFile::remove(pipe);
             return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, path);
         },
         held},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = midiSettingsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Only one of the two calls fits what may be there: remove takes a file, pipe or link,
        // rmdir an empty folder. The other fails without effect.
        QFile::remove(path);
        QDir().rmdir(path);
        ASSERT_TRUE(c.make(path));
        store(held);
        {
            // Opening a pipe that has no writer can block for good, so the read alone is put under
            // a time limit.
            const TestSupport::Watchdog watchdog(std::chrono::seconds(20), std::string("reading ") + c.what);
            // Something that is not a regular file still counts as success, with no message to the
            // user.
            EXPECT_TRUE(ReadWriteMIDI(QStringLiteral("R")));
        }
        expectHeld(c.expected);
        EXPECT_TRUE(notice.messages.isEmpty());
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".pipe"));
        QDir().rmdir(path);
    }
}

// Written back, what a file of another platform's line ends held comes back
// whole: before, a file of CR line ends read as one line, and the write that
// followed emptied the three port names.
TEST_F(MidiSettingsFile, WhatAFileOfCrLineEndsHeldIsWrittenBack)
{
    // Read as nine lines and written back from the globals, so the result has the same values with
    // LF ends.
    writeFile("1\r2\r-1\rSynth Out\rKeys\rSynth In\ron\roff\ron\r");
    ReadWriteMIDI(QStringLiteral("R"));
    ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W")));
    QFile file(midiSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1\n2\n-1\nSynth Out\nKeys\nSynth In\non\noff\non\n"));
}

TEST_F(MidiSettingsFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    writeFile("7\n");
    // The file's place is taken by a folder: nothing can be written there.
    const QString path = midiSettingsPath();
    // The file has to go first, since a folder cannot be made where a file of that name exists.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(ReadWriteMIDI(QStringLiteral("W")));
    ASSERT_EQ(notice.messages.size(), 1);
    // Only the start is compared, as the text after the bracket may differ between systems.
    EXPECT_TRUE(notice.messages[0].startsWith(QStringLiteral("The MIDI settings could not be saved to the file kvrmidT4.ini (")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(MidiSettingsFile, AnotherModeDoesNothing)
{
    MIDI_IN_STRING = QStringLiteral("x");
    // An unknown mode is no failure: it returns true, writes no file and leaves the globals alone.
    EXPECT_TRUE(ReadWriteMIDI(QStringLiteral("X")));
    EXPECT_FALSE(QFileInfo::exists(midiSettingsPath()));
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("x"));
}
