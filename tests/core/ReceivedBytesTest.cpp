#include "core/ReceivedBytes.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

TEST(ReceivedBytes, NeverReadsPastEitherEnd)
{
    const QByteArray bytes = hex("F0 01 80");
    const ReceivedBytes in(bytes);
    EXPECT_EQ(in.at(0), 0xF0);
    EXPECT_EQ(in.at(2), 0x80);
    EXPECT_EQ(in.at(3), -1);
    EXPECT_EQ(in.at(-1), -1);
    EXPECT_EQ(in.last(), 0x80);
    const QByteArray none;
    EXPECT_EQ(ReceivedBytes(none).last(), -1);
    EXPECT_TRUE(in.isData(1));
    EXPECT_FALSE(in.isData(2)); // a status byte
    EXPECT_FALSE(in.isData(3)); // past the end
    EXPECT_TRUE(in.dataBetween(1, 2));
    EXPECT_FALSE(in.dataBetween(1, 3));
    EXPECT_TRUE(in.startsWith({0xF0, 0x01}));
    EXPECT_FALSE(in.startsWith({0xF0, 0x01, 0x80, 0x00})); // longer than the bytes
}

TEST(ReceivedBytes, AWholeSysexMessage)
{
    struct Case
    {
        const char *bytes;
        qsizetype minimum;
        bool whole;
    };
    const Case cases[] = {
        {"F0 01 26 30 F7", 5, true},
        {"F0 01 26 30 F7", 6, false}, // shorter than asked
        {"F0 F7", 2, true},
        {"F0", 1, false},              // F0 alone is no message
        {"F0 01 26 30", 2, false},     // no F7
        {"01 26 30 F7", 2, false},     // no F0
        {"F0 01 A6 30 F7", 2, false},  // a status byte inside
        {"F0 01 26 F7 F7", 2, false},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = hex(c.bytes);
        EXPECT_EQ(ReceivedBytes(bytes).isSysex(c.minimum), c.whole) << c.bytes << " min " << c.minimum;
    }
}

TEST(ReceivedBytes, DataBetweenFindsAStatusByteAnywhereInALongStretch)
{
    // Long stretches are checked eight bytes at a time: a status byte in
    // any of those words, or in the bytes after the last whole word, counts.
    const QByteArray data(21, '\x7F');
    ASSERT_TRUE(ReceivedBytes(data).dataBetween(0, data.size()));
    for (qsizetype at = 0; at < data.size(); ++at) {
        QByteArray bytes = data;
        bytes[at] = '\x80';
        const ReceivedBytes in(bytes);
        EXPECT_FALSE(in.dataBetween(0, bytes.size())) << "status byte at " << at;
        EXPECT_TRUE(in.dataBetween(at + 1, bytes.size())) << "stretch after " << at;
        EXPECT_TRUE(in.dataBetween(0, at)) << "stretch before " << at;
    }
}
