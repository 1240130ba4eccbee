#include "core/BankLists.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/Selection.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/ZAD_Format.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Declaration_Module;
using TestMidi::hex;

namespace {

// Every mark change the lists would hear of: kind ('P' or 'C'), bank, slot, marked.
struct MarkLog : SlotMarkView
{
    std::vector<std::tuple<char, int, int, bool>> changes;
    void programMarkChanged(int bank, int slot, bool marked) override { changes.emplace_back('P', bank, slot, marked); }
    void comboMarkChanged(int bank, int slot, bool marked) override { changes.emplace_back('C', bank, slot, marked); }
};

struct RowLog : BankSlotView
{
    std::vector<std::pair<int, int>> programRows, comboRows;
    void setProgramRow(int bank, int row, const QByteArray &, const QString &) override { programRows.emplace_back(bank, row); }
    void setComboRow(int bank, int row, const QByteArray &, const QString &) override { comboRows.emplace_back(bank, row); }
};

} // namespace

class MarkedSlots : public TestMidi::MidiFixture
{
protected:
    MarkLog marks;
    RowLog rows;
    std::optional<TestMidi::Registration<SlotMarkView>> marksRegistration;
    std::optional<TestMidi::Registration<BankSlotView>> rowsRegistration;

    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        marksRegistration.emplace(&marks);
        rowsRegistration.emplace(&rows);
    }
};

// A click on a slot changed on the computer still selects it on the synth,
// but asks for nothing: the computer's copy goes to the synth's edit buffer
// and the editor's. The synth's copy, should it come anyway, replaces
// neither the slot nor the edit buffer.
TEST_F(MarkedSlots, AClickOnAMarkedSlotAuditionsTheComputersCopyAndTheSynthsCopyReplacesNothing)
{
    // Programs.
    SlotMarks::setProgramMark(2, 5, true);
    const ProgramRef slot = EVL_PROG[2][5];
    const QByteArray computers = slot->Data;
    Program_Module::SelectPrg(2, 5);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("B0 20 02"), hex("C0 05"), ZZZZZ::Format_Rodev_Program_Edit(*slot)}));
    EXPECT_EQ(T4_PRGE[0]->Data, computers);
    EXPECT_EQ(display.programData.size(), 1);

    Program_Module::Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(900), 2, 5));
    EXPECT_EQ(EVL_PROG[2][5], slot);
    EXPECT_EQ(slot->Data, computers);
    EXPECT_EQ(T4_PRGE[0]->Data, computers);
    EXPECT_TRUE(SlotMarks::programMarked(2, 5));

    // Combos.
    world->clearSent();
    SlotMarks::setComboMark(0, 9, true);
    const QByteArray combo = TRT_COMB[0][9]->Data;
    Program_Module::SelectCmb(0, 9);
    EXPECT_EQ(toSynth(),
              (QList<QByteArray>{hex("B0 20 00"), hex("C0 09"), ZZZZZ::Format_Rodev_Combo_Edit(*TRT_COMB[0][9])}));
    EXPECT_EQ(T4_CMBE->Data, combo);

    Program_Module::Rec_Combo_Dump(ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(901), 0, 9));
    EXPECT_EQ(TRT_COMB[0][9]->Data, combo);
    EXPECT_EQ(T4_CMBE->Data, combo);
    EXPECT_TRUE(SlotMarks::comboMarked(0, 9));
}

// What each road that changes a slot leaves its mark as: a change made on
// the computer only marks it, a write that reached the synth clears it.
TEST_F(MarkedSlots, EveryChangeOfASlotSetsOrClearsItsMark)
{
    struct Case
    {
        const char *road;
        std::function<void()> change;
        char kind;
        int bank;
        int slot;
        bool marked;
    };
    const ProgramRef program = TestRecords::patternProgram(500);
    const ComboRef combo = TestRecords::patternCombo(501);
    const std::vector<Case> cases{
        {"paste a program into the current slot",
         [&] {
             ModPop::CopyProgram(*program, true);
             Program_Module::Cur_SBn = 3;
             Program_Module::Cur_SPr = 33;
             Window_Menus::Menu_Paste_Program_Single();
         },
         'P', 3, 33, true},
        {"paste a combo into the current slot",
         [&] {
             ModPop::CopyCombo(*combo, true);
             Program_Module::Cur_CPr = 44;
             Window_Menus::Menu_Paste_Combo_Single();
         },
         'C', 0, 44, true},
        {"initialise a program bank", [] { Program_Module::initial_PRG_bank(1, true); }, 'P', 1, 127, true},
        {"initialise the combo bank", [] { Program_Module::initial_CMB_bank(0, false); }, 'C', 0, 0, true},
        {"write a program that reaches the synth", [&] { ZZZZZ::Send_Write_Program(*program, 0, 7); }, 'P', 0, 7, false},
        {"write a combo that reaches the synth", [&] { ZZZZZ::Send_Write_Combo(*combo, 0, 8); }, 'C', 0, 8, false},
        {"write a program that the MIDI service refuses",
         [&] {
             world->failSends = QStringLiteral("refused");
             ZZZZZ::Send_Write_Program(*program, 2, 2);
         },
         'P', 2, 2, true},
        {"write a combo that the MIDI service refuses",
         [&] {
             world->failSends = QStringLiteral("refused");
             ZZZZZ::Send_Write_Combo(*combo, 0, 3);
         },
         'C', 0, 3, true},
        {"rename a slot, which writes it", [] { ZZZZZ::Rename_Program_Slot(1, 1, QByteArray("Renamed         "), 4); }, 'P', 1, 1, false},
    };
    for (const Case &c : cases) {
        SlotMarks::initialize();
        world->failSends.clear();
        // A write clears a mark set before it; every other road marks a clean slot.
        if (!c.marked) {
            if (c.kind == 'P')
                SlotMarks::setProgramMark(c.bank, c.slot, true);
            else
                SlotMarks::setComboMark(c.bank, c.slot, true);
        }
        c.change();
        const bool marked = c.kind == 'P' ? SlotMarks::programMarked(c.bank, c.slot) : SlotMarks::comboMarked(c.bank, c.slot);
        EXPECT_EQ(marked, c.marked) << c.road;
        // Nothing else is marked than the slots the road changed.
        const int expected = c.marked ? (std::string(c.road).find("initialise") == 0 ? 128 : 1) : 0;
        EXPECT_EQ(SlotMarks::markedCount(), expected) << c.road;
    }
}

