#pragma once

// Paces what a widget shows to at most once a frame. A transfer changes its
// window far more often than an eye follows, and each picture costs the
// program and the X server their work: a frame here is 25 ms, or a frame of
// the widget's screen where that is longer. A change made a frame or more
// after the last showing is shown at once; one made within the frame waits,
// and whatever came meanwhile is shown once, with the window's first paint
// after the frame is over (joining a paint the window makes anyway), or by
// itself once a second frame is over: a steady flow of changes is shown
// about 20 times a second. Nothing that waits is lost: the last change is
// always shown.
//
//   pace_ = new FramePace(this, [this] { update(); });
//   pace_->changed();          // on each change
//   pace_->shown();            // from the paint that showed it

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

class FramePace : public QObject
{
    Q_OBJECT
public:
    // `show` has the widget show what waits: at once (setting a text) or by
    // its next paint (update()); either way shown() is called when it did.
    FramePace(QWidget *widget, std::function<void()> show);

    void changed();
    void shown();
    bool waiting() const { return waiting_; }

    static constexpr int ShortestFrameMs = 25;
    // The shortest time between two showings: 25 ms, or a frame of the
    // widget's screen in whole milliseconds rounded up where that is longer
    // (60 a second where the screen does not say its rate).
    int frameMs() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool frameOver() const;
    void follow(QWidget *window);

    QWidget *widget_;
    std::function<void()> show_;
    bool waiting_ = false;
    QElapsedTimer sinceShown_;
    QTimer frameEnd_;
    // The window whose paints the widget joins.
    QPointer<QWidget> window_;
};
