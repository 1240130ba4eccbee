// Windows open wholly inside the available area of their screen.

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacement, AFrameIsMovedInAsLittleAsNeeded)
{
    const QRect area(0, 30, 1600, 970); // a screen of 1600 x 1000 with a panel on top
    struct Case
    {
        const char *what;
        QRect frame;
        QPoint placed;
    };
    const Case cases[] = {
        {"inside", {100, 100, 910, 600}, {100, 100}},
        {"touching every edge", {0, 30, 1600, 970}, {0, 30}},
        {"below the bottom (the bank manager at y 430)", {2, 430, 910, 615}, {2, 385}},
        {"past the right", {1200, 200, 500, 300}, {1100, 200}},
        {"above and left", {-40, 0, 300, 200}, {0, 30}},
        {"past the right and the bottom", {1500, 900, 300, 200}, {1300, 800}},
        {"taller than the area", {100, 500, 400, 1200}, {100, 30}},
        {"wider than the area", {300, 40, 1700, 200}, {0, 40}},
    };
    for (const Case &c : cases) {
        const QRect placed = WindowPlacement::keptInside(c.frame, area);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.what;
        EXPECT_EQ(placed.size(), c.frame.size()) << c.what;
    }
}

class PlacedWindow : public ::testing::Test
{
protected:
    QRect area;
    QWidget window;

    void SetUp() override
    {
        WindowPlacement::install();
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        area = QGuiApplication::primaryScreen()->availableGeometry();
        window.resize(300, 200);
    }
    bool inside() const { return area.contains(window.frameGeometry()); }
};

TEST_F(PlacedWindow, OpensInsideAtItsOwnAndAtItsRememberedPosition)
{
    // Its own position, partly below and right of the screen.
    window.move(area.right() - 100, area.bottom() - 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(inside()) << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_EQ(window.frameGeometry().right(), area.right());
    EXPECT_EQ(window.frameGeometry().bottom(), area.bottom());

    // Hidden, then shown again where it was left, which is now off the screen.
    window.hide();
    window.move(area.left() - 120, area.top() - 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

TEST_F(PlacedWindow, FollowsThePlacingRightAfterOpeningButNotTheUserLater)
{
    window.move(area.topLeft() + QPoint(10, 10));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager places it partly off the screen.
    window.move(area.right() - 50, area.top() + 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside());

    // Much later the user moves it partly off: it stays there.
    QTest::qWait(1700);
    window.move(area.right() - 50, area.top() + 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.right() - 50, area.top() + 10));
}
