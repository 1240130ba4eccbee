// The transfer windows' progress bar: how often it paints, and what.
#include "controls/PacedProgressBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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

// The paints of a window (each begins with an update request): when, and
// whether the bar and the status line painted in it.
struct WindowPaints : QObject
{
    struct Paint
    {
        double atMs;
        bool bar = false;
        bool status = false;
    };
    WindowPaints(QWidget *window, QWidget *bar, QWidget *status)
        : bar(bar)
        , status(status)
    {
        clock.start();
        window->installEventFilter(this);
        bar->installEventFilter(this);
        status->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            paints.append(Paint{clock.nsecsElapsed() / 1e6});
        else if (event->type() == QEvent::Paint && !paints.isEmpty() && watched == bar)
            paints.last().bar = true;
        else if (event->type() == QEvent::Paint && !paints.isEmpty() && watched == status)
            paints.last().status = true;
        return false;
    }
    QObject *bar;
    QObject *status;
    QElapsedTimer clock;
    QList<Paint> paints;
};

TEST(ProgressBarInAWindow, PaintsWithTheWindowsOwnPaintsAndAddsNone)
{
    // A window that paints a status line of its own with every step, as a
    // transfer window does, every 10 ms.
    QWidget window;
    window.resize(220, 60);
    auto *bar = new PacedProgressBar(&window);
    bar->setGeometry(10, 10, 202, 20);
    bar->setRange(0, 200);
    auto *status = new QLabel(&window);
    status->setGeometry(10, 32, 200, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(3 * bar->frameMs());

    Paints paints(bar);
    WindowPaints windowPaints(&window, bar, status);
    const int steps = 30;
    for (int n = 1; n <= steps; ++n) {
        bar->setValue(n);
        status->setText(QString::number(n));
        // The events handled meanwhile, as they come.
        QTest::qWait(10);
    }
    QTest::qWait(3 * bar->frameMs());
    ASSERT_FALSE(paints.values.isEmpty());
    EXPECT_EQ(paints.values.last(), steps);
    for (qsizetype i = 1; i < paints.atMs.size(); ++i)
        EXPECT_GE(paints.atMs[i] - paints.atMs[i - 1], bar->frameMs() - 1.0) << "paint " << i;
    // The bar paints by itself only where the window did not paint for a
    // frame (a busy machine held the steps up), and once at the end.
    int barAlone = 0;
    int quietFrames = 0;
    double lastStatus = -1;
    for (const WindowPaints::Paint &paint : windowPaints.paints) {
        barAlone += paint.bar && !paint.status;
        if (paint.status) {
            quietFrames += lastStatus >= 0 && paint.atMs - lastStatus > bar->frameMs();
            lastStatus = paint.atMs;
        }
    }
    EXPECT_LE(barAlone, quietFrames + 1);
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
