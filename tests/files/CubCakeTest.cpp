/*
 * Checks the two patch-name exports, a Cubase script and a Cakewalk instrument file, line by line
 * against names the fixture puts into the program banks. The Create...Scr calls return the text
 * alone. The Create...File calls take their target from the file names in Declaration_Module,
 * write it there and also hand the text back, so the tests can compare text, file and messages.
 * Banks A to C are exported; bank D is named as well, so that its absence can be seen.
 */
#include "BankFilesFixture.h"
#include "FileTestHelpers.h"

#include "core/Stores.h"
#include "files/CubCake.h"
#include "support/FakeFileDialogs.h"

#include <gtest/gtest.h>

namespace {

// Program n of bank b is named "<letter>-<n> name", blank-padded to 16.
QByteArray knownName(int bank, int slot)
{
    return (QByteArray(1, static_cast<char>('A' + bank)) + '-' + QByteArray::number(slot) + " name")
        .leftJustified(16, ' ');
}

// The text must end with a line end: split then yields one empty entry after it, and removeLast
// drops that entry. Without the final line end a real line would be dropped and the line counts
// below would fail too.
QList<QByteArray> linesOf(const QByteArray &text)
{
    // Every line ends with NL, the last one included.
    EXPECT_TRUE(text.endsWith(CubCake::NL()));
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    return lines;
}

// Pads with zeros on the left, so 1 gives "001" and 128 stays "128".
QByteArray threeDigits(int n)
{
    return QByteArray::number(n).rightJustified(3, '0');
}

} // namespace

class PatchNameExports : public BankFilesFixture
{
protected:
    void SetUp() override
    {
        // Must come before the loop: the base fills the banks, and SetName needs a record in every
        // slot it is called on.
        BankFilesFixture::SetUp();
        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 128; ++s)
                Declaration_Module::EVL_PROG[b][s]->SetName(knownName(b, s));
    }
};

TEST_F(PatchNameExports, CubaseScriptOfAKnownBank)
{
    const QList<QByteArray> lines = linesOf(CubCake::CreateCubScr());
    // 13 head lines, 3 banks of 105 lines and the closing "[end]" make 329.
    ASSERT_EQ(lines.size(), 329);
    const QList<QByteArray> head = {
        "[cubase parse file]",
        "[parser version 0001]",
        "",
        "[creators first name]Brellwick Rodev",
        "[creators last name]https://rodev.example.org/",
        "[device manufacturer]Waldorf",
        "[device name]ZAD Rodev",
        "[script name]ZAD Rodev",
        "[script version]version 1.00",
        "",
        "[define patchnames]",
        "",
        "[mode] Programs",
    };
    EXPECT_EQ(lines.mid(0, 13), head);
    EXPECT_EQ(lines.last(), QByteArray("[end]"));

    // Each bank's segment: 105 lines, four groups of 25 programs, 1-100 only.
    for (int b = 0; b < 3; ++b) {
        // A segment is one bank heading plus four groups of 26 lines, a group heading and its 25
        // programs. For b = 1, g = 2, k = 4 the segment starts at index 118, the group heading
        // "[g2] B051 - B075" is at 171, and program 54 is at 176 as "[p3, 54, 0, 1] B055  " and
        // its name. The number in the brackets counts from 0, the label from 1.
        const char L = static_cast<char>('A' + b);
        const int first = 13 + 105 * b;
        EXPECT_EQ(lines[first], QByteArray("[g1] Programs ") + L) << b;
        for (int g = 0; g < 4; ++g) {
            const int heading = first + 1 + 26 * g;
            // Only the first group heading of a bank has the wider gap after its tag.
            const QByteArray tag = g == 0 ? "[g2]        " : "[g2] ";
            EXPECT_EQ(lines[heading], tag + L + threeDigits(25 * g + 1) + " - " + L + threeDigits(25 * g + 25));
            for (int k = 0; k < 25; ++k) {
                const int p = 25 * g + k;
                EXPECT_EQ(lines[heading + 1 + k], "[p3, " + QByteArray::number(p) + ", 0, " + QByteArray::number(b)
                                                      + "] " + L + threeDigits(p + 1) + "  " + knownName(b, p));
            }
        }
    }
    EXPECT_EQ(lines[13 + 105 + 2], "[p3, 0, 0, 1] B001  " + knownName(1, 0));
    const QByteArray all = CubCake::CreateCubScr();
    // A101 would be the label of program index 100, the first one past the four groups. The stored
    // names can't match it, as they have a dash after the letter.
    EXPECT_FALSE(all.contains("A101"));
    EXPECT_FALSE(all.contains(knownName(3, 0)));
}

