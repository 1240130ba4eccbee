#include "core/BankLists.h"
#include "core/DumpMessages.h"
#include "core/ParameterMaps.h"
#include "core/DumpReceivers.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "midi/PortLayer.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"
#include "support/MidiViewFakes.h"
#include "support/ParameterViewFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Declaration_Module;

class SoundSenders : public TestMidi::MidiFixture
{
protected:
    struct RowView : BankSlotView
    {
        std::vector<std::pair<int, int>> programRows, comboRows;
        void setProgramRow(int bank, int row, const QByteArray &, const QString &) override { programRows.emplace_back(bank, row); }
        void setComboRow(int bank, int row, const QByteArray &, const QString &) override { comboRows.emplace_back(bank, row); }
    } rows;
    std::optional<TestMidi::Registration<BankSlotView>> rowsRegistration;

    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        rowsRegistration.emplace(&rows);
    }
};

// Writing a program puts a copy of all of it into the slot and sends its
// dump; the edit buffer, the current program and the displays stay as they
// were, and the dump is not taken in as if received.
TEST_F(SoundSenders, WritingAProgramFillsOnlyItsSlotAndSendsItsDump)
{
    Program_Module::Cur_SBn = 3;
    Program_Module::Cur_SPr = 7;
    ProgramRef part = T4_PRGE[0];
    part->SetData(TestRecords::pattern(Rodev_program::Size, 5, 3));
    const QByteArray partBefore = part->Data;
    const ProgramRef library = TestRecords::patternProgram(77);
    Declarations::DebugOn = true;

    ZZZZZ::Send_Write_Program(*part, 1, 10);
    ZZZZZ::Send_Write_Program(*library, 0, 0);

    EXPECT_EQ(EVL_PROG[1][10]->Data, partBefore);
    EXPECT_NE(EVL_PROG[1][10], part); // a record of its own
    EXPECT_EQ(EVL_PROG[0][0]->Data, library->Data);
    EXPECT_EQ(T4_PRGE[0], part);
    EXPECT_EQ(part->Data, partBefore);
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    ASSERT_EQ(toSynth().size(), 2);
    const QByteArray sent = toSynth().first();
    EXPECT_EQ(sent.size(), ZZZZZ::ProgramDumpLength);
    EXPECT_EQ(sent.mid(3, 3), TestMidi::hex("02 01 0A"));
    EXPECT_EQ(toSynth().last(), ZZZZZ::Format_Rodev_Program(*library, 0, 0));
    EXPECT_TRUE(display.programs.empty());
    EXPECT_EQ(rows.programRows, (std::vector<std::pair<int, int>>{{1, 10}, {0, 0}}));
    EXPECT_TRUE(monitor.receivedLines.isEmpty());
    EXPECT_EQ(monitor.sentLines.size(), 2);
    EXPECT_FALSE(Declarations::GONOT);
}

// During a bulk receive a written program is not taken as the reply to the
// request in flight, even when it names that very slot.
TEST_F(SoundSenders, WritingDuringABulkReceiveLeavesTheTransferAlone)
{
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 2;
    const ProgramRef program = TestRecords::patternProgram(31);
    const ComboRef combo = TestRecords::patternCombo(31);
    Program_Module::setRequestInFlight(5, 1, 10);
    ZZZZZ::Send_Write_Program(*program, 1, 10);
    EXPECT_TRUE(Program_Module::isRequestInFlight());
    Program_Module::setRequestInFlight(0x21, 0, 4);
    ZZZZZ::Send_Write_Combo(*combo, 0, 4);
    EXPECT_TRUE(Program_Module::isRequestInFlight());
    Program_Module::Receive_ON = false;

    EXPECT_EQ(EVL_PROG[1][10]->Data, program->Data);
    EXPECT_EQ(TRT_COMB[0][4]->Data, combo->Data);
    EXPECT_TRUE(receiveWindow.requests.empty());
    EXPECT_TRUE(receiveWindow.progress.empty());
    EXPECT_TRUE(receiveWindow.status.isEmpty());
    EXPECT_EQ(toSynth().size(), 2);
}

