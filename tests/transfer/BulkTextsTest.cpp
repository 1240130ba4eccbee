// What the transfer windows show and ask for, by transfer kind.
#include "core/DumpMessages.h"
#include "support/RecordBuilders.h"
#include "transfer/BulkTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace BulkTexts;

namespace {

// Pads the name with spaces to 16 characters: "Bass One" has 8, so 8 spaces follow. A name already
// 16 long or longer gets none and isn't cut. The padding shows up again in the status texts
// expected below.
QByteArray named(const char *name)
{
    QByteArray n(name);
    return n + QByteArray(16 - n.size(), ' ');
}

// Builds a whole bank dump message in memory, with the bank and slot both in the message and in
// the pattern number: bank 1, slot 0 takes pattern 128, so no two slots of the four banks share a
// number.
QByteArray programDump(const char *name, int bank, int slot)
{
    ProgramRef p = TestRecords::patternProgram(bank * 128 + slot);
    p->SetName(named(name));
    return ZZZZZ::Format_Rodev_Program(*p, bank, slot);
}

// Combos have a single bank here, so the dump is formatted with bank 0 and the slot alone picks
// the pattern.
QByteArray comboDump(const char *name, int slot)
{
    ComboRef c = TestRecords::patternCombo(slot);
    c->SetName(named(name));
    return ZZZZZ::Format_Rodev_Combo(*c, 0, slot);
}

} // namespace

TEST(BulkTexts, HeadingsAndFirstRequests)
{
    // The four single-bank kinds share one heading, which doesn't tell the banks apart; the
    // request's status text does that.
    for (int type : {1, 2, 3, 4}) {
        EXPECT_EQ(receiveHeading(type), "Receive Program Bank");
        EXPECT_EQ(transmitHeading(type), "Transmit Program Bank");
    }
    EXPECT_EQ(receiveHeading(7), "Receive All Rodev Data");
    EXPECT_EQ(receiveHeading(9), "Receive Combo Bank");
    EXPECT_EQ(transmitHeading(7), "Transmit All Rodev Data");
    EXPECT_EQ(transmitHeading(9), "Transmit Combo Bank");
    // The numbers between the valid kinds (5, 6, 8) count as much as those outside them: a plain
    // range check from 1 to 9 would fail here.
    for (int type : {-1, 0, 5, 6, 8, 10}) {
        EXPECT_TRUE(receiveHeading(type).isEmpty());
        EXPECT_TRUE(transmitHeading(type).isEmpty());
        EXPECT_FALSE(firstRequest(type));
        EXPECT_FALSE(isTransferKind(type));
    }

    struct Case
    {
        int type, kind, bank, number, sends;
        const char *status;
    };
    // For a single program bank the request's bank is the type less one: type 3 asks for bank 2,
    // shown as C. Request kind 5 asks for programs and 0x21 for combos. The spaces at the end of
    // some texts are part of what is compared.
    const Case cases[] = {
        {1, 5, 0, 0, 2, "Requesting Program Bank A"}, {3, 5, 2, 0, 2, "Requesting Program Bank C"},
        {4, 5, 3, 0, 2, "Requesting Program Bank D"}, {7, 5, 0, 0, 1, "Requesting All Program Banks "},
        {9, 0x21, 0, 0, 1, "Requesting Combo Bank "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const auto first = firstRequest(c.type);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->kind, c.kind);
        EXPECT_EQ(first->bank, c.bank);
        EXPECT_EQ(first->number, c.number);
        EXPECT_EQ(first->sends, c.sends);
        EXPECT_EQ(first->status, QString::fromLatin1(c.status));
    }
}

