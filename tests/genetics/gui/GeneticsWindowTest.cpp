/*
 * Drives the genetics window by clicks, keys, menu items, drags and direct calls to its handlers,
 * and checks what reaches the lists, the stores and the synth. A click on a parent takes its data
 * and may audition it into the edit buffer; once both parents are chosen the kids are bred, and a
 * kid can then be auditioned, appended to Top Offspring or dragged elsewhere. Bytes outside the
 * target layer or voice come from the edit buffer, so the order of clicks decides what a kid
 * holds. Stores, mode and layer id are globals shared by the window and the tests. The parents in
 * the first rows hold one constant value each, so a kid's byte shows where it came from.
 */
#include "app/Access_Module.h"
#include "app/MenuBars.h"
#include "banks/MBANK.h"
#include "banks/ModeSwitch.h"
#include "controls/ManagerGrid.h"
#include "core/BankLists.h"
#include "core/Catalogue.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/DumpMessages.h"
#include "files/Libraries.h"
#include "platform/SoundDrags.h"
#include "genetics/Parents.h"
#include "genetics/gui/GeneticsList.h"
#include "genetics/gui/SndMut.h"
#include "support/MidiViewFakes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Declaration_Module;
using TestMidi::Registration;

namespace {

QByteArray name16(const char *text)
{
    // Pads a short name with spaces and cuts a long one, so the result has the 16 bytes of a
    // record's name field and can be compared with a stored name directly.
    return QByteArray(text).leftJustified(16, ' ', true);
}

// A program whose every parameter byte is `value`, with a name.
ProgramRef flatProgram(int value, const char *name)
{
    // The name is set after the fill, since the fill also covers the name's bytes at 184 to 199.
    const ProgramRef p = TestRecords::program(QByteArray(Rodev_program::Size, char(value)));
    p->SetName(name16(name));
    return p;
}

ComboRef flatCombo(int value, const char *name)
{
    const ComboRef c = TestRecords::combo(QByteArray(Rodev_Combo::Size, char(value)));
    c->SetName(name16(name));
    return c;
}

// Collects the layer ids the window asks the editor to switch to, in order, in place of a real
// switch.
struct LayerSwitches : LayerSwitchHandler
{
    std::vector<int> layers;
    void Switch_Layers(int layerId) override { layers.push_back(layerId); }
};

// Collects the key codes passed on as notes, so a test can compare them in the order they were
// pressed.
struct KeyNotes : ComputerKeyNotesView
{
    std::vector<int> keys;
    void PlayNoteON(int code) override { keys.push_back(code); }
};

class GeneticsWindow : public TestMidi::MidiFixture
{
protected:
    // Created in SetUp and deleted in TearDown; the tests only borrow it.
    SndMut *window = nullptr;
    LayerSwitches layerSwitches;
    KeyNotes keyNotes;
    // Texts the window would tell the user, caught through its tell hook so that no message box
    // blocks a test.
    QStringList told;
    // Numbers of the windows asked for through the router, in order; only the four openers set in
    // SetUp write here.
    std::vector<int> opened;
    // Optional, so that registering can wait until the base fixture is set up. Both registrations
    // are declared after the objects they point to and are therefore destroyed before them.
    std::optional<Registration<LayerSwitchHandler>> layerRegistration;
    std::optional<Registration<ComputerKeyNotesView>> keyRegistration;

    void SetUp() override
    {
        MidiFixture::SetUp();
        PRG_Lib_Module::initialize();
        CMB_Lib_Module::initialize();
        Declarations::LoadLabels();
        LIVEEDIT = true; // as from start
        TestRecords::fillBanks();
        // These replace records that fillBanks has just written, so they must come after it, and
        // before the window is created and reads the names.
        EVL_PROG[0][0] = flatProgram(10, "Mother");
        EVL_PROG[0][1] = flatProgram(20, "Father");
        TRT_COMB[0][0] = flatCombo(30, "Combo Mother");
        TRT_COMB[0][9] = flatCombo(40, "Combo Father");
        // The application's wiring: the command router and the menu handlers
        // that the window's items would fall back on.
        Access_Module::install();
        AppMenuHandlers::install();
        layerRegistration.emplace(&layerSwitches);
        keyRegistration.emplace(&keyNotes);
        using Access_Module::Window;
        // Each opener only notes its number, so a command can be followed through the router
        // without a real window opening.
        for (Window w : {Window::writesnd, Window::writeCmb, Window::MBANK, Window::CBANK})
            Access_Module::setWindowOpener(w, [this, w] { opened.push_back(static_cast<int>(w)); });
        window = SndMut::accessor();
        // A generator with the same seed for every run makes random breeding repeatable; a test
        // may replace the hook to get another seed.
        window->makeGenerator = [] { return Genetics::Generator(42); };
        window->tell = [this](const QString &text) { told << text; };
        window->ShowMe();
        QApplication::processEvents();
        // Drops whatever was sent while the window was being set up, so that message counts in the
        // tests start at zero.
        world->clearSent();
    }

    void TearDown() override
    {
        // The window goes while the stores and the MIDI fixture it works with are still there; the
        // base TearDown runs last.
        delete window;
        using Access_Module::Window;
        // The openers capture this fixture, so they are cleared before it is destroyed.
        for (Window w : {Window::writesnd, Window::writeCmb, Window::MBANK, Window::CBANK})
            Access_Module::setWindowOpener(w, {});
        PRG_Lib_Module::initialize();
        CMB_Lib_Module::initialize();
        MidiFixture::TearDown();
    }

