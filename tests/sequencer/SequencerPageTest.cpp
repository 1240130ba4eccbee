/*
 * Drives the sequencer page with synthetic mouse and wheel events, and compares what it draws with
 * the stored record bytes and the NRPNs sent. A step is numbered track * 16 + step, both from 0,
 * in SEQ_PARM as in the records, and the base (0 or 200 for a layer, 0x200 and up for a combo
 * voice) selects the record behind it. SequencerPage works on a built page, UnshownPage changes
 * the module state before the page is built, and SequencerPageControls puts recording fakes in
 * place of the drawn controls. Sent messages pile up in the fixture's world, so a test clears them
 * before it counts.
 */
#include "SequencerGuiFixture.h"

#include "controls/ButtonClass.h"
#include "controls/LedClass.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "midi/ParameterDrain.h"
#include "platform/SequencerSkin.h"
#include "support/ParameterViewFakes.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace TestSequencer;
using Declaration_Module::T4_CMBE;

namespace {

// The rows of a step picture that differ from the panel strip it starts from,
// in the LED bar's column.
int barHeight(const QImage &step)
{
    // Column 3 lies left of the bar, so this pixel gives the panel colour to compare with. It
    // assumes the panel has the same colour over the whole height of the strip.
    const QRgb panel = step.pixel(3, 80);
    int rows = 0;
    // Only rows 17 to 151 count, which keeps the reset button above and the value label below out
    // of the result.
    for (int y = 0; y < step.height(); ++y)
        rows += step.pixel(15, y) != panel && y > 16 && y < 152 ? 1 : 0;
    return rows;
}

// Returns the first row from 17 down that differs from the panel colour, or -1 when no bar is
// drawn.
int barTop(const QImage &step)
{
    const QRgb panel = step.pixel(3, 80);
    for (int y = 17; y < 152; ++y)
        if (step.pixel(15, y) != panel)
            return y;
    return -1;
}

} // namespace

class SequencerPage : public PageFixture
{
};

TEST_F(SequencerPage, BuildsItselfForTheShownLayerOrVoice)
{
    // The fixture's steps start out holding their own index, as the cases with step 3 and step 7
    // show. These two odd values prove that the page reads the record named by the base and not
    // another one.
    setStepByte(200, 5, 99);
    setStepByte(0x400, 0, 111);
    struct Case
    {
        int base;
        const char *layerText;
        // With a layer shown the first bar names the other layer, the one a click would switch to.
        // With a voice shown it names voice 1.
        const char *firstBar;
        bool voiceBars;
        int step, value;
    };
    const Case cases[] = {
        {0, "A", "Layer B", false, 3, 3},
        {200, "B", "Layer A", false, 5, 99},
        {0x400, "V-3", "Voice 1", true, 0, 111},
        {0x200, "V-1", "Voice 1", true, 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        // The sync flags and the first LED are switched on before every case, so finding them off
        // afterwards shows that InitializeMe clears them.
        Program_Module::SyncV = {true, true, true, true};
        page->SLed[0]->SetValue(true);
        showLayer(c.base);
        EXPECT_EQ(page->LayT->text(), QLatin1String(c.layerText));
        EXPECT_EQ(page->TBarL[0]->Caption(), QLatin1String(c.firstBar));
        // Bar 0 serves both layers and voices and so is left out here. Bars 1 to 3 and their LEDs
        // belong to the voices alone.
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(page->TBarL[static_cast<size_t>(i)]->isVisibleTo(page.get()), c.voiceBars);
            EXPECT_EQ(page->SLed[static_cast<size_t>(i)]->isVisibleTo(page.get()), c.voiceBars);
        }
        EXPECT_FALSE(page->SLed[0]->Value());
        EXPECT_EQ(Program_Module::SyncV, (std::array<bool, 4>{}));
        EXPECT_EQ(Seq_Module::SEQ_PARM[static_cast<size_t>(c.step)], c.value);
        EXPECT_EQ(page->SeqC[0]->mValue[static_cast<size_t>(c.step)], c.value);
    }
    EXPECT_TRUE(toSynth().isEmpty()); // building sends nothing
}

