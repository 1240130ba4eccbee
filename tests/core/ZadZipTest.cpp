/*
 * Checks the packing of 8-bit records into bytes whose top bit is clear. Each group of up to seven
 * data bytes is sent as a header byte, which collects their top bits, followed by the low seven
 * bits of each byte. Only certain record lengths are accepted, and other lengths give an empty
 * result in both directions.
 */
#include "core/ZAD_Zip.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <random>

using TestRecords::pattern;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

QByteArray randomBytes(int n, unsigned seed)
{
    // mt19937 gives the same sequence for a given seed everywhere, so a failing seed can be run
    // again.
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(gen() & 0xFF);
    return b;
}

} // namespace

TEST(ZadZip, PacksTheDocumentedExample)
{
    // Seven bytes on their own are not an accepted length; the first group
    // of a 256-byte string shows the layout.
    QByteArray data(256, '\0');
    const QByteArray group = bytes({0x00, 0x81, 0x7F, 0xFF, 0x00, 0x00, 0x00});
    data.replace(0, 7, group);
    // Bytes 1 and 3 of the group, 0x81 and 0xFF, have their top bit set, so the header is 0x02 +
    // 0x08 = 0x0A.
    EXPECT_EQ(ZAD_Zip::PackData(data).left(8), bytes({0x0A, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x00}));
}

TEST(ZadZip, TopBitOfByte7GoesToTheSecondHeader)
{
    QByteArray data(400, '\0');
    data[7] = '\x80';
    const QByteArray packed = ZAD_Zip::PackData(data);
    // Byte 7 opens the second group, whose header follows the eight packed bytes of the first, so
    // its top bit becomes bit 0 at index 8.
    EXPECT_EQ(static_cast<unsigned char>(packed.at(8)), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(packed.at(9)), 0x00);
}

TEST(ZadZip, PackedLengths)
{
    // Each group, the short last one too, adds one header: 256 is 36 groups of 7 and 4 bytes over,
    // so 36 * 8 + 5 = 293. Of a 400-byte program only 384 bytes are packed: 54 * 8 + 7 = 439.
    const struct { int in; int out; } cases[] = {
        {400, 439}, {1024, 1171}, {256, 293}, {192, 220},
        {0, 0}, {7, 0}, {384, 0}, {399, 0}, {401, 0}, {1023, 0}, {1025, 0}, {255, 0}, {439, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ZAD_Zip::PackData(QByteArray(c.in, '\xFF')).size(), c.out) << c.in;
    EXPECT_EQ(ZAD_Zip::PackData(QByteArray(400, '\0')), QByteArray(439, '\0'));
}

TEST(ZadZip, UnpackedLengths)
{
    // 220, the packed length of a 192-byte record, is not accepted on the way back.
    const struct { int in; int out; } cases[] = {
        {439, 400}, {1171, 1024}, {293, 256},
        {0, 0}, {220, 0}, {438, 0}, {440, 0}, {1170, 0}, {1172, 0}, {292, 0}, {400, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ZAD_Zip::UnPackData(QByteArray(c.in, '\x7F')).size(), c.out) << c.in;
}

TEST(ZadZip, RoundTrips)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const QByteArray combo = randomBytes(1024, seed);
        EXPECT_EQ(ZAD_Zip::UnPackData(ZAD_Zip::PackData(combo)), combo);

        const QByteArray small = randomBytes(256, seed);
        EXPECT_EQ(ZAD_Zip::UnPackData(ZAD_Zip::PackData(small)), small);

        // A program comes back as bytes 0-383 followed by 16 zeros.
        const QByteArray program = randomBytes(400, seed);
        EXPECT_EQ(ZAD_Zip::UnPackData(ZAD_Zip::PackData(program)), program.left(384) + QByteArray(16, '\0'));
    }
    QByteArray edges(1024, '\0');
    // 146 full groups cover bytes 0 to 1021, so these two form the short last group.
    edges[1022] = '\xFF';
    edges[1023] = '\x80';
    EXPECT_EQ(ZAD_Zip::UnPackData(ZAD_Zip::PackData(edges)), edges);
}

TEST(ZadZip, ProgramTailNeverTravels)
{
    QByteArray a = pattern(400);
    QByteArray b = a;
    b.replace(384, 16, QByteArray(16, '\xEE'));
    EXPECT_EQ(ZAD_Zip::PackData(a), ZAD_Zip::PackData(b));
    // Bytes 378-383 are the last ones that travel, top bits included.
    QByteArray high(400, '\0');
    for (int i = 378; i < 384; ++i)
        high[i] = static_cast<char>(0x80 | i);
    EXPECT_EQ(ZAD_Zip::UnPackData(ZAD_Zip::PackData(high)).mid(378, 6), high.mid(378, 6));
}

TEST(ZadZip, UnpackIgnoresHeaderBitsBeyondTheShortGroup)
{
    QByteArray packed(293, '\0');
    // Index 288 is 36 * 8, just past the full groups. Bits 0 to 3 become the top bits of the last
    // four bytes, giving 0x80 each.
    packed[288] = '\x7F'; // short group header: 4 data bytes, bits 4-6 set as well
    const QByteArray data = ZAD_Zip::UnPackData(packed);
    ASSERT_EQ(data.size(), 256);
    EXPECT_EQ(data.right(4), QByteArray(4, '\x80'));
    EXPECT_EQ(data.left(252), QByteArray(252, '\0'));
}
