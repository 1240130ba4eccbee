/*
 * Collects positions in a set and draws all of them on each paint, so columns survive a redraw and
 * a repeated position adds none.
 */
#include "PBarClass.h"

#include <QPainter>

PBarClass::PBarClass(QWidget *parent)
    : QWidget(parent)
{
}

void PBarClass::SetValue(int v)
{
    if (v == VAlue)
        return;
    VAlue = v;
    columns_.insert(v);
    update();
}

void PBarClass::Reset()
{
    columns_.clear();
    update();
}

void PBarClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fore = QColor::fromRgb(0xFF000000u | static_cast<QRgb>(Forecolor));
    const QColor back = QColor::fromRgb(0xFF000000u | static_cast<QRgb>(BAckColor));
    for (int v : columns_) {
        // With Multip 3, position 4 fills x 12 and 13.
        const int x = v * Multip;
        p.fillRect(QRect(x, 0, 2, 6), fore);
        // Drawn second, over rows 1 to 4, leaving rows 0 and 5 in the first colour.
        p.fillRect(QRect(x, 1, 2, 4), back);
    }
}