// The height gives the value: the track's top value + 22 - y, held between 0 and 125. A drag thus
// cannot reach 126 or 127, which mean reset and rest. For y = 10 on track 1 the sum is 139, stored
// as 125; for y = 160 on track 3 it is -12, stored as 0.
TEST_F(SequencerPage, ADraggedStepIsWrittenIntoTheShownLayerOrVoiceAndSent)
{
    struct Case
    {
        int base;
        int track;
        int y;
        int value;
        // For a layer the number is 120 + base + step index, so track 2 of layer A starts at 136
        // and layer B at 320. Voice 0x300 starts at 888.
        int nrpn;
    };
    const Case cases[] = {
        {200, 0, 79, 70, 320},   // layer B, track 1: 127 + 22 - 79
        {0x300, 0, 79, 70, 888}, // combo voice 2
        {0, 1, 100, 48, 136},    // track 2 tops out at 126: 126 + 22 - 100
        {0, 0, 10, 125, 120},    // above the bar: the highest plain value
        {0, 2, 160, 0, 152},     // below it: 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nrpn);
        showLayer(c.base);
        SeqClass *track = page->SeqC[static_cast<size_t>(c.track)];
        // The press itself must not write: the single NRPN expected below carries the value of the
        // move, not the 69 or 68 that y = 80 stands for.
        press(track, {columnX(0), 80});
        moveTo(track, {columnX(0), c.y});
        release(track, {columnX(0), c.y});
        EXPECT_EQ(byteOf(c.base, c.track * 16), c.value);
        EXPECT_EQ(sentNrpns(), (Sent{{c.nrpn, c.value}}));
        EXPECT_EQ(track->mValue[0], c.value); // drawn once written
    }

    // A move that keeps the value writes nothing; stored but not sent under GONOT.
    showLayer(0);
    press(page->SeqC[0], {columnX(4), 80});
    // Step 4 already holds 4, and y = 145 gives 149 - 145 = 4 again.
    moveTo(page->SeqC[0], {columnX(4), 149 - 4});
    EXPECT_TRUE(toSynth().isEmpty());
    // The guard lasts to the end of the test, so the move below is stored as 149 - 100 = 49 while
    // nothing goes out.
    const Declarations::ShowingGuard showing;
    moveTo(page->SeqC[0], {columnX(4), 100});
    EXPECT_EQ(byteOf(0, 4), 49);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(SequencerPage, SlidersModeKeepsThePressedStepAndPenModeFollowsThePointer)
{
    SeqClass *track = page->SeqC[0];
    // The moves cross columns 2 to 5 at heights 98 down to 95. In this mode all of them act on
    // step 2, which ends at 54, and step 5 keeps its initial 5.
    press(track, {columnX(2), 80});
    for (int step = 2; step <= 5; ++step)
        moveTo(track, {columnX(step), 100 - step});
    EXPECT_EQ(byteOf(0, 2), 127 + 22 - 95); // the last height, on the pressed step
    EXPECT_EQ(byteOf(0, 5), 5);
    release(track, {columnX(5), 95});

    page->SelectPenMode(1);
    EXPECT_EQ(track->cursor().shape(), Qt::CrossCursor);
    world->clearSent();
    press(track, {columnX(8), 80});
    for (int step = 8; step <= 11; ++step)
        moveTo(track, {columnX(step), 100 - step});
    // The columns end at x = 448. The pointer leaves from step 11, so that step takes the new
    // height and goes from 60 to 89.
    moveTo(track, {460, 60}); // past the last column: still the last step
    for (int step = 8; step <= 10; ++step)
        EXPECT_EQ(byteOf(0, step), 127 + 22 - (100 - step));
    EXPECT_EQ(byteOf(0, 11), 127 + 22 - 60);
    // Four columns crossed plus the move beyond the edge make five writes. The press adds none.
    EXPECT_EQ(sentNrpns().size(), 5u);
    page->SelectPenMode(0);
    EXPECT_EQ(track->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SequencerPage, TheResetButtonCyclesResetAndRestOnTrackOneAndResetOnTheOthers)
{
    struct Case
    {
        int track, start;
        // The values expected after one click, two clicks and so on. On track 1 a plain 60 goes to
        // reset (126), rest (127) and back to the remembered 60; the other tracks skip the rest.
        std::vector<int> cycle;
    };
    const Case cases[] = {
        {0, 60, {126, 127, 60, 126}},
        {2, 60, {126, 60, 126}},
        {1, 127, {126}}, // a rest where none belongs becomes a reset
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.track);
        const int index = c.track * 16 + 6;
        Program_Module::SEQ_Parameter(0, index, c.start); // as stored, whatever the track
        world->clearSent();
        for (int expected : c.cycle) {
            click(page->SeqC[static_cast<size_t>(c.track)], {columnX(6), 9});
            EXPECT_EQ(Seq_Module::SEQ_PARM[static_cast<size_t>(index)], expected);
            EXPECT_EQ(byteOf(0, index), expected);
        }
        EXPECT_EQ(sentNrpns().size(), c.cycle.size());
    }

    // Pressed on one reset button and released over the next: the next changes.
    world->clearSent();
    // The release decides which button acts. Step 9 of track 4 has index 57 and still holds 57,
    // while step 10 becomes a reset.
    press(page->SeqC[3], {columnX(9), 9});
    release(page->SeqC[3], {columnX(10), 9});
    EXPECT_EQ(byteOf(0, 48 + 9), 48 + 9);
    EXPECT_EQ(byteOf(0, 48 + 10), 126);
    // Released away from every button: nothing.
    press(page->SeqC[3], {columnX(11), 9});
    release(page->SeqC[3], {columnX(11), 80});
    EXPECT_EQ(sentNrpns().size(), 1u);
}

// The hit areas exclude their borders. x = 28 and 56 lie between two columns and x = 448 is the
// end of the last one; y = 16 and 17 separate button and bar, and y = 151 separates bar and label.
TEST_F(SequencerPage, PressesOnAColumnBoundaryOrPastTheLastColumnHitNothing)
{
    SeqClass *track = page->SeqC[0];
    QSignalSpy hidden(track, &SeqClass::Hide_Combo);
    for (QPoint at : {QPoint(28, 80), QPoint(56, 9), QPoint(448, 80), QPoint(columnX(3), 17), QPoint(columnX(3), 151),
                      QPoint(columnX(3), 16)}) {
        press(track, at);
        moveTo(track, {at.x(), 40});
        release(track, {at.x(), 40});
    }
    // Each of the six presses still asks for the pop-up to be hidden, although it hits no step.
    EXPECT_EQ(hidden.count(), 6);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(track->CurCnt, 0);
}

// Only a track that is zero throughout goes to its top value, 127 on track 1 and 126 on the
// others. A single step that isn't zero is enough to send the whole track to zero first.
TEST_F(SequencerPage, ResetTurnsATrackToZeroOrToItsHighestValue)
{
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        for (int s = 0; s < 16; ++s)
            Seq_Module::writeStep(0, t * 16 + s, 0);
        // The zeros written above are dropped here, so that the sixteen messages counted below
        // come from the button alone.
        world->clearSent();
        page->ButR_Click(t);
        Track top{};
        top.fill(t == 0 ? 127 : 126);
        EXPECT_EQ(storedTrack(0, t), top);
        EXPECT_EQ(sentNrpns().size(), 16u);
        page->ButR_Click(t);
        EXPECT_EQ(storedTrack(0, t), Track{});
    }
    // Index 20 is step 4 of track 2. With it at 1 the track is mixed, and the click clears it
    // instead of filling it.
    Seq_Module::writeStep(0, 20, 1);
    page->ButR_Click(1);
    EXPECT_EQ(storedTrack(0, 1), Track{});
}

