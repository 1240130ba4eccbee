#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"
#include "files/SettingsFile.h"
#include "core/Stores.h"
#include "files/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

// A test name from a file line: letters and digits kept, the rest spelt out.
std::string caseName(const char *line, int index)
{
    // Test names may hold only letters, digits and underscores and must differ within a suite, so
    // the index goes at the end. An empty line at index 3 gives "line_empty_3", and "-5" at index
    // 5 gives "line_minus5_5".
    std::string name = "line_";
    for (const char *c = line; *c; ++c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 127 can be.
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else
            name += *c == '-' ? "minus" : "_";
    }
    if (!*line)
        name += "empty";
    return name + "_" + std::to_string(index);
}

// Puts the line end after the last line too, as the written file has it. An empty list gives an
// empty text.
QByteArray lines(const QList<QByteArray> &list, const char *end = "\n")
{
    QByteArray text;
    for (const QByteArray &line : list)
        text += line + end;
    return text;
}

// A full 50-line settings file as another installation might have left it.
QList<QByteArray> fullFile()
{
    // The lines add up as 5 + 24 + 5 + 14 + 2 = 50. The single bytes E9 and FC and the spaces
    // around "trailing" are there to show that a read and a write leave such text unchanged.
    QList<QByteArray> file;
    file << "first reserved \xE9t\xE9" << "second reserved" << "2" << "-1" << "5";
    for (int k = 0; k < 24; ++k)
        file << ("Cat " + QByteArray::number(k) + (k == 3 ? "  trailing  " : ""));
    file << "12" << "/home/u/cubase names.txt" << "cake \xFC.ins" << "87" << "42";
    for (int i = 35; i <= 48; ++i)
        file << "";
    file << "line 49 kept" << "1";
    return file;
}

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // These values belong to the whole program and not to the fixture, so what one test reads
        // would otherwise still be set in the next.
        Declaration_Module::initialize();
        PRG_Lib_Module::CatLabel = {};
        ZZZZZ::initializeSettings();
        MIDI_Module::MIDI_IN_NUMBER = MIDI_Module::MIDI_OUT_NUMBER = MIDI_Module::MIDI_KBD_NUMBER = -1;
        MIDI_Module::XP_ON = false;
        // All four parts are set to 0, so finding 3 in the last part after a read shows that the
        // read spread the channels.
        Key_Piano_Module::MIDI_CH = {};
        Key_Piano_Module::MIDIVolume = 100;
    }

    QString path() const { return dir.filePath(QStringLiteral("Oskavell.ini")); }

    void writeFile(const QByteArray &bytes) const
    {
        // The file is closed, and so flushed, when this object goes out of scope, before a test
        // reads the path.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QList<QByteArray> writtenLines() const
    {
        QFile file(path());
        // EXPECT is used because ASSERT cannot return from a function that gives a value.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith('\n'));
        // Without taking off the last line end, the split would give an empty 51st entry and the
        // size checks for 50 would fail.
        bytes.chop(1);
        return bytes.split('\n');
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFile, MissingFileChangesNothing)
{
    // Neither the defaults 0, 1, 2, 3 nor a spread from base 4, which gives 4, 5, 6, 7, looks like
    // this, so any change by the read would show.
    Key_Piano_Module::MIDI_CH = {4, 9, 9, 9};
    EXPECT_FALSE(ZZZZZ::readSettings(path()));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 4);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[1], 9);
    EXPECT_TRUE(PRG_Lib_Module::CatLabel[0].isEmpty());
    EXPECT_TRUE(Declarations::sss[0].isEmpty());
}

TEST_F(SettingsFile, FirstRunWritesACompleteFile)
{
    // Written from the state SetUp left, with nothing read before: ports at -1, channel 0 and
    // velocity 100.
    ASSERT_TRUE(ZZZZZ::writeSettings(path()));
    const QList<QByteArray> written = writtenLines();
    ASSERT_EQ(written.size(), 50);
    EXPECT_EQ(written[0], "");
    EXPECT_EQ(written[1], "");
    EXPECT_EQ(written[2], "-1");
    EXPECT_EQ(written[3], "-1");
    EXPECT_EQ(written[4], "-1");
    EXPECT_EQ(written[29], "0");
    EXPECT_EQ(written[32], "100");
    EXPECT_EQ(written[33], "0");
    for (int i = 34; i <= 47; ++i)
        EXPECT_EQ(written[i], "") << "line " << i + 1;
    EXPECT_EQ(written[48], "");
    EXPECT_EQ(written[49], "0");
}

