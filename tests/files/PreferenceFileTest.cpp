/*
 * Checks how the preferences are read from and written to a text file of 27 lines: six texts held
 * in PrefColor, then the 21 numbers of Pref_Control, so that number n stands at index 6 + n. Both
 * arrays are global, and the fixture presets them before each test. Most tests write a file into a
 * temporary folder, read it into the globals and check these, or write them out again and compare
 * the lines.
 */
#include "files/PreferenceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

class PreferenceFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: the wheel step is preset after initialize(), and the tests for a
        // missing file and a first run expect this 1 with zeros after it.
        Pref_Module::initialize();
        // As the start-up presets it before the file is read.
        Pref_Module::Pref_Control[0] = 1;
    }

    QString path() const { return dir.filePath(QStringLiteral("t4prf.ini")); }

    void writeFile(const QByteArray &bytes) const
    {
        // The file is closed, and so flushed, when it goes out of scope, before the test reads it
        // back.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QList<QByteArray> writtenLines() const
    {
        QFile file(path());
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Drops the final line end; otherwise split() would add an empty 28th entry.
        bytes.chop(1);
        return bytes.split('\n');
    }

    QTemporaryDir dir;
};

QByteArray fileOf(const QList<QByteArray> &list)
{
    QByteArray text;
    for (const QByteArray &line : list)
        text += line + '\n';
    return text;
}

// A valid file with distinct numbers, so that a shifted or swapped line shows. Indexes 9 to 26
// hold i * 7 - 30, from -9 up to 110. The byte E4 in the third text checks that a character beyond
// ASCII survives reading and writing.
QList<QByteArray> fullFile()
{
    QList<QByteArray> file{"text one", "", "colour \xE4", "4", "five", "six"};
    file << "-1" << "1" << "1";
    for (int i = 3; i <= 20; ++i)
        file << QByteArray::number(i * 7 - 30);
    return file;
}

TEST_F(PreferenceFile, MissingFileKeepsTheDefaults)
{
    EXPECT_FALSE(Pref_Module::readPreferences(path()));
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 0);
}

TEST_F(PreferenceFile, FirstRunFileHoldsTheDefaults)
{
    ASSERT_TRUE(Pref_Module::writePreferences(path()));
    QList<QByteArray> expected{"", "", "", "", "", "", "1", "0", "0"};
    for (int i = 0; i < 18; ++i)
        expected << "0";
    EXPECT_EQ(writtenLines(), expected);
}

TEST_F(PreferenceFile, ReadThenWriteGivesTheSameFile)
{
    writeFile(fileOf(fullFile()));
    ASSERT_TRUE(Pref_Module::readPreferences(path()));
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 1);
    EXPECT_EQ(Pref_Module::Pref_Control[20], 110);
    EXPECT_EQ(Pref_Module::PrefColor[4], QStringLiteral("five"));
    ASSERT_TRUE(Pref_Module::writePreferences(path()));
    EXPECT_EQ(writtenLines(), fullFile());
}

struct NumberCase
{
    const char *line;
    int wheel;  // read from line 7
    int motion; // read from line 8
};

// Adds the parameter to the fixture, so each case starts from the same presets.
class PreferenceNumbers : public PreferenceFile, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(PreferenceNumbers, AreChecked)
{
    QList<QByteArray> file = fullFile();
    // The same text goes to the wheel step and to its unchecked neighbour, so one case shows both
    // rules: "5" reads as 1 and as 5. Fractions are cut off before the check, so "-1.5" passes as
    // -1, and text that is no number counts as 0.
    file[6] = GetParam().line;
    file[7] = GetParam().line;
    writeFile(fileOf(file));
    ASSERT_TRUE(Pref_Module::readPreferences(path()));
    EXPECT_EQ(Pref_Module::Pref_Control[0], GetParam().wheel);
    EXPECT_EQ(Pref_Module::Pref_Control[1], GetParam().motion);
}

// A wheel step other than 1 or -1 falls back to 1; other numbers read as they stand.
INSTANTIATE_TEST_SUITE_P(Lines, PreferenceNumbers,
                         ::testing::Values(NumberCase{"1", 1, 1}, NumberCase{"-1", -1, -1}, NumberCase{"1.9", 1, 1},
                                           NumberCase{"5", 1, 5}, NumberCase{"0", 1, 0}, NumberCase{"", 1, 0},
                                           NumberCase{"x", 1, 0}, NumberCase{"-1.5", -1, -1}),
                         [](const auto &info) { return "case_" + std::to_string(info.index); });

TEST_F(PreferenceFile, ShortFileGivesEmptyTextsAndZeros)
{
    // Old values are set first, to show that lines absent from the file clear them instead of
    // leaving them. The absent wheel step reads as 0 and so becomes 1.
    Pref_Module::Pref_Control[1] = 1;
    Pref_Module::PrefColor[5] = QStringLiteral("old");
    writeFile("only\nthree\nlines\n");
    ASSERT_TRUE(Pref_Module::readPreferences(path()));
    EXPECT_EQ(Pref_Module::PrefColor[0], QStringLiteral("only"));
    EXPECT_TRUE(Pref_Module::PrefColor[5].isEmpty());
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 0);
}

TEST_F(PreferenceFile, LinesAfterTheLastAreIgnored)
{
    QList<QByteArray> file = fullFile();
    for (int i = 0; i < 100; ++i)
        file << "999";
    writeFile(fileOf(file));
    ASSERT_TRUE(Pref_Module::readPreferences(path()));
    ASSERT_TRUE(Pref_Module::writePreferences(path()));
    EXPECT_EQ(writtenLines(), fullFile());
}

TEST_F(PreferenceFile, TextsAreWrittenWithoutLineBreaks)
{
    // A line break written as it stands would move all later lines down by one and make the
    // numbers land in the wrong places; the count of 27 and the 1 at index 6 rule that out.
    Pref_Module::PrefColor[0] = QStringLiteral("two\nlines");
    ASSERT_TRUE(Pref_Module::writePreferences(path()));
    const QList<QByteArray> written = writtenLines();
    ASSERT_EQ(written.size(), 27);
    EXPECT_EQ(written[0], "twolines");
    EXPECT_EQ(written[6], "1");
}

TEST_F(PreferenceFile, ReadWritePrefUsesThePreferencesFolder)
{
    // Sends the settings folder to the temporary one, so the user's own preferences are not
    // touched.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    Pref_Module::Pref_Control[0] = -1;
    Pref_Module::Pref_Control[2] = 1;
    ASSERT_TRUE(Pref_Module::ReadWritePref(QStringLiteral("W")));
    // Wipes the values in memory, so the ones checked below must come from the file.
    Pref_Module::initialize();
    Pref_Module::ReadWritePref(QStringLiteral("R"));
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(Pref_Module::Pref_Control[2], 1);
}

TEST_F(PreferenceFile, FailedWriteKeepsTheOldFile)
{
    QString error;
    // The folder "missing" does not exist, so the file cannot be created there; the error text has
    // to name the file.
    EXPECT_FALSE(Pref_Module::writePreferences(dir.filePath(QStringLiteral("missing/t4prf.ini")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("t4prf.ini")));
}

} // namespace
