/*
 * Exercises the program record, a block meant to be 400 bytes, through its setters and getters,
 * and then reads the raw block to see which bytes moved. The name sits at 184 to 199 and the
 * category at 117. Layer A starts at 0 and layer B at 200, with the same offsets inside each. Most
 * tests fill the block with a constant or a pattern first, so that a stray write shows as a
 * changed byte.
 */
#include "core/Rodev_program.h"
#include "core/Stores.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using TestRecords::pattern;

namespace {

// SetData takes a block of another length as it is, which the tests for short and overlong blocks
// rely on.
Rodev_program filled(const QByteArray &data)
{
    Rodev_program p;
    p.SetData(data);
    return p;
}

} // namespace

TEST(ProgramRecord, SetNamePadsOrCutsToSixteenBytes)
{
    struct Case { QByteArray name; QByteArray stored; };
    const Case cases[] = {
        {"Bass", "Bass            "},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"", "                "},
        {"\x01\xFF", QByteArray("\x01\xFF", 2) + QByteArray(14, ' ')},
    };
    for (const Case &c : cases) {
        // The filler 0x11 occurs in none of the stored names, so the three slices below (184 + 16
        // + 200 = 400 bytes) show both the name and any write beside it.
        Rodev_program p = filled(QByteArray(400, '\x11'));
        p.SetName(c.name);
        EXPECT_EQ(p.Name(), c.stored) << c.name.toStdString();
        EXPECT_EQ(p.Data.mid(184, 16), c.stored);
        EXPECT_EQ(p.Data.left(184), QByteArray(184, '\x11'));
        EXPECT_EQ(p.Data.mid(200), QByteArray(200, '\x11'));
    }
}

TEST(ProgramRecord, SetCatReplacesTheBlockAndOnlyByte117)
{
    Rodev_program p = filled(pattern(400));
    // QByteArray shares its storage until one side is written, so this copy would change with the
    // record if SetCat wrote through a raw pointer without detaching.
    const QByteArray before = p.GetData();
    p.SetCat(5);
    EXPECT_EQ(p.Cat(), 5);
    EXPECT_EQ(p.Data.size(), 400);
    EXPECT_EQ(before.at(117), pattern(400).at(117)); // the earlier copy keeps the old category
    QByteArray expected = pattern(400);
    expected[117] = 5;
    EXPECT_EQ(p.Data, expected);
}

TEST(ProgramRecord, RecordWithoutBlock)
{
    Rodev_program p;
    EXPECT_FALSE(p.OK());
    EXPECT_TRUE(p.Data.isEmpty());
    EXPECT_EQ(p.Cat(), 0);
    EXPECT_TRUE(p.Name().isEmpty());
    // Writers never reach past the end of the block.
    p.SetName("Name");
    p.SetCat(3);
    p.SetLayer(0, QByteArray(184, '\x01'));
    EXPECT_TRUE(p.Data.isEmpty());
}

TEST(ProgramRecord, OkOnlyForExactly400Bytes)
{
    const struct { int size; bool ok; } cases[] = {{0, false}, {399, false}, {400, true}, {401, false}, {1024, false}};
    for (const auto &c : cases) {
        Rodev_program p = filled(QByteArray(c.size, '\0'));
        EXPECT_EQ(p.OK(), c.ok) << c.size;
    }
}

