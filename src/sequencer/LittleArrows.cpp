/*
 * Draws the two arrow halves and turns a held left press into a run of signals. The press sets
 * m_pressed, which painting and fire() both read while the timer repeats the signal; the release
 * stops the timer and sets m_pressed back to 0.
 */
#include "LittleArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 80;

void arrow(QPainter &p, QRectF box, bool up, bool down)
{
    p.fillRect(box, down ? QColor(0x9A, 0x9A, 0x9A) : QColor(0xE4, 0xE4, 0xE4));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const QPointF c = box.center();
    const double w = 3.0;
    QPainterPath path;
    if (up) {
        path.moveTo(c.x() - w, c.y() + 1.5);
        path.lineTo(c.x() + w, c.y() + 1.5);
        path.lineTo(c.x(), c.y() - 1.5);
    } else {
        path.moveTo(c.x() - w, c.y() - 1.5);
        path.lineTo(c.x() + w, c.y() - 1.5);
        path.lineTo(c.x(), c.y() + 1.5);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(0x20, 0x20, 0x20));
}

} // namespace

LittleArrows::LittleArrows(QWidget *parent)
    : QWidget(parent)
{
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        // The press starts the timer with a wait of 400 ms; from the first timeout on, the
        // interval is 80 ms.
        m_repeat.setInterval(RepeatMs);
        fire();
    });
}

void LittleArrows::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double half = height() / 2.0;
    arrow(p, QRectF(0, 0, width(), half), true, m_pressed == 1);
    arrow(p, QRectF(0, half, width(), height() - half), false, m_pressed == -1);
}

void LittleArrows::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The half is chosen at the press alone, so moving the pointer while holding does not turn the
    // direction round.
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    update();
    fire();
    m_repeat.start(FirstRepeatMs);
}

void LittleArrows::mouseReleaseEvent(QMouseEvent *)
{
    m_repeat.stop();
    m_pressed = 0;
    update();
}

void LittleArrows::fire()
{
    if (m_pressed > 0)
        Q_EMIT Up();
    else if (m_pressed < 0)
        Q_EMIT Down();
}