// A receive that the user asked for replaces a marked slot and clears its mark.
TEST_F(MarkedSlots, ARequestedReceiveReplacesAMarkedSlotAndClearsItsMark)
{
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 2;
    SlotMarks::setProgramMark(1, 10, true);
    Program_Module::setRequestInFlight(5, 1, 10);
    const ProgramRef reply = TestRecords::patternProgram(600);
    Program_Module::Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program(*reply, 1, 10));
    EXPECT_EQ(EVL_PROG[1][10]->Data.left(384), reply->Data.left(384));
    EXPECT_FALSE(SlotMarks::programMarked(1, 10));

    MIDI_Module::Receive_TYPE = 9;
    SlotMarks::setComboMark(0, 4, true);
    Program_Module::setRequestInFlight(0x21, 0, 4);
    const ComboRef comboReply = TestRecords::patternCombo(601);
    Program_Module::Rec_Combo_Dump(ZZZZZ::Format_Rodev_Combo(*comboReply, 0, 4));
    EXPECT_EQ(TRT_COMB[0][4]->Data, comboReply->Data);
    EXPECT_FALSE(SlotMarks::comboMarked(0, 4));
}

// A queued dump that went out leaves its sound in the slot it wrote (a
// phantom bank's sound replaces what the bank held; a bank's own sound stays
// the same record) and clears the slot's mark. Until it goes out nothing
// changes; an item that the queue functions did not make changes nothing.
TEST_F(MarkedSlots, ASentQueueItemLeavesItsSoundInItsSlot)
{
    const ProgramRef phantom = TestRecords::patternProgram(700);
    phantom->SetName(QByteArray("Phantom one     "));
    const ComboRef phantomCombo = TestRecords::patternCombo(701);
    const ProgramRef bankOwn = EVL_PROG[2][0];
    const QByteArray before = EVL_PROG[2][3]->Data;
    SlotMarks::setProgramMark(2, 0, true);
    SlotMarks::setProgramMark(2, 3, true);

    ZAD_Format::newQueue();
    ZAD_Format::Format_Program_Set(*phantom, 2, 3);
    ZAD_Format::Format_Combo_Set(*phantomCombo, 0, 5);
    ZAD_Format::Format_Program_Bank(2, false); // item 2 is slot 0 of bank C
    ZAD_Format::Q_BANK_Q.append(ZZZZZ::Format_Rodev_Program(*phantom, 2, 9)); // not made by the queue functions
    EXPECT_EQ(EVL_PROG[2][3]->Data, before);
    EXPECT_TRUE(rows.programRows.empty());

    ZAD_Format::Item_Sent(0);
    EXPECT_EQ(EVL_PROG[2][3]->Data, phantom->Data); // the whole record, the parts no dump carries included
    EXPECT_NE(EVL_PROG[2][3], phantom);
    EXPECT_FALSE(SlotMarks::programMarked(2, 3));
    EXPECT_EQ(rows.programRows, (std::vector<std::pair<int, int>>{{2, 3}}));

    ZAD_Format::Item_Sent(1);
    EXPECT_EQ(TRT_COMB[0][5]->Data, phantomCombo->Data);
    EXPECT_EQ(rows.comboRows, (std::vector<std::pair<int, int>>{{0, 5}}));

    ZAD_Format::Item_Sent(2);
    EXPECT_EQ(EVL_PROG[2][0], bankOwn);
    EXPECT_FALSE(SlotMarks::programMarked(2, 0));
    EXPECT_EQ(rows.programRows.size(), 1u);

    const QByteArray slot9 = EVL_PROG[2][9]->Data;
    ZAD_Format::Item_Sent(static_cast<int>(ZAD_Format::Q_BANK_Q.size()) - 1);
    ZAD_Format::Item_Sent(-1);
    ZAD_Format::Item_Sent(100000);
    EXPECT_EQ(EVL_PROG[2][9]->Data, slot9);
    EXPECT_TRUE(toSynth().isEmpty());
}

// The lists hear of a mark only when it changes; slots outside the banks
// have none.
TEST_F(MarkedSlots, ListenersHearOfAMarkOnlyWhenItChanges)
{
    SlotMarks::setProgramMark(3, 127, true);
    SlotMarks::setProgramMark(3, 127, true);
    SlotMarks::setComboMark(0, 0, true);
    SlotMarks::setProgramMark(3, 127, false);
    SlotMarks::setProgramMark(4, 0, true);
    SlotMarks::setProgramMark(0, 128, true);
    SlotMarks::setComboMark(1, 0, true);
    SlotMarks::setComboMark(0, -1, true);
    EXPECT_EQ(marks.changes, (std::vector<std::tuple<char, int, int, bool>>{
                                 {'P', 3, 127, true}, {'C', 0, 0, true}, {'P', 3, 127, false}}));
    EXPECT_FALSE(SlotMarks::programMarked(4, 0));
    EXPECT_FALSE(SlotMarks::comboMarked(1, 0));
    EXPECT_EQ(SlotMarks::markedCount(), 1);
}
