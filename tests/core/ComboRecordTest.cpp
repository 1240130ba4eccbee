/*
 * Checks the 1024-byte combo record, made of four voices of 256 bytes, and the exchange of sound
 * data with program layers. GetVoice and GetLayer take out an image of 184 bytes, and SetVoice and
 * SetLayer write one back but skip some of its bytes. The tests fill records with patterns and
 * compare byte by byte, so a write outside the intended range shows up.
 */
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using TestRecords::pattern;

namespace {

Rodev_Combo filled(const QByteArray &data)
{
    Rodev_Combo c;
    c.SetData(data);
    return c;
}

// Of the 184 image bytes, 99, 100 and 111 to 119 are not written to the target. Category byte 117
// lies in that gap, and the name starts at 184, so a voice keeps both when its sound is replaced.
bool isImageByte(int offset)
{
    return offset <= 98 || (offset >= 101 && offset <= 110) || (offset >= 120 && offset <= 183);
}

} // namespace

TEST(ComboRecord, GetVoiceByVoiceId)
{
    const Rodev_Combo c = filled(pattern(1024));
    // Ids 0x200 to 0x500 select the voices in steps of 256 bytes, so 0x400 starts at 512. Unknown
    // ids read the first voice.
    const struct { int id; int start; } cases[] = {
        {0x200, 0}, {0x300, 256}, {0x400, 512}, {0x500, 768}, {0x600, 0}, {0, 0}, {0x100, 0}};
    for (const auto &v : cases)
        EXPECT_EQ(c.GetVoice(v.id), pattern(1024).mid(v.start, 184)) << std::hex << v.id;
}

TEST(ComboRecord, SetVoiceCopiesImageBytesAndKeepsTheRest)
{
    Rodev_Combo c = filled(QByteArray(1024, '\0'));
    c.SetVoice(0x300, QByteArray(184, '\x66'));
    for (int i = 0; i < 1024; ++i) {
        const bool copied = i >= 256 && i < 512 && isImageByte(i - 256);
        EXPECT_EQ(c.byteAt(i), copied ? 0x66 : 0) << i;
    }
}

TEST(ComboRecord, SetVoiceIgnoresWrongSizeOrId)
{
    // Writing is stricter than reading: an unknown id changes nothing instead of falling back to
    // the first voice. The last case is decimal 200, not 0x200.
    const struct { int size; int id; } cases[] = {{183, 0x300}, {185, 0x300}, {184, 0x600}, {184, 0x100}, {184, 200}};
    for (const auto &c : cases) {
        Rodev_Combo combo = filled(QByteArray(1024, '\0'));
        combo.SetVoice(c.id, QByteArray(c.size, '\x66'));
        EXPECT_EQ(combo.Data, QByteArray(1024, '\0')) << c.size << " " << c.id;
    }
}

TEST(ComboRecord, ImagesMoveBetweenProgramLayersAndVoices)
{
    Rodev_program program;
    program.SetData(pattern(400, 3));
    Rodev_Combo combo = filled(pattern(1024, 5));
    const QByteArray comboBefore = combo.GetData();
    combo.SetVoice(0x500, program.GetLayer(200));
    for (int offset = 0; offset < 256; ++offset) {
        // The program index stays within its 400 bytes, because it is used only for image bytes:
        // at most 200 + 183 = 383.
        const char expected = isImageByte(offset) ? program.Data.at(200 + offset) : comboBefore.at(768 + offset);
        EXPECT_EQ(combo.Data.at(768 + offset), expected) << offset;
    }

    const QByteArray programBefore = program.GetData();
    program.SetLayer(0, combo.GetVoice(0x400));
    for (int offset = 0; offset < 200; ++offset) {
        const char expected = isImageByte(offset) ? comboBefore.at(512 + offset) : programBefore.at(offset);
        EXPECT_EQ(program.Data.at(offset), expected) << offset;
    }
}

TEST(ComboRecord, VoiceNames)
{
    Rodev_Combo c = filled(QByteArray(1024, '\0'));
    c.SetName("Pad Combo");
    EXPECT_EQ(c.VoiceName(0x200), c.Name());
    EXPECT_EQ(c.VoiceName(0x200), QByteArray("Pad Combo       "));

    c.SetVoiceName(0x400, "Lead!");
    // A voice name sits 184 bytes into its voice: 512 + 184 = 696.
    EXPECT_EQ(c.Data.mid(696, 16), QByteArray("Lead!           "));
    EXPECT_EQ(c.VoiceName(0x400), QByteArray("Lead!           "));

    const QByteArray before = c.GetData();
    // Id 0x200 reads the combo's own name but cannot write it; that takes SetName.
    c.SetVoiceName(0x200, "Ignored");
    c.SetVoiceName(0x700, "Ignored");
    EXPECT_EQ(c.Data, before);

    // Long names are cut to 16 bytes, and an empty one becomes 16 spaces, so no part of the old
    // name is left.
    c.SetVoiceName(0x300, "Voice Two Is Too Long");
    c.SetVoiceName(0x500, "");
    EXPECT_EQ(c.Data.mid(440, 16), QByteArray("Voice Two Is Too"));
    EXPECT_EQ(c.Data.mid(952, 16), QByteArray(16, ' '));
}

TEST(ComboRecord, OkOnlyFor1024Bytes)
{
    const struct { int size; bool ok; } cases[] = {{0, false}, {400, false}, {1023, false}, {1024, true}, {1025, false}};
    for (const auto &c : cases) {
        Rodev_Combo combo = filled(QByteArray(c.size, '\0'));
        EXPECT_EQ(combo.OK(), c.ok) << c.size;
    }
}

TEST(ComboRecord, SetCatChangesByte117Only)
{
    Rodev_Combo c = filled(pattern(1024));
    // The category of the combo is that of its first voice area; the bytes at 117 of the other
    // voices must stay as they were.
    c.SetCat(23);
    QByteArray expected = pattern(1024);
    expected[117] = 23;
    EXPECT_EQ(c.Data, expected);
    EXPECT_EQ(c.Cat(), 23);
}

TEST(ComboRecord, InitializeGivesTheInitialComboWithBlankName)
{
    Rodev_Combo c;
    // Starts from a record without data, so INITIALIZE has to supply all 1024 bytes for OK() to
    // hold.
    c.INITIALIZE();
    EXPECT_TRUE(c.OK());
    EXPECT_EQ(c.Name(), QByteArray(16, ' '));
    // Voices 2-4 keep their factory names.
    EXPECT_EQ(c.VoiceName(0x300), QByteArray("Voice 2         "));
    EXPECT_EQ(c.VoiceName(0x500), QByteArray("Voice 4         "));
}