    static void clickCell(GeneticsList *list, int row, int column)
    {
        // Scrolling comes first because visualRect gives viewport coordinates: a row out of view
        // would have its centre outside the viewport and the click would miss it.
        list->scrollToItem(list->item(row, column));
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    static void pressHeading(GeneticsList *list, int column)
    {
        QHeaderView *heading = list->horizontalHeader();
        // Aims at the middle of the heading, away from the edges where a press would resize the
        // column. A section at 40 that is 100 wide is pressed at x = 90.
        const int x = heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2;
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, heading->height() / 2));
    }

    static QStringList column(GeneticsList *list, int c)
    {
        // Reads the rows in the order shown, so after a sort the result follows the screen and not
        // the store.
        QStringList texts;
        for (int r = 0; r < list->rowCount(); ++r)
            texts << list->item(r, c)->text();
        return texts;
    }

    // Both parents chosen by a click each: mother A001, father A002.
    void chooseParents()
    {
        // The order matters: the second click completes the pair and breeds, and with auto
        // audition on it leaves the father in the edit buffer. The messages of both auditions are
        // then dropped.
        clickCell(window->PrList[0], 0, 1);
        clickCell(window->PrList[1], 1, 1);
        world->clearSent();
    }

    QAction *item(const char *name) { return Menus::findItem(window->MenuGen, QString::fromLatin1(name)); }
};


} // namespace

TEST_F(GeneticsWindow, OpensWithBothParentListsOnBankAAndTheGridOfTwoHundredRows)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Program Genetics"));
    EXPECT_EQ(window->client->size(), QSize(889, 505));
    EXPECT_EQ(Win_GENE, 1);
    for (GeneticsList *list : window->PrList) {
        ASSERT_EQ(list->rowCount(), 128);
        EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("001"));
        EXPECT_EQ(list->item(127, 0)->text(), QStringLiteral("128"));
        EXPECT_EQ(list->selectedRow(), -1);
    }
    // Row index 1 is the record numbered 002, and its name is shown with its padding to 16
    // characters.
    EXPECT_EQ(window->PrList[0]->item(1, 1)->text(), QStringLiteral("Father          "));
    ASSERT_EQ(window->PPGrid->rowCount(), 200);
    // Grid rows are numbered from 000 because they stand for byte offsets, while the record lists
    // start at 001.
    EXPECT_EQ(window->PPGrid->item(0, 0)->text(), QStringLiteral("000"));
    EXPECT_EQ(window->PPGrid->item(199, 0)->text(), QStringLiteral("199"));
    EXPECT_EQ(window->PPGrid->item(184, 2)->text(), SndLab[184]);
    EXPECT_EQ(window->MBSelect->text(), QStringLiteral("Mommy: Bank A"));
    EXPECT_EQ(window->EXCL[20]->text(), QStringLiteral("PROGRAM NAME"));
    EXPECT_TRUE(window->AutoA->isChecked());
    for (bool flag : window->ExcFPar)
        ASSERT_FALSE(flag);
}

TEST_F(GeneticsWindow, PresentsItselfForTheEditorsLayerOrVoice)
{
    struct Case
    {
        int layerId, layerNo;
        const char *label;
        const char *captions;
        bool voices;
    };
    // The cases alternate between layers and voices, so each step must also undo the previous
    // presentation. A voice's button index is (id - 0x200) / 0x100: 0x400 gives 2 and 0x500 gives
    // 3.
    const Case cases[] = {
        {200, 1, "Work on Layer:", "AB34", false},
        {0x400, 2, "Work on Voice:", "1234", true},
        {0, 0, "Work on Layer:", "AB34", false},
        {0x500, 3, "Work on Voice:", "1234", true},
    };
    for (const Case &c : cases) {
        Program_Module::Layer_ID = c.layerId;
        // Shown on purpose, so that ShowMe has a visible list to hide.
        window->KidP->show();
        window->ShowMe();
        EXPECT_EQ(window->LayerNo, c.layerNo) << c.layerId;
        EXPECT_EQ(window->LayLab->text(), QString::fromLatin1(c.label));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(window->ButL[size_t(i)]->isChecked(), i == c.layerNo) << c.layerId << " " << i;
            // For layers the third and fourth buttons still carry the texts 3 and 4, but they are
            // hidden, as checked below.
            EXPECT_EQ(window->ButL[size_t(i)]->text(), QString(QLatin1Char(c.captions[i])));
        }
        EXPECT_EQ(window->ButL[2]->isVisible(), c.voices);
        EXPECT_EQ(window->ButL[3]->isVisible(), c.voices);
        for (GeneticsList *list : {window->KidP, window->KidC, window->TopPList, window->TopCList})
            EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(window->isVisible());
    }
    // Another layer id changes nothing of the presentation.
    Program_Module::Layer_ID = 77;
    window->ShowMe();
    // Still 3, left by the last case, 0x500.
    EXPECT_EQ(window->LayerNo, 3);
}

