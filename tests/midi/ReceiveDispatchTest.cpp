/*
 * Feeds raw MIDI blocks to SysexFilter and checks what comes of them: parameter changes put in the
 * PRMC queue, program and combo changes that a timer carries out later, notes passed to the piano
 * and to step entry, and sysex messages joined from several blocks in MIDIMes. This state is
 * global, so the tests count on the fixture's set-up for a known start, and loops over cases reset
 * what they compare. Fakes record what reached the views and the synth. Effects behind a timer
 * need the event loop to run before they can be checked.
 */
#include "core/DumpMessages.h"
#include "midi/ReceiveDispatch.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace MIDI_Module;
using TestMidi::hex;

namespace {

// One queued parameter change. Number and value are each joined from two 7-bit halves, high * 128
// + low: halves 01 and 02 give number 130. The channel counts from 0, so status B5 gives 5.
struct Entry
{
    int number, value, channel;
    bool operator==(const Entry &) const = default;
};

// Copies the waiting entries out of the queue's three parallel arrays, oldest index first, without
// removing them, so a test can still look at Count afterwards.
std::vector<Entry> queued()
{
    std::vector<Entry> entries;
    for (int i = 0; i < PRMC.Count; ++i)
        entries.push_back({PRMC.A[static_cast<size_t>(i)], PRMC.B[static_cast<size_t>(i)], PRMC.C[static_cast<size_t>(i)]});
    return entries;
}

} // namespace

class ReceiveDispatch : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
    }
    // Each string is a block of its own and so one call of SysexFilter; where a message is split
    // between strings is part of what is tested.
    void receive(std::initializer_list<const char *> blocks)
    {
        for (const char *b : blocks)
            SysexFilter(hex(b));
    }
};

TEST_F(ReceiveDispatch, ControllerThirtyEightCompletesAnNrpn)
{
    struct Case
    {
        const char *what;
        std::vector<const char *> blocks;
        std::vector<Entry> entries;
    };
    // The halves are remembered between blocks. In the third case the value is 1 * 128 + 16 = 144,
    // and the channel is that of the message that completes it, not of those before. In the
    // running status case the last group (00 26 7F) still completes the NRPN, with number 1 * 128
    // + 5 = 133.
    const Case cases[] = {
        {"four messages", {"B0 63 01", "B0 62 02", "B0 06 00", "B0 26 7F"}, {{130, 127, 0}}},
        {"one block of four", {"B0 63 01 B0 62 02 B0 06 00 B0 26 7F"}, {{130, 127, 0}}},
        {"only the value low byte, on channel 6", {"B0 63 01", "B0 62 02", "B0 06 01", "B5 26 10"},
         {{130, 144, 5}}},
        // Running status is not read: (B0 63 01) (62 02 06) (00 26 7F).
        {"running status", {"B0 62 05", "B0 63 01 62 02 06 00 26 7F"}, {{133, 127, 0}}},
        {"a short trailing group", {"B0 63 01 B0 62 02 B0 26"}, {}},
        {"a lone short message", {"B0 26"}, {}},
        {"a data byte of 80h", {"B0 26 80", "B0 A6 01"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the entries, number halves and PAR_ON of one case would run on into
        // the next.
        MIDI_Module::initialize();
        drain.starts = 0;
        for (const char *b : c.blocks)
            SysexFilter(hex(b));
        EXPECT_EQ(queued(), c.entries);
        EXPECT_EQ(drain.starts, static_cast<int>(c.entries.size()));
        EXPECT_EQ(PAR_ON, c.entries.empty() ? 0 : 1);
    }
    // A received change is only queued; echoing it to the synth could start a loop between the
    // two.
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(ReceiveDispatch, AFullQueueDropsWhatComesAfter)
{
    // No number was sent before, yet each lone controller 38 takes a place in the queue, so the
    // last five find it full.
    for (int i = 0; i < ColClass::Capacity + 5; ++i)
        SysexFilter(hex("B0 26 01"));
    EXPECT_EQ(PRMC.Count, ColClass::Capacity);
    PRMC.Remove();
    EXPECT_EQ(PRMC.Count, ColClass::Capacity - 1);
}

TEST_F(ReceiveDispatch, ProgramChangeFollowsTheSlotAfterTenMilliseconds)
{
    // Held to show later that the part is still the same object, with the slot's data copied into
    // it rather than the slot put in its place.
    const ProgramRef part = Declaration_Module::T4_PRGE[0];
    receive({"B0 20 02", "C0 05"});
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    EXPECT_NE(part->Data, Declaration_Module::EVL_PROG[2][5]->Data); // not before the timer
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !display.programs.empty(); }, 2000));
    EXPECT_EQ(Declaration_Module::T4_PRGE[0], part);
    EXPECT_EQ(part->Data, Declaration_Module::EVL_PROG[2][5]->Data);
    EXPECT_EQ(display.programs, std::vector<Rodev_program *>{part.get()});
    // Nothing is asked of the synth: the editor's own copy of the slot is used.
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(SlotFollowUp, 0);
}