TEST_F(PatchNameExports, CakewalkFileOfAKnownBank)
{
    const QList<QByteArray> lines = linesOf(CubCake::CreateCakeScr());
    ASSERT_EQ(lines.size(), 409);
    const QByteArray rule = "; " + QByteArray(70, '-');
    // The numbers count lines from 1, as a text editor does, so the check below subtracts 1.
    const std::pair<int, QByteArray> fixed[] = {
        {1, rule}, {2, ""}, {3, ""}, {4, ".Patch Names"}, {5, ""},
        {6, "[ZAD Rodev Program Bank A]"}, {135, ""}, {136, "[ZAD Rodev Program Bank B]"}, {265, ""},
        {266, "[ZAD Rodev Program Bank C]"}, {395, ""}, {396, ""}, {397, rule}, {398, ""}, {399, ""},
        {400, ".Instrument Definitions"}, {401, ""}, {402, "[ZAD Rodev Programs]"},
        {403, "Patch[0]=ZAD Rodev Program Bank A"}, {404, "Patch[1]=ZAD Rodev Program Bank B"},
        {405, "Patch[2]=ZAD Rodev Program Bank C"}, {406, "[ZAD Rodev Multies]"},
        {407, "Patch[4192]=ZAD Rodev Multi Bank"}, {408, ""}, {409, ""},
    };
    for (const auto &[number, text] : fixed)
        EXPECT_EQ(lines[number - 1], text) << "line " << number;
    // One line per program, all 128 of banks A-C, one blank before the name.
    for (int b = 0; b < 3; ++b) {
        const char L = static_cast<char>('A' + b);
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ(lines[6 + 130 * b + n], QByteArray::number(n) + '=' + L + threeDigits(n + 1) + ' ' + knownName(b, n));
    }
    // Unlike the Cubase script, this file goes on past program 100. The key counts from 0 and the
    // label from 1, so key 100 belongs to A101.
    EXPECT_TRUE(lines.contains("100=A101 " + knownName(0, 100)));
    EXPECT_EQ(lines[393], "127=C128 " + knownName(2, 127));
    EXPECT_FALSE(CubCake::CreateCakeScr().contains(knownName(3, 5)));
}

TEST_F(PatchNameExports, NamesStandAsStoredExceptCharactersThatWouldBreakALine)
{
    auto &bankA = Declaration_Module::EVL_PROG[0];
    bankA[0]->SetName(QByteArray("a=b]c  ", 7));
    // Each control character, 0x7F included, becomes one question mark, while 0xE9 stays. The name
    // keeps its 13 characters and is then padded to 16.
    bankA[1]->SetName(QByteArray("Two\nLines\r\x01\x7F\xE9", 13));
    const QByteArray cubase = CubCake::CreateCubScr();
    const QByteArray cake = CubCake::CreateCakeScr();
    // A line feed let through from the name would raise these counts.
    EXPECT_EQ(linesOf(cubase).size(), 329);
    EXPECT_EQ(linesOf(cake).size(), 409);
    const QByteArray kept = QByteArray("a=b]c").leftJustified(16, ' ');
    const QByteArray replaced = QByteArray("Two?Lines???\xE9").leftJustified(16, ' ');
    EXPECT_TRUE(cubase.contains("A001  " + kept + CubCake::NL()));
    EXPECT_TRUE(cake.contains("0=A001 " + kept + CubCake::NL()));
    EXPECT_TRUE(cubase.contains("A002  " + replaced + CubCake::NL()));
    EXPECT_TRUE(cake.contains("1=A002 " + replaced + CubCake::NL()));
}

