#include "SequencerGuiFixture.h"

#include "midi/KeyPianoState.h"
#include "midi/ReceiveDispatch.h"
#include "sequencer/LittleArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

using namespace TestSequencer;

class StepEntry : public PageFixture
{
protected:
    SeqEdit *openOn(int base, int track)
    {
        showLayer(base);
        page->ButE_Click(track);
        world->clearSent();
        return SeqEdit::current();
    }

    // A note-on as the synth's input delivers it.
    void played(int channel, int note, int velocity)
    {
        MIDI_Module::SysexFilter(QByteArray{} + static_cast<char>(0x90 + channel) + static_cast<char>(note)
                                 + static_cast<char>(velocity));
    }

    static std::vector<int> values(SeqEdit *entry)
    {
        return {entry->StepVal.begin(), entry->StepVal.end()};
    }
};

TEST_F(StepEntry, OpensOnTheTrackOfTheLayerOrVoiceAndSendsNothing)
{
    setStepByte(200, 32 + 4, 90);
    SeqEdit *entry = openOn(200, 2);
    EXPECT_EQ(entry->windowTitle(), QStringLiteral("Sequencer Edit"));
    EXPECT_EQ(entry->StepVal[4], 90);
    EXPECT_EQ(entry->StepVal[5], 37); // bytes 352-367 of the program
    EXPECT_EQ(entry->Slid[4]->value(), 90);
    EXPECT_EQ(entry->Cur_Pos, 0);
    EXPECT_TRUE(entry->keyLit(45));

    entry = openOn(0x400, 0);
    EXPECT_EQ(entry->StepVal[15], 15); // combo bytes 632-647
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(StepEntry, PlayedNotesFillTheTrackStepByStep)
{
    SeqEdit *entry = openOn(0, 0);
    Key_Piano_Module::MIDI_CH[0] = 3;
    entry->ChangeStepNo(14);
    played(3, 60, 100); // C3 is "C5"
    played(3, 62, 90);
    played(3, 64, 80);
    EXPECT_EQ(entry->StepVal[14], 120);
    EXPECT_EQ(entry->StepVal[15], 124);
    EXPECT_EQ(entry->StepVal[0], 0); // 128 is no step value: ignored, the step still advances
    EXPECT_EQ(entry->Cur_Pos, 1);
    EXPECT_EQ(sentNrpns(), (Sent{{134, 120}, {135, 124}}));

    // Velocity 0 ends a note, and other channels are not the part's.
    world->clearSent();
    played(3, 40, 0);
    played(5, 40, 100);
    EXPECT_EQ(entry->Cur_Pos, 1);
    EXPECT_TRUE(toSynth().isEmpty());

    // Key offset and Auto Increment.
    entry->OfsKey->setCurrentIndex(2); // "-2 Oct"
    played(3, 60, 100);
    EXPECT_EQ(entry->StepVal[1], 72);
    EXPECT_EQ(Declarations::seqStepName(72), QStringLiteral("C3"));
    entry->AutoI->setChecked(false);
    played(3, 61, 100);
    EXPECT_EQ(entry->StepVal[2], 74);
    EXPECT_EQ(entry->Cur_Pos, 2);
    EXPECT_EQ(sentNrpns(), (Sent{{121, 72}, {122, 74}}));

    // Closed, the window takes no more notes.
    entry->close();
    world->clearSent();
    played(3, 60, 100);
    EXPECT_TRUE(toSynth().isEmpty());
}

// The window left open on layer A while the page shows layer B writes
// layer A only: the page keeps mirroring layer B, so its Reset acts on
// layer B's own values.
TEST_F(StepEntry, AWindowLeftOnAnotherLayerLeavesThePagesLayerAlone)
{
    for (int s = 0; s < 16; ++s)
        setStepByte(200, 16 + s, 0); // layer B's track 2 is empty
    SeqEdit *entry = openOn(0, 1);
    showLayer(200);

    entry->ChangeStepVal(0, 40);
    EXPECT_EQ(byteOf(0, 16), 40);
    EXPECT_EQ(sentNrpns(), (Sent{{136, 40}}));
    EXPECT_EQ(shownTrack(1), Track{});
    EXPECT_EQ(shownTrack(1), storedTrack(200, 1));

    // Reset on an empty track fills it with resets.
    page->ButR_Click(1);
    Track resets{};
    resets.fill(126);
    EXPECT_EQ(storedTrack(200, 1), resets);
    EXPECT_EQ(shownTrack(1), resets);
    EXPECT_EQ(byteOf(0, 16), 40);
}

TEST_F(StepEntry, EachTrackKeepsItsOwnLimits)
{
    SeqEdit *entry = openOn(0, 1);
    EXPECT_EQ(entry->Slid[0]->maximum(), 126);
    entry->ChangeStepVal(3, 127); // a rest belongs to track 1 only
    EXPECT_EQ(entry->StepVal[3], 19);
    entry->Slid[6]->setValue(127);
    EXPECT_EQ(entry->StepVal[6], 126);
    EXPECT_EQ(sentNrpns(), (Sent{{120 + 16 + 6, 126}}));

    entry = openOn(0, 0);
    EXPECT_EQ(entry->Slid[0]->maximum(), 127);
    entry->Slid[6]->setValue(127);
    EXPECT_EQ(entry->Cur_Pos, 6);
    EXPECT_EQ(entry->StepVal[6], 127);
    entry->Slid[6]->setValue(0);
    EXPECT_EQ(sentNrpns(), (Sent{{126, 127}, {126, 0}}));
}

// A step button reads its value as the sequencer page shows it: a rest "OFF"
// and a reset "RST", not the note names of 127 and 126.
TEST_F(StepEntry, StepButtonsReadRestAndResetAsThePageDoes)
{
    struct Step
    {
        int value;
        const char *button, *page; // the page's track 1 shows numbers
    };
    const Step steps[] = {{72, "C3", "72"}, {125, "D5+", "125"}, {126, "RST", "RST"}, {127, "OFF", "OFF"}};
    for (int s = 0; s < 4; ++s)
        setStepByte(0, s, steps[s].value);
    SeqEdit *entry = openOn(0, 0);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(steps[s].value);
        EXPECT_EQ(entry->stepButtonText(s), QLatin1String(steps[s].button));
        EXPECT_EQ(page->SeqC[0]->labelText(steps[s].value), QLatin1String(steps[s].page));
    }
}

