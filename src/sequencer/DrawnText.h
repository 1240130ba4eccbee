#pragma once

// Colours written 0xRRGGBB and text drawn as the sequencer's drawn parts draw
// it: in the layouts' "Arial" at a pixel size, from the left end of its
// baseline, without wrapping.

#include "platform/SkinFonts.h"

#include <QColor>
#include <QPainter>
#include <QString>

namespace DrawnText {

inline QColor rgb(int colour)
{
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | static_cast<unsigned>(colour)));
}

// The font of a size, made once.
inline const QFont &font(int size)
{
    static QFont fonts[64];
    static bool made[64] = {};
    const int at = size > 0 && size < 64 ? size : 0;
    if (!made[at]) {
        fonts[at] = Skin::font(QStringLiteral("Arial"), size);
        made[at] = true;
    }
    return fonts[at];
}

inline void draw(QPainter &p, int x, int baseline, int size, int colour, const QString &text)
{
    p.setFont(font(size));
    p.setPen(rgb(colour));
    p.drawText(x, baseline, text);
}

} // namespace DrawnText