TEST_F(GeneticsWindow, BankChoosersRefillTheirListsAndCaptions)
{
    window->chooseMotherBank(4);
    EXPECT_EQ(window->MBSelect->text(), QStringLiteral("MOMMY: Combo Bank"));
    EXPECT_EQ(window->GemBankM, 4);
    EXPECT_EQ(window->PrList[0]->item(9, 1)->text(), QStringLiteral("Combo Father    "));
    EXPECT_EQ(window->MomV->text(), QStringLiteral("Voice:"));
    EXPECT_EQ(window->ButM[0]->text(), QStringLiteral("1"));
    EXPECT_FALSE(window->ButM[3]->isHidden());
    // Voice 4 is pressed before the change to a program bank, which has no such button; it is
    // hidden there but keeps its checked state.
    window->ButM_Click(3);
    window->chooseMotherBank(2);
    EXPECT_TRUE(window->ButM[2]->isHidden());
    EXPECT_TRUE(window->ButM[3]->isChecked()); // the down state stays
    EXPECT_EQ(window->MomV->text(), QStringLiteral("Layer:"));
    EXPECT_EQ(window->MBSelect->text(), QStringLiteral("MOMMY: Bank C"));
    window->chooseFatherBank(1);
    EXPECT_EQ(window->DBSelect->text(), QStringLiteral("DADDY: Program Bank B"));
    // No bank has the number 9, so the list must end up empty and not keep the rows of the bank
    // before.
    window->BnkD_Click(9);
    EXPECT_EQ(window->PrList[1]->rowCount(), 0);
    // The choosers' menus offer the five banks.
    ASSERT_TRUE(window->DBSelect->menu());
    EXPECT_EQ(window->DBSelect->menu()->actions().size(), 5);
}

TEST_F(GeneticsWindow, ParentListsShowTheNamesTheirBanksNowHold)
{
    window->chooseFatherBank(4); // the combo bank
    // The name changes in the store first; PrgBankList then reports the bank and slot, and the
    // list showing that bank must update the row.
    EVL_PROG[0][5]->SetName(name16("Renamed"));
    Program_Module::PrgBankList(0, 5);
    TRT_COMB[0][3]->SetName(name16("New Combo"));
    Program_Module::CmbBankList(0, 3);
    EVL_PROG[1][5]->SetName(name16("Elsewhere"));
    Program_Module::PrgBankList(1, 5); // a bank no list shows
    EXPECT_EQ(window->PrList[0]->item(5, 1)->text(), QString::fromLatin1(name16("Renamed")));
    EXPECT_EQ(window->PrList[1]->item(3, 1)->text(), QString::fromLatin1(name16("New Combo")));
    // Row 6 of the father's list shows a combo. It must keep that name although slot 5 of a
    // program bank was reported, so the bank has to match as well as the slot.
    EXPECT_EQ(window->PrList[1]->item(5, 1)->text(), RecordNames::shown(TRT_COMB[0][5]->Name()));
}

TEST_F(GeneticsWindow, AParentRowIsAuditionedInItsOwnModeAndTakenAsParentData)
{
    window->chooseMotherBank(2);
    window->ButM_Click(1); // layer B
    clickCell(window->PrList[0], 5, 1);
    // With layer B chosen the parameters start at 200, yet the name is still the program's own,
    // giving 184 + 16 bytes.
    EXPECT_EQ(window->MOMDATA, EVL_PROG[2][5]->Data.mid(200, 184) + EVL_PROG[2][5]->Name());
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[2][5]));
    // An audition does two things: it sends the program to the synth and puts the same bytes into
    // the edit buffer.
    EXPECT_EQ(T4_PRGE[0]->Data, EVL_PROG[2][5]->Data);
    EXPECT_FALSE(Declarations::GONOT);

    // A combo father in program mode: no audition, voice 1.
    world->clearSent();
    window->chooseFatherBank(4);
    clickCell(window->PrList[1], 9, 1);
    EXPECT_TRUE(toSynth().isEmpty());
    // The father's base was a layer's, which a combo does not have, so the choice falls back to
    // voice 1 at 0x200.
    EXPECT_EQ(window->DLay, 0x200);
    EXPECT_TRUE(window->ButD[0]->isChecked());
    EXPECT_EQ(window->DADDATA, TRT_COMB[0][9]->Data.left(184) + name16("Combo Father"));

    // Voice 3 of a combo, then a program bank's row: back to layer A.
    window->ButD_Click(2);
    EXPECT_EQ(window->DLay, 0x400);
    window->chooseFatherBank(0);
    clickCell(window->PrList[1], 1, 1);
    // The reverse case: 0x400 is no base in a program bank, so the click on its row returns to
    // layer A.
    EXPECT_EQ(window->DLay, 0);
    // Without "Auto Audition" nothing is sent.
    world->clearSent();
    window->AutoA->setChecked(false);
    clickCell(window->PrList[1], 3, 1);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(GeneticsWindow, ClickingBothParentsBreedsOneHundredAndTwentyEightKids)
{
    // The method is remembered without parents, so the later click on the second parent breeds
    // with it at once.
    window->GenR_Click(1); // "Morph", with no parent chosen: stored, nothing bred
    EXPECT_EQ(window->GenTypeP, 1);
    EXPECT_EQ(window->KidP->rowCount(), 0);
    EXPECT_FALSE(MW_KidP[0]);
    chooseParents();
    ASSERT_EQ(window->KidP->rowCount(), 128);
    EXPECT_EQ(column(window->KidP, 0).first(), QStringLiteral("001"));
    EXPECT_EQ(column(window->KidP, 0).last(), QStringLiteral("128"));
    // Morph runs evenly from one parent to the other: kid k holds 10 + floor(10 * k / 127), so kid
    // 0 is the mother's 10 and kid 127 the father's 20. The names agree at both ends.
    EXPECT_EQ(window->KidP->item(0, 1)->text(), QStringLiteral("Mother          "));
    EXPECT_EQ(window->KidP->item(127, 1)->text(), QStringLiteral("Father          "));
    EXPECT_TRUE(window->KidP->isVisible());
    EXPECT_EQ(window->KidP->height(), 300);
    EXPECT_TRUE(window->KidP->hasFocus());
    EXPECT_TRUE(window->BevT->isVisible());
    EXPECT_EQ(window->KidP->selectedRow(), -1);
    EXPECT_TRUE(toSynth().isEmpty()); // breeding sends nothing
    // Morph from 10 to 20: kid 64 has 10 + floor(640 / 127) = 15.
    EXPECT_EQ(MW_KidP[64]->byteAt(20), 15);
    // The kid outside the target is the edit buffer: the father auditioned last.
    EXPECT_EQ(MW_KidP[64]->Data.mid(200, 184), EVL_PROG[0][1]->Data.mid(200, 184));
}