TEST_F(SettingsFile, ReadThenWriteGivesTheSameFile)
{
    const QList<QByteArray> original = fullFile();
    writeFile(lines(original));
    ASSERT_TRUE(ZZZZZ::readSettings(path()));

    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 2);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 5);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[23], QStringLiteral("Cat 23"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 87);
    EXPECT_TRUE(MIDI_Module::XP_ON);
    EXPECT_EQ(ZZZZZ::ReservedNumber, 42);

    ASSERT_TRUE(ZZZZZ::writeSettings(path()));
    // Compares all 50 lines, which also covers the texts and reserved lines that are not looked at
    // one by one above.
    EXPECT_EQ(writtenLines(), original);
}

TEST_F(SettingsFile, WritingNormalisesNumbersAndFlag)
{
    QList<QByteArray> file = fullFile();
    // A number is taken from the start of the line, and what follows is dropped on writing: " 7
    // ports" comes back as 7, 3.9 as 3 and 64abc as 64. An empty line gives 0, and a flag of 2 is
    // written as 1.
    file[2] = " 7 ports";
    file[29] = "3.9";
    file[32] = "64abc";
    file[33] = "";
    file[34] = "stray text in an empty line";
    file[49] = "2";
    writeFile(lines(file));
    ASSERT_TRUE(ZZZZZ::readSettings(path()));
    ASSERT_TRUE(ZZZZZ::writeSettings(path()));

    const QList<QByteArray> written = writtenLines();
    ASSERT_EQ(written.size(), 50);
    EXPECT_EQ(written[2], "7");
    EXPECT_EQ(written[29], "3");
    EXPECT_EQ(written[32], "64");
    EXPECT_EQ(written[33], "0");
    EXPECT_EQ(written[34], "");
    EXPECT_EQ(written[49], "1");
}

TEST_F(SettingsFile, LineThirtyFiveKeepsThatTheTransparencyNoticeWasGiven)
{
    struct Case
    {
        const char *line35;
        bool given;
        const char *written;
    };
    // Of these only "1" counts as given. Not given is written as an empty line, not as 0, so a
    // file from before the notice keeps its form.
    const Case cases[] = {{"", false, ""}, {"1", true, "1"}, {"0", false, ""}, {"text", false, ""}};
    for (const Case &c : cases) {
        QList<QByteArray> file = fullFile();
        file[34] = c.line35;
        writeFile(lines(file));
        ASSERT_TRUE(ZZZZZ::readSettings(path()));
        EXPECT_EQ(ZZZZZ::TransparencyNoticeGiven, c.given) << c.line35;
        ASSERT_TRUE(ZZZZZ::writeSettings(path()));
        const QList<QByteArray> written = writtenLines();
        ASSERT_EQ(written.size(), 50);
        EXPECT_EQ(written[34], QByteArray(c.written)) << c.line35;
        // The lines around it stay as they were.
        EXPECT_EQ(written[33], "42");
        EXPECT_EQ(written[35], "");
    }
    // Set while the program runs, it is written; a new start forgets it until read.
    ZZZZZ::initializeSettings();
    EXPECT_FALSE(ZZZZZ::TransparencyNoticeGiven);
    ZZZZZ::TransparencyNoticeGiven = true;
    ASSERT_TRUE(ZZZZZ::writeSettings(path()));
    EXPECT_EQ(writtenLines()[34], "1");
    // Clears the flag, which would otherwise stay set beyond this test.
    ZZZZZ::initializeSettings();
}

TEST_F(SettingsFile, AcceptsEveryLineEnd)
{
    // The plain line feed is used by the other tests.
    for (const char *end : {"\r\n", "\r"}) {
        writeFile(lines(fullFile(), end));
        ASSERT_TRUE(ZZZZZ::readSettings(path()));
        EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QStringLiteral("Cat 0")) << "line end " << QByteArray(end).toHex().data();
        EXPECT_EQ(Key_Piano_Module::MIDIVolume, 87);
        EXPECT_EQ(Declarations::sss[48], QStringLiteral("line 49 kept"));
    }
}


