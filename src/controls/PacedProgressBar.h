#pragma once

// The progress bar of the transfer windows: a framed groove with the part
// done filled in the palette's highlight colour, drawn as plain rectangles.
// It paints at most once a frame (see FramePace), joining the window's own
// paints where it can; the last value set is always painted, so the bar never
// ends short of its transfer.

#include <QWidget>

class FramePace;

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

    // The shortest time between two paints (FramePace::frameMs).
    int frameMs() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    // The value of the last paint of the whole bar: a paint of a part of it
    // (a window above it drawn again) draws that, so that the bar never shows
    // two values at once.
    int paintedValue_ = 0;
    FramePace *pace_;
};
