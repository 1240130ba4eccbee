#include "GrandPiano_Class.h"

#include "KeyPictures.h"

#include "platform/SkinFonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <utility>

namespace {

constexpr int HighestKey = 127;
constexpr int LaidOutOctaves = 13; // keys 0-155
const QRect StatusBand(0, 97, 300, 12);
constexpr int StatusBaseline = 105;
constexpr int StatusLeft = 10;
const QColor StatusColour(0xFF, 0x9D, 0x3C);

bool isKey(int key)
{
    return key >= 0 && key <= HighestKey;
}

} // namespace

GrandPiano_Class::GrandPiano_Class(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    InitializeMe();
    setCursor(Qt::PointingHandCursor);
}

void GrandPiano_Class::InitializeMe()
{
    for (int k = 0; k < 12; ++k) {
        Key_DN[static_cast<size_t>(k)] = Skin::pianoKey(k, true);
        Key_UP[static_cast<size_t>(k)] = Skin::pianoKey(k, false);
    }
    for (int o = 0; o < LaidOutOctaves; ++o) {
        for (int k = 0; k < 12; ++k) {
            const auto key = static_cast<size_t>(12 * o + k);
            kLeft[key] = Skin::PianoOctaveWidth * o + Skin::PianoKeyLeft[static_cast<size_t>(k)];
            kIndex[key] = k;
        }
    }
}

QRect GrandPiano_Class::keyRect(int key) const
{
    if (!isKey(key))
        return {};
    const QImage &picture = Key_UP[static_cast<size_t>(kIndex[static_cast<size_t>(key)])];
    return {kLeft[static_cast<size_t>(key)], 0, picture.width(), picture.height()};
}

void GrandPiano_Class::PaintKeyDN(int key)
{
    if (!isKey(key))
        return;
    LastN = key;
    KON[static_cast<size_t>(key)] = true;
    update(keyRect(key));
}

void GrandPiano_Class::PaintKeyUP(int key)
{
    if (!isKey(key))
        return;
    KON[static_cast<size_t>(key)] = false;
    LastN = -1;
    update(keyRect(key));
}

void GrandPiano_Class::PaintKeyALL()
{
    update();
}

int GrandPiano_Class::PianoZone(int x, int y)
{
    const int o = x / Skin::PianoOctaveWidth;
    const int lx = x - Skin::PianoOctaveWidth * o;
    const int base = 12 * o;
    if (y < SharpRows) {
        for (int k : {1, 3, 6, 8, 10}) {
            const int left = kLeft[static_cast<size_t>(k)];
            // The C sharp's zone begins one pixel left of its picture.
            const int from = k == 1 ? left - 1 : left;
            if (lx >= from && lx <= left + 10)
                return base + k;
        }
    }
    for (int k : {0, 2, 4, 5, 7, 9, 11}) {
        const int left = kLeft[static_cast<size_t>(k)];
        if (lx >= left && lx <= left + 17)
            return base + k;
    }
    return -1;
}

void GrandPiano_Class::SetParamerStat(const QString &text)
{
    m_status = text;
    update(StatusBand);
}

bool GrandPiano_Class::litByHost(int key) const
{
    // Only where the mouse leaves the host's keys alone; the one key the
    // mouse holds is its own.
    return !MouseEndsLitKeys && isKey(key) && key != m_mouseKey && KON[static_cast<size_t>(key)];
}

bool GrandPiano_Class::insideKeys(int x, int y) const
{
    return x >= 0 && x < width() && y >= 0 && y < KeyRows;
}

void GrandPiano_Class::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Backcolor);
    // Ascending order: a sharp is drawn after the white key to its left, and a
    // white key leaves the parts its sharps cover transparent.
    for (int key = 0; key <= HighestKey; ++key) {
        const int left = kLeft[static_cast<size_t>(key)];
        if (left >= width())
            break;
        const QRect area = keyRect(key);
        if (!event->rect().intersects(area))
            continue;
        const size_t kind = static_cast<size_t>(kIndex[static_cast<size_t>(key)]);
        p.drawImage(area.topLeft(), KON[static_cast<size_t>(key)] ? Key_DN[kind] : Key_UP[kind]);
    }
    if (!m_status.isEmpty() && event->rect().intersects(StatusBand)) {
        p.setFont(Skin::font(QString(), 10));
        p.setPen(StatusColour);
        p.setClipRect(StatusBand);
        p.drawText(StatusLeft, StatusBaseline, m_status);
    }
}

void GrandPiano_Class::mousePressEvent(QMouseEvent *event)
{
    // A press still under way lost its release somewhere: it ends first.
    if (event->button() == Qt::LeftButton)
        endPress();
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    if (event->button() != Qt::LeftButton || !insideKeys(x, y)) {
        event->ignore();
        return;
    }
    xqx = x;
    const int key = PianoZone(x, y);
    if (!isKey(key)) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressing = true;
    // A key the host lit and that is still LastN is not started again; it
    // ends with the release like every lit key.
    m_mouseKey = -1;
    if (key != LastN && !litByHost(key)) {
        m_mouseKey = key;
        Q_EMIT Key_ON(key);
        PaintKeyDN(key);
    }
}

void GrandPiano_Class::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressing || !DragMe)
        return;
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    if (x == xqx || !insideKeys(x, y))
        return;
    xqx = x;
    const int key = PianoZone(x, y);
    if (!isKey(key) || key == LastN)
        return;
    if (key == m_mouseKey)
        return; // still on the key this drag holds
    // The key left behind ends, also when the host cleared its light meanwhile
    // (the same note ended elsewhere): what the mouse started, the mouse ends.
    if (isKey(m_mouseKey)) {
        const int left = m_mouseKey;
        if (KON[static_cast<size_t>(left)])
            PaintKeyUP(left);
        Q_EMIT Key_OFF(left);
    }
    m_mouseKey = -1;
    if (litByHost(key))
        return; // another source's note: the drag passes over it
    m_mouseKey = key;
    Q_EMIT Key_ON(key);
    PaintKeyDN(key);
}

void GrandPiano_Class::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressing || event->button() != Qt::LeftButton)
        return;
    releaseAll();
}

void GrandPiano_Class::hideEvent(QHideEvent *event)
{
    // A control hidden with the button held gets no release: the notes it
    // started end here.
    endPress();
    QWidget::hideEvent(event);
}

bool GrandPiano_Class::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:    // a modal window opened: the release goes to it
    case QEvent::WindowDeactivate: // another window took the mouse and the keys
    case QEvent::Leave:            // during a press only when a pop-up took the mouse
        endPress();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void GrandPiano_Class::changeEvent(QEvent *event)
{
    // A disabled control gets no release.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endPress();
    QWidget::changeEvent(event);
}

void GrandPiano_Class::endPress()
{
    if (m_pressing)
        releaseAll();
}

void GrandPiano_Class::releaseAll()
{
    m_pressing = false;
    const int held = std::exchange(m_mouseKey, -1);
    // The key the mouse holds ends even when the host cleared its light.
    const bool heldUnlit = isKey(held) && !KON[static_cast<size_t>(held)];
    if (MouseEndsLitKeys) {
        for (int key = 0; key <= HighestKey; ++key) {
            if (KON[static_cast<size_t>(key)]) {
                PaintKeyUP(key);
                Q_EMIT Key_OFF(key);
            }
        }
    } else if (isKey(held) && !heldUnlit) {
        // The keys the host lit belong to the notes it shows: they stay.
        PaintKeyUP(held);
        Q_EMIT Key_OFF(held);
    }
    if (heldUnlit)
        Q_EMIT Key_OFF(held);
    xqx = -1;
}