TEST_F(SequencerPage, StepsDrawTheirValueAsABarOrAsResetAndRest)
{
    SeqClass *track = page->SeqC[0];
    struct Case
    {
        int value;
        // Rows of bar expected: the value + 9, so that even 0 shows a short bar. Resets, rests and
        // values above 127 have no bar.
        int bar;
    };
    for (Case c : {Case{0, 9}, Case{60, 69}, Case{125, 134}, Case{126, 0}, Case{127, 0}, Case{200, 0}}) {
        SCOPED_TRACE(c.value);
        track->SetSlider(0, c.value);
        const QImage &step = track->stepPicture(0);
        EXPECT_EQ(barHeight(step), c.bar);
        if (c.bar > 0) {
            // The bar stands on row 150 and grows upwards. Value 0 gives 9 rows from row 142, and
            // 125 gives 134 rows from row 17, the top of the area.
            EXPECT_EQ(barTop(step), 151 - c.bar);
        }
    }
    // A highlighted step draws its bar from the other LED picture.
    Seq_Module::SEQ_PARM[1] = 60;
    track->SetSlider(1, 60);
    const QRgb plain = track->stepPicture(1).pixel(15, 140);
    track->SelectSliders(0, 1, true);
    EXPECT_TRUE(track->Slider[1].Visible);
    EXPECT_FALSE(track->Slider[2].Visible);
    EXPECT_NE(track->stepPicture(1).pixel(15, 140), plain);
    // Row 140 is ten rows above the foot of the bar, just as height - 11 is ten above the last row
    // of the LED picture. Column 8 of that picture falls on column 15 of the step.
    EXPECT_EQ(track->stepPicture(1).pixel(15, 140), Skin::VLedsm3().pixel(8, Skin::VLedsm3().height() - 11));
    // The last plain value stays remembered under a reset.
    track->SetSlider(1, 126);
    EXPECT_EQ(track->mValue[1], 60);
}

