/*
 * Checks how banks of programs and combos are initialised and how their name and category rows
 * reach the views. The fakes register through Views and record what they are sent, so a test calls
 * Program_Module and then reads the recorded rows. Stores, category labels and registrations are
 * global state: the fixture prepares them before each test and afterwards drops the registrations
 * and labels, so that no pointer to a destroyed fake stays behind.
 */
#include "core/BankLists.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using Row = std::pair<QByteArray, QString>;

// Rows are keyed by bank and row, so a missing key means that the row has not been written since
// the map was last cleared.
struct FakeBrowser : BankSlotView
{
    std::map<std::pair<int, int>, Row> programRows;
    std::map<std::pair<int, int>, Row> comboRows;
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        programRows[{bank, row}] = {name, category};
    }
    void setComboRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        comboRows[{bank, row}] = {name, category};
    }
};

struct FakeManager : ProgramBankManagerListView
{
    std::map<int, Row> rows;
    void setBankRow(int row, const QByteArray &name, const QString &category) override { rows[row] = {name, category}; }
};

} // namespace

class BankLists : public ::testing::Test
{
protected:
    FakeBrowser browser;
    FakeManager manager;
    Views::Registration<BankSlotView> browserRegistration;
    Views::Registration<ProgramBankManagerListView> managerRegistration;

    void SetUp() override
    {
        TestRecords::resetStores();
        PRG_Lib_Module::CatLabel = {};
        PRG_Lib_Module::CatLabel[0] = QStringLiteral("Basic");
        PRG_Lib_Module::CatLabel[4] = QStringLiteral("Leads");
        browserRegistration.reset(&browser);
        managerRegistration.reset(&manager);
    }
    void TearDown() override
    {
        browserRegistration.reset();
        managerRegistration.reset();
        PRG_Lib_Module::CatLabel = {};
    }
};

TEST_F(BankLists, InitialisingABankFillsSeparateCopiesAndTouchesNothingElse)
{
    // A selection other than 0 makes it visible if initialising a bank moves it.
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 9;
    const ProgramRef part0 = Declaration_Module::T4_PRGE[0];
    const QByteArray part0Data = part0->Data;

    Program_Module::initial_PRG_bank(2, false);
    EXPECT_TRUE(browser.programRows.empty());
    Rodev_program initial;
    initial.INITIALIZE();
    for (const auto &slot : Declaration_Module::EVL_PROG[2]) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Data, initial.Data);
    }
    // Renaming slot 5 must leave slot 6 blank, which would fail if the slots shared one record.
    Declaration_Module::EVL_PROG[2][5]->SetName("Changed");
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][6]->Name(), QByteArray(16, ' '));
    EXPECT_EQ(Declaration_Module::T4_PRGE[0], part0);
    EXPECT_EQ(part0->Data, part0Data);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 9);
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0], nullptr);

    Program_Module::initial_PRG_bank(3, true);
    // The map's at() throws for a missing key, so this also proves that all 128 rows were written.
    // An initial program has category 0, which SetUp labels Basic.
    for (int row = 0; row < 128; ++row)
        EXPECT_EQ(browser.programRows.at({3, row}), Row(QByteArray(16, ' '), QStringLiteral("Basic")));

    Program_Module::initial_CMB_bank(0, true);
    EXPECT_EQ(browser.comboRows.size(), 128u);
}

TEST_F(BankLists, ManagerRowFollowsOnlyWhenOpenOnThatBank)
{
    TestRecords::fillBanks();
    Declaration_Module::EVL_PROG[1][3]->SetName("Lead");
    Declaration_Module::EVL_PROG[1][3]->SetCat(4);

    // The manager row needs both Win_Lib 1 and Cur_SBn equal to the listed bank 1; the browser row
    // is written in all three cases.
    const struct { int winLib; int curBank; bool managerRow; } cases[] = {
        {1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const auto &c : cases) {
        browser.programRows.clear();
        manager.rows.clear();
        Declaration_Module::Win_Lib = c.winLib;
        Program_Module::Cur_SBn = c.curBank;
        Program_Module::PrgBankList(1, 3);
        // Names are 16 bytes padded with spaces, so Lead is followed by 12 of them.
        const Row expected(QByteArray("Lead            "), QStringLiteral("Leads"));
        EXPECT_EQ(browser.programRows.at({1, 3}), expected);
        EXPECT_EQ(manager.rows.count(3) == 1, c.managerRow) << c.winLib << " " << c.curBank;
        if (c.managerRow) {
            EXPECT_EQ(manager.rows.at(3), expected);
        }
    }
}

TEST_F(BankLists, NoViewOrEmptySlotDoesNothing)
{
    browserRegistration.reset();
    TestRecords::fillBanks();
    Program_Module::PrgBankList(0, 0);
    EXPECT_TRUE(browser.programRows.empty());

    browserRegistration.reset(&browser);
    // The browser is registered again, so from here a missing row is due to the slot or bank asked
    // for, not to the lack of a view.
    Declaration_Module::EVL_PROG[0][1].reset();
    Program_Module::PrgBankList(0, 1);
    Program_Module::PrgBankList(4, 0);
    Program_Module::CmbBankList(1, 0);
    EXPECT_TRUE(browser.programRows.empty());
    EXPECT_TRUE(browser.comboRows.empty());
}