// The parameter is the number of lines the file has before it ends.
class SettingsShortFile : public SettingsFile, public ::testing::WithParamInterface<int>
{
};

TEST_P(SettingsShortFile, KeepsTheNotesSounding)
{
    const int count = GetParam();
    writeFile(count == 0 ? QByteArray() : lines(fullFile().mid(0, count)));
    ASSERT_TRUE(ZZZZZ::readSettings(path()));

    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_FALSE(MIDI_Module::XP_ON);
    if (count < 30) {
        EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 0);
        EXPECT_EQ(Key_Piano_Module::MIDI_CH[3], 3);
    }
    if (count < 6) {
        EXPECT_TRUE(PRG_Lib_Module::CatLabel[0].isEmpty());
    }
    ASSERT_TRUE(ZZZZZ::writeSettings(path()));
    // A file that was cut short is complete again after one write.
    EXPECT_EQ(writtenLines().size(), 50);
}

INSTANTIATE_TEST_SUITE_P(LineCounts, SettingsShortFile, ::testing::Values(0, 1, 10, 29, 32),
                         [](const auto &info) { return std::to_string(info.param) + "_lines"; });

// One text for the velocity line and the value that has to come out of it.
struct ValueCase
{
    const char *velocityLine;
    int velocity;
};

class SettingsVelocity : public SettingsFile, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(SettingsVelocity, OutOfRangeFallsBackTo100)
{
    QList<QByteArray> file = fullFile();
    // The state holds 100 before the read and 100 is also the fallback, so the rows with 1 and 127
    // are the ones that prove the line is used at all.
    file[32] = GetParam().velocityLine;
    writeFile(lines(file));
    ASSERT_TRUE(ZZZZZ::readSettings(path()));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, GetParam().velocity);
}

// The ends of the range 1 to 127 are taken, and their neighbours 0 and 128 are not. The long
// number does not fit into 32 bits and has to fall back as well, not wrap round into the range.
INSTANTIATE_TEST_SUITE_P(Lines, SettingsVelocity,
                         ::testing::Values(ValueCase{"1", 1}, ValueCase{"127", 127}, ValueCase{"0", 100},
                                           ValueCase{"", 100}, ValueCase{"128", 100}, ValueCase{"-5", 100},
                                           ValueCase{"99999999999", 100}, ValueCase{"loud", 100}),
                         [](const auto &info) { return caseName(info.param.velocityLine, static_cast<int>(info.index)); });

struct ChannelCase
{
    const char *channelLine;
    // The channels expected for the four parts, counted from 0.
    std::array<int, 4> parts;
};

class SettingsChannel : public SettingsFile, public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(SettingsChannel, SetsThePartChannels)
{
    // A 7 left after the read marks a part that the read did not touch.
    Key_Piano_Module::MIDI_CH = {7, 7, 7, 7};
    QList<QByteArray> file = fullFile();
    // The base goes to part 0, and the others follow one by one if they all fit: 12 gives 12 to
    // 15. With 13 the last part would need 16, so parts 1 to 3 stay as they were.
    file[29] = GetParam().channelLine;
    writeFile(lines(file));
    ASSERT_TRUE(ZZZZZ::readSettings(path()));
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ(Key_Piano_Module::MIDI_CH[static_cast<size_t>(part)], GetParam().parts[static_cast<size_t>(part)])
            << "part " << part;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsChannel,
    ::testing::Values(ChannelCase{"0", {0, 1, 2, 3}}, ChannelCase{"12", {12, 13, 14, 15}},
                      ChannelCase{"13", {13, 7, 7, 7}}, ChannelCase{"15", {15, 7, 7, 7}},
                      // Outside 0-15: the default base channel.
                      ChannelCase{"16", {0, 1, 2, 3}}, ChannelCase{"-1", {0, 1, 2, 3}},
                      ChannelCase{"200", {0, 1, 2, 3}}),
    [](const auto &info) { return caseName(info.param.channelLine, static_cast<int>(info.index)); });

TEST_F(SettingsFile, DriverFlagReadsAnyNumberButZeroAsSet)
{
    // "1.5" and "2" count as set, so the flag is not compared with 1. An empty line reads as zero.
    const QList<std::pair<QByteArray, bool>> cases = {{"2", true}, {"1.5", true}, {"1", true}, {"0", false}, {"", false}};
    for (const auto &[line, set] : cases) {
        QList<QByteArray> file = fullFile();
        file[49] = line;
        writeFile(lines(file));
        ASSERT_TRUE(ZZZZZ::readSettings(path()));
        EXPECT_EQ(MIDI_Module::XP_ON, set) << line.constData();
    }
}