// Whatever byte a step holds, from 0 up (a received or loaded sound may hold
// bytes above 127 in its steps), it shows its reset button, which acts on it,
// and a value label; only the bar depends on the value. A negative value (no
// step) draws the bare strip.
TEST_F(SequencerPage, EveryStepShowsItsResetButtonAndItsValue)
{
    SeqClass *track = page->SeqC[1];
    track->SetSlider(0, -1);
    // A deep copy, because the same step is redrawn with other values below.
    const QImage bare = track->stepPicture(0).copy();
    const QImage &button = Skin::littlbut();
    // The pixels of a row band that differ from the bare strip.
    const auto drawn = [&bare](const QImage &step, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < step.width(); ++x)
                count += step.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        return count;
    };
    for (int value : {0, 1, 60, 125, 126, 127, 128, 200, 255}) {
        SCOPED_TRACE(value);
        track->SetSlider(0, value);
        const QImage &step = track->stepPicture(0);
        // Half the button's area is enough, since some of its pixels may happen to match the strip
        // underneath.
        EXPECT_GT(drawn(step, 3, 3 + button.height()), button.width() * button.height() / 2) << "the reset button";
        EXPECT_GT(drawn(step, 153, step.height()), 5) << "the value label";
        EXPECT_EQ(track->labelText(value).isEmpty(), false);
    }
    // The reset button of a step holding 200 turns it into a reset, as for any value.
    Seq_Module::SEQ_PARM[16] = 200;
    track->SetSlider(0, 200);
    QSignalSpy changed(track, &SeqClass::ValueChanged);
    const int x = track->StepWidth / 2;
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(x, 9));
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(x, 9));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 16);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 126);
}