TEST(ProgramRecord, ShortBlockReadsWhatExistsAndWritesNothingPastItsEnd)
{
    // With 190 bytes the block ends inside the name: bytes 184 to 189 are its first six. Layer A's
    // 184 bytes are all there, while layer B would start past the end.
    Rodev_program p = filled(pattern(190));
    EXPECT_EQ(p.Name(), pattern(190).mid(184));
    EXPECT_EQ(p.Cat(), static_cast<unsigned char>(pattern(190).at(117)));
    EXPECT_EQ(p.GetLayer(0).size(), 184);
    EXPECT_TRUE(p.GetLayer(200).isEmpty());
    p.SetName("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(p.Data.size(), 190);
    EXPECT_EQ(p.Data.mid(184), QByteArray("ABCDEF"));

    // The last index here is 116, so the category byte at 117 is the first one missing: the write
    // is dropped and the read gives 0.
    Rodev_program tiny = filled(QByteArray(117, '\x02'));
    tiny.SetCat(9);
    EXPECT_EQ(tiny.Data, QByteArray(117, '\x02'));
    EXPECT_EQ(tiny.Cat(), 0);
}

TEST(ProgramRecord, SetLayerCopiesSoundAndSequenceOnly)
{
    Rodev_program p = filled(QByteArray(400, '\0'));
    const QByteArray image(184, '\x55');
    p.SetLayer(200, image);
    for (int i = 0; i < 400; ++i) {
        const int offset = i - 200;
        // The test for i >= 200 is needed because offset is negative for the first 200 bytes and
        // would pass offset <= 98. Skipped offsets are 99, 100 and 111 to 119, so bytes 299 and
        // 300 stay 0 while 301 becomes 0x55.
        const bool copied = i >= 200 && ((offset <= 98) || (offset >= 101 && offset <= 110) || (offset >= 120 && offset <= 183));
        EXPECT_EQ(p.byteAt(i), copied ? 0x55 : 0) << "byte " << i;
    }
}

TEST(ProgramRecord, SetLayerIgnoresWrongImageSizeOrBase)
{
    // Each row breaks one condition only: an image one byte short or long with a good base, or a
    // good image with a base where no layer starts.
    const struct { int size; int base; } cases[] = {{183, 200}, {185, 200}, {184, 100}, {184, 199}, {184, -200}};
    for (const auto &c : cases) {
        Rodev_program p = filled(QByteArray(400, '\0'));
        p.SetLayer(c.base, QByteArray(c.size, '\x55'));
        EXPECT_EQ(p.Data, QByteArray(400, '\0')) << c.size << " " << c.base;
    }
}

TEST(ProgramRecord, LayerAToLayerBKeepsKeyModeKnobsCategoryAndName)
{
    Rodev_program p = filled(pattern(400));
    const QByteArray before = p.GetData();
    p.SetLayer(200, p.GetLayer(0));
    // The image ends at offset 183, so the loop runs on to 199 to show that bytes 384 to 399 also
    // keep their old values.
    for (int offset = 0; offset < 200; ++offset) {
        const bool copied = offset <= 98 || (offset >= 101 && offset <= 110) || (offset >= 120 && offset <= 183);
        EXPECT_EQ(p.Data.at(200 + offset), copied ? before.at(offset) : before.at(200 + offset)) << offset;
    }
    EXPECT_EQ(p.Data.left(200), before.left(200));
}

TEST(ProgramRecord, CopyFromIsIndependent)
{
    Rodev_program source = filled(pattern(400));
    Rodev_program copy;
    // The two labels differ, so the last check can tell that CopyFrom takes the block and leaves
    // BnPr alone.
    copy.BnPr = QStringLiteral("B:007");
    source.BnPr = QStringLiteral("A:001");
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Data, source.Data);
    source.SetName("Changed");
    // Writes straight into the block as well as through a setter; neither may reach the copy.
    source.Data[3] = 'x';
    EXPECT_EQ(copy.Data, pattern(400));
    EXPECT_EQ(copy.BnPr, QStringLiteral("B:007"));
}

TEST(ProgramRecord, SequenceTempoAndClockAccessors)
{
    const Rodev_program p = filled(pattern(400));
    EXPECT_EQ(p.Sequence1(), pattern(400).mid(120, 64));
    EXPECT_EQ(p.Sequence2(), pattern(400).mid(320, 64));
    EXPECT_EQ(p.BPM1(), p.byteAt(101));
    EXPECT_EQ(p.ClockDiv1(), p.byteAt(102));
    EXPECT_EQ(p.BPM2(), p.byteAt(301));
    EXPECT_EQ(p.ClockDiv2(), p.byteAt(302));
    // Template items stay 82 bytes: name, sequence, tempo and clock divide.
    EXPECT_EQ((p.Name() + p.Sequence1() + char(p.BPM1()) + char(p.ClockDiv1())).size(), 82);
}

TEST(ProgramRecord, CategoryNamesEveryByteValue)
{
    // The labels are a table shared by the whole program. Index 255 matters because the stored
    // byte 0xFF would read as -1 if it were taken as a signed char.
    PRG_Lib_Module::CatLabel[5] = QStringLiteral("Bass");
    PRG_Lib_Module::CatLabel[255] = QStringLiteral("Last");
    Rodev_program p = filled(QByteArray(400, '\0'));
    p.SetCat(5);
    EXPECT_EQ(p.Category(), QStringLiteral("Bass"));
    p.SetCat(255);
    EXPECT_EQ(p.Category(), QStringLiteral("Last"));
    // Empties the shared table by hand, as no fixture does it here; labels left behind would be
    // visible to later tests.
    PRG_Lib_Module::CatLabel = {};
}

TEST(ProgramRecord, InitializeGivesTheInitialProgramWithBlankName)
{
    Rodev_program p;
    p.INITIALIZE();
    EXPECT_TRUE(p.OK());
    EXPECT_EQ(p.Name(), QByteArray(16, ' '));
    EXPECT_EQ(p.Cat(), 0);
    // The initial program sounds: oscillators on, program volume up.
    EXPECT_GT(p.byteAt(41), 0);
    EXPECT_EQ(p.byteAt(2), 1);
}