// The chain of requests that a receive of each kind walks, from its first
// request to its last: the one the Receive window arms ahead of each reply.
TEST(BulkTexts, EachRequestIsFollowedByTheNextItemOfTheReceive)
{
    struct Case
    {
        int type;
        int items;
        // The last number of a step is its zero-based place in the chain, not part of the request.
        std::vector<std::array<int, 4>> steps; // kind, bank, number -> index where it stands
    };
    // A receive of everything walks 4 x 128 programs and then 128 combos, 640 in all: bank 3,
    // number 127 stands at 3 x 128 + 127 = 511. The first combo request still carries bank 3, and
    // those after it carry bank 0.
    const Case cases[] = {
        {3, 128, {{5, 2, 0, 0}, {5, 2, 1, 1}, {5, 2, 127, 127}}},
        {9, 128, {{0x21, 0, 0, 0}, {0x21, 0, 1, 1}, {0x21, 0, 127, 127}}},
        {7, 640, {{5, 0, 0, 0}, {5, 0, 127, 127}, {5, 1, 0, 128}, {5, 3, 127, 511}, {0x21, 3, 0, 512}, {0x21, 0, 1, 513}, {0x21, 0, 127, 639}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const auto first = firstRequest(c.type);
        ASSERT_TRUE(first);
        std::vector<std::array<int, 3>> chain{{first->kind, first->bank, first->number}};
        for (auto next = requestAfter(c.type, first->kind, first->bank, first->number); next;
             next = requestAfter(c.type, next->kind, next->bank, next->number)) {
            chain.push_back({next->kind, next->bank, next->number});
            // Stops the test at the first request too many; a chain that came round to an earlier
            // item would otherwise never end.
            ASSERT_LE(static_cast<int>(chain.size()), c.items);
        }
        // The limit inside the loop catches only a chain that is too long; this catches one that
        // ends early.
        EXPECT_EQ(static_cast<int>(chain.size()), c.items);
        for (const auto &step : c.steps)
            EXPECT_EQ(chain[static_cast<size_t>(step[3])], (std::array<int, 3>{step[0], step[1], step[2]})) << step[3];
    }
    // Nothing follows what a receive of that kind does not ask for.
    EXPECT_FALSE(requestAfter(3, 0x21, 0, 5));
    EXPECT_FALSE(requestAfter(9, 5, 0, 5));
    EXPECT_FALSE(requestAfter(0, 5, 0, 5));
    // Number 128 lies past the last slot, so it has no successor, though 127 in the same bank
    // leads on to the next bank.
    EXPECT_FALSE(requestAfter(7, 5, 0, 128));
}

TEST(BulkTexts, TransmitStatusNamesWhatIsSent)
{
    TestRecords::resetStores();
    struct Case
    {
        int type;
        QByteArray message;
        const char *status;
        bool combo;
        int bank, slot;
    };
    // Slots count from 0 in the dump and from 1 in the text: bank 0, slot 9 reads A010. The same
    // combo reads differently by transfer kind, "Combo001" within all data and "Combo: 001" in a
    // combo bank, and the comparison is exact, spelling and spaces included.
    const Case cases[] = {
        {2, programDump("Bass One", 1, 0), "Transmiting Program: B001 Bass One        ", false, 1, 0},
        {2, programDump("Last", 1, 127), "Transmiting Program: B128 Last            ", false, 1, 127},
        {7, programDump("Pad", 0, 9), "Transmiting Program: A010 Pad             ", false, 0, 9},
        {7, programDump("Lead", 3, 127), "Transmiting Program: D128 Lead            ", false, 3, 127},
        {7, comboDump("Split", 0), "Transmiting Combo001 Split           ", true, 0, 0},
        {9, comboDump("Split", 0), "Transmiting Combo: 001 Split           ", true, 0, 0},
        {9, comboDump("Layer", 127), "Transmiting Combo: 128 Layer           ", true, 0, 127},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        const auto item = transmitItem(c.type, c.message);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->status, QString::fromLatin1(c.status));
        EXPECT_EQ(item->combo, c.combo);
        EXPECT_EQ(item->bank, c.bank);
        EXPECT_EQ(item->slot, c.slot);
    }
    // Not a bank dump, or not a transfer: nothing to show.
    EXPECT_FALSE(transmitItem(2, programDump("x", 1, 0).left(100)));
    // The message is whole this time, so the type alone must make it refused.
    EXPECT_FALSE(transmitItem(0, programDump("x", 1, 0)));

    EXPECT_EQ(transmitEndText(2), "Program Bank B Sent!");
    // The two spaces before "Sent!" are part of the expected text.
    EXPECT_EQ(transmitEndText(9), "Combo Bank  Sent!");
    // All data holds the combo bank too: the text names everything sent.
    EXPECT_EQ(transmitEndText(7), "All Rodev Data Sent!");
}