TEST_F(ReceiveDispatch, ProgramChangeAndNrpnKeepTheirOwnFollowUps)
{
    // The NRPN comes while the program change still waits for its timer. Neither may cancel the
    // other: the entry (5, 64) is queued at once and slot 7 still follows.
    receive({"C0 07", "B0 63 00", "B0 62 05", "B0 06 00", "B0 26 40"});
    EXPECT_EQ(queued(), (std::vector<Entry>{{5, 64, 0}}));
    EXPECT_EQ(drain.starts, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !display.programs.empty(); }, 2000));
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->Data, Declaration_Module::EVL_PROG[0][7]->Data);
}

TEST_F(ReceiveDispatch, ComboAndMultiModes)
{
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Program_Module::Cur_SBn = 1;
    receive({"B0 20 01", "C0 07"});
    EXPECT_EQ(Program_Module::Cur_CBn, 0);
    EXPECT_EQ(Program_Module::Cur_CPr, 7);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !display.combos.empty(); }, 2000));
    EXPECT_EQ(Declaration_Module::T4_CMBE->Data, Declaration_Module::TRT_COMB[0][7]->Data);

    display.combos.clear();
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    // In multi mode neither the bank nor the program change may move the current slots, so the
    // values left by the combo part above must still stand.
    receive({"B0 20 03", "C0 09", "B0 26 01"});
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_CPr, 7);
    EXPECT_EQ(PRMC.Count, 1); // NRPNs are still queued
    // Longer than the ten milliseconds a slot change waits, so a follow-up started by mistake
    // would have shown itself.
    TestSupport::runEventsFor(40);
    EXPECT_TRUE(display.combos.empty());
    EXPECT_TRUE(display.programs.empty());
}

TEST_F(ReceiveDispatch, ABankAboveDIsIgnored)
{
    // Banks run from 0 to 3. Starting from 1 shows both a wrong bank being stored and a fall back
    // to 0.
    Program_Module::Cur_SBn = 1;
    receive({"B0 20 04", "B0 20 7F"});
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(SlotFollowUp, 0);
}

TEST_F(ReceiveDispatch, NotesLightKeysOnThePartsChannelAndEnterSteps)
{
    TestMidi::FakeStepEntry steps;
    Key_Piano_Module::MIDI_CH[0] = 2;
    receive({"92 3C 64"}); // no V-Piano window yet
    EXPECT_TRUE(piano.keys.empty());

    Key_Piano_Module::VPiano_Win = 1;
    {
        // Step entry counts as open only inside this block; the note 3E sent after it lights key
        // 62 but is not entered.
        TestMidi::Registration<StepEntryView> open(&steps);
        receive({"92 3C 64", "92 3C 00", "82 3C 40", "93 40 64", "83 40 00", "93 41 00", "92 80 10", "92 3D 01"});
    }
    receive({"92 3E 64"});
    // A note-on with velocity 0 is a note-off; another channel lights nothing.
    EXPECT_EQ(piano.keys,
              (std::vector<std::pair<int, bool>>{{60, true}, {60, false}, {60, false}, {61, true}, {62, true}}));
    // Step entry takes the note-ons of the part's channel while its window is
    // open: no note-on of velocity 0, none of another channel.
    EXPECT_EQ(steps.notes, (std::vector<int>{60, 61}));
}

TEST_F(ReceiveDispatch, ASysexInThreeBlocksIsDispatchedOnceWhole)
{
    Declarations::DebugOn = true;
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(9), 1, 9);
    SysexFilter(dump.left(100));
    SysexFilter(dump.mid(100, 200));
    EXPECT_TRUE(monitor.receivedLines.isEmpty());
    SysexFilter(dump.mid(300));
    EXPECT_EQ(monitor.receivedLines, QList<QByteArray>{dump});
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][9]->Data.left(384), TestRecords::patternProgram(9)->Data.left(384));
    // The buffer is emptied: a continuation now has no message to belong to.
    EXPECT_TRUE(MIDIMes.isEmpty());
    SysexFilter(hex("01 02 F7"));
    EXPECT_EQ(monitor.receivedLines.size(), 1);
}

TEST_F(ReceiveDispatch, ANewStartDropsTheUnfinishedMessage)
{
    Declarations::DebugOn = true;
    // The last byte before F7 is 30h, which the mode switch gets as 48. The 31h of the dropped
    // start must not show up.
    receive({"F0 01 26 31", "F0 01 26", "30 F7"});
    EXPECT_EQ(monitor.receivedLines, QList<QByteArray>{hex("F0 01 26 30 F7")});
    EXPECT_EQ(modeSwitch.calls, (std::vector<std::pair<int, bool>>{{48, false}}));
}

