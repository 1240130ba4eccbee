/*
 * Drives the morph window through its widgets and handlers and checks three results: what the
 * widgets show, what the step tables MorphersP and MorphersC hold, and which messages reached the
 * synth. The fixture fills the edit buffer and the main targets with sounds made of one repeated
 * byte, so a moving byte at any step is a plain share of the way between two known numbers. Each
 * test calls open() before it touches a widget, and where a count matters it empties the record of
 * sent messages just before the action it measures.
 */
#include "controls/LedClass.h"
#include "core/BankLists.h"
#include "core/Catalogue.h"
#include "core/DumpMessages.h"
#include "dialogs/Commands.h"
#include "files/Libraries.h"
#include "genetics/gui/Morpher.h"
#include "support/MidiViewFakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using namespace MorpherModule;

namespace {

class MorpherWindow : public TestMidi::MidiFixture
{
protected:
    Morpher *window = nullptr;

    void SetUp() override
    {
        MidiFixture::SetUp();
        Declarations::LoadLabels();
        TestRecords::fillBanks();
        MorpherModule::initialize();
        // The edit buffer: every byte 100, named "  Base Sound  ".
        T4_PRGE[0]->SetData(QByteArray(Rodev_program::Size, char(100)));
        T4_PRGE[0]->SetName("  Base Sound");
        // Base 100 against target 0 makes step n hold 100 - n in each byte that moves: 67 at step
        // 33, 50 at step 50.
        EVL_PROG[0][0] = TestRecords::program(QByteArray(Rodev_program::Size, char(0)));
        EVL_PROG[0][0]->SetName("First A");
        // Bank B's first program differs from bank A's 0, so byte 20 of step 100 tells which bank
        // was the target.
        EVL_PROG[1][0] = TestRecords::program(QByteArray(Rodev_program::Size, char(50)));
        // Combos run from 60 to 20, so one byte tells a voice that stays from a voice that moves.
        T4_CMBE->SetData(QByteArray(Rodev_Combo::Size, char(60)));
        TRT_COMB[0][0] = TestRecords::combo(QByteArray(Rodev_Combo::Size, char(20)));
        TRT_COMB[0][0]->SetName("First Combo");
        window = Morpher::accessor();
    }

    void TearDown() override
    {
        // Closing the window only hides it, so the object has to be deleted here, ahead of the
        // base fixture's own teardown.
        delete window;
        MidiFixture::TearDown();
    }

    void open()
    {
        window->ShowMe();
        // Lets Qt handle the events queued by the opening before a test reads visibility, sizes or
        // texts.
        QApplication::processEvents();
    }

    // Gives an empty array when nothing was sent, since last() must not be called on an empty
    // list; the comparison then fails in the ordinary way.
    QByteArray lastSent() const { return toSynth().isEmpty() ? QByteArray() : toSynth().last(); }
};

} // namespace

TEST_F(MorpherWindow, OpensOnTheEditBufferTowardsTheFirstProgramOfBankAAndSendsNothing)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morpher"));
    EXPECT_EQ(window->height(), Morpher::CompactHeight);
    EXPECT_EQ(window->width(), 527);
    EXPECT_FALSE(window->TMC);
    EXPECT_EQ(window->LabPr->text(), QStringLiteral("Program:"));
    EXPECT_TRUE(window->BankX[0]->isVisible());
    EXPECT_FALSE(window->LedC[0]->isVisible());
    ASSERT_EQ(window->PrGrid->count(), 128);
    // List entries pad the name to 16 characters, while the label below shows both names trimmed.
    EXPECT_EQ(window->PrGrid->itemText(0), QStringLiteral("A001  First A         "));
    EXPECT_EQ(window->MorphLabel->text(), QStringLiteral("Base Sound to -> A001  First A"));
    EXPECT_EQ(window->MphBn, 0);
    EXPECT_EQ(window->MphPr, 0);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_FALSE(Declarations::GONOT);
    // Asserted rather than expected, because the lines below dereference the steps.
    ASSERT_TRUE(MorphersP[100]);
    EXPECT_EQ(MorphersP[0]->Data, T4_PRGE[0]->Data);
    // "Preserve base Sequencer" is on from the first opening.
    EXPECT_TRUE(window->Q_A[0]->isChecked());
    // Byte 130 belongs to the preserved sequencer part and keeps the base's 100 even at step 100;
    // byte 20 is free to move and reaches the target's 0.
    EXPECT_EQ(MorphersP[100]->byteAt(130), 100);
    EXPECT_EQ(MorphersP[100]->byteAt(20), 0);
    EXPECT_EQ(window->CntNo->count(), 128);
    EXPECT_EQ(window->CntNo->currentIndex(), 30);
    EXPECT_EQ(window->ChNo->itemText(15), QStringLiteral("Chn. 16"));
}