TEST_F(GeneticsWindow, ABreedingRunWithTheSameSeedGivesTheSameKids)
{
    chooseParents();
    window->GenR_Click(0); // "Mix"
    const QByteArray first = MW_KidP[77]->Data;
    // Gives the same bytes only because each run asks makeGenerator for a new generator; one
    // generator kept across runs would go on drawing further numbers.
    window->GenR_Click(0);
    EXPECT_EQ(MW_KidP[77]->Data, first);
    window->makeGenerator = [] { return Genetics::Generator(43); };
    window->GenR_Click(0);
    EXPECT_NE(MW_KidP[77]->Data, first);
}

TEST_F(GeneticsWindow, MultiModeBreedsNothing)
{
    chooseParents();
    // The reference itself is kept, so the comparison below shows that the kid was not replaced,
    // even by one with equal bytes.
    const ProgramRef kid = MW_KidP[5];
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    window->GenR_Click(3);
    // In multi mode even the chosen method is not stored, unlike a run without parents in program
    // mode.
    EXPECT_EQ(window->GenTypeP, 0);
    EXPECT_EQ(MW_KidP[5], kid);
    // With no mode to serve, adding appends nothing and writing opens no dialog.
    window->BevT_Action();
    window->PushButton2_Action();
    EXPECT_EQ(TopPKidsCount, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(GeneticsWindow, TargetButtonsSwitchTheEditorAndBreedAgain)
{
    window->GenR_Click(1); // "Morph"
    chooseParents();
    // Holding the old record keeps its address from being reused, so the comparison after the
    // switch is reliable.
    const ProgramRef before = MW_KidP[0];
    window->ButL_Click(1);
    EXPECT_EQ(window->LayerNo, 1);
    EXPECT_TRUE(window->ButL[1]->isChecked());
    EXPECT_FALSE(window->ButL[0]->isChecked());
    EXPECT_EQ(layerSwitches.layers, std::vector<int>{200});
    EXPECT_NE(MW_KidP[0], before); // bred again, into layer B
    // Offset 216 is 16 within layer B. The edit buffer holds the father's 20 there, so the value
    // 10 can only come from the mother's data bred into the new target.
    EXPECT_EQ(MW_KidP[0]->Data.mid(216, 4), QByteArray(4, char(10))); // offsets 16-19, 0..127

    Program_Module::Layer_ID = 0x200;
    window->ShowMe();
    window->ButL_Click(2); // captioned "3": voice 3
    // In voice mode button index 2 stands for 0x200 + 2 * 0x100 = 0x400.
    EXPECT_EQ(layerSwitches.layers.back(), 0x400);
    EXPECT_EQ(window->LayerNo, 2);
}

TEST_F(GeneticsWindow, ACombosRunBreedsCombosIntoTheComboList)
{
    // Mode and layer id are set before ShowMe, which reads them; 0x300 makes voice 2, at offset
    // 256 of a combo, the target.
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Program_Module::Layer_ID = 0x300;
    window->ShowMe();
    window->chooseMotherBank(4);
    window->chooseFatherBank(4);
    window->GenR_Click(1); // "Morph", for combos
    // Programs and combos keep their methods apart, so choosing one in combo mode leaves GenTypeP
    // alone.
    EXPECT_EQ(window->GenTypeC, 1);
    EXPECT_EQ(window->GenTypeP, 0);
    clickCell(window->PrList[0], 0, 1);
    clickCell(window->PrList[1], 9, 1);
    ASSERT_EQ(window->KidC->rowCount(), 128);
    EXPECT_TRUE(window->KidC->isVisible());
    EXPECT_FALSE(window->KidP->isVisible());
    // Voice 2 of kid 0 is the mother's voice 1; the rest is the edit buffer
    // (the father auditioned last).
    EXPECT_EQ(MW_KidC[0]->Data.mid(256 + 16, 4), QByteArray(4, char(30)));
    // Voice 3 starts at 512, outside the target, and so holds the edit buffer's 40 and not the
    // mother's 30.
    EXPECT_EQ(MW_KidC[0]->Data.mid(512, 184), TRT_COMB[0][9]->Data.mid(512, 184));
    EXPECT_EQ(MW_KidC[0]->Name(), name16("Combo Mother"));
}

TEST_F(GeneticsWindow, GroupBoxesTheGridAndResetSetTheExclusionFlags)
{
    window->EXCL[0]->setChecked(true); // "OSC 1-2"
    // The range runs past the group on purpose: 15 and 17 to 19 must stay clear, both as flags and
    // as boxes.
    for (int i = 0; i <= 19; ++i) {
        const bool inGroup = i <= 14 || i == 16;
        EXPECT_EQ(window->ExcFPar[size_t(i)], inGroup) << i;
        EXPECT_EQ(window->PPGrid->item(i, 1)->checkState() == Qt::Checked, inGroup) << i;
    }
    // Row 017: a click on its description toggles it, a second click back.
    clickCell(window->PPGrid, 17, 2);
    // A click outside the box column must change the flag and the box together, since breeding
    // reads the flag and the user sees the box.
    EXPECT_TRUE(window->ExcFPar[17]);
    EXPECT_EQ(window->PPGrid->item(17, 1)->checkState(), Qt::Checked);
    clickCell(window->PPGrid, 17, 0);
    EXPECT_FALSE(window->ExcFPar[17]);
    // The box of row 096 itself.
    window->PPGrid->item(96, 1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->ExcFPar[96]);
    window->PPGrid->item(96, 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(window->ExcFPar[96]);
    // "PROGRAM NAME" on and off clears rows ticked one by one too.
    window->PPGrid->item(190, 1)->setCheckState(Qt::Checked);
    // Row 190 is ticked already when its group is switched on; switching the group off clears the
    // whole range, not only the rows the group itself ticked.
    window->EXCL[20]->setChecked(true);
    window->EXCL[20]->setChecked(false);
    EXPECT_FALSE(window->ExcFPar[190]);

    // Sets a whole group, 101 to 106, and a single row outside it, so the reset has to clear group
    // boxes, rows and flags alike.
    window->EXCL[13]->setChecked(true);
    window->PPGrid->item(150, 1)->setCheckState(Qt::Checked);
    window->ResetC_Action();
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(window->ExcFPar[size_t(i)]) << i;
        ASSERT_EQ(window->PPGrid->item(i, 1)->checkState(), Qt::Unchecked) << i;
    }
    for (QCheckBox *box : window->EXCL)
        EXPECT_FALSE(box->isChecked());
}

TEST_F(GeneticsWindow, ATickedGridBoxLooksTicked)
{
    // On the grid's dark ground a tick must still show.
    GeneticsList *grid = window->PPGrid;
    const QRect box = grid->visualRect(grid->model()->index(0, 1));
    // Taken before the tick; comparing the pixels of the same cell catches a box whose state
    // changes but whose drawing does not.
    const QImage unticked = grid->viewport()->grab(box).toImage();
    window->EXCL[0]->setChecked(true); // "OSC 1-2" ticks row 000
    const QImage ticked = grid->viewport()->grab(box).toImage();
    EXPECT_NE(ticked, unticked);
}

TEST_F(GeneticsWindow, ExcludedGroupsKeepTheMothersBytesInTheWindowsKids)
{
    // Excluded before the parents are chosen, so the exclusion holds for the breeding the clicks
    // start and for the random run after it.
    window->EXCL[1]->setChecked(true); // "FILTER ENVELOPE"
    chooseParents();
    window->GenR_Click(3); // "Random"
    // Samples the first, a middle and the last kid. Offsets 20 to 31 must hold the mother's 10;
    // neither a random value nor the father's 20 from the edit buffer may get in.
    for (int k : {0, 50, 127}) {
        for (int i : Genetics::groupOffsets(1))
            ASSERT_EQ(MW_KidP[size_t(k)]->byteAt(i), 10) << k << " " << i;
    }
}

TEST_F(GeneticsWindow, ChoosingAKidAuditionsItUnlessAutoAuditionIsOff)
{
    chooseParents();
    clickCell(window->KidP, 3, 1);
    // The chosen kid is remembered whether or not it is auditioned, because adding to Top
    // Offspring goes by this index.
    EXPECT_EQ(window->KdrowP, 3);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*MW_KidP[3]));
    EXPECT_EQ(T4_PRGE[0]->Data, MW_KidP[3]->Data);
    EXPECT_FALSE(Declarations::GONOT);

    world->clearSent();
    window->AutoA->setChecked(false);
    // Keeps the edit buffer's bytes from the audition of kid 3, which the silent choice of kid 9
    // must leave alone.
    const QByteArray buffer = T4_PRGE[0]->Data;
    clickCell(window->KidP, 9, 1);
    EXPECT_EQ(window->KdrowP, 9);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(T4_PRGE[0]->Data, buffer);
}

