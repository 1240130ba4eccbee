// The transfer windows' progress bar: how often it paints, and what.
#include "controls/PacedProgressBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each paint of the whole bar: when, and the value it showed.
struct Paints : QObject
{
    explicit Paints(PacedProgressBar *bar)
        : bar(bar)
    {
        clock.start();
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint
            && QRegion(bar->rect()).subtracted(static_cast<QPaintEvent *>(event)->region()).isEmpty()) {
            atMs.append(clock.nsecsElapsed() / 1e6);
            values.append(bar->value());
        }
        return false;
    }
    PacedProgressBar *bar;
    QElapsedTimer clock;
    QList<double> atMs;
    QList<int> values;
};

class ProgressBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.setGeometry(0, 0, 202, 20);
        bar.setRange(0, 200);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Quiet for longer than a frame.
        QTest::qWait(3 * bar.frameMs());
    }
    PacedProgressBar bar;
};

TEST_F(ProgressBar, PaintsAtMostOnceAFrameAndAlwaysTheLastValue)
{
    struct Case
    {
        const char *what;
        int steps;
        int msBetween; // between two steps, the events handled
    };
    const Case cases[] = {
        {"many steps at once", 50, 0},
        {"a step every 2 ms, the events handled after each", 100, 2},
        {"a step every frame and a half", 6, bar.frameMs() * 3 / 2},
    };
    int value = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Paints paints(&bar);
        QElapsedTimer took;
        took.start();
        for (int i = 0; i < c.steps; ++i) {
            bar.setValue(++value);
            if (c.msBetween > 0) {
                QThread::msleep(static_cast<unsigned long>(c.msBetween));
                QApplication::processEvents();
            }
        }
        const double stepsMs = took.nsecsElapsed() / 1e6;
        QTest::qWait(3 * bar.frameMs());
        ASSERT_FALSE(paints.values.isEmpty());
        // The bar never ends short: its last paint shows the last value.
        EXPECT_EQ(paints.values.last(), value);
        for (qsizetype i = 1; i < paints.atMs.size(); ++i)
            EXPECT_GE(paints.atMs[i] - paints.atMs[i - 1], bar.frameMs() - 1.0) << "paint " << i;
        EXPECT_LE(paints.atMs.size(), 2 + static_cast<int>(stepsMs / bar.frameMs()));
        QTest::qWait(3 * bar.frameMs());
    }
}

TEST_F(ProgressBar, AStepAfterAQuietFrameIsPaintedAtOnceAsThePartDone)
{
    Paints paints(&bar);
    bar.setValue(100);
    QApplication::processEvents();
    ASSERT_EQ(paints.values, QList<int>{100});
    // The groove between a frame of one pixel, the half done in the
    // highlight colour.
    const QImage shot = bar.grab().toImage();
    const QRgb done = bar.palette().color(QPalette::Highlight).rgb();
    const QRgb toDo = bar.palette().color(QPalette::Base).rgb();
    EXPECT_EQ(shot.pixel(0, 10), bar.palette().color(QPalette::Mid).rgb());
    EXPECT_EQ(shot.pixel(1, 10), done);
    EXPECT_EQ(shot.pixel(100, 10), done);
    EXPECT_EQ(shot.pixel(101, 10), toDo);
    EXPECT_EQ(shot.pixel(200, 10), toDo);
}

} // namespace
