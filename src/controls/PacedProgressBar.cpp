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

void PacedProgressBar::paintWithinFrame()
{
    // A paint is due at the frame's end already: it shows this value too.
    if (frameEnd_.isActive())
        return;
    const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : frameMs();
    if (since >= frameMs())
        update();
    else
        frameEnd_.start(static_cast<int>(frameMs() - since));
}

void PacedProgressBar::paintEvent(QPaintEvent *event)
{
    if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
        // Whatever was due at the frame's end is shown now.
        sincePaint_.start();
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
