/*
 * Checks what choosing a program or combo does to the current-slot variables, the browser lists
 * and the two MIDI outputs. The fixture's fakes record each message and list call, and the tests
 * compare them in exact order, since the bank must be chosen before the program change that
 * depends on it.
 */
#include "core/ShowingGuard.h"
#include "core/Selection.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using TestMidi::hex;

class Selection : public TestMidi::MidiFixture
{
};

TEST_F(Selection, SelectingAProgramSwitchesTheSynthAndAsksTwice)
{
    Program_Module::SelectPrg(2, 5);
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    // Bank 2 and slot 5 appear twice over: in the bank select and program change, then in the data
    // bytes of the request.
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("B0 20 02"), hex("C0 05"), hex("F0 01 26 05 02 05 F7"),
                                           hex("F0 01 26 05 02 05 F7")}));
    // Bank select and program change also go to the virtual source; requests only with virtual sysex.
    EXPECT_EQ(toVirtualSource(), (QList<QByteArray>{hex("B0 20 02"), hex("C0 05")}));
    // The other three banks lose their selection (-1) before the chosen one gets its row.
    EXPECT_EQ(browser.programSelections, (std::vector<std::pair<int, int>>{{0, -1}, {1, -1}, {3, -1}, {2, 5}}));
}

TEST_F(Selection, SelectingAComboAsksOnceOnThePartsChannel)
{
    // Channels count from zero, so 3 turns the status bytes into B3 and C3.
    Key_Piano_Module::MIDI_CH[0] = 3;
    MIDI_Module::VsysexOn = true;
    Program_Module::SelectCmb(0, 9);
    EXPECT_EQ(Program_Module::Cur_CPr, 9);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("B3 20 00"), hex("C3 09"), hex("F0 01 26 21 09 F7")}));
    EXPECT_EQ(toVirtualSource(), toSynth());
    EXPECT_EQ(browser.comboSelections, (std::vector<std::pair<int, int>>{{0, 9}}));
}

TEST_F(Selection, WithGonotTheSelectionIsShownAndNothingSent)
{
    {
        // The inner scope ends the guard before the checks, so only the two selections run under
        // it.
        const Declarations::ShowingGuard showing;
        Program_Module::SelectPrg(1, 7);
        Program_Module::SelectCmb(0, 3);
    }
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    EXPECT_EQ(Program_Module::Cur_CPr, 3);
    EXPECT_EQ(browser.programSelections.back(), (std::pair<int, int>{1, 7}));
    EXPECT_TRUE(world->sent.isEmpty());
}

TEST_F(Selection, NoSelectionOrASlotOutsideTheBanksChangesNothing)
{
    // Starting values other than 0 make a wrongly accepted call visible, even one for bank 0 or
    // slot 0.
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 2;
    Program_Module::SelectPrg(3, -1);
    Program_Module::SelectPrg(4, 0);
    Program_Module::SelectPrg(0, 128);
    Program_Module::SelectCmb(0, -1);
    Program_Module::SelectCmb(1, 0);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 2);
    EXPECT_EQ(Program_Module::Cur_CPr, 0);
    EXPECT_TRUE(browser.programSelections.empty());
    EXPECT_TRUE(browser.comboSelections.empty());
    EXPECT_TRUE(world->sent.isEmpty());
}