TEST_F(SoundSenders, WritingACombo)
{
    const ComboRef combo = TestRecords::patternCombo(40);
    const QByteArray editBefore = T4_CMBE->Data;
    Program_Module::Cur_CPr = 3;
    ZZZZZ::Send_Write_Combo(*combo, 0, 5);
    EXPECT_EQ(TRT_COMB[0][5]->Data, combo->Data);
    EXPECT_NE(TRT_COMB[0][5], combo);
    EXPECT_EQ(Program_Module::Cur_CPr, 3);
    EXPECT_EQ(T4_CMBE->Data, editBefore);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first().size(), ZZZZZ::ComboDumpLength);
    EXPECT_EQ(static_cast<unsigned char>(toSynth().first()[4]), 5);
    EXPECT_EQ(rows.comboRows, (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_TRUE(display.combos.empty());
}

TEST_F(SoundSenders, EditBufferSendersWithAndWithoutCopy)
{
    const ProgramRef program = TestRecords::patternProgram(12);
    const QByteArray partBefore = T4_PRGE[0]->Data;
    ZZZZZ::Send_Edit_Program(*program, false);
    EXPECT_EQ(T4_PRGE[0]->Data, partBefore);
    EXPECT_EQ(browser.programLcd, QList<QByteArray>{program->Name()});
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*program));

    world->clearSent();
    ZZZZZ::Send_Edit_Program(*program, true);
    EXPECT_EQ(T4_PRGE[0]->Data, program->Data);
    EXPECT_EQ(display.programs, std::vector<Rodev_program *>{T4_PRGE[0].get()});
    EXPECT_EQ(toSynth().size(), 1);

    const ComboRef combo = TestRecords::patternCombo(8);
    world->clearSent();
    Program_Module::E_FIX = true; // combos always go as a dump
    ZZZZZ::Send_Edit_Combo(*combo, false);
    EXPECT_EQ(browser.comboLcd, QList<QByteArray>{combo->Name()});
    ZZZZZ::Send_Edit_Combo(*combo, true);
    EXPECT_EQ(T4_CMBE->Data, combo->Data);
    EXPECT_EQ(display.combos, std::vector<Rodev_Combo *>{T4_CMBE.get()});
    EXPECT_EQ(toSynth(), (QList<QByteArray>{ZZZZZ::Format_Rodev_Combo_Edit(*combo), ZZZZZ::Format_Rodev_Combo_Edit(*combo)}));
    Program_Module::E_FIX = false;
}

TEST_F(SoundSenders, WithSingleParameterSendingTheProgramGoesOutAsNrpnsInsteadOfTheDump)
{
    const ProgramRef program = TestRecords::patternProgram(21);
    const QByteArray partTail = T4_PRGE[0]->Data.mid(384);
    Program_Module::E_FIX = true;
    ZZZZZ::Send_Edit_Program(*program, false);

    // The dump is built but not sent; offsets 0-383 leave one by one, in order,
    // and the current part's edit buffer takes them.
    EXPECT_EQ(MIDIOutXBuffer, ZZZZZ::Format_Rodev_Program_Edit(*program));
    QList<QByteArray> expected;
    for (int i = 0; i <= 383; ++i) {
        if (const int nrpn = MapModule::outgoingNrpn(i); nrpn != MapModule::NoNumber)
            expected += TestMidi::nrpnMessages(0, nrpn, program->byteAt(i));
    }
    EXPECT_EQ(toSynth(), expected);
    EXPECT_EQ(T4_PRGE[0]->Data.left(384), program->Data.left(384));
    EXPECT_EQ(T4_PRGE[0]->Data.mid(384), partTail);

    // In combo mode the program's numbers name nothing of the combo edit
    // buffer: nothing is stored or sent.
    world->clearSent();
    const QByteArray comboBefore = T4_CMBE->Data;
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    ZZZZZ::Send_Edit_Program(*program, false);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(T4_CMBE->Data, comboBefore);
    Program_Module::E_FIX = false;
}

TEST_F(SoundSenders, ARecordOfTheWrongSizeSendsNothingButIsStillStored)
{
    const ProgramRef shortProgram = TestRecords::program(QByteArray(256, '\x01'));
    ZZZZZ::Send_Write_Program(*shortProgram, 2, 3);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(EVL_PROG[2][3]->Data, shortProgram->Data);
    EXPECT_TRUE(Declaration_Module::MIDIOutXBuffer.isEmpty());
}

TEST_F(SoundSenders, SlotsOutsideTheBanksAreRefused)
{
    const ProgramRef program = TestRecords::patternProgram(1);
    const ComboRef combo = TestRecords::patternCombo(1);
    ZZZZZ::Send_Write_Program(*program, 4, 0);
    ZZZZZ::Send_Write_Program(*program, 0, 128);
    ZZZZZ::Send_Write_Combo(*combo, 1, 0);
    ZZZZZ::PUSHpr(*program, -1, 0);
    ZZZZZ::PUSHcb(*combo, 0, -1);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_TRUE(rows.programRows.empty());
}

TEST_F(SoundSenders, PushPutsANewRecordAndLeavesTheOldOneToItsHolders)
{
    const ProgramRef old = EVL_PROG[3][127];
    const QByteArray oldData = old->Data;
    const ProgramRef program = TestRecords::patternProgram(500);
    ZZZZZ::PUSHpr(*program, 3, 127);
    EXPECT_NE(EVL_PROG[3][127], old);
    EXPECT_EQ(EVL_PROG[3][127]->Data, program->Data);
    EXPECT_EQ(old->Data, oldData);
}

