/*
 * Keeps a range and a value, and paints them as a filled groove. Changes are reported to a
 * FramePace, whose callback asks Qt for a repaint. A paint of the entire widget reports back
 * through shown() and takes over value_ as the value to draw.
 */
#include "controls/PacedProgressBar.h"

#include "controls/FramePace.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

PacedProgressBar::PacedProgressBar(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted: nothing below it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    pace_ = new FramePace(this, [this] { update(); });
}

void PacedProgressBar::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it; the span is then 0 and no fill is drawn.
    maximum_ = std::max(minimum, maximum);
    if (value_ < minimum_ || value_ > maximum_)
        value_ = minimum_;
    pace_->changed();
}

void PacedProgressBar::setValue(int value)
{
    if (value == value_ || value < minimum_ || value > maximum_)
        return;
    value_ = value;
    pace_->changed();
}

int PacedProgressBar::frameMs() const
{
    return pace_->frameMs();
}

void PacedProgressBar::paintEvent(QPaintEvent *event)
{
    if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
        // Whatever waited is shown now.
        pace_->shown();
        paintedValue_ = value_;
    }
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, palette().color(QPalette::Mid));
    const QRect groove = all.adjusted(1, 1, -1, -1);
    p.fillRect(groove, palette().color(QPalette::Base));
    const qint64 span = static_cast<qint64>(maximum_) - minimum_;
    if (span > 0 && paintedValue_ > minimum_) {
        // Multiplied in 64 bits so that wide ranges cannot overflow: 25 of 0 to 100 in a 200-pixel
        // groove gives 50. The cap matters when a partial paint still draws an old value above a
        // newly lowered maximum.
        const auto done = static_cast<int>(
            std::min<qint64>(groove.width(), (static_cast<qint64>(paintedValue_) - minimum_) * groove.width() / span));
        p.fillRect(QRect(groove.left(), groove.top(), done, groove.height()), palette().color(QPalette::Highlight));
    }
}
