/*
 * Checks the sysex messages built from program and combo records. Most tests fill a record from a
 * repeatable pattern, hand it to the dump and edit builders and compare what comes back, down to
 * the head, the packed record and the closing 0xF7. The others cover records of the wrong size,
 * for which a builder returns an empty message, and record bytes or arguments that leave no trace
 * in the message.
 */
#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "core/ZAD_Zip.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using TestRecords::pattern;

class DumpMessages : public ::testing::Test
{
protected:
    void SetUp() override { TestRecords::resetStores(); }
};

// Each length is head, packed bytes and end byte: a program gives 6 + 439 + 1 = 446 as a dump and
// 4 + 439 + 1 = 444 as an edit, a combo 5 + 1171 + 1 = 1177 and 4 + 1171 + 1 = 1176.
TEST_F(DumpMessages, LayoutsAndLengths)
{
    Rodev_program program;
    program.SetData(pattern(400));
    Rodev_Combo combo;
    combo.SetData(pattern(1024));
    const QByteArray programPacked = ZAD_Zip::PackData(program.Data);
    const QByteArray comboPacked = ZAD_Zip::PackData(combo.Data);

    const struct {
        const char *what;
        QByteArray message;
        QByteArray head;
        QByteArray packed;
        int length;
    } cases[] = {
        {"program dump", ZZZZZ::Format_Rodev_Program(program, 2, 5), QByteArray("\xF0\x01\x26\x02\x02\x05", 6), programPacked, 446},
        {"program edit", ZZZZZ::Format_Rodev_Program_Edit(program), QByteArray("\xF0\x01\x26\x03", 4), programPacked, 444},
        {"combo dump", ZZZZZ::Format_Rodev_Combo(combo, 0, 127), QByteArray("\xF0\x01\x26\x22\x7F", 5), comboPacked, 1177},
        {"combo edit", ZZZZZ::Format_Rodev_Combo_Edit(combo), QByteArray("\xF0\x01\x26\x37", 4), comboPacked, 1176},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Has to end the test on failure, because back() below needs a message that is not empty.
        ASSERT_EQ(c.message.size(), c.length);
        EXPECT_TRUE(c.message.startsWith(c.head));
        EXPECT_EQ(c.message.mid(c.head.size(), c.packed.size()), c.packed);
        EXPECT_EQ(static_cast<unsigned char>(c.message.back()), 0xF7);
        // Leaves out the first and last byte: between 0xF0 and 0xF7 a sysex message carries data
        // bytes, which have the top bit clear.
        for (int i = 1; i < c.message.size() - 1; ++i)
            ASSERT_LT(static_cast<unsigned char>(c.message.at(i)), 0x80) << "data byte " << i;
    }
}

TEST_F(DumpMessages, WrongRecordSizesGiveNothing)
{
    // A program must be exactly 400 bytes, so 399 and 401 test both sides of the limit.
    for (int size : {0, 192, 256, 399, 401, 1024}) {
        Rodev_program program;
        program.SetData(QByteArray(size, '\0'));
        EXPECT_TRUE(ZZZZZ::Format_Rodev_Program(program, 0, 0).isEmpty()) << size;
        EXPECT_TRUE(ZZZZZ::Format_Rodev_Program_Edit(program).isEmpty()) << size;
    }
    for (int size : {0, 256, 400, 1023, 1025}) {
        Rodev_Combo combo;
        combo.SetData(QByteArray(size, '\0'));
        EXPECT_TRUE(ZZZZZ::Format_Rodev_Combo(combo, 0, 0).isEmpty()) << size;
        EXPECT_TRUE(ZZZZZ::Format_Rodev_Combo_Edit(combo).isEmpty()) << size;
    }
}

TEST_F(DumpMessages, ProgramTailAndComboBankDoNotShowInTheDump)
{
    Rodev_program a;
    a.SetData(pattern(400));
    Rodev_program b;
    b.SetData(pattern(400));
    // Overwrites the last 16 of the 400 bytes; the message must depend on the first 384 only.
    b.Data.replace(384, 16, QByteArray(16, 'z'));
    EXPECT_EQ(ZZZZZ::Format_Rodev_Program(a, 1, 9), ZZZZZ::Format_Rodev_Program(b, 1, 9));

    Rodev_Combo combo;
    combo.SetData(pattern(1024));
    // The combo head has no bank byte: index 4, the bank in a program dump, holds the slot number
    // here.
    EXPECT_EQ(ZZZZZ::Format_Rodev_Combo(combo, 0, 7), ZZZZZ::Format_Rodev_Combo(combo, 3, 7));
    EXPECT_EQ(ZZZZZ::Format_Rodev_Combo(combo, 3, 7).at(4), 7);
}

TEST_F(DumpMessages, BuildersLeaveTheRecordUnchanged)
{
    Rodev_program program;
    program.SetData(pattern(400));
    ZZZZZ::Format_Rodev_Program(program, 0, 1);
    ZZZZZ::Format_Rodev_Program_Edit(program);
    EXPECT_EQ(program.Data, pattern(400));
}
