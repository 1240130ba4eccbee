#pragma once

// The progress bar of the transfer windows: a framed groove with the part
// done filled in the palette's highlight colour, drawn as plain rectangles.
// A transfer moves it far more often than a screen shows pictures, so it
// paints at most once a frame of its screen: a value set a frame or more
// after the last paint is painted at once; one set within the frame waits,
// and whatever came meanwhile is shown by one paint, the window's first
// after the frame is over (the bar adds no paint of the window's own where
// the window paints anyway, as a transfer window does for its status line),
// or by the bar's own once a second frame is over. The last value set is
// always painted, so the bar never ends short of its transfer.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class PacedProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit PacedProgressBar(QWidget *parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    // A value outside the range is ignored; a range that no longer holds the
    // value moves it to the range's minimum.
    void setRange(int minimum, int maximum);
    void setMaximum(int maximum) { setRange(minimum_, maximum); }
    void setValue(int value);

    // The shortest time between two paints: a frame of the bar's screen, in
    // whole milliseconds rounded up (60 a second where the screen does not
    // say its rate).
    int frameMs() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Has the bar painted now, or once the current frame is over.
    void paintWithinFrame();
    bool frameOver() const;

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    // The value of the last paint of the whole bar: a paint of a part of it
    // (a window above it drawn again) draws that, so that the bar never shows
    // two values at once.
    int paintedValue_ = 0;
    // A value waits to be painted.
    bool waiting_ = false;
    QElapsedTimer sincePaint_;
    QTimer frameEnd_;
    // The window whose paints the bar joins.
    QPointer<QWidget> window_;
};
