#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "support/MidiViewFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace MIDI_Module;

namespace {

struct Values
{
    int in, out, kbd;
    QString inName, kbdName, outName;
    bool clock, realTime, vsysex;
};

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
    std::optional<TestMidi::Registration<MidiUserNotice>> registration;

    void SetUp() override
    {
        MIDI_Module::initialize();
        registration.emplace(&notice);
    }
    void TearDown() override { MIDI_Module::initialize(); }

    void writeFile(const QByteArray &content)
    {
        const QString path = midiSettingsPath();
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
    EXPECT_EQ(file.readAll(), QByteArray("1\n2\n-1\nIn\nKbd\nOut\non\noff\non\n"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(midiSettingsPath()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(MidiSettingsFile, LineBreaksInAPortNameAreDroppedSoTheOptionsStayInTheirLines)
{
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
        bool clockBefore;
        Values expected;
    };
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
        ClockOn = c.clockBefore;
        writeFile(c.content);
        ReadWriteMIDI(QStringLiteral("R"));
        expectHeld(c.expected);
    }
}

TEST_F(MidiSettingsFile, NoFileChangesNothing)
{
    const Values held{3, 4, 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), true, true, true};
    store(held);
    ReadWriteMIDI(QStringLiteral("R"));
    expectHeld(held);
}

TEST_F(MidiSettingsFile, AHugeLineIsCutAndLaterLinesStillCount)
{
    writeFile("1\n2\n3\n" + QByteArray(100000, 'n') + "\nK\nO\n");
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(MIDI_IN_STRING.size(), 4096);
    EXPECT_EQ(MIDI_KBD_STRING, QStringLiteral("K"));
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("O"));
}

TEST_F(MidiSettingsFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    writeFile("7\n");
    // The file's place is taken by a folder: nothing can be written there.
    const QString path = midiSettingsPath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(ReadWriteMIDI(QStringLiteral("W")));
    EXPECT_EQ(notice.messages.size(), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(MidiSettingsFile, AnotherModeDoesNothing)
{
    MIDI_IN_STRING = QStringLiteral("x");
    EXPECT_TRUE(ReadWriteMIDI(QStringLiteral("X")));
    EXPECT_FALSE(QFileInfo::exists(midiSettingsPath()));
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("x"));
}