// The reset button's caption ("RST", "OFF" on a rest) stands whole on the
// button's face, centred, whatever the step holds.
TEST_F(SequencerPage, TheResetButtonsCaptionFitsOnItsFace)
{
    SeqClass *track = page->SeqC[0];
    const QImage &button = Skin::littlbut();
    for (int value : {40, 126, 127}) {
        SCOPED_TRACE(value);
        track->SetSlider(0, value);
        const QImage &step = track->stepPicture(0);
        // The caption's pixels: cyan, unlike the button, the panel and its border.
        int left = step.width();
        int right = -1;
        for (int y = 3; y < 3 + button.height(); ++y) {
            for (int x = 0; x < step.width(); ++x) {
                const QColor c = step.pixelColor(x, y);
                if (c.red() < 60 && c.green() > 100 && c.blue() > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "a caption is drawn";
        EXPECT_GE(left, 1);
        EXPECT_LE(right, button.width() - 2) << "the caption ends on the face";
        // Compares the free columns on both sides of the caption. A difference of up to two is
        // allowed, as text of odd width cannot be centred exactly.
        EXPECT_LE(std::abs(left - (button.width() - 1 - right)), 2) << "centred";
    }
}

TEST_F(SequencerPage, ValueLabelsShowNumbersOrOnPitchTracksNoteNames)
{
    struct Case
    {
        int value;
        const char *number, *note;
    };
    // Two values make a semitone, and "+" marks the odd one. So 3 is one semitone and a half,
    // C#0+; 48 is 24 semitones or two octaves, C2; and 125 is 62 semitones and a half, D5+. From
    // 126 up both modes give the same text, and -1 gives none.
    const Case cases[] = {{0, "0", "C0"},        {3, "3", "C#0+"}, {48, "48", "C2"},   {49, "49", "C2+"},
                          {125, "125", "D5+"},   {126, "RST", "RST"}, {127, "OFF", "OFF"}, {128, "128", "128"},
                          {255, "255", "255"},   {-1, "", ""}};
    SeqClass *track = page->SeqC[3];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // Control 107 + track is that track's destination, so 110 belongs to track 4. It is
        // switched back and forth in every case, which also shows that the mode can be left again.
        page->Display_Voice(110, 0, 0);
        EXPECT_EQ(track->labelText(c.value), QLatin1String(c.number));
        page->Display_Voice(110, 3, 0);
        EXPECT_EQ(track->labelText(c.value), QLatin1String(c.note));
    }
}

TEST_F(SequencerPage, AValueLabelOpensThePopUpWithNumbersOrNoteNames)
{
    page->Display_Voice(109, 2, 0); // track 3 drives a pitch
    SeqClass *track = page->SeqC[2];
    press(track, {columnX(5), 160});
    release(track, {columnX(5), 160});
    ComboWin *popUp = ComboWin::current();
    ASSERT_NE(popUp, nullptr);
    // 2 * 16 + 5: the pop-up holds the index over all four tracks.
    EXPECT_EQ(popUp->PIndex, 37);
    EXPECT_EQ(popUp->TyPeX, QStringLiteral("K"));
    EXPECT_EQ(popUp->CombB->itemText(0), QStringLiteral("C0"));
    const QPoint label = page->mapToGlobal(QPoint(track->x() + 5 * 28, track->y() + 155));
    // The pop-up stands to the left of the clicked step, with its right edge one pixel before the
    // column. Its top is level with y = 155 on the track.
    EXPECT_EQ(popUp->geometry().topRight(), label - QPoint(1, 0));

    // The window opened above is still in use here: a press on another track gives it a new step
    // and turns its entries from note names to numbers.
    press(page->SeqC[1], {columnX(0), 160});
    release(page->SeqC[1], {columnX(0), 160});
    EXPECT_EQ(popUp->PIndex, 16);
    EXPECT_EQ(popUp->TyPeX, QStringLiteral("S"));
    EXPECT_EQ(popUp->CombB->itemText(125), QStringLiteral("125"));
}

TEST_F(SequencerPage, AReceivedStepAndDestinationAreShownWithoutEcho)
{
    SeqClass *track = page->SeqC[1];
    const QImage before = track->stepPicture(3);
    // Sends one NRPN as the synth would, waits until it is queued and then runs the drain by hand.
    // The page is therefore up to date when the call returns, without depending on a timer.
    auto nrpn = [&](int number, int value) {
        QByteArray block;
        for (const QByteArray &m : TestMidi::nrpnMessages(0, number, value))
            block += m;
        fromSynth(block);
        ASSERT_TRUE(TestSupport::waitUntil([] { return MIDI_Module::PRMC.Count > 0; }, 2000));
        ParameterDrain::PArMIDITimer_Action();
    };
    // Index 19 is step 3 of track 2, which held 19 before, so both the value and the picture have
    // to change.
    nrpn(120 + 19, 77);
    EXPECT_EQ(Seq_Module::SEQ_PARM[19], 77);
    EXPECT_EQ(track->mValue[3], 77);
    EXPECT_NE(track->stepPicture(3), before);

    // Destination "Osc 2 Freq" on track 2: its steps turn to note names.
    const int destination2 = MapModule::outgoingNrpn(108);
    nrpn(destination2, 2);
    // Destinations 2 and 3 are pitches and 4 is not, so the last message has to bring the numbers
    // back.
    EXPECT_EQ(track->Assoc, 1);
    EXPECT_EQ(page->controlValue(108), 2);
    nrpn(destination2, 3);
    EXPECT_EQ(track->Assoc, 1);
    nrpn(destination2, 4);
    EXPECT_EQ(track->Assoc, 0);
    EXPECT_TRUE(toSynth().isEmpty());

    // A change of a layer the page does not show leaves it alone.
    const int shown = Seq_Module::SEQ_PARM[0];
    // Parameter 120 is the first step and 107 the destination of track 1. Both carry base 200
    // while layer A is shown.
    page->Display_Voice(120, 9, 200);
    page->Display_Voice(107, 1, 200);
    EXPECT_EQ(Seq_Module::SEQ_PARM[0], shown);
    EXPECT_EQ(page->SeqC[0]->Assoc, 0);
}

TEST_F(SequencerPage, TheLayerBarAsksForTheLayerOrVoiceItNames)
{
    std::vector<std::pair<int, int>> commands;
    SeqAE::Host host;
    // The page only reports what was asked for: code 900 with the layer to go to, or 901 with the
    // voice, counted from 0. It doesn't switch by itself, so the test calls showLayer between the
    // clicks.
    host.command = [&](int code, int arg) { commands.emplace_back(code, arg); };
    int panels = 0;
    host.showPanels = [&] { ++panels; };
    page->setHost(host);

    page->TBarL_Click(0);
    showLayer(200);
    page->TBarL_Click(0);
    showLayer(0x300);
    for (int i = 0; i < 4; ++i)
        page->TBarL_Click(i);
    page->TBarS_Click();
    EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{900, 1}, {900, 0}, {901, 0}, {901, 1}, {901, 2}, {901, 3}}));
    EXPECT_EQ(panels, 1);
}