// A write made while the MIDI service opens is held, not sent: its slot is
// marked until the dump has left for the synth's port. A dump that never
// leaves (the service does not open, or opens without the synth's port)
// leaves its slot marked, and the user is told once which slots were not
// sent; where the service opens, the dump leaves and the mark clears, or
// comes back when the dump is lost on its way.
TEST_F(SoundSenders, AWriteHeldWhileTheServiceOpensIsMarkedUntilItLeaves)
{
    using TestMidi::OpeningEnd;
    using MidiPlatform::Delivery;
    const QString notOpened = QStringLiteral("Not sent to the synth: Program B041, Combo 013 (the MIDI service did not "
                                             "open); marked as changed on the computer.");
    struct Case
    {
        const char *name;
        OpeningEnd end;
        bool leavesLater; // as on JACK: the dumps leave in a later period
        Delivery outcome;
        bool marked;
        QStringList said;
    };
    const QList<Case> cases{
        {"fails to open", OpeningEnd::Fails, false, Delivery::Lost, true,
         {MIDI_OSX_Module::openFailureText(MidiPlatform::OpenFailure::NoService) + QStringLiteral("\n\n") + notOpened}},
        {"opens without the synth's port", OpeningEnd::SynthPortsGone, false, Delivery::Lost, true,
         {QStringLiteral("Not sent to the synth: Program B041, Combo 013 (the synth's port \"Synth:in\" is not "
                         "connected); marked as changed on the computer. Choose the synth's port in MIDI Setup.")}},
        {"opens", OpeningEnd::Opens, false, Delivery::Delivered, false, {}},
        {"opens, the dumps leave later", OpeningEnd::Opens, true, Delivery::Delivered, false, {}},
        {"opens, the dumps are lost on the way", OpeningEnd::Opens, true, Delivery::Lost, true,
         {QStringLiteral("Not sent to the synth: the synth's port was disconnected before the message left.")}},
    };
    const ProgramRef program = TestRecords::patternProgram(41);
    const ComboRef combo = TestRecords::patternCombo(13);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world = TestMidi::openFakeSynthPorts();
        world->leavesLater = c.leavesLater;
        // What an earlier test left to be said is said before this one.
        QCoreApplication::processEvents();
        notice.messages.clear();
        TestMidi::beginOpening(*world);
        ZZZZZ::Send_Write_Program(*program, 1, 40);
        ZZZZZ::Send_Write_Combo(*combo, 0, 12);
        EXPECT_TRUE(SlotMarks::programMarked(1, 40)) << "held, not sent";
        EXPECT_TRUE(SlotMarks::comboMarked(0, 12)) << "held, not sent";

        TestMidi::endOpening(*world, c.end);
        TestSupport::runEventsFor(100);
        const bool left = c.end == OpeningEnd::Opens;
        EXPECT_EQ(toSynth(), left ? (QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*program, 1, 40),
                                                       ZZZZZ::Format_Rodev_Combo(*combo, 0, 12)})
                                  : QList<QByteArray>());
        if (c.leavesLater) {
            EXPECT_TRUE(SlotMarks::programMarked(1, 40)) << "not out yet";
            world->settle(c.outcome);
            TestSupport::runEventsFor(100);
        }
        EXPECT_EQ(SlotMarks::programMarked(1, 40), c.marked);
        EXPECT_EQ(SlotMarks::comboMarked(0, 12), c.marked);
        EXPECT_EQ(notice.messages.join(QLatin1Char('\n')).toStdString(), c.said.join(QLatin1Char('\n')).toStdString());
        // The rows keep the sounds written.
        EXPECT_EQ(EVL_PROG[1][40]->Data, program->Data);
        EXPECT_EQ(TRT_COMB[0][12]->Data, combo->Data);
    }
}

// A held dump that leaves after its slot changed again on the computer does
// not clear the mark of the sound the slot holds now.
TEST_F(SoundSenders, AHeldDumpThatLeavesClearsNoMarkOfALaterSound)
{
    const ProgramRef written = TestRecords::patternProgram(41);
    const ProgramRef pasted = TestRecords::patternProgram(42);
    TestMidi::beginOpening(*world);
    ZZZZZ::Send_Write_Program(*written, 1, 40);
    ZZZZZ::PUSHpr(*pasted, 1, 40);
    TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
    TestSupport::runEventsFor(100);
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*written, 1, 40)});
    EXPECT_TRUE(SlotMarks::programMarked(1, 40));
    EXPECT_EQ(EVL_PROG[1][40]->Data, pasted->Data);
}
