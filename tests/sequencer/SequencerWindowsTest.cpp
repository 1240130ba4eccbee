/*
 * Drives the pop-up that sets one sequencer step and the window that applies functions to a range
 * of a track. The tests work the widgets directly, then compare the byte stored in the program,
 * the value the page shows and the messages sent to the synth, which have to agree. Sent messages
 * pile up until clearSent(), so the place of that call decides what an expectation covers. A
 * message numbers its step as layer base plus 120 plus step index: step 17 is 137 on layer A and
 * 337 on the layer at 200.
 */
#include "SequencerGuiFixture.h"

#include "core/DumpMessages.h"
#include "midi/ReceiveDispatch.h"
#include "midi/VPianoView.h"
#include "sequencer/LittleArrows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace TestSequencer;

class StepValuePopUp : public PageFixture
{
protected:
    ComboWin *open(const char *kind, int index, int layer)
    {
        ComboWin *popUp = ComboWin::accessor();
        popUp->ShowMe(QLatin1String(kind), index, 600, 200, layer);
        return popUp;
    }

    static void choose(ComboWin *popUp, int row)
    {
        // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the
        // signal is raised by hand. The row is set first so that a slot finds the new row current.
        popUp->CombB->setCurrentIndex(row);
        Q_EMIT popUp->CombB->activated(row);
    }
};

TEST_F(StepValuePopUp, ListsNumbersOrNoteNamesAndPreselectsTheStepsValue)
{
    Seq_Module::writeStep(0, 17, 64);
    world->clearSent();
    for (const char *kind : {"S", "K"}) {
        SCOPED_TRACE(kind);
        ComboWin *popUp = open(kind, 17, 0);
        // Row n holds value n, for 0 to 125. The markers 126 and 127 have no row.
        ASSERT_EQ(popUp->CombB->count(), 126);
        for (int v : {0, 3, 64, 125}) {
            const QString expected = QLatin1String(kind) == QLatin1String("K") ? Declarations::seqStepName(v)
                                                                               : QString::number(v);
            EXPECT_EQ(popUp->CombB->itemText(v), expected);
        }
        EXPECT_EQ(popUp->CombB->currentIndex(), 64);
        EXPECT_EQ(popUp->geometry().topLeft(), QPoint(509, 200));
    }
    EXPECT_EQ(ComboWin::current()->CombB->itemText(3), QStringLiteral("C#0+"));
    EXPECT_TRUE(toSynth().isEmpty());

    // A reset (126) or a rest (127) has no row, so nothing is preselected.
    for (int marker : {126, 127}) {
        Seq_Module::writeStep(0, 0, marker);
        EXPECT_EQ(open("S", 0, 0)->CombB->currentIndex(), -1);
    }
}