// The files are plain text for other programs: they start with their first
// line, without the zero byte that starts the program's own files.
TEST_F(PatchNameExports, BothFilesAreWrittenWholeAsPlainTextAndReplaceAnEarlierOne)
{
    const QString cubPath = path("Rodev Names.txt");
    const QString cakePath = path("Rodev Names.ins");
    // The earlier file is far longer than the new text, so a write that did not cut it off would
    // leave a tail of x behind.
    ASSERT_TRUE(FileTest::writeRaw(cakePath, QByteArray(100000, 'x')));
    Declaration_Module::CubasePatchFileName = cubPath;
    Declaration_Module::CakePatchFileName = cakePath;

    QByteArray script;
    ASSERT_TRUE(CubCake::CreateCubFile(script, true));
    EXPECT_EQ(script, CubCake::CreateCubScr());
    EXPECT_EQ(FileTest::readAll(cubPath), script);
    EXPECT_TRUE(FileTest::readAll(cubPath).startsWith("[cubase parse file]"));
    // Starts as the opposite of the expected result, so the call itself must set it; the failure
    // test does the same with true.
    bool written = false;
    const QByteArray cake = CubCake::CreateCakeFile(&written);
    EXPECT_TRUE(written);
    EXPECT_EQ(cake, CubCake::CreateCakeScr());
    EXPECT_EQ(FileTest::readAll(cakePath), cake);
    EXPECT_TRUE(FileTest::readAll(cakePath).startsWith("; ---"));
    EXPECT_EQ(dialogs.messages,
              QStringList({QStringLiteral("Cubase script created in: \n") + cubPath,
                           QStringLiteral("Cakewalk Instrument File created in: \n") + cakePath}));

    // Twice without a change: the same files; without the report flag, no message.
    dialogs.messages.clear();
    ASSERT_TRUE(CubCake::CreateCubFile(script, false));
    EXPECT_EQ(FileTest::readAll(cubPath), CubCake::CreateCubScr());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PatchNameExports, AFailedWriteSaysInvalidPathAndKeepsTheText)
{
    // The parent folders don't exist, which makes the write fail; the last check on this path
    // shows that the export doesn't create them.
    Declaration_Module::CubasePatchFileName = path("missing/folder/Names.txt");
    Declaration_Module::CakePatchFileName = path("missing/folder/Names.ins");
    QByteArray script;
    EXPECT_FALSE(CubCake::CreateCubFile(script, true));
    EXPECT_EQ(script, CubCake::CreateCubScr());
    bool written = true;
    EXPECT_EQ(CubCake::CreateCakeFile(&written), CubCake::CreateCakeScr());
    EXPECT_FALSE(written);
    EXPECT_EQ(dialogs.messages,
              QStringList({QStringLiteral("Invalid Path\nUse PatchView's File Menu to set new path to Cubase script"),
                           QStringLiteral("Invalid Path\nUse PatchView's File Menu to set new path to Cakewalk INS")}));
    EXPECT_FALSE(QFileInfo::exists(path("missing")));

    // A Cakewalk file name under 10 bytes writes nothing and gives nothing.
    dialogs.messages.clear();
    Declaration_Module::CakePatchFileName = QStringLiteral("a.ins");
    EXPECT_TRUE(CubCake::CreateCakeFile().isEmpty());
    // The name has no folder, so this looks in the working directory, where such a file would have
    // landed.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("a.ins")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