TEST_F(StepEntry, TheKeyboardEntersNotesFromItsOctave)
{
    SeqEdit *entry = openOn(0, 3);
    entry->GrandP_Key_ON(5);
    EXPECT_EQ(entry->StepVal[0], 10);
    EXPECT_EQ(entry->Cur_Pos, 1);
    for (int i = 0; i < 2; ++i)
        entry->ChangeTrans(1);
    entry->GrandP_Key_ON(0);
    EXPECT_EQ(entry->StepVal[1], 48); // note 24, "C2"
    for (int i = 0; i < 6; ++i)
        entry->ChangeTrans(1);
    EXPECT_EQ(entry->transp, 5);
    entry->GrandP_Key_ON(4); // note 64: value 128, ignored, still advances
    EXPECT_EQ(entry->Cur_Pos, 3);
    entry->GrandP_Key_ON(68); // note 128: nothing at all
    EXPECT_EQ(entry->Cur_Pos, 3);
    entry->ChangeTrans(-9);
    EXPECT_EQ(entry->transp, 0);
    EXPECT_EQ(sentNrpns(), (Sent{{168, 10}, {169, 48}}));
}

TEST_F(StepEntry, TranspositionMovesAllStepsOnlyWithinRange)
{
    SeqEdit *entry = openOn(0, 2);
    struct Case
    {
        int lowest, highest;
        int shift;
        bool moves;
    };
    const Case cases[] = {
        {10, 124, 1, true},  {10, 125, 1, false}, {0, 60, -1, false},  {1, 60, -1, true},
        {12, 60, -12, false}, {13, 60, -12, true}, {10, 112, 12, true}, {10, 113, 12, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lowest << " " << c.highest << " " << c.shift);
        for (int i = 0; i < 16; ++i)
            entry->ChangeStepVal(i, i == 3 ? c.lowest : i == 9 ? c.highest : 50);
        entry->ChangeStepNo(2);
        const std::vector<int> before = values(entry);
        world->clearSent();
        entry->transpose(c.shift);
        const Sent sent = sentNrpns();
        if (!c.moves) {
            EXPECT_EQ(values(entry), before);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 16u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(entry->StepVal[static_cast<size_t>(i)], before[static_cast<size_t>(i)] + c.shift);
            EXPECT_EQ(sent[static_cast<size_t>(i)], std::make_pair(152 + i, before[static_cast<size_t>(i)] + c.shift));
        }
        EXPECT_EQ(entry->Cur_Pos, 15);
    }
}