TEST_F(StepValuePopUp, AChoiceIsWrittenIntoTheStepAtOnceAndThePopUpStays)
{
    showLayer(200);
    ComboWin *popUp = open("K", 17, 200);
    choose(popUp, 30);
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(337), 30);
    EXPECT_EQ(sentNrpns(), (Sent{{337, 30}}));
    // Index 17 is 16 * 1 + 1, so the page, showing the same layer, mirrors it at track 1, step 1.
    EXPECT_EQ(page->SeqC[1]->mValue[1], 30);
    choose(popUp, 31);
    EXPECT_EQ(sentNrpns(), (Sent{{337, 30}, {337, 31}}));
    EXPECT_TRUE(popUp->isVisible());

    // Typed into the box: the number at the start of its text.
    popUp = open("S", 2, 200);
    world->clearSent();
    // Row 5 is current while the text says something else, which shows that CombB_Change() goes by
    // the text: 99 is sent, not 5.
    popUp->CombB->setCurrentIndex(5);
    popUp->CombB->setEditText(QStringLiteral("99 or so"));
    popUp->CombB_Change();
    EXPECT_EQ(sentNrpns(), (Sent{{322, 99}}));

    // While the program shows what it received, a choice changes nothing.
    world->clearSent();
    const Declarations::ShowingGuard showing;
    choose(popUp, 40);
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(322), 99);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(StepValuePopUp, AStepFromAValueItDoesNotListGoesToTheNearerEnd)
{
    // The box by itself steps from no row to its first row, "0", or not at
    // all; from a reset, a rest or a byte above 127 a step goes to the
    // nearer end of the list, 125, either way, as a knob's does. From a
    // listed value the box steps as it does.
    enum Step { WheelUp, WheelDown, KeyUp, KeyDown, PageUp, PageDown };
    const char *const stepNames[] = {"wheel up", "wheel down", "Up", "Down", "Page Up", "Page Down"};
    struct Case
    {
        const char *kind;
        int held;
        Step step;
        int lands;
    };
    // Rows grow downwards, so wheel down from 64 gives 65 and Up gives 63. At row 0 a turn upwards
    // has nowhere to go and sends nothing.
    const Case cases[] = {
        {"S", 126, WheelUp, 125},  {"S", 126, WheelDown, 125}, {"K", 127, WheelUp, 125},
        {"K", 127, WheelDown, 125}, {"S", 200, KeyUp, 125},     {"S", 200, KeyDown, 125},
        {"K", 255, PageUp, 125},    {"K", 128, PageDown, 125},  {"S", 64, WheelDown, 65},
        {"K", 64, KeyUp, 63},       {"S", 0, WheelUp, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " holding " + std::to_string(c.held) + ", " + stepNames[c.step]);
        // The step is first written as 0 and then SEQ_PARM is overwritten. The pop-up goes by
        // SEQ_PARM: the case holding 64 lands on 65, not on 1.
        Seq_Module::writeStep(0, 17, 0);
        Seq_Module::SEQ_PARM[17] = c.held;
        world->clearSent();
        ComboWin *popUp = open(c.kind, 17, 0);
        // The box takes the keys (its text hands it the focus) and the wheel
        // (its text passes the turn on).
        QWidget *box = popUp->CombB;
        if (c.step == WheelUp || c.step == WheelDown) {
            const QPointF at(20, 10);
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, c.step == WheelUp ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        } else {
            const Qt::Key key = c.step == KeyUp ? Qt::Key_Up
                                : c.step == KeyDown ? Qt::Key_Down
                                : c.step == PageUp  ? Qt::Key_PageUp
                                                    : Qt::Key_PageDown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(popUp->CombB->currentIndex(), c.lands);
        EXPECT_EQ(Seq_Module::SEQ_PARM[17], c.lands);
        const Sent expected = c.lands == c.held ? Sent{} : Sent{{137, c.lands}};
        EXPECT_EQ(sentNrpns(), expected);
    }
}

class FunctionsWindow : public PageFixture
{
protected:
    // Event_Activate() has to run before highlights are checked, since activating the window is
    // what lights its range and deactivating clears it.
    SeqFn *openOn(int track)
    {
        page->ButF_Click(track);
        SeqFn *window = SeqFn::current();
        window->Event_Activate(); // as the window system activates it
        return window;
    }

    std::vector<bool> highlight(int track) const
    {
        std::vector<bool> lit;
        for (const LabelObject &step : page->SeqC[static_cast<size_t>(track)]->Slider)
            lit.push_back(step.Visible);
        return lit;
    }

    // Both ends are included. With from above to the loop does not run, so range(1, 0) stands for
    // a track with nothing lit.
    static std::vector<bool> range(int from, int to)
    {
        std::vector<bool> lit(16, false);
        for (int s = from; s <= to; ++s)
            lit[static_cast<size_t>(s)] = true;
        return lit;
    }
};

TEST_F(FunctionsWindow, FirstOpensOnTheWholeTrackAndHighlightsIt)
{
    // Opened on layer B: "Undo" is enabled, without a history.
    showLayer(200);
    SeqFn *window = openOn(2);
    // With no history a click sends nothing and leaves the button enabled. It turns disabled when
    // a history has been undone to its start or dropped by a change of layer or program.
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    window->BevelButton1->click();
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(Declaration_Module::SeqFun_Win, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sequencer Functions"));
    EXPECT_EQ(window->qSv[0]->value(), 0);
    EXPECT_EQ(window->qSv[1]->value(), 15);
    EXPECT_EQ(window->Qsp[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(window->Qsp[1]->text(), QStringLiteral("16"));
    EXPECT_EQ(highlight(2), range(0, 15));
    EXPECT_EQ(highlight(0), range(1, 0));

    window->SeqNu[3]->click();
    EXPECT_EQ(Seq_Module::SeqFunSeq, 3);
    EXPECT_EQ(highlight(3), range(0, 15));
    EXPECT_EQ(highlight(2), range(1, 0));

    window->Event_Deactivate();
    EXPECT_EQ(highlight(3), range(1, 0));
    window->Event_Activate();
    EXPECT_EQ(highlight(3), range(0, 15));
}

// The slider that is moved keeps its value. If it reaches or passes the other one, the other gives
// way and ends one step beyond it.
TEST_F(FunctionsWindow, TheRangeSlidersKeepFromBelowTo)
{
    SeqFn *window = openOn(0);
    struct Case
    {
        int slider, value;
        int from, to;
    };
    // The cases build on one another in a single window. From 0-7, moving From to 7 pushes To to
    // 8; from 14-15, moving To to 9 pulls From back to 8.
    const Case cases[] = {
        {1, 7, 0, 7}, {0, 7, 7, 8}, {0, 14, 14, 15}, {1, 9, 8, 9}, {1, 1, 0, 1}, {0, 3, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " " << c.value);
        window->qSv[static_cast<size_t>(c.slider)]->setValue(c.value);
        EXPECT_EQ(Seq_Module::SeqFunFrom, c.from);
        EXPECT_EQ(Seq_Module::SeqFunTo, c.to);
        EXPECT_EQ(window->Qsp[0]->text(), QString::number(c.from + 1));
        EXPECT_EQ(window->Qsp[1]->text(), QString::number(c.to + 1));
        EXPECT_EQ(highlight(0), range(c.from, c.to));
    }
}

TEST_F(FunctionsWindow, ListsApplyTheirRowAndUndoGoesBackOneByOne)
{
    SeqFn *window = openOn(1);
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    window->BevelButton1->click(); // no history yet
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    EXPECT_TRUE(toSynth().isEmpty());

    const Track before = shownTrack(1);
    window->qSv[0]->setValue(14);
    window->List2->setCurrentRow(2);
    // With 30 in step index 14, Basic makes the last two steps 30 and 38, Invert takes both from
    // 125 to give 95 and 87, and the arrow then raises index 14 to 96.
    window->List1_CellClick(0); // "Basic" on steps 15-16
    EXPECT_EQ(window->List2->selectedItems().size(), 0);
    EXPECT_EQ(shownTrack(1)[15], before[14] + 8);
    window->List2_CellClick(3); // "Invert"
    EXPECT_EQ(shownTrack(1)[15], 125 - (before[14] + 8));
    Q_EMIT window->LittleArrows1->Up();
    EXPECT_EQ(shownTrack(1)[14], 125 - before[14] + 1);

    // Undo runs backwards through arrow, Invert and Basic. After two clicks one entry is left, so
    // the button stays enabled; the third brings the track back and disables it.
    window->BevelButton1->click();
    window->BevelButton1->click();
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    window->BevelButton1->click();
    EXPECT_EQ(shownTrack(1), before);
    EXPECT_EQ(storedTrack(0, 1), before);
    EXPECT_FALSE(window->BevelButton1->isEnabled());
    window->List2_CellClick(8); // the blank row changes nothing but can be undone
    EXPECT_TRUE(window->BevelButton1->isEnabled());
}

TEST_F(FunctionsWindow, ClosingDropsTheHistoryAndTheCopyButKeepsTheRange)
{
    SeqFn *window = openOn(0);
    window->qSv[0]->setValue(4);
    window->qSv[1]->setValue(6);
    window->List2_CellClick(0); // Copy
    window->BevelButton2->click(); // Done
    // The window goes through a deferred delete, which no event loop runs here, so it is delivered
    // by hand. Without it the checks below would come before the window is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SeqFn::current(), nullptr);
    EXPECT_EQ(Declaration_Module::SeqFun_Win, 0);
    EXPECT_FALSE(Seq_Module::SeqFunUndo.has_value());
    EXPECT_EQ(highlight(0), range(1, 0));

    window = openOn(0);
    EXPECT_EQ(window->qSv[0]->value(), 4);
    EXPECT_EQ(window->qSv[1]->value(), 6);
    world->clearSent();
    window->List2_CellClick(1); // Paste: nothing was copied in this window
    // Pasting with no copy held writes 0 to the selected steps: indexes 4 to 6 give 124 to 126.
    EXPECT_EQ(sentNrpns(), (Sent{{124, 0}, {125, 0}, {126, 0}}));
}

TEST_F(FunctionsWindow, FollowsTheShownLayerAndForgetsTheHistoryOfAnother)
{
    SeqFn *window = openOn(0);
    window->List2_CellClick(3);
    EXPECT_TRUE(StepFunctions::canUndo());

    // A history belongs to the layer it was made on; undoing it here would put one layer's steps
    // into another.
    showLayer(0x500);
    EXPECT_FALSE(StepFunctions::canUndo());
    EXPECT_FALSE(window->BevelButton1->isEnabled());
    window->BevelButton1->click();
    EXPECT_TRUE(toSynth().isEmpty());
    window->List2_CellClick(3);
    // 0x500 is 1280, so the first step is 1280 + 120 = 1400. It held 0, and Invert makes it 125.
    EXPECT_EQ(sentNrpns().front(), std::make_pair(1400, 125 - 0));

    // Another track's function button moves the window to its track.
    page->ButF_Click(3);
    SeqFn::current()->Event_Activate();
    EXPECT_EQ(Seq_Module::SeqFunSeq, 3);
    EXPECT_EQ(highlight(3), range(0, 15));
    EXPECT_EQ(highlight(0), range(1, 0));

    // Leaving the page hides the window and clears the tracks.
    page->CloseMe();
    EXPECT_FALSE(SeqFn::current()->isVisible());
    EXPECT_EQ(Declaration_Module::SeqFun_Win, 1);
    EXPECT_EQ(highlight(3), range(1, 0));
}

// A new program that arrives in the edit buffer takes the history with the
// program it was made on: "Undo" is disabled and writes nothing into the new
// program.
TEST_F(FunctionsWindow, ANewProgramInTheEditBufferLeavesNothingToUndo)
{
    SeqFn *window = openOn(1);
    window->List2_CellClick(3); // "Invert"
    EXPECT_TRUE(window->BevelButton1->isEnabled());

    const auto arriving = TestRecords::patternProgram(77);
    MIDI_Module::SysexFilter(ZZZZZ::Format_Rodev_Program_Edit(*arriving));
    page->Display_Sequencer(); // as the editor shows the program received
    // 384 bytes reach past the last step of the second layer, 200 + 120 + 63 = 383, so the steps
    // of both layers are covered.
    ASSERT_EQ(Declaration_Module::T4_PRGE[0]->Data.left(384), arriving->Data.left(384));
    const Track arrived = storedTrack(0, 1);
    EXPECT_FALSE(window->BevelButton1->isEnabled());

    world->clearSent();
    // Called directly, because click() on a disabled button does nothing and would not show that
    // the action itself holds back.
    window->BevelButton1_Action();
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(storedTrack(0, 1), arrived);

    // Functions on the new program can be undone again.
    window->List2_CellClick(3);
    EXPECT_TRUE(window->BevelButton1->isEnabled());
    window->BevelButton1->click();
    EXPECT_EQ(storedTrack(0, 1), arrived);
}

TEST_F(FunctionsWindow, KeysPlayNotesFromTheComputerKeyboard)
{
    struct Notes : ComputerKeyNotesView
    {
        std::vector<int> keys;
        void PlayNoteON(int code) override { keys.push_back(code); }
    } notes;
    TestMidi::Registration<ComputerKeyNotesView> registration(&notes);
    SeqFn *window = openOn(0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(window, &key);
    // The code is that of the event's text, 'z' (122), not of Qt::Key_Z (90).
    EXPECT_EQ(notes.keys, std::vector<int>{'z'});
    EXPECT_TRUE(toSynth().isEmpty());
}
