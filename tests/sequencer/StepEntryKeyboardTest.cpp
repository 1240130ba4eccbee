#include "controls/GrandPiano_Class.h"
#include "sequencer/SeqEdit.h"
#include "support/SequencerFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace TestSequencer;

// The step entry window with the piano keyboard in its place, played with the
// mouse as a user plays it.
class StepEntryKeyboard : public Fixture
{
protected:
    SeqEdit *entry = nullptr;
    GrandPiano_Class *keys = nullptr;

    void SetUp() override
    {
        SeqEdit::hostPianoKeyboard();
        Fixture::SetUp();
    }

    void TearDown() override
    {
        delete SeqEdit::current();
        Fixture::TearDown();
    }

    // Opens track `track` of layer A; every step i holds i.
    void openOn(int track)
    {
        entry = SeqEdit::accessor();
        entry->ShowMe(0, track);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(entry));
        keys = qobject_cast<GrandPiano_Class *>(entry->GrandP);
        ASSERT_NE(keys, nullptr);
        world->clearSent();
    }

    // A point on key k: a white key in its lower rows, a sharp in its upper.
    QPoint on(int key) const
    {
        const QRect area = keys->keyRect(key);
        return {area.left() + 4, area.height() > 70 ? 80 : 30};
    }
    void press(int key) { QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, on(key)); }
    void release(int key) { QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, on(key)); }
    void click(int key)
    {
        press(key);
        release(key);
    }
    void dragTo(int key)
    {
        const QPointF at = on(key);
        QMouseEvent move(QEvent::MouseMove, at, keys->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(keys, &move);
    }
    bool anyKeyLit() const
    {
        for (int key = 0; key < SeqEdit::KeyboardKeys; ++key)
            if (keys->KON[static_cast<size_t>(key)] || entry->keyLit(key))
                return true;
        return false;
    }
};

TEST_F(StepEntryKeyboard, ThePianoKeyboardStandsInItsPlaceWithoutDragging)
{
    openOn(0);
    EXPECT_EQ(keys->parentWidget(), entry);
    EXPECT_EQ(keys->geometry(), QRect(57, 250, 754, 92));
    EXPECT_FALSE(keys->DragMe);
    EXPECT_EQ(keys->Backcolor, QColor(41, 41, 41));
    // Opening lit the key of each value written; the last one (step 15,
    // value 15) is the one the keyboard knows as pressed last.
    EXPECT_TRUE(keys->KON[7]);
    EXPECT_EQ(keys->LastN, 7);
    EXPECT_TRUE(entry->keyLit(7));
}

TEST_F(StepEntryKeyboard, AKeyClickedEntersItsNoteIntoTheSelectedStepThroughTheStepRoad)
{
    openOn(0);
    entry->ChangeStepNo(2);
    press(30);
    EXPECT_EQ(entry->StepVal[2], 60); // note 30 is the value 60
    EXPECT_EQ(byteOf(0, 2), 60);
    EXPECT_EQ(entry->Cur_Pos, 3);
    EXPECT_TRUE(keys->KON[30]);
    EXPECT_EQ(sentNrpns(), (Sent{{122, 60}}));
    // The release clears every lit key and enters nothing.
    release(30);
    EXPECT_FALSE(anyKeyLit());
    EXPECT_EQ(sentNrpns(), (Sent{{122, 60}}));

    // A sharp of another octave, then dragging across the keys enters nothing
    // more: only the pressed key counts.
    press(13);
    dragTo(14);
    dragTo(16);
    release(16);
    EXPECT_EQ(entry->StepVal[3], 26);
    EXPECT_EQ(entry->Cur_Pos, 4);
    EXPECT_EQ(sentNrpns(), (Sent{{122, 60}, {123, 26}}));
}

TEST_F(StepEntryKeyboard, TheKeyTheLastWriteLitEntersNothingUntilTheReleaseClearsIt)
{
    openOn(0);
    entry->ChangeStepNo(4);
    click(7); // lit by the opening's last write
    EXPECT_EQ(entry->StepVal[4], 4);
    EXPECT_EQ(entry->Cur_Pos, 4);
    EXPECT_TRUE(sentNrpns().empty());
    EXPECT_FALSE(anyKeyLit());
    click(7);
    EXPECT_EQ(entry->StepVal[4], 14);
    EXPECT_EQ(entry->Cur_Pos, 5);
    EXPECT_EQ(sentNrpns(), (Sent{{124, 14}}));
}

TEST_F(StepEntryKeyboard, EachTrackTakesWhatItsOctaveAndLimitsAllow)
{
    struct Case
    {
        int track;
        int shift;    // octave shift of the keyboard
        int key;
        int value;    // in the first step afterwards (it held 16 x track)
        bool sent;    // the step went to the synth
        int selected; // the step selected afterwards
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, 1},
        {3, 0, 63, 126, true, 1}, // the highest value a key enters, within tracks 2-4's top
        {1, 2, 0, 48, true, 1},   // note 24
        {2, 5, 3, 126, true, 1},  // note 63
        {0, 5, 4, 0, false, 1},   // note 64: no step value, the selection still moves
        {3, 5, 68, 48, false, 0}, // note 128: nothing at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << " shift " << c.shift << " key " << c.key);
        setStepByte(0, 16 * c.track, 16 * c.track);
        openOn(c.track);
        entry->ChangeTrans(c.shift);
        // A key the window lit itself raises nothing: a click on a key that
        // enters nothing clears the lights first.
        click(71);
        entry->ChangeStepNo(0);
        world->clearSent();
        click(c.key);
        EXPECT_EQ(entry->StepVal[0], c.value);
        EXPECT_EQ(byteOf(0, 16 * c.track), c.value);
        EXPECT_EQ(entry->Cur_Pos, c.selected);
        const Sent expected = c.sent ? Sent{{120 + 16 * c.track, c.value}} : Sent{};
        EXPECT_EQ(sentNrpns(), expected);
        delete SeqEdit::current();
    }
}
