/*
 * Checks which dumps the bulk queue holds, and in what order, after whole banks or single combos
 * are formatted. The ZAD_Format calls turn records from the stores into messages and add them to
 * the shared Q_BANK_Q, and the tests read each message's address bytes back with addressOf. The
 * flag of the bank calls decides between starting a new queue and appending, so the first call of
 * a series passes true and the later ones false.
 */
#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

// (command, bank, number) of a queued dump; bank -1 for combo dumps.
struct Address { int command; int bank; int number; };

// Byte 3 holds the command. Command 0x02 is followed by bank and number in bytes 4 and 5; a combo
// dump has no bank, so its number is already in byte 4.
Address addressOf(const QByteArray &m)
{
    const int command = static_cast<unsigned char>(m.at(3));
    if (command == 0x02)
        return {command, m.at(4), m.at(5)};
    return {command, -1, m.at(4)};
}

} // namespace

class BulkQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestRecords::resetStores();
        TestRecords::fillBanks();
    }
};

TEST_F(BulkQueue, EverythingIs640DumpsInSendingOrder)
{
    ZAD_Format::Format_Program_Bank(0, true);
    ZAD_Format::Format_Program_Bank(1, false);
    ZAD_Format::Format_Program_Bank(2, false);
    ZAD_Format::Format_Program_Bank(3, false);
    ZAD_Format::Format_Combo_Bank(0, false);

    const auto &q = ZAD_Format::Q_BANK_Q;
    ASSERT_EQ(q.size(), 640);
    for (int i = 0; i < 640; ++i) {
        const Address a = addressOf(q.at(i));
        if (i < 512) {
            EXPECT_EQ(a.command, 0x02) << i;
            EXPECT_EQ(a.bank, i / 128) << i;
            EXPECT_EQ(a.number, i % 128) << i;
            // Position gives the address: message 300 must be bank 2 (300 / 128), program 44 (300
            // % 128), and equal the dump formatted singly from that slot.
            EXPECT_EQ(q.at(i), ZZZZZ::Format_Rodev_Program(*EVL_PROG[i / 128][i % 128], i / 128, i % 128));
        } else {
            EXPECT_EQ(a.command, 0x22) << i;
            EXPECT_EQ(a.number, i - 512) << i;
            EXPECT_EQ(q.at(i), ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][i - 512], 0, i - 512));
        }
    }
}

TEST_F(BulkQueue, NewQueueReplacesAndAppendKeeps)
{
    ZAD_Format::Format_Program_Bank(2, true);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 128);
    EXPECT_EQ(addressOf(ZAD_Format::Q_BANK_Q.first()).bank, 2);
    EXPECT_EQ(addressOf(ZAD_Format::Q_BANK_Q.last()).number, 127);
    // This is a copy, not a reference, so it keeps the 128 messages of bank 2 while the queue
    // grows.
    const auto first = ZAD_Format::Q_BANK_Q;

    ZAD_Format::Format_Program_Bank(1, false);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 256);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q.mid(0, 128), first);

    ZAD_Format::Format_Combo_Bank(0, true);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q.size(), 128);
    EXPECT_EQ(addressOf(ZAD_Format::Q_BANK_Q.first()).command, 0x22);
}

TEST_F(BulkQueue, ComboBankByteIsNotUsed)
{
    ZAD_Format::newQueue();
    // The same record queued for banks 0 and 2 must give identical messages, since the bank is not
    // part of a combo dump.
    ZAD_Format::Format_Combo_Set(*TRT_COMB[0][4], 0, 4);
    ZAD_Format::Format_Combo_Set(*TRT_COMB[0][4], 2, 4);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 2);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q.at(0), ZAD_Format::Q_BANK_Q.at(1));
}

TEST_F(BulkQueue, IncompleteOrEmptySlotsAreNotQueued)
{
    // A program needs 400 bytes and a combo 1024. Two program slots and one combo slot therefore
    // drop out, leaving 126 + 127 messages, and the others keep their own numbers instead of
    // moving up.
    EVL_PROG[0][5]->SetData(QByteArray(399, '\0'));
    EVL_PROG[0][6].reset();
    TRT_COMB[0][0]->SetData(QByteArray(400, '\0'));
    ZAD_Format::Format_Program_Bank(0, true);
    ZAD_Format::Format_Combo_Bank(0, false);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 126 + 127);
    for (const QByteArray &m : ZAD_Format::Q_BANK_Q) {
        const Address a = addressOf(m);
        EXPECT_TRUE(m.size() == 446 || m.size() == 1177);
        if (a.command == 0x02) {
            EXPECT_TRUE(a.number != 5 && a.number != 6);
        } else {
            EXPECT_NE(a.number, 0);
        }
    }
}