TEST_F(GeneticsWindow, AnAuditionInSingleParameterModeReachesTheSynth)
{
    chooseParents();
    // Switched on only after breeding, so that just the kid's audition is sent this way.
    Program_Module::E_FIX = true;
    clickCell(window->KidP, 100, 1);
    // All 384 offsets of the two layers as controller messages, four each,
    // but for the four of each layer that go out under no number (115, 116,
    // 118, 119).
    EXPECT_EQ(toSynth().size(), (384 - 2 * 4) * 4);
}

TEST_F(GeneticsWindow, AHeadingPressNeverLeavesTheEditorSilent)
{
    chooseParents();
    clickCell(window->KidP, 2, 1);
    world->clearSent();
    // A sort moves rows under the selection, which must not count as a choice, and GONOT must not
    // be left set.
    pressHeading(window->KidP, 1); // sort by name
    EXPECT_FALSE(Declarations::GONOT);
    pressHeading(window->KidP, 0);
    pressHeading(window->KidP, 0); // by number, from 128 down
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(toSynth().isEmpty()); // sorting auditions nothing
    EXPECT_EQ(window->KidP->item(0, 0)->text(), QStringLiteral("128"));
    // The very next choice is the user's: the kid numbered in that row.
    clickCell(window->KidP, 1, 1);
    // With the numbers running down from 128, row 1 shows 127, which is kid index 126. The kid is
    // found by the number in the row, not by the row's position.
    EXPECT_EQ(window->KdrowP, 126);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*MW_KidP[126]));
    // The append must use that same index and not the row clicked.
    window->BevT_Action();
    ASSERT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopPKids[0]->Data, MW_KidP[126]->Data);
}