TEST_F(StepEntry, AHostedKeyboardTakesGrandPsPlaceAndShowsTheEnteredKeys)
{
    std::vector<std::pair<int, bool>> lights;
    QPointer<QWidget> keyboard;
    SeqEdit::makeKeyboard = [&](SeqEdit &) {
        keyboard = new QWidget;
        return SeqEdit::HostedKeyboard{keyboard, [&](int key, bool lit) { lights.emplace_back(key, lit); }};
    };
    SeqEdit *entry = openOn(0, 0);
    SeqEdit::makeKeyboard = nullptr;
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(entry->GrandP, keyboard.data());
    EXPECT_EQ(keyboard->parentWidget(), entry);
    EXPECT_EQ(keyboard->geometry(), QRect(57, 250, 754, 92));

    lights.clear();
    entry->ChangeStepNo(2);
    entry->GrandP_Key_ON(30); // value 60: key 30 lit
    EXPECT_EQ(lights.back(), std::make_pair(30, true));
    entry->ChangeStepNo(2);
    entry->ChangeTrans(1); // the shift clears the lit keys
    EXPECT_NE(std::find(lights.begin(), lights.end(), std::make_pair(30, false)), lights.end());
    EXPECT_FALSE(entry->keyLit(30));
    EXPECT_EQ(sentNrpns(), (Sent{{122, 60}}));
}

// A step holding more than its track's highest value (a sound from the synth
// or a file) is shown as held, its slider at the top; a step of the slider
// from there, either way, moves into the range and sends what it lands on.
TEST_F(StepEntry, AStepAboveItsTracksTopIsShownAsHeldAndItsSliderStepsIntoTheRange)
{
    const auto key = [](Qt::Key k) { return [k](QSlider *slider) { QTest::keyClick(slider, k); }; };
    const auto wheel = [](int notches) {
        return [notches](QSlider *slider) {
            QWheelEvent turn(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * notches),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &turn);
        };
    };
    const struct
    {
        const char *how;
        int held; // track 2 runs 0..126: a rest (127) or a byte no step holds
        std::function<void(QSlider *)> step;
        int sends;
    } cases[] = {
        {"Up", 127, key(Qt::Key_Up), 126},
        {"Down", 127, key(Qt::Key_Down), 126},
        {"Page Down", 127, key(Qt::Key_PageDown), 127 - 24},
        {"End", 200, key(Qt::Key_End), 126},
        {"Home", 200, key(Qt::Key_Home), 0},
        {"the wheel up", 200, wheel(1), 126},
        {"the wheel down", 127, wheel(-1), 127 - QApplication::wheelScrollLines()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        setStepByte(0, 16 + 4, 60);
        openOn(0, 1); // an earlier value in the window
        setStepByte(0, 16 + 4, c.held);
        SeqEdit *entry = openOn(0, 1);
        EXPECT_EQ(entry->StepVal[4], c.held);
        EXPECT_EQ(entry->Slid[4]->value(), 126);
        EXPECT_FALSE(entry->keyLit(30));

        c.step(entry->Slid[4]);
        EXPECT_EQ(sentNrpns(), (Sent{{120 + 16 + 4, c.sends}}));
        EXPECT_EQ(entry->StepVal[4], c.sends);
        EXPECT_EQ(entry->Slid[4]->value(), c.sends);
    }
}
