// Loading a bank or all-data file over slots that hold sounds only the
// computer has asks first.
#include "BankFilesFixture.h"
#include "FileTestHelpers.h"

#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/ReplaceMarked.h"
#include "files/SysexFiles.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kind = Files_Module::Kind;
using Declaration_Module::EVL_PROG;
using Declaration_Module::TRT_COMB;

namespace {

// Slots 1-12 of Program Bank D and 1-3 of the combo bank marked.
void markSomeSlots()
{
    // Bank index 3 is the one the question calls Program Bank D, and slot indexes start at 0, so 0
    // to 11 are the slots shown as 1 to 12.
    for (int slot = 0; slot < 12; ++slot)
        SlotMarks::setProgramMark(3, slot, true);
    // Together with the twelve programs these make the 15 marks that must still be there after
    // Cancel.
    for (int slot = 0; slot < 3; ++slot)
        SlotMarks::setComboMark(0, slot, true);
}

// Gathers the bytes of the program banks and of combo bank 0 in a fixed order, so that two calls
// can be compared as whole vectors. Each slot is dereferenced without a check, so the banks have
// to be filled before the call.
std::vector<QByteArray> allRecords()
{
    std::vector<QByteArray> records;
    for (const auto &bank : EVL_PROG)
        for (const auto &slot : bank)
            records.push_back(slot->Data);
    for (const auto &slot : TRT_COMB[0])
        records.push_back(slot->Data);
    return records;
}

const QString TwelveInD = QStringLiteral(
    "12 slots of Program Bank D hold sounds changed on the computer and not sent to the synth. Replace them?");

} // namespace