TEST_F(SequencerPage, TheStatusLineNamesTheControlAndTheSmallPanelFollowsTheRoad)
{
    struct MiniPanel : SequencerMiniPanel
    {
        QStringList log;
        void Disp_Param(int number, int value, int part) override
        {
            log << QStringLiteral("panel %1 %2 %3").arg(number).arg(value).arg(part);
        }
        void LCD_M_Set_Cat(const QString &c) override { log << QStringLiteral("cat ") + c; }
        void LCD_M_Set_Prg(const QByteArray &n) override { log << QStringLiteral("name ") + QString::fromLatin1(n.trimmed()); }
    } mini;
    page->setMiniPanel(&mini);
    SeqAE::Host host;
    // Row r of the program record starts at byte 200 * r. For offsets other than 101 the host has
    // no text to give.
    host.controlStatus = [](int row, int offset) {
        return offset == 101 ? QStringLiteral("Tempo:   %1 bpm").arg(Declaration_Module::T4_PRGE[0]->byteAt(101 + 200 * row))
                             : QString();
    };
    page->setHost(host);
    // This mode is global, so the test sets it back to 0 at its end.
    Declarations::Panel_Mode = 1;
    page->placeMiniPanel(0);

    Program_Module::PRG_Parameter(0, 101, 120);
    EXPECT_EQ(page->statusText(), QStringLiteral("Tempo:   120 bpm"));
    EXPECT_EQ(page->controlValue(101), 120);
    // The whole log is compared, so a second panel call or a stray category or name would fail
    // here too.
    EXPECT_EQ(mini.log, QStringList{QStringLiteral("panel 101 120 0")});

    // Layer B shown: layer A's change reaches neither panel nor status line.
    page->placeMiniPanel(200);
    mini.log.clear();
    Program_Module::PRG_Parameter(0, 5, 64);
    EXPECT_TRUE(mini.log.isEmpty());
    EXPECT_EQ(page->statusText(), QStringLiteral("Tempo:   120 bpm"));
    Declarations::Panel_Mode = 0;
}

TEST_F(SequencerPage, TemplatesFromABankAreSentIntoTheShownLayerWithOneClick)
{
    TestRecords::fillBanks();
    page->BevelB_Action(2);
    EXPECT_EQ(page->LBGrid->topLevelItemCount(), 128);
    // A loaded bank opens the list to its full height of 183. A list holding one added template
    // needs only 35, as seen at the end.
    EXPECT_EQ(page->LBGrid->height(), 183);
    QTreeWidgetItem *row = page->LBGrid->topLevelItem(4);
    EXPECT_EQ(row->text(0), QStringLiteral("005"));
    EXPECT_EQ(row->text(1), RecordNames::shown(Declaration_Module::EVL_PROG[2][4]->Name()));
    EXPECT_EQ(row->text(2), QStringLiteral("->"));

    showLayer(0x300);
    page->LBGrid_CellClick(4, 1); // the name column only selects
    EXPECT_TRUE(toSynth().isEmpty());
    page->LBGrid_CellClick(4, 2);
    // The 64 steps of a template lie in its record from byte 120 on.
    const QByteArray steps = Declaration_Module::EVL_PROG[2][4]->Data.mid(120, 64);
    const Sent sent = sentNrpns();
    ASSERT_EQ(sent.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        // The cast keeps bytes above 127 positive where char is signed: 200 would otherwise arrive
        // as -56. clampStep takes the index too, as the highest value depends on the track.
        const int expected = Seq_Module::clampStep(i, static_cast<unsigned char>(steps.at(i)));
        EXPECT_EQ(sent[static_cast<size_t>(i)], std::make_pair(888 + i, expected));
        EXPECT_EQ(Seq_Module::SEQ_PARM[static_cast<size_t>(i)], expected);
        // In the combo record the steps of this voice start at byte 376, so step 63 is byte 439
        // and NRPN 951.
        EXPECT_EQ(T4_CMBE->byteAt(376 + i), expected);
    }
    EXPECT_EQ(page->LBGrid->currentItem(), row);

    page->BevelButton3_Action();
    EXPECT_EQ(page->LBGrid->topLevelItemCount(), 129);
    // Argument 5 empties the list and hides it, where 2 loaded a bank. The template added next
    // brings the list back.
    page->BevelB_Action(5);
    EXPECT_EQ(page->LBGrid->topLevelItemCount(), 0);
    EXPECT_FALSE(page->LBGrid->isVisibleTo(page.get()));
    page->BevelButton3_Action();
    EXPECT_TRUE(page->LBGrid->isVisibleTo(page.get()));
    EXPECT_EQ(page->LBGrid->height(), 35);
}

// The page as the editor window makes it: built only when first shown, and
// following the roads until then.
class UnshownPage : public Fixture
{
protected:
    std::unique_ptr<SeqAE> page;

    void SetUp() override
    {
        Fixture::SetUp();
        page = std::make_unique<SeqAE>();
        world->clearSent();
    }

    void TearDown() override
    {
        page.reset();
        Fixture::TearDown();
    }