// A port may hand over one block that joins messages: every F0 in it starts
// a new message, and each complete one is dispatched once.
TEST_F(ReceiveDispatch, EveryStartInABlockBeginsANewMessage)
{
    struct Case
    {
        std::vector<const char *> blocks;
        std::vector<const char *> dispatched;
    };
    const Case cases[] = {
        {{"F0 01 26 31 F0 01 26 30 F7"}, {"F0 01 26 30 F7"}},
        {{"F0 01 26 30 F7 F0 01 26 31 F7"}, {"F0 01 26 30 F7", "F0 01 26 31 F7"}},
        {{"F0 01 26", "30 F7 F0 01 26 31 F7"}, {"F0 01 26 30 F7", "F0 01 26 31 F7"}},
        {{"F0 01 26", "31 F0 01 26", "30 F7"}, {"F0 01 26 30 F7"}},
        {{"F0 01 26 31", "00 F0 01 26 30 F7 F0 01"}, {"F0 01 26 30 F7"}},
        // With no message in progress, what comes before the start is dropped.
        {{"26 31 F7 F0 01 26 30 F7"}, {"F0 01 26 30 F7"}},
    };
    Declarations::DebugOn = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blocks.back());
        // A case may end in an unfinished message, as the one with a trailing F0 01 does, which
        // would otherwise be carried into the next case.
        MIDIMes.clear();
        monitor.receivedLines.clear();
        for (const char *b : c.blocks)
            SysexFilter(hex(b));
        QList<QByteArray> expected;
        for (const char *m : c.dispatched)
            expected << hex(m);
        EXPECT_EQ(monitor.receivedLines, expected);
    }
    MIDIMes.clear();

    // The case met on a JACK input: the start of one dump, cut short, and a
    // whole dump after it in the same block. The whole dump is taken.
    monitor.receivedLines.clear();
    // The cut dump is meant for another slot, bank 2 number 7, so data taken from it would show
    // there and not be hidden by the whole dump.
    const QByteArray cut = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(3), 2, 7).left(120);
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(9), 1, 9);
    const QByteArray untouched = Declaration_Module::EVL_PROG[2][7]->Data;
    SysexFilter(cut + dump);
    EXPECT_EQ(monitor.receivedLines, QList<QByteArray>{dump});
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][9]->Data.left(384), TestRecords::patternProgram(9)->Data.left(384));
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][7]->Data, untouched);
    EXPECT_TRUE(MIDIMes.isEmpty());
}

TEST_F(ReceiveDispatch, AClockBetweenBlocksLeavesTheReassemblyAlone)
{
    Declarations::DebugOn = true;
    // Realtime bytes may come in the middle of a sysex. They are neither added to the message nor
    // taken as its end.
    receive({"F0 01 26", "F8", "FA", "FC", "31 F7"});
    EXPECT_EQ(monitor.receivedLines, QList<QByteArray>{hex("F0 01 26 31 F7")});
}

TEST_F(ReceiveDispatch, MalformedInputChangesNothingAndSendsNothing)
{
    Declarations::DebugOn = true;
    const auto programs = Declaration_Module::EVL_PROG;
    const QByteArray part0 = Declaration_Module::T4_PRGE[0]->Data;
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(1), 0, 0);
    QByteArray wrongBank = dump;
    // Byte 4 of a dump is its bank, and 4 is the first value past the last bank.
    wrongBank[4] = 4;
    QByteArray highByte = dump;
    // Inside a sysex a data byte must stay below 80h.
    highByte[200] = static_cast<char>(0x90);
    QByteArray foreign = dump;
    foreign[1] = 0x41;
    const QByteArray endless = QByteArray(1, '\xF0') + QByteArray(MaxSysexLength + 10, '\x01');

    // The order matters: a dump without its end stays in progress until the F0 of the next block
    // drops it. The same happens to the dump followed by 00, since its last byte is not F7, which
    // is why neither is among the monitor's lines below.
    const QList<QByteArray> blocks = {
        hex("A0 3C 10"), hex("D0 10"), hex("E0 00 40"), hex("F1 01"), hex("F2 00 00"), hex("F6"), hex("FF"),
        hex("F7"), hex("12 34 F7"), // continuations with no message in progress
        dump.left(445), dump + hex("00"), wrongBank, highByte, foreign,
        endless.left(2000), endless.mid(2000), hex("01 F7"), // an endless sysex is dropped whole
        hex("C0"), hex("C0 80"), hex("90"), hex("80 FF 00"),
    };
    for (const QByteArray &b : blocks)
        SysexFilter(b);
    SysexFilter(QByteArray());

    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(Declaration_Module::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data,
                      programs[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data);
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->Data, part0);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_EQ(Program_Module::Cur_SPr, 0);
    EXPECT_TRUE(display.programs.empty());
    EXPECT_EQ(PRMC.Count, 0);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_TRUE(setupStatus.texts.isEmpty());
    EXPECT_TRUE(MIDIMes.isEmpty());
    // The complete but invalid messages were still shown on the monitor.
    EXPECT_EQ(monitor.receivedLines, (QList<QByteArray>{wrongBank, highByte, foreign}));
}