TEST_F(SettingsFile, TextsAreWrittenWithoutLineBreaks)
{
    // A line break inside a text would push all later lines down, and the next read would take
    // each value from the wrong place.
    PRG_Lib_Module::CatLabel[3] = QStringLiteral("Str\nin\r\ngs");
    Declaration_Module::CubasePatchFileName = QStringLiteral("a\nb");
    ASSERT_TRUE(ZZZZZ::writeSettings(path()));
    const QList<QByteArray> written = writtenLines();
    ASSERT_EQ(written.size(), 50);
    // Category 3 stands at index 5 + 3 = 8. The velocity still found at index 32 shows that
    // nothing was moved.
    EXPECT_EQ(written[8], "Strings");
    EXPECT_EQ(written[30], "ab");
    EXPECT_EQ(written[32], "100");
}

TEST_F(SettingsFile, ReadWriteIniUsesThePreferencesFolder)
{
    // Set before the folder is asked for, and the remembered path is cleared, so that the folder
    // is worked out anew inside the temporary one and not in the user's own.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    Declarations::app_pref_path.clear();
    const QString folder = ZZZZZ::preferencesFolder();
    EXPECT_TRUE(folder.startsWith(dir.path()));
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QDir(folder).exists());

    Key_Piano_Module::MIDIVolume = 55;
    PRG_Lib_Module::CatLabel[0] = QStringLiteral("Mine");
    ASSERT_TRUE(ZZZZZ::ReadWriteIni(QStringLiteral("W")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Oskavell.ini")));

    // Changed after writing, so that 55 and "Mine" can only come back through a read.
    Key_Piano_Module::MIDIVolume = 100;
    PRG_Lib_Module::CatLabel[0].clear();
    // A letter other than R or W must leave the state alone: the file holds 55, yet the velocity
    // stays 100.
    ZZZZZ::ReadWriteIni(QStringLiteral("X"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    ZZZZZ::ReadWriteIni(QStringLiteral("R"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 55);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[0], QStringLiteral("Mine"));
}

TEST_F(SettingsFile, OpenFileGivesEmptyForMissingOrEmptyFiles)
{
    EXPECT_TRUE(ZZZZZ::Open_File(dir.filePath(QStringLiteral("none"))).isEmpty());
    EXPECT_TRUE(ZZZZZ::Open_File(QString()).isEmpty());
    // A folder exists but cannot be read as a file, and gives empty bytes like a missing one.
    EXPECT_TRUE(ZZZZZ::Open_File(dir.path()).isEmpty());
    writeFile(QByteArray());
    EXPECT_TRUE(ZZZZZ::Open_File(path()).isEmpty());
    // The length is given because the data start with a zero byte, at which a plain C string would
    // end. The CR LF at the end checks that line ends are not translated.
    const QByteArray data("\x00\x01\xF0 data\r\n", 10);
    writeFile(data);
    EXPECT_EQ(ZZZZZ::Open_File(path()), data);
}

TEST_F(SettingsFile, SaveSettingsReplacesTheWholeFile)
{
    writeFile("a much longer old content");
    ASSERT_TRUE(ZZZZZ::Save_Settings(path(), "new"));
    // A zero byte is put in front of the text, so 4 bytes are left. Nothing of the longer old
    // content may remain behind them.
    EXPECT_EQ(ZZZZZ::Open_File(path()), QByteArray("\0new", 4));
}

TEST_F(SettingsFile, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // A name at the length limit leaves no room for the temporary file.
    const QString longPath = dir.filePath(QString(250, QLatin1Char('s')));
    {
        QFile old(longPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old data");
    }
    EXPECT_FALSE(ZZZZZ::Save_Settings(longPath, "new data"));
    EXPECT_EQ(ZZZZZ::Open_File(longPath), "old data");

    QString error;
    // The folder is missing, so the write fails, and the error text has to name the file.
    EXPECT_FALSE(ZZZZZ::writeSettings(dir.filePath(QStringLiteral("no/such/folder/Oskavell.ini")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Oskavell.ini")));
}

} // namespace