    // As the editor's page switch shows it.
    void show()
    {
        // InitializeMe has to come first, because the tracks are null until it has built them.
        page->InitializeMe();
        page->RestoreMe();
    }
};

TEST_F(UnshownPage, ShowsTheStepsAndDestinationsTheRoadsChangedBeforeItWasFirstShown)
{
    ASSERT_EQ(page->SeqC[1], nullptr); // nothing built yet
    // A step through the parameter road (as a received NRPN takes it), one
    // through the step road, and track 2's destination turned to "Osc 2 Freq"
    // (its steps then read as notes).
    Program_Module::PRG_Parameter(0, 120 + 19, 77);
    // Index 40 is step 8 of track 3. The page has no track to draw it on yet, so the value must
    // come from the stored state when the page is shown.
    Seq_Module::writeStep(0, 40, 5);
    Program_Module::PRG_Parameter(0, 108, 2);
    EXPECT_EQ(Seq_Module::SEQ_PARM[19], 77);
    EXPECT_EQ(byteOf(0, 40), 5);

    show();
    ASSERT_NE(page->SeqC[1], nullptr);
    EXPECT_EQ(page->SeqC[1]->mValue[3], 77);
    EXPECT_EQ(page->SeqC[2]->mValue[8], 5);
    EXPECT_EQ(page->SeqC[1]->Assoc, 1);
    EXPECT_EQ(page->SeqC[0]->Assoc, 0);
    EXPECT_EQ(page->controlValue(108), 2);
}

TEST_F(UnshownPage, ShowsTheTemplateListAsItWasLeftBeforeItWasFirstShown)
{
    TestRecords::fillBanks();
    struct Case
    {
        const char *what;
        std::function<void()> before;
        int rows;
        bool shown;
        int height;
    };
    const Case cases[] = {
        {"a bank loaded", [] { Seq_Module::loadTemplatesFromBank(1); }, 128, true, 183},
        {"one added", [] { Seq_Module::addCurrentTemplate(); }, 1, true, 35},
        {"a bank loaded, then cleared",
         [] {
             Seq_Module::loadTemplatesFromBank(1);
             // Clearing leaves the height of the loaded bank behind, so the hidden list is still
             // expected to be 183 high.
             Seq_Module::clearTemplates();
         },
         0, false, 183},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The templates belong to the module and outlive the page, so those of the previous case
        // must go first.
        Seq_Module::clearTemplates();
        // Assignment alone would destroy the old page only after the new one was built, and for a
        // moment both would exist.
        page.reset();
        page = std::make_unique<SeqAE>();
        c.before();
        show();
        ASSERT_NE(page->LBGrid, nullptr);
        EXPECT_EQ(page->LBGrid->topLevelItemCount(), c.rows);
        EXPECT_EQ(page->LBGrid->isVisibleTo(page.get()), c.shown);
        EXPECT_EQ(page->LBGrid->height(), c.height);
        if (c.rows > 0) {
            EXPECT_EQ(page->LBGrid->topLevelItem(0)->text(0), QStringLiteral("001"));
            EXPECT_EQ(page->LBGrid->topLevelItem(0)->text(2), QStringLiteral("->"));
        }
    }
}

namespace {

// A drawn control that records what the page hands it.
struct FakeControl : SequencerPageControl
{
    FakeControl(int p, QRect at, std::vector<QString> &log)
        : p(p)
        , at(at)
        , log(log)
    {
    }
    int p;
    QRect at;
    // A reference to the fixture's log, shared by all the fakes, so that the order of calls across
    // controls can be checked.
    std::vector<QString> &log;
    bool visible = true;
    // The answer to a press. When false, the press is logged but the page must send no drags after
    // it.
    bool takesPress = true;
    // -1 means that the page has handed over no value yet.
    int shown = -1;

    QRect bounds() const override { return at; }
    bool isVisible() const override { return visible; }
    bool setValue(int value) override
    {
        const bool changed = value != shown;
        shown = value;
        return changed;
    }
    bool mouseDown(int base, int x, int y) override
    {
        log.push_back(QStringLiteral("%1 down %2 %3,%4").arg(p).arg(base).arg(x).arg(y));
        return takesPress;
    }
    void mouseDrag(int x, int y) override { log.push_back(QStringLiteral("%1 drag %2,%3").arg(p).arg(x).arg(y)); }
    // The horizontal amount isn't logged, since the wheel events sent here only turn vertically.
    bool mouseWheel(int base, int x, int y, int, int deltaY) override
    {
        log.push_back(QStringLiteral("%1 wheel %2 %3,%4 %5").arg(p).arg(base).arg(x).arg(y).arg(deltaY));
        return true;
    }
    void paint(QPainter &, float) const override { log.push_back(QStringLiteral("%1 paint").arg(p)); }
};

// angleY is in eighths of a degree, as Qt counts it, so one notch is 120 and a negative value
// scrolls down.
void wheel(QWidget *w, QPoint at, int angleY)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

} // namespace

