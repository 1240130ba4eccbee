#include "controls/PacedProgressBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

PacedProgressBar::PacedProgressBar(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted: nothing below it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameEnd_.setSingleShot(true);
    // Not before the frame is over.
    frameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&frameEnd_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void PacedProgressBar::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    if (value_ < minimum_ || value_ > maximum_)
        value_ = minimum_;
    paintWithinFrame();
}

void PacedProgressBar::setValue(int value)
{
    if (value == value_ || value < minimum_ || value > maximum_)
        return;
    value_ = value;
    paintWithinFrame();
}

int PacedProgressBar::frameMs() const
{
    const QScreen *shown = screen();
    const qreal rate = shown && shown->refreshRate() > 1 ? shown->refreshRate() : 60.0;
    return static_cast<int>(std::ceil(1000.0 / rate));
}

bool PacedProgressBar::frameOver() const
{
    return !sincePaint_.isValid() || sincePaint_.elapsed() >= frameMs();
}

void PacedProgressBar::paintWithinFrame()
{
    // The paint that is due shows this value too.
    if (waiting_)
        return;
    if (frameOver()) {
        update();
        return;
    }
    waiting_ = true;
    frameEnd_.start(static_cast<int>(2 * frameMs() - sincePaint_.elapsed()));
}

void PacedProgressBar::showEvent(QShowEvent *event)
{
    if (window_ != window()) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window();
        if (window_ != this)
            window_->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool PacedProgressBar::eventFilter(QObject *, QEvent *event)
{
    // The window is about to paint: a waiting value whose frame is over is
    // painted with it.
    if (event->type() == QEvent::UpdateRequest && waiting_ && frameOver())
        update();
    return false;
}

void PacedProgressBar::paintEvent(QPaintEvent *event)
{
    if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
        // Whatever waited is shown now.
        sincePaint_.start();
        waiting_ = false;
        frameEnd_.stop();
        paintedValue_ = value_;
    }
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, palette().color(QPalette::Mid));
    const QRect groove = all.adjusted(1, 1, -1, -1);
    p.fillRect(groove, palette().color(QPalette::Base));
    const qint64 span = static_cast<qint64>(maximum_) - minimum_;
    if (span > 0 && paintedValue_ > minimum_) {
        const auto done = static_cast<int>(
            std::min<qint64>(groove.width(), (static_cast<qint64>(paintedValue_) - minimum_) * groove.width() / span));
        p.fillRect(QRect(groove.left(), groove.top(), done, groove.height()), palette().color(QPalette::Highlight));
    }
}
