#include "controls/FramePace.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

FramePace::FramePace(QWidget *widget, std::function<void()> show)
    : QObject(widget)
    , widget_(widget)
    , show_(std::move(show))
{
    frameEnd_.setSingleShot(true);
    // Not before the frame is over.
    frameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&frameEnd_, &QTimer::timeout, this, [this] { show_(); });
    // Its showing tells which window it is in.
    widget_->installEventFilter(this);
}

int FramePace::frameMs() const
{
    const QScreen *shown = widget_->screen();
    const qreal rate = shown && shown->refreshRate() > 1 ? shown->refreshRate() : 60.0;
    return std::max(ShortestFrameMs, static_cast<int>(std::ceil(1000.0 / rate)));
}

bool FramePace::frameOver() const
{
    return !sinceShown_.isValid() || sinceShown_.elapsed() >= frameMs();
}

void FramePace::changed()
{
    // The showing that is due shows this change too.
    if (waiting_)
        return;
    if (frameOver()) {
        show_();
        return;
    }
    waiting_ = true;
    frameEnd_.start(static_cast<int>(2 * frameMs() - sinceShown_.elapsed()));
}

void FramePace::shown()
{
    sinceShown_.start();
    waiting_ = false;
    frameEnd_.stop();
}

void FramePace::follow(QWidget *window)
{
    if (window_ == window)
        return;
    if (window_ && window_ != widget_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_ != widget_)
        window_->installEventFilter(this);
}

bool FramePace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget_ && event->type() == QEvent::Show)
        follow(widget_->window());
    // The window is about to paint: what waited and whose frame is over is
    // shown with it.
    if (watched == window_ && event->type() == QEvent::UpdateRequest && waiting_ && frameOver())
        show_();
    return false;
}
