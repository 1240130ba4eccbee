/*
 * Checks what sending one morph step puts on the MIDI line and what it leaves in the edit buffer.
 * The fixture fills the program edit buffer with 10s, and a step differing at known offsets is
 * sent either as a whole dump or, with E_FIX on, as single parameters. The tests then read the
 * captured messages, the edit buffer and the fake views.
 */
#include "core/DumpMessages.h"
#include "genetics/MorphSteps.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

class MorphSending : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        T4_PRGE[0]->SetData(QByteArray(Rodev_program::Size, char(10)));
    }

    // A step that differs from the edit buffer at three offsets.
    static ProgramRef stepWithThreeChanges()
    {
        QByteArray data(Rodev_program::Size, char(10));
        data[2] = char(11);
        data[250] = char(12);
        data[390] = char(13); // beyond what a dump carries
        // Writes the value already there, so offset 385 is no change; the three are 2, 250 and
        // 390.
        data[385] = char(10);
        return TestRecords::program(data);
    }
};

} // namespace

TEST_F(MorphSending, AStepGoesOutAsOneDumpAndLiveScrollDecidesWhetherTheEditorTakesIt)
{
    const ProgramRef step = stepWithThreeChanges();
    MorpherModule::SendProgramStep(*step, false);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*step));
    // With the flag false the edit buffer still holds its 10 after the dump.
    EXPECT_EQ(T4_PRGE[0]->byteAt(2), 10);
    ASSERT_EQ(browser.programLcd.size(), 1);

    // Cleared so that the count below covers the second send alone.
    world->clearSent();
    MorpherModule::SendProgramStep(*step, true);
    EXPECT_EQ(toSynth().size(), 1);
    EXPECT_EQ(T4_PRGE[0]->Data, step->Data);
    EXPECT_EQ(display.programs.size(), 1u);
}

TEST_F(MorphSending, WithSingleParametersOnlyTheChangedParametersGoOut)
{
    Program_Module::E_FIX = true;
    const ProgramRef step = stepWithThreeChanges();
    MorpherModule::SendProgramStep(*step, false);
    // Offsets 2 and 250: four controller messages each.
    EXPECT_EQ(toSynth().size(), 8);
    // Here the edit buffer takes the sent values even though the flag is false.
    EXPECT_EQ(T4_PRGE[0]->byteAt(2), 11);
    EXPECT_EQ(T4_PRGE[0]->byteAt(250), 12);

    // The same step again sends nothing: the edit buffer holds it.
    world->clearSent();
    MorpherModule::SendProgramStep(*step, true);
    EXPECT_TRUE(toSynth().isEmpty());
    // The whole record matches now, offset 390 included, although no message carried it.
    EXPECT_EQ(T4_PRGE[0]->Data, step->Data);
}

TEST_F(MorphSending, ACombosStepIsAlwaysADump)
{
    // Switched on to show that it has no effect on combos.
    Program_Module::E_FIX = true;
    const ComboRef step = TestRecords::patternCombo(4);
    MorpherModule::SendComboStep(*step, true);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Combo_Edit(*step));
    EXPECT_EQ(T4_CMBE->Data, step->Data);
}