TEST(ReplaceMarkedQuestion, NamesHowManyMarkedSlotsOfWhichBanksWouldBeReplaced)
{
    TestRecords::resetStores();
    markSomeSlots();
    // A single mark in another bank brings out the singular wording: "1 slot ... holds a sound ...
    // Replace it?".
    SlotMarks::setProgramMark(0, 100, true);
    using ReplaceMarked::Bank;
    // Slots 0 to 9 cut the twelve marks of Bank D down to ten. The set's complement without slots
    // 10 to 19 leaves 20 to 127, where nothing is marked.
    std::bitset<128> firstTen;
    for (int slot = 0; slot < 10; ++slot)
        firstTen.set(static_cast<size_t>(slot));
    std::bitset<128> slot100;
    slot100.set(100);
    const struct
    {
        const char *what;
        // A bank is given as a combo flag, its index and, if wanted, the set of slots to be
        // replaced. Without a set the whole bank counts.
        std::vector<Bank> banks;
        // Empty when no marked slot would be replaced, so there is nothing to ask.
        const char *question;
    } cases[] = {
        {"a bank without marks", {Bank{false, 1}}, ""},
        {"Program Bank D", {Bank{false, 3}}, "12 slots of Program Bank D hold sounds changed on the computer and not "
                                              "sent to the synth. Replace them?"},
        {"ten slots of Program Bank D", {Bank{false, 3, firstTen}},
         "10 slots of Program Bank D hold sounds changed on the computer and not sent to the synth. Replace them?"},
        {"slots of Program Bank D without marks", {Bank{false, 3, ~firstTen & ~(firstTen << 10)}}, ""},
        {"one slot", {Bank{false, 0, slot100}},
         "1 slot of Program Bank A holds a sound changed on the computer and not sent to the synth. Replace it?"},
        {"all data",
         {Bank{false, 0}, Bank{false, 1}, Bank{false, 2}, Bank{false, 3}, Bank{true, 0}},
         "1 slot of Program Bank A, 12 slots of Program Bank D and 3 slots of the Combo Bank hold sounds changed on "
         "the computer and not sent to the synth. Replace them?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceMarked::question(c.banks), QString::fromLatin1(c.question)) << c.what;
}

class ReplaceMarkedFiles : public BankFilesFixture
{
};

// A bank file, a combo bank file and an all-data file loaded over marked
// slots: the question first; Cancel keeps every sound and mark, OK loads.
TEST_F(ReplaceMarkedFiles, LoadingOverMarkedSlotsAsksAndCancelKeepsEverything)
{
    // The files hold other sounds than the banks hold at the load.
    const QByteArray programBank = QByteArray(1, '\0') + ZAD_FileL_Module::Save_Program_Bank(0);
    // The zero byte in front is what a save through the file module writes before the dumps.
    ASSERT_TRUE(FileTest::writeRaw(path("A.t4b"), programBank));
    // Bank D and the combos get these sounds before the combo and all-data files are made, so that
    // both files differ from the banks at the load.
    for (int slot = 0; slot < 128; ++slot) {
        EVL_PROG[3][static_cast<size_t>(slot)] = TestRecords::patternProgram(2000 + slot);
        TRT_COMB[0][static_cast<size_t>(slot)] = TestRecords::patternCombo(2000 + slot);
    }
    const QByteArray comboBank = QByteArray(1, '\0') + ZAD_FileL_Module::Save_Combo_Bank(0);
    ASSERT_TRUE(FileTest::writeRaw(path("C.t4cb"), comboBank));
    ASSERT_TRUE(FileTest::writeRaw(path("All.tt4"), QByteArray(1, '\0') + ZAD_FileL_Module::Save_Rodev_All()));
    // Has to come after the files are written, or they would hold the same sounds as the slots
    // they are loaded over and the checks for a change would fail.
    TestRecords::fillBanks();

    const struct
    {
        const char *what;
        int kind;
        int bank;
        const char *file;
        QString question;
        int replacedProgramBank; // -1: none
        bool replacesCombos;
    } cases[] = {
        {"program bank file into D", Kind::ProgramBank, 3, "A.t4b", TwelveInD, 3, false},
        {"combo bank file", Kind::ComboBank, 0, "C.t4cb",
         QStringLiteral("3 slots of the Combo Bank hold sounds changed on the computer and not sent to the synth. Replace them?"),
         -1, true},
        {"all-data file", Kind::AllData, 0, "All.tt4",
         QStringLiteral("12 slots of Program Bank D and 3 slots of the Combo Bank hold sounds changed on the computer "
                        "and not sent to the synth. Replace them?"),
         3, true},
    };
    for (const auto &c : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (ok ? ", OK" : ", Cancel"));
            // Each round starts from the same sounds and marks, as an OK round replaces both.
            // Clearing the marks comes before setting them, so none are left from the load before.
            TestRecords::fillBanks();
            SlotMarks::initialize();
            markSomeSlots();
            const std::vector<QByteArray> before = allRecords();
            // Program 5 and combo 1 both lie among the marked slots, so a change there shows that
            // OK replaced what the question warned of.
            const QByteArray markedSound = EVL_PROG[3][5]->Data;
            const QByteArray markedCombo = TRT_COMB[0][1]->Data;
            dialogs.questions.clear();
            dialogs.messages.clear();
            dialogs.openPaths = {path(QString::fromLatin1(c.file))};
            dialogs.answers = {ok};

            Files_Module::F_LOAD(c.kind, QString(), c.bank);

            // Comparing the whole list also shows that the question came just once, even when
            // programs and combos are both affected.
            EXPECT_EQ(dialogs.questions, QStringList{c.question});
            EXPECT_TRUE(dialogs.messages.isEmpty());
            if (!ok) {
                EXPECT_TRUE(allRecords() == before);
                EXPECT_EQ(SlotMarks::markedCount(), 15);
                continue;
            }
            if (c.replacedProgramBank >= 0) {
                EXPECT_NE(EVL_PROG[3][5]->Data, markedSound);
            }
            if (c.replacesCombos) {
                EXPECT_NE(TRT_COMB[0][1]->Data, markedCombo);
            }
            // What was loaded is the computer's only again.
            EXPECT_EQ(SlotMarks::programMarked(3, 100), c.replacedProgramBank == 3);
            EXPECT_EQ(SlotMarks::comboMarked(0, 100), c.replacesCombos);
        }
    }

    // Without marks in the banks it replaces, a load asks nothing.
    SlotMarks::initialize();
    // The mark is in bank index 2 while the load goes to 3, so it must not lead to a question.
    SlotMarks::setProgramMark(2, 0, true);
    dialogs.questions.clear();
    dialogs.openPaths = {path("A.t4b")};
    Files_Module::F_LOAD(Kind::ProgramBank, QString(), 3);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // Slot 0 of the target is marked now, which shows that the load ran and was not just silently
    // dropped.
    EXPECT_TRUE(SlotMarks::programMarked(3, 0));
}