class SequencerPageControls : public PageFixture
{
protected:
    // Declared before the controls, which refer to it and are therefore destroyed first.
    std::vector<QString> log;
    std::vector<std::unique_ptr<FakeControl>> controls;

    void SetUp() override
    {
        PageFixture::SetUp();
        // The sequencer's controls in their places on the page.
        const std::pair<int, QRect> places[] = {
            {101, {734, 40, 65, 64}},  {102, {679, 114, 120, 32}}, {105, {614, 69, 110, 32}},
            {106, {614, 34, 110, 16}}, {107, {16, 36, 115, 32}},   {108, {16, 204, 115, 32}},
            {109, {16, 372, 115, 32}}, {110, {16, 534, 115, 32}}};
        for (const auto &[p, at] : places) {
            controls.push_back(std::make_unique<FakeControl>(p, at, log));
            // The page gets a plain pointer and the vector keeps ownership. TearDown takes the
            // pointers back before the page is destroyed.
            page->setControl(p, controls.back().get());
        }
    }

    void TearDown() override
    {
        for (int p = 101; p <= 110; ++p)
            page->setControl(p, nullptr);
        PageFixture::TearDown();
    }

    FakeControl &fake(int p)
    {
        for (auto &c : controls)
            if (c->p == p)
                return *c;
        throw std::out_of_range("no such control");
    }
};

TEST_F(SequencerPageControls, FindsTheControlStrictlyInsideItsRectangle)
{
    // The point (20, 540) lies inside this control's rectangle and must still find nothing.
    fake(110).visible = false;
    const struct
    {
        QPoint at;
        int found;
    } cases[] = {
        {{735, 41}, 101},  {{734, 60}, -1},  {{760, 40}, -1},  {{798, 103}, 101}, {{799, 80}, -1},
        {{700, 130}, 102}, {{20, 380}, 109}, {{20, 540}, -1},  {{400, 680}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(page->FindControl(c.at.x(), c.at.y()), c.found) << c.at.x() << "," << c.at.y();
}

TEST_F(SequencerPageControls, APressedControlKeepsTheDragsAndTheWheelGoesToTheControlUnderThePointer)
{
    showLayer(200);
    press(page.get(), {744, 60});
    moveTo(page.get(), {700, 130}); // over Clock Divide: still the tempo knob
    release(page.get(), {700, 130});
    wheel(page.get(), {20, 210}, -120); // track 2's destination, scrolled down
    // Neither the release nor the wheel over another control changes the control last pressed.
    EXPECT_EQ(page->Cur_Cnt, 101);

    // A press on the empty page is not taken: no drag follows it.
    press(page.get(), {400, 680});
    moveTo(page.get(), {744, 60});
    release(page.get(), {744, 60});

    // After a switch the next press goes to the new layer or voice.
    showLayer(0x400);
    fake(106).takesPress = false;
    press(page.get(), {620, 40});
    moveTo(page.get(), {630, 40});
    release(page.get(), {630, 40});

    // Positions count from the control's corner: (744, 60) on the control at (734, 40) is 10,20,
    // and the drag to (700, 130) gives -34,90. One notch down arrives as 1, with the sign turned.
    // The refused press shows base 0x400 as 1024, with no drag after it.
    EXPECT_EQ(log, (std::vector<QString>{"101 down 200 10,20", "101 drag -34,90", "108 wheel 200 4,6 1",
                                         "106 down 1024 6,6"}));
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(SequencerPageControls, ControlsShowTheRecordsValuesAndPaintInTheirOrder)
{
    page->Display_Voice(101, 120, 0);
    page->Display_Voice(109, 2, 0);
    page->Display_Voice(102, 5, 200); // another layer: not shown
    EXPECT_EQ(fake(101).shown, 120);
    EXPECT_EQ(fake(109).shown, 2);
    EXPECT_EQ(fake(102).shown, -1);

    fake(105).visible = false;
    log.clear();
    // Rendering the page into a picture paints it at once. The visible controls follow in rising
    // order of their numbers, and the hidden 105 is left out.
    page->grab();
    EXPECT_EQ(log, (std::vector<QString>{"101 paint", "102 paint", "106 paint", "107 paint", "108 paint",
                                         "109 paint", "110 paint"}));
}
