/*
 * Checks a value control that works as a vertical strip with a thumb or, for other kinds, as a
 * control stepped by keys and wheel. A test sets the kind and limits and calls Event_Open, which
 * derives size, range and starting value from them; input then goes in through the Event_ methods
 * or real mouse events. The value last shown, mValue, is tracked apart from Value, and
 * ValueChanged is expected only when input brings a value not yet shown.
 */
#include "controls/ParameterP.h"
#include "files/PreferenceFile.h"
#include "platform/SkinPictures.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowKnob : public ::testing::Test
{
protected:
    // Pref_Control is shared by all tests, so a changed wheel preference must not carry over.
    void TearDown() override { Pref_Module::initialize(); }

    // The kind and limits must be set before Event_Open. Each call reconfigures the one control,
    // so references from earlier calls point to the same object.
    ParameterP &strip(int kind, int min = 0, int max = 127)
    {
        control.CntType = kind;
        control.Min = min;
        control.Max = max;
        control.Event_Open();
        return control;
    }

    // Declared before the control so that it is destroyed after it; otherwise the window would
    // delete a child that is a member.
    QWidget window;
    ParameterP control{&window};
};

TEST_F(WindowKnob, AStripTakesItsSizeAndShowsItsValue)
{
    ParameterP &modulation = strip(ParameterP::StripKind);
    EXPECT_EQ(modulation.size(), Skin::SliderVBlueSize);
    EXPECT_FLOAT_EQ(modulation.Range, 127.0f / 78); // 127 values over 78 pixels of travel
    EXPECT_EQ(modulation.Value, 0);
    EXPECT_EQ(modulation.mValue, -99);
    EXPECT_EQ(modulation.thumbTop(), 77); // the thumb's last row is the strip's
    EXPECT_LE(modulation.thumbTop() + Skin::ThumbBlueSize.height(), modulation.height());

    ParameterP &bend = strip(ParameterP::CentredStripKind);
    EXPECT_EQ(bend.Value, 64);
    EXPECT_EQ(bend.mValue, 64);
    EXPECT_EQ(bend.thumbTop(), 38);
}

TEST_F(WindowKnob, ADragSetsTheValueUnderThePointer)
{
    ParameterP &modulation = strip(ParameterP::StripKind);
    QSignalSpy changes(&modulation, &ParameterP::ValueChanged);
    struct Case
    {
        int y;
        int value;
    };
    // A value is 127 less the whole part of (y - 10) * 127 / 78, held within the limits: y = 49
    // gives 39 * 1.628 = 63.5, so 127 - 63 = 64.
    const Case cases[] = {{10, 127}, {5, 127}, {49, 64}, {88, 0}, {200, 0}, {11, 126}};
    for (const Case &c : cases) {
        // None of the cases yields 50, so each drag is a real change and must signal once.
        modulation.SetValue(50);
        changes.clear();
        modulation.Event_MouseDrag(3, c.y);
        EXPECT_EQ(modulation.Value, c.value) << c.y;
        EXPECT_EQ(changes.size(), 1) << c.y;
    }
    // A drag onto the value already shown says nothing.
    changes.clear();
    modulation.Event_MouseDrag(3, 11);
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(WindowKnob, TheMouseOnTheWidget)
{
    ParameterP &bend = strip(ParameterP::CentredStripKind);
    window.resize(100, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(&bend, &ParameterP::ValueChanged);
    QSignalSpy releases(&bend, &ParameterP::MouseUp);
    QTest::mousePress(&bend, Qt::LeftButton, {}, QPoint(8, 49));
    EXPECT_EQ(changes.size(), 0); // a press alone changes nothing
    QMouseEvent move(QEvent::MouseMove, QPointF(8, 20), bend.mapToGlobal(QPointF(8, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bend, &move);
    EXPECT_EQ(bend.Value, 111);
    EXPECT_EQ(changes.size(), 1);
    QTest::mouseRelease(&bend, Qt::LeftButton, {}, QPoint(8, 20));
    ASSERT_EQ(releases.size(), 1);
    EXPECT_EQ(releases.at(0).at(1).toInt(), 20);
    // Drawn: the thumb where the value puts it.
    const QImage look = bend.grab().toImage();
    // The thumb is drawn 4 pixels in from the strip's left edge.
    EXPECT_EQ(look.pixel(4 + 8, bend.thumbTop() + 6), Skin::ThumbBlue().pixel(8, 6));
}

TEST_F(WindowKnob, SetValueNeverSaysItChangedAndSkipsNegativeValues)
{
    ParameterP &modulation = strip(ParameterP::StripKind);
    QSignalSpy changes(&modulation, &ParameterP::ValueChanged);
    // A negative number is stored in Value but not shown, so mValue stays at its starting -99.
    modulation.SetValue(-1);
    EXPECT_EQ(modulation.Value, -1);
    EXPECT_EQ(modulation.mValue, -99);
    modulation.SetValue(5);
    EXPECT_EQ(modulation.mValue, 5);
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(WindowKnob, KeysAndWheelStepOtherKindsOnly)
{
    Pref_Module::Pref_Control[0] = 1;
    ParameterP &modulation = strip(ParameterP::StripKind);
    modulation.SetValue(50);
    modulation.Event_KeyDown(QString(QChar(29)));
    modulation.Event_MouseWheel(0, 0, 0, 1);
    EXPECT_EQ(modulation.Value, 50);

    struct Case
    {
        int kind, preference, deltaY;
        QChar key;
        int value; // from 10
        bool said;
    };
    // A preference of -1 reverses the wheel: deltaY 1 takes 10 to 9 instead of 11. Kind 0 follows
    // the wheel but ignores keys.
    const Case cases[] = {
        {1, 1, 1, {}, 11, true},      {1, -1, 1, {}, 9, true},      {1, 1, -1, {}, 9, true},
        {0, 1, 1, {}, 11, true},      // the wheel steps every kind but the strips
        {2, 1, 0, QChar(28), 9, true}, {12, 1, 0, QChar(31), 11, true}, {0, 1, 0, QChar(29), 10, false},
    };
    for (const Case &c : cases) {
        ParameterP other;
        other.CntType = c.kind;
        other.Max = 20;
        other.Event_Open();
        other.SetValue(10);
        other.Value = 10;
        Pref_Module::Pref_Control[0] = c.preference;
        QSignalSpy changes(&other, &ParameterP::ValueChanged);
        // A null key marks a wheel case.
        if (c.key.isNull())
            other.Event_MouseWheel(0, 0, 0, c.deltaY);
        else
            other.Event_KeyDown(QString(c.key));
        EXPECT_EQ(other.Value, c.value) << c.kind;
        EXPECT_EQ(changes.size(), c.said ? 1 : 0) << c.kind;
    }
}

TEST_F(WindowKnob, AStripWithoutARangeDividesByNothing)
{
    // With equal limits the range is 0, so thumb and drag must work without dividing by it.
    ParameterP &fixed = strip(ParameterP::StripKind, 5, 5);
    EXPECT_EQ(fixed.Range, 0.0f);
    EXPECT_EQ(fixed.thumbTop(), 0);
    QSignalSpy changes(&fixed, &ParameterP::ValueChanged);
    fixed.Event_MouseDrag(3, 100);
    EXPECT_EQ(fixed.Value, 5);
    EXPECT_EQ(changes.size(), 1); // 5 shown for the first time
    fixed.Event_MouseDrag(3, 20);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(fixed.grab().isNull());
}

} // namespace
