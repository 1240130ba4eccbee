#pragma once

// The drawn controls of a canvas (parameter controls, envelopes, labels, LEDs,
// the mode selector and the zone strip) keep their places and sizes in the
// canvas's unscaled pixels. The canvas draws them at its zoom factor and
// hit-tests them in unscaled pixels:
// - a scaled value is the unscaled value times the scale, computed in double
//   precision, its fraction dropped;
// - a mouse position becomes unscaled by dividing it by the scale, its
//   fraction dropped.

#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace DrawnScale {

inline int scaled(double value, float scale)
{
    return static_cast<int>(value * static_cast<double>(scale));
}

// The rectangle a drawn element covers on the canvas: its left and top and
// its width and height, each scaled on its own.
inline QRect scaledRect(const QRect &unscaled, float scale)
{
    return {scaled(unscaled.left(), scale), scaled(unscaled.top(), scale), scaled(unscaled.width(), scale),
            scaled(unscaled.height(), scale)};
}

// A point of the canvas (a mouse position) in unscaled pixels.
inline QPoint unscaledPoint(QPointF position, float scale)
{
    if (scale <= 0.0f)
        return position.toPoint();
    const double s = static_cast<double>(scale);
    return {static_cast<int>(position.x() / s), static_cast<int>(position.y() / s)};
}

// The owners' hit test of a drawn element: visible, and strictly inside its
// rectangle on all four sides (a point on the border is outside).
inline bool hits(bool visible, int left, int top, int width, int height, int x, int y)
{
    return visible && left < x && x < left + width && top < y && y < top + height;
}

// Maps the painter (saved by the caller) so that the area 0..width x
// 0..height of an element lands on the scaled rectangle of `unscaled`, and
// clips to it. False when that rectangle is empty: nothing is to be drawn.
inline bool mapOnto(QPainter &painter, const QRect &unscaled, float scale)
{
    const QRect target = scaledRect(unscaled, scale);
    if (target.width() <= 0 || target.height() <= 0 || unscaled.width() <= 0 || unscaled.height() <= 0)
        return false;
    painter.translate(target.topLeft());
    if (target.size() != unscaled.size()) {
        painter.scale(static_cast<double>(target.width()) / unscaled.width(),
                      static_cast<double>(target.height()) / unscaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.setClipRect(QRect(0, 0, unscaled.width(), unscaled.height()), Qt::IntersectClip);
    return true;
}

} // namespace DrawnScale