TEST_F(GeneticsWindow, TheAddButtonGrowsTheTopListUpToSixteenRowsThenScrolls)
{
    chooseParents();
    window->BevT_Action(); // no kid chosen yet: kid "001"
    ASSERT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopPKids[0]->Data, MW_KidP[0]->Data);
    EXPECT_TRUE(window->TopPList->isVisible());
    // One row gives 38 and sixteen give 278, so a row adds 16. Seventeen rows would need 294;
    // instead the list takes the fixed height 300 and scrolls.
    EXPECT_EQ(window->TopPList->height(), 38);
    for (int n = 2; n <= 16; ++n)
        window->BevT_Action();
    EXPECT_EQ(window->TopPList->height(), 278);
    EXPECT_EQ(window->TopPList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    window->BevT_Action();
    EXPECT_EQ(window->TopPList->height(), 300);
    EXPECT_EQ(window->TopPList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(column(window->TopPList, 0).last(), QStringLiteral("017"));

    // "Clear Top Offspring" keeps the height until the next append.
    item("EditClearToKids")->trigger();
    EXPECT_EQ(TopPKidsCount, 0);
    EXPECT_EQ(window->TopPList->rowCount(), 0);
    EXPECT_EQ(window->TopPList->height(), 300);
    window->BevT_Action();
    // The height follows the new count of one, so the list shrinks back from 300.
    EXPECT_EQ(window->TopPList->height(), 38);
    EXPECT_EQ(window->TopPList->item(0, 0)->text(), QStringLiteral("001"));
}

TEST_F(GeneticsWindow, AFullTopListSaysSoAndTakesNothing)
{
    chooseParents();
    // Only the count is raised, so the store looks full while the list has no rows; a row
    // appearing afterwards would mean that something was appended.
    TopPKidsCount = TopKidsLimit;
    window->BevT_Action();
    EXPECT_EQ(TopPKidsCount, TopKidsLimit);
    EXPECT_EQ(window->TopPList->rowCount(), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("full")));
}

TEST_F(GeneticsWindow, ChoosingATopEntryAuditionsTheEntryNumberedInItsRow)
{
    chooseParents();
    for (int k : {4, 5, 6}) {
        // Sets the chosen kid directly, without an audition, so that three different kids become
        // the entries 001 to 003.
        window->KdrowP = k;
        window->BevT_Action();
    }
    pressHeading(window->TopPList, 0);
    // The first press on the heading sorts upward and the second downward, which puts entry 003 in
    // the top row.
    pressHeading(window->TopPList, 0); // 003, 002, 001
    world->clearSent();
    clickCell(window->TopPList, 0, 1);
    // Row 0 shows 003, so the entry is index 2; going by position would have given 0.
    EXPECT_EQ(window->torow, 2);
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(toSynth().first(), ZZZZZ::Format_Rodev_Program_Edit(*TopPKids[2]));
}

