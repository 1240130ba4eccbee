/*
 * Feeds whole SysEx messages to MIDIExclRec and checks, through the fixture's recording fakes,
 * which handler each one reaches. Dumps go to the display or the global dump handler, and mode
 * messages to the mode switch. Malformed or foreign messages reach none of them, though the
 * monitor still logs them while DebugOn is set. The dispatch also depends on global state: the
 * current slots, the setup window's flag and GONOT, which must be false again after each message.
 */
#include "core/DumpMessages.h"
#include "midi/SysexDispatch.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using TestMidi::hex;

class SysexDispatch : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
    }
};

TEST_F(SysexDispatch, TheCommandByteChoosesTheOwner)
{
    const ProgramRef program = TestRecords::patternProgram(3);
    const ComboRef combo = TestRecords::patternCombo(4);
    struct Case
    {
        const char *what;
        QByteArray message;
        int programsShown, combosShown, modeSwitches, globalDumps;
    };
    // The rows with four zeros must be ignored. Several differ from the valid mode message F0 01
    // 26 30 F7 in one respect: 27 for 26, 41 for 01, or one extra byte before F7.
    const Case cases[] = {
        {"program dump", ZZZZZ::Format_Rodev_Program(*program, 1, 9), 1, 0, 0, 0},
        {"program edit-buffer dump", ZZZZZ::Format_Rodev_Program_Edit(*program), 1, 0, 0, 0},
        {"combo dump", ZZZZZ::Format_Rodev_Combo(*combo, 0, 3), 0, 1, 0, 0},
        {"combo edit-buffer dump", ZZZZZ::Format_Rodev_Combo_Edit(*combo), 0, 1, 0, 0},
        {"program mode", hex("F0 01 26 30 F7"), 0, 0, 1, 0},
        {"combo mode", hex("F0 01 26 31 F7"), 0, 0, 1, 0},
        {"global dump", hex("F0 01 26 0F") + QByteArray(50, '\x01') + hex("F7"), 0, 0, 0, 1},
        {"a request code", hex("F0 01 26 05 00 00 F7"), 0, 0, 0, 0},
        {"another device", hex("F0 01 27 30 F7"), 0, 0, 0, 0},
        {"another maker", hex("F0 41 26 30 F7"), 0, 0, 0, 0},
        {"a data byte of 80h", hex("F0 01 26 30 80 F7"), 0, 0, 0, 0},
        {"a mode message of the wrong length", hex("F0 01 26 30 00 F7"), 0, 0, 0, 0},
        {"too short", hex("F0 01 26 F7"), 0, 0, 0, 0},
        {"F0 F7", hex("F0 F7"), 0, 0, 0, 0},
        {"no F0", hex("01 26 30 F7"), 0, 0, 0, 0},
    };
    // The monitor records received messages only with this on; the log check in the loop needs it.
    Declarations::DebugOn = true;
    // The dumps are of the current slots, so that they are shown.
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 9;
    // These match the slots in the dumps above: program bank 1, slot 9, and combo slot 3.
    Program_Module::Cur_CPr = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes add up what they receive, so they are emptied for each row to make the counts
        // that row's own.
        display.programs.clear();
        display.combos.clear();
        modeSwitch.calls.clear();
        globalDump.dumps.clear();
        monitor.receivedLines.clear();
        ZAD_MIDI_Module::MIDIExclRec(c.message);
        EXPECT_EQ(static_cast<int>(display.programs.size()), c.programsShown);
        EXPECT_EQ(static_cast<int>(display.combos.size()), c.combosShown);
        EXPECT_EQ(static_cast<int>(modeSwitch.calls.size()), c.modeSwitches);
        EXPECT_EQ(globalDump.dumps.size(), c.globalDumps);
        // Every message is logged, dispatched or not.
        EXPECT_EQ(monitor.receivedLines, QList<QByteArray>{c.message});
        EXPECT_FALSE(Declarations::GONOT);
    }
    // Checked once after the loop, as nothing clears it between rows: no message may cause a
    // reply.
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(SysexDispatch, ModeMessagesSwitchWithoutARequestAndWithGonotSet)
{
    ZAD_MIDI_Module::MIDIExclRec(hex("F0 01 26 31 F7"));
    ZAD_MIDI_Module::MIDIExclRec(hex("F0 01 26 30 F7"));
    // The calls carry the command byte in decimal: 31h is 49 and 30h is 48, in the order received.
    EXPECT_EQ(modeSwitch.calls, (std::vector<std::pair<int, bool>>{{49, false}, {48, false}}));
    EXPECT_EQ(modeSwitch.gonotDuringCall, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(SysexDispatch, TheGlobalDumpSaysOnlineOnlyWhileTheSetupWindowExists)
{
    const QByteArray dump = hex("F0 01 26 0F") + QByteArray(50, '\0') + hex("F7");
    ZAD_MIDI_Module::MIDIExclRec(dump);
    EXPECT_TRUE(setupStatus.texts.isEmpty());
    // The flag alone stands for the window here. The handler gets the dump both times; only the
    // status text depends on the flag.
    MIDI_Module::Win_MIDI_IO = 1;
    ZAD_MIDI_Module::MIDIExclRec(dump);
    EXPECT_EQ(setupStatus.texts, QStringList{QStringLiteral("ZAD:  Rodev ON-LINE")});
    EXPECT_EQ(globalDump.dumps, (QList<QByteArray>{dump, dump}));
}

TEST_F(SysexDispatch, NothingIsLoggedWhileTheMonitorIsOff)
{
    // DebugOn is left as the fixture sets it, and the message is a valid one, so an empty log
    // comes from the monitor being off.
    ZAD_MIDI_Module::MIDIExclRec(hex("F0 01 26 30 F7"));
    EXPECT_TRUE(monitor.receivedLines.isEmpty());
}
