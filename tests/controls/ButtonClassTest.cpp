/*
 * Sends synthetic mouse and hover events to a button in a shown window, then checks the look it
 * reports and the clicks it raised. The fixture builds a fresh window and button for each test and
 * counts Click signals. The last test compares a grabbed pixel with the window's background
 * instead.
 */
#include "controls/ButtonClass.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x10, 0x80, 0x20));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        button = new ButtonClass(&window);
        button->setGeometry(10, 10, 80, 18);
        button->Caption(QStringLiteral("PROGRAM"));
        button->TextColor = 0xE8BC39;
        window.show();
        // A failure here leaves SetUp before the counter is connected, and the test body is
        // skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(button, &ButtonClass::Click, [this] { ++clicks; });
    }

    QWidget window;
    // Owned by its parent window, which deletes it.
    ButtonClass *button = nullptr;
    int clicks = 0;
};

TEST_F(WindowButton, ReleaseOutsideRaisesNoClick)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 9));
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Down);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-1, 9));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Up);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 9));
    // The button is 80 wide, so x = 80 is one past its last column, yet this release still clicks.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(80, 9));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowButton, ToggledButtonRestsDown)
{
    button->SetValue(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 9));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Down);
}

TEST_F(WindowButton, MenuSetTakesThePress)
{
    button->MenuSet = [](int, int) { return true; };
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 9));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Up);
}

TEST_F(WindowButton, HoverShowsTheAlternateLookOnlyWithItsColour)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Up);

    button->altTextColor = 0xCDF0FE;
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Alternate);
    button->SetValue(true);
    // Leaving gives Up even though the value is now true.
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->shown(), ButtonClass::Shown::Up);
}

TEST_F(WindowButton, CaptionOnlyButtonShowsWhatIsBehindIt)
{
    button->ButtonType = 1;
    button->update();
    const QImage shot = window.grab().toImage();
    // The button covers y 10 to 27, so this pixel lies on its bottom row, at (2, 17) inside it,
    // where an edge would be drawn.
    EXPECT_EQ(shot.pixel(12, 27), QColor(0x10, 0x80, 0x20).rgb());

    button->ButtonType = 0;
    button->update();
    const QImage edged = window.grab().toImage();
    EXPECT_NE(edged.pixel(12, 27), QColor(0x10, 0x80, 0x20).rgb());
}

} // namespace
