// Windows open wholly inside the available area of their screen.

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacement, AFrameIsMovedInAsLittleAsNeededAndMadeSmallerWhereItMustAndCan)
{
    const QRect area(0, 30, 1600, 970); // a screen of 1600 x 1000 with a panel on top
    struct Case
    {
        const char *what;
        QRect frame;
        QSize smallest; // empty: as large as the frame
        QRect placed;
    };
    const Case cases[] = {
        {"inside", {100, 100, 910, 600}, {}, {100, 100, 910, 600}},
        {"touching every edge", {0, 30, 1600, 970}, {}, {0, 30, 1600, 970}},
        {"below the bottom (the bank manager at y 430)", {2, 430, 910, 615}, {}, {2, 385, 910, 615}},
        {"past the right", {1200, 200, 500, 300}, {}, {1100, 200, 500, 300}},
        {"above and left", {-40, 0, 300, 200}, {}, {0, 30, 300, 200}},
        {"past the right and the bottom", {1500, 900, 300, 200}, {}, {1300, 800, 300, 200}},
        {"taller than the area", {100, 500, 400, 1200}, {}, {100, 30, 400, 1200}},
        {"wider than the area", {300, 40, 1700, 200}, {}, {0, 40, 1700, 200}},
        {"taller, made as tall as the area", {100, 500, 400, 1200}, {400, 100}, {100, 30, 400, 970}},
        {"wider, made as wide as the area", {300, 40, 1700, 200}, {300, 200}, {0, 40, 1600, 200}},
        {"taller, no smaller than it can be", {100, 500, 400, 1200}, {400, 1000}, {100, 30, 400, 1000}},
        {"fitting, kept at its size however small it can be", {100, 100, 910, 600}, {64, 64}, {100, 100, 910, 600}},
    };
    for (const Case &c : cases) {
        const QSize smallest = c.smallest.isEmpty() ? c.frame.size() : c.smallest;
        EXPECT_EQ(WindowPlacement::keptInside(c.frame, smallest, area), c.placed) << c.what;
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

TEST_F(PlacedWindow, FollowsThePlacingOfAWindowThatTookLongToReachTheScreen)
{
    window.move(area.topLeft() + QPoint(10, 10));
    window.show();
    // The program is busy before the window is on the screen, and then the
    // window manager places it partly off the screen.
    QThread::msleep(1700);
    window.move(area.right() - 50, area.bottom() - 50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside()) << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

// A window larger than the screen is made as small as the screen where it
// can be, never smaller than what it holds needs.
TEST_F(PlacedWindow, AWindowLargerThanTheScreenIsMadeSmallerWhereItCanBe)
{
    const QSize larger = area.size() + QSize(300, 200);
    struct Case
    {
        const char *what;
        QSize minimum;      // set on the window
        QSize heldMinimum;  // of what its layout holds; empty: no layout
        QSize opened;       // 0: as wide or as tall as the area with the frame
    };
    const Case cases[] = {
        {"resizable", {200, 100}, {}, {0, 0}},
        {"of a fixed size", larger, {}, larger},
        {"holding more than the screen's height", {64, 64}, {100, area.height() + 40}, {0, area.height() + 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget shown;
        shown.setMinimumSize(c.minimum);
        if (!c.heldMinimum.isEmpty()) {
            auto *layout = new QVBoxLayout(&shown);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *held = new QWidget;
            held->setMinimumSize(c.heldMinimum);
            layout->addWidget(held);
        }
        shown.resize(larger);
        shown.move(area.topLeft() + QPoint(20, 20));
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        const QSize frame = shown.frameGeometry().size() - shown.size();
        EXPECT_EQ(shown.width(), c.opened.width() ? c.opened.width() : area.width() - frame.width());
        EXPECT_EQ(shown.height(), c.opened.height() ? c.opened.height() : area.height() - frame.height());
        EXPECT_EQ(shown.frameGeometry().topLeft(), area.topLeft());
    }
}