TEST_F(MorpherWindow, TheTargetListShowsTheNamesItsBankNowHoldsWithoutRecomputing)
{
    open();
    // Taken by value before the renaming, so it still holds the old bytes if the step is rebuilt.
    const QByteArray step100 = MorphersP[100]->Data;
    EVL_PROG[0][0]->SetName("Renamed A");
    Program_Module::PrgBankList(0, 0);
    // Same kind of change in bank B at program 1: if the bank were ignored, row 1 of the bank A
    // list would take this name.
    EVL_PROG[1][1]->SetName("In Bank B");
    Program_Module::PrgBankList(1, 1); // not the bank listed
    EXPECT_EQ(window->PrGrid->itemText(0), QStringLiteral("A001  Renamed A       "));
    EXPECT_EQ(window->MorphLabel->text(), QStringLiteral("Base Sound to -> A001  Renamed A"));
    EXPECT_NE(window->PrGrid->itemText(1), QStringLiteral("A002  In Bank B       "));
    // The steps wait for the next computation.
    EXPECT_EQ(MorphersP[100]->Data, step100);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(MorpherWindow, TheSliderSendsEachNewStepOnce)
{
    open();
    window->qSv->setValue(33);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(lastSent(), ZZZZZ::Format_Rodev_Program_Edit(*MorphersP[33]));
    // 33 percent of the way from 100 to 0: 100 - 33 = 67.
    EXPECT_EQ(MorphersP[33]->byteAt(20), 67);
    EXPECT_EQ(window->PerLab->text(), QStringLiteral("33 %"));
    EXPECT_EQ(window->SlidTag, 33);
    // Called directly because QSlider emits no valueChanged for a value it already has; SlidTag,
    // already at 33, matches the slider.
    window->qSv_Change(); // the same step again: nothing
    EXPECT_EQ(toSynth().size(), 1);
    // Without "Live Scroll" the editor keeps its own sound and the LCD names the step.
    EXPECT_EQ(T4_PRGE[0]->byteAt(20), 100);
    EXPECT_FALSE(browser.programLcd.isEmpty());
    window->CB1->setChecked(true);
    // A new value is needed for the slider to signal at all; with CB1 ticked the step also
    // replaces the sound in the edit buffer.
    window->qSv->setValue(34);
    EXPECT_EQ(T4_PRGE[0]->Data, MorphersP[34]->Data);
}

TEST_F(MorpherWindow, ChoosingATargetSendsItsStepOneHundred)
{
    open();
    window->qSv->setValue(40);
    world->clearSent();
    // The choice also moves the slider from 40 to 100, yet the two changes together may send just
    // one message.
    window->PrGrid->setCurrentIndex(5);
    EXPECT_EQ(window->MphPr, 5);
    EXPECT_EQ(window->qSv->value(), 100);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(MorphersP[100]->byteAt(20), EVL_PROG[0][5]->byteAt(20));
    EXPECT_EQ(lastSent(), ZZZZZ::Format_Rodev_Program_Edit(*MorphersP[100]));
    // A new target while the slider stands at 100 is heard as well.
    world->clearSent();
    // The slider is at 100 already and emits nothing, so this message has to come from the choice
    // itself. Index 6 appears as A007 because the shown numbers start at 1.
    window->PrGrid->setCurrentIndex(6);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(lastSent(), ZZZZZ::Format_Rodev_Program_Edit(*MorphersP[100]));
    EXPECT_TRUE(window->MorphLabel->text().startsWith(QStringLiteral("Base Sound to -> A007")));
}

TEST_F(MorpherWindow, ABankButtonListsThatBankAndSendsTheWayToItsFirstProgram)
{
    open();
    window->qSv->setValue(10);
    world->clearSent();
    window->BankX[1]->click();
    EXPECT_EQ(window->MphBn, 1);
    EXPECT_TRUE(window->PrGrid->itemText(0).startsWith(QStringLiteral("B001  ")));
    ASSERT_EQ(toSynth().size(), 1);
    // 50 is the fill of EVL_PROG[1][0], which shows that the steps now lead to bank B.
    EXPECT_EQ(MorphersP[100]->byteAt(20), 50);
}

TEST_F(MorpherWindow, GetTakesTheLastStepHeardWithLiveScrollAsTheNewBase)
{
    open();
    // Live scroll puts the heard step into the editor, so step 50, with 50 in byte 20, can become
    // the base in place of the original 100.
    window->CB1->setChecked(true);
    window->qSv->setValue(50);
    world->clearSent();
    window->Command2[3]->click();
    EXPECT_EQ(MRHP->Data, MorphersP[0]->Data);
    EXPECT_EQ(MRHP->byteAt(20), 50);
    // The new base rebuilds the steps, but the slider stays where it is and the synth hears
    // nothing.
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(window->qSv->value(), 50);
}

TEST_F(MorpherWindow, PreserveBoxesRecomputeWithoutSending)
{
    open();
    world->clearSent();
    window->Q_A[3]->click(); // "Preserve base Oscillators"
    EXPECT_EQ(UseCurMph[3], 1);
    EXPECT_TRUE(toSynth().isEmpty());
    // Byte 17 is among the oscillator bytes the box protects and stays at the base's 100; byte 15
    // is not and still reaches 0.
    EXPECT_EQ(MorphersP[100]->byteAt(17), 100);
    EXPECT_EQ(MorphersP[100]->byteAt(15), 0);
    window->Q_A[7]->click(); // "Use Controller": remembered only
    EXPECT_EQ(UseCurMph[7], 1);
    EXPECT_TRUE(window->Q_A[7]->isChecked());
    // A second opening leaves the boxes as they are.
    window->Q_A[0]->click();
    // The first opening ticked this box. Clearing it, hiding the window and opening again shows
    // that the default is not applied a second time.
    EXPECT_EQ(UseCurMph[0], 0);
    window->Command2_Click(0);
    open();
    EXPECT_EQ(UseCurMph[0], 0);
    EXPECT_FALSE(window->Q_A[0]->isChecked());
    EXPECT_TRUE(window->Q_A[3]->isChecked());
}

TEST_F(MorpherWindow, InComboModeTheLedsChooseTheVoicesThatMove)
{
    // Set before open(), because the window takes program or combo mode from it while opening.
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    open();
    EXPECT_TRUE(window->TMC);
    EXPECT_EQ(window->LabPr->text(), QStringLiteral("Combo:"));
    EXPECT_FALSE(window->BankX[0]->isVisible());
    EXPECT_TRUE(window->LedC[0]->isVisible());
    EXPECT_TRUE(window->LabVc->isVisible());
    EXPECT_EQ(window->PrGrid->itemText(0), QStringLiteral("001  First Combo     "));
    world->clearSent();
    // A real mouse event on the second LED, which stands for voice 2.
    QTest::mouseClick(window->LedC[1], Qt::LeftButton);
    EXPECT_FALSE(window->VEn[1]);
    EXPECT_TRUE(toSynth().isEmpty());
    // 256 + 20 is the place in voice 2 that byte 20 is in voice 1. The silenced LED holds it at
    // the base's 60 while voice 1 goes on to 20.
    EXPECT_EQ(MorphersC[100]->byteAt(256 + 20), 60); // voice 2 stays
    EXPECT_EQ(MorphersC[100]->byteAt(20), 20);
    window->qSv->setValue(80);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(lastSent(), ZZZZZ::Format_Rodev_Combo_Edit(*MorphersC[80]));

    // Opened in multi mode it keeps the mode of its last opening.
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    open();
    EXPECT_TRUE(window->TMC);
}

TEST_F(MorpherWindow, MoreHideAndCloseSetItsHeight)
{
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    open();
    EXPECT_FALSE(window->TMC); // program mode at the first opening
    window->Command2[1]->click();
    EXPECT_EQ(window->height(), Morpher::ExpandedHeight);
    window->Command2[1]->click();
    EXPECT_EQ(window->height(), Morpher::CompactHeight);
    // Expanded once more, so that the hide button has a height to bring back; the same is done
    // below before close().
    window->Command2[1]->click();
    window->Command2[2]->click();
    EXPECT_EQ(window->height(), Morpher::CompactHeight);
    window->Command2[1]->click();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->height(), Morpher::CompactHeight);
    // After close() the same object is still the current window, which is why it can be opened
    // again.
    EXPECT_EQ(Morpher::current(), window);
    open();
    window->Command2[0]->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MorpherWindow, AddToLibAddsTheEditorsOwnSoundUnlessLiveScrollPutTheStepThere)
{
    // The library is global, so it is emptied at both ends: the sizes below count from 0 and the
    // entries do not stay behind.
    PRG_Lib_Module::initialize();
    open();
    window->qSv->setValue(60); // heard, not taken
    window->Command2[4]->click();
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[0], 1);
    // Step 60 would have 40 here; 100 shows that the untouched edit buffer was added.
    EXPECT_EQ(PRG_Lib_Module::LIB_PRG[0][0]->byteAt(20), 100);
    window->CB1->setChecked(true);
    // Now the editor holds step 61, whose byte 20 is 100 - 61 = 39.
    window->qSv->setValue(61);
    window->Command2[4]->click();
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[0], 2);
    EXPECT_EQ(PRG_Lib_Module::LIB_PRG[0][1]->byteAt(20), MorphersP[61]->byteAt(20));
    PRG_Lib_Module::initialize();
}

TEST_F(MorpherWindow, AddToLibOpensTheBankManagerOnItsFirstUse)
{
    // Stands in for the command router and keeps just the code of each command.
    struct Router : CommandRouterView
    {
        QList<int> codes;
        void Access(int code, int, int) override { codes << code; }
    } router;
    // Declared after the router, so it is destroyed first and never outlives the object it points
    // to.
    Views::Registration<CommandRouterView> routing(&router);
    PRG_Lib_Module::initialize();
    open();
    window->Command2_Click(4);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[0], 1);
    EXPECT_EQ(PRG_Lib_Module::entry(0, 0)->Name(), T4_PRGE[0]->Name());
    EXPECT_EQ(router.codes, QList<int>{501});
    // Once the manager is there, it is left as it is.
    Win_Lib = 1;
    window->Command2_Click(4);
    EXPECT_EQ(PRG_Lib_Module::LIB_SIZE[0], 2);
    EXPECT_EQ(router.codes, QList<int>{501});
    Win_Lib = 0;
}