TEST_F(GeneticsWindow, ADragOutOfTheTopListCarriesTheRowItStartedOn)
{
    chooseParents();
    for (int k : {4, 5, 6}) {
        window->KdrowP = k;
        window->BevT_Action();
    }
    clickCell(window->TopPList, 0, 1); // entry 001 chosen
    EXPECT_EQ(window->torow, 0);
    // The press that starts a drag on row 003 while the program shows
    // (nothing is chosen then): the drag still carries entry 003.
    {
        const QRect cell = window->TopPList->visualRect(window->TopPList->model()->index(2, 1));
        {
            // The guard lives for the press alone and is gone before the release, so the press
            // marks where a drag starts without choosing the row.
            const Declarations::ShowingGuard showing;
            QTest::mousePress(window->TopPList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }
        QTest::mouseRelease(window->TopPList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    EXPECT_EQ(window->torow, 0);
    GeneticsList *list = window->TopPList;
    // dragRow hands over a new object, and with no real drag to take it the test has to own it.
    std::unique_ptr<QMimeData> data(list->dragRow(list->dragSourceRow()));
    ASSERT_TRUE(data);
    // The mime data carries only a tag naming the source; the program itself travels in the
    // drag_prg buffer with its count.
    EXPECT_EQ(data->data(SoundDrags::ProgramType), QByteArray("Top Offspring"));
    ASSERT_EQ(Program_Module::drag_prg_count, 1);
    EXPECT_EQ(PRG_Lib_Module::drag_prg[0]->Data, TopPKids[2]->Data);

    // Dropped back onto a Top list it appends nothing and empties the buffer.
    list->dropped(data.get());
    EXPECT_EQ(TopPKidsCount, 3);
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
}

TEST_F(GeneticsWindow, EachKidDragCarriesExactlyThatKid)
{
    chooseParents();
    std::unique_ptr<QMimeData> first(window->KidP->dragRow(10));
    std::unique_ptr<QMimeData> second(window->KidP->dragRow(20));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->data(SoundDrags::ProgramType), QByteArray("The Kid"));
    // Starting a second drag replaces the first one's content. If it were added, a drop would
    // append kid 10 as well.
    ASSERT_EQ(Program_Module::drag_prg_count, 1);
    EXPECT_EQ(PRG_Lib_Module::drag_prg[0]->Data, MW_KidP[20]->Data);
    // A kid dropped on the Top list is appended.
    window->TopPList->dropped(second.get());
    ASSERT_EQ(TopPKidsCount, 1);
    EXPECT_EQ(TopPKids[0]->Data, MW_KidP[20]->Data);
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
    // A combo kid list bred in no run yet refuses the drag.
    EXPECT_EQ(window->KidC->dragRow(0), nullptr);
}

TEST_F(GeneticsWindow, ADropOfLibraryProgramsAppendsTheValidOnesNumberedWithoutGaps)
{
    Program_Module::drag_prg_count = 0;
    for (int n = 0; n < 5; ++n) {
        // Entries 1 and 3 have only 300 bytes and must be skipped. Entries 0, 2 and 4 then become
        // 001 to 003, so the last one stored is the pattern of n = 4.
        const bool valid = n != 1 && n != 3;
        PRG_Lib_Module::DragProgram(TestRecords::program(TestRecords::pattern(valid ? 400 : 300, 3, n)).get());
    }
    QMimeData data;
    data.setData(SoundDrags::ProgramType, "Lib Panel");
    window->TopPList->dropped(&data);
    EXPECT_EQ(TopPKidsCount, 3);
    EXPECT_EQ(column(window->TopPList, 0), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(TopPKids[2]->Data, TestRecords::pattern(400, 3, 4));
    EXPECT_EQ(Program_Module::drag_prg_count, 0);
}

TEST_F(GeneticsWindow, ADropOntoAFullTopListStopsThereAndSaysSo)
{
    Program_Module::drag_prg_count = 0;
    PRG_Lib_Module::DragProgram(TestRecords::patternProgram(1).get());
    PRG_Lib_Module::DragProgram(TestRecords::patternProgram(2).get());
    // Leaves a single free slot for two programs: the first is appended, the second finds the
    // store full, and the user is told once.
    TopPKidsCount = TopKidsLimit - 1;
    QMimeData data;
    data.setData(SoundDrags::ProgramType, "Bank Preset");
    window->TopPList->dropped(&data);
    EXPECT_EQ(TopPKidsCount, TopKidsLimit);
    // One row only, since raising the count by hand added none to the list.
    EXPECT_EQ(window->TopPList->rowCount(), 1);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(Program_Module::drag_prg_count, 2); // left as it was
}

TEST_F(GeneticsWindow, CloseHidesTheWindowAndNeverAsksToQuit)
{
    // Any question that opened would be answered No and counted.
    int questions = 0;
    // A modal question runs its own event loop and would stop the test inside the trigger; the
    // timer still fires there and can answer it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++questions;
            box->done(QMessageBox::No);
        }
    });
    watch.start(20);
    chooseParents();
    window->BevT_Action();
    QAction *close = item("FileQuit");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_EQ(close->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    close->trigger();
    // Leaves time for several ticks of the 20 ms timer, so a question opened late would be counted
    // too.
    QTest::qWait(100);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(window->isVisible());

    // Shown again by the router: everything kept, the lists hidden.
    window->ExcFPar[40] = true;
    // The fixture sets no opener for this window, so one is set for the router call and cleared
    // right after it.
    Access_Module::setWindowOpener(Access_Module::Window::SndMut, [] { SndMut::accessor()->ShowMe(); });
    Access_Module::Access(503, 0, 0);
    Access_Module::setWindowOpener(Access_Module::Window::SndMut, {});
    // The same object as before: closing only hid it, which is why kids, flags and entries are
    // still there.
    EXPECT_EQ(SndMut::current(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->KidP->rowCount(), 128);
    EXPECT_EQ(TopPKidsCount, 1);
    EXPECT_TRUE(window->ExcFPar[40]);
    EXPECT_FALSE(window->KidP->isVisible());
    EXPECT_FALSE(window->TopPList->isVisible());

    // The close box hides it too.
    window->close();
    // Closing by the window's own box must not destroy it either, or the fixture would delete it a
    // second time.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SndMut::current(), window);
}

TEST_F(GeneticsWindow, TheMenuBarsItemsReachTheRouterAndClearTheModesTopList)
{
    EXPECT_EQ(item("FileDovorovBankManagerLibrarian")->text(), QStringLiteral("Rodev Bank Manager/Librarian"));
    EXPECT_EQ(item("FilePhantomProgramBanks")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    window->chooseItem(QStringLiteral("FileDovorovBankManagerLibrarian"));
    EXPECT_EQ(opened, std::vector<int>{static_cast<int>(Access_Module::Window::MBANK)});

    chooseParents();
    window->BevT_Action();
    // Gives the combo store a count of its own, so that clearing the wrong store would show.
    TopCKidsCount = 2;
    // In multi mode the item must clear neither store.
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    window->chooseItem(QStringLiteral("EditClearToKids"));
    EXPECT_EQ(TopPKidsCount, 1);
    Program_Module::Rodev_Mode = Program_Module::ModeProgram;
    window->chooseItem(QStringLiteral("EditClearToKids"));
    EXPECT_EQ(TopPKidsCount, 0);
    EXPECT_EQ(TopCKidsCount, 2);
}

TEST_F(GeneticsWindow, WriteOpensTheWriteDialogOfTheMode)
{
    window->PushButton2_Action();
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    window->PushButton2_Action();
    using Access_Module::Window;
    // The order shows which mode opened which dialog: the program's first, then the combo's.
    EXPECT_EQ(opened, (std::vector<int>{static_cast<int>(Window::writesnd), static_cast<int>(Window::writeCmb)}));
    window->PushButton1_Action(); // "Edit" changes nothing
}

TEST_F(GeneticsWindow, KeysPlayNotesAndAModeSwitchHidesTheWindow)
{
    QTest::keyClick(window, Qt::Key_Z);
    EXPECT_EQ(keyNotes.keys, std::vector<int>{'z'});
    // The call to hide arrives through a registered view, so the window has to be installed as a
    // listener before the notification.
    SndMut::install();
    ASSERT_GT(Views::listenerCount<ModeWindowsView>(), 0);
    Views::notify<ModeWindowsView>([](ModeWindowsView &v) { v.hideForMode(Program_Module::ModeCombo); });
    EXPECT_FALSE(window->isVisible());
}

TEST_F(GeneticsWindow, NoteKeysPlayWhileTheKidListHasTheFocusAfterBreeding)
{
    chooseParents();
    ASSERT_EQ(window->focusWidget(), window->KidP);
    const int row = window->KidP->currentRow();
    // A table normally uses letters to search its rows and the space key to select. The keys must
    // become notes instead, and the unchanged current row shows that the table did not act on
    // them.
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_N, Qt::Key_Space})
        QTest::keyClick(window->KidP, key);
    EXPECT_EQ(keyNotes.keys, (std::vector<int>{'z', 'n', ' '}));
    EXPECT_EQ(window->KidP->currentRow(), row);
}

TEST_F(GeneticsWindow, KidsAndTopOffspringDraggedOntoTheBankManagerGoWhereTheyAreDropped)
{
    chooseParents();
    window->KdrowP = 4;
    window->BevT_Action();
    ASSERT_EQ(TopPKidsCount, 1);
    MBANK *manager = MBANK::accessor();
    // Shows bank C, the target of the drop below. Messages are cleared afterwards, so only the one
    // sent by the drop is left to compare.
    manager->BankButton_Action(2);
    world->clearSent();

    // A kid onto bank C's row C010: written there and sent, without a question.
    std::unique_ptr<QMimeData> kid(window->KidP->dragRow(20));
    const QString kidTag = SoundDrags::tagOf(kid.get(), window->KidP, SoundDrags::Kind::Program);
    EXPECT_EQ(kidTag, QStringLiteral("The Kid"));
    // Row index 9 is the tenth row, C010. The message expected is the one addressed to bank 2,
    // slot 9, and not the edit-buffer form used for auditions.
    manager->PrGrid_DropObject(kidTag, 9);
    EXPECT_EQ(EVL_PROG[2][9]->Data, MW_KidP[20]->Data);
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*MW_KidP[20], 2, 9)});
    EXPECT_EQ(manager->PrGrid->cellText(9, 1), QString::fromLatin1(MW_KidP[20]->Name()));

    // A Top Offspring entry onto category 6's name joins that category; the
    // program manager reads no combo drag.
    std::unique_ptr<QMimeData> top(window->TopPList->dragRow(0));
    const QString topTag = SoundDrags::tagOf(top.get(), window->TopPList, SoundDrags::Kind::Program);
    EXPECT_EQ(topTag, QStringLiteral("Top Offspring"));
    // The same drag asked for as a combo gives no tag, so a combo target would ignore it.
    EXPECT_TRUE(SoundDrags::tagOf(top.get(), window->TopPList, SoundDrags::Kind::Combo).isEmpty());
    manager->CatN_DropObject(6, topTag);
    ASSERT_EQ(PRG_Lib_Module::LIB_SIZE[6], 1);
    EXPECT_EQ(PRG_Lib_Module::entry(6, 0)->Name(), TopPKids[0]->Name());
    // The library entry takes the number of the category it was dropped on.
    EXPECT_EQ(PRG_Lib_Module::entry(6, 0)->Cat(), 6);
    delete manager;
    // A global that outlives the manager, so it is set back by hand for the tests that follow.
    Win_Lib = 0;
}

TEST_F(GeneticsWindow, ADropFromAnotherProgramOntoTheTopListIsRefused)
{
    Program_Module::drag_prg_count = 0;
    // The drag buffer holds a complete program and the tag is one the list takes elsewhere, so the
    // missing source is the only ground for refusing.
    PRG_Lib_Module::DragProgram(TestRecords::patternProgram(1).get());
    // A drop event made here has no drag source, as one from another program.
    QMimeData data;
    data.setData(SoundDrags::ProgramType, "Bank Preset");
    const QPoint at = window->TopPList->viewport()->rect().center();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, where a scroll area receives its drops, so the event handling is
    // covered and not just the call to dropped.
    QApplication::sendEvent(window->TopPList->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(TopPKidsCount, 0);
}
