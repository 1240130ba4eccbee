/*
 * Paints a button in layers: the edge pictures, then either the icon or the caption.
 */
#include "ButtonLook.h"

#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"

#include <QPainter>

namespace ButtonLook {

int captionLeft(int width, const QString &caption, int textSize, int offset)
{
    if (offset > 0)
        return offset;
    // Counts every character as 6 pixels instead of measuring the font: five characters on a width
    // of 60 start at (60 - 30) / 2 = 15. A caption wider than the button gives a negative left
    // edge.
    if (textSize >= 10 && textSize <= 12)
        return (width - 6 * static_cast<int>(caption.size())) / 2;
    return 0;
}

void draw(QPainter &p, int width, int height, Look look, const CaptionStyle &style, Edges edges, const QImage *icon)
{
    const bool down = look == Look::Down;
    if (edges.draw) {
        const QImage &left = down ? Skin::TButt_Left_Dn() : Skin::TButt_Left();
        const QImage &right = down ? Skin::TButt_Right_dn() : Skin::TButt_Right();
        if (edges.stretchLeftInUpDown && look != Look::Alternate) {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(0, 0, width, left.height()), left);
            p.restore();
        } else
            p.drawImage(QPoint(0, 0), left);
        p.drawImage(QPoint(width - 5, 0), right);
    }

    if (icon && !icon->isNull()) {
        p.drawImage(QPoint((width - icon->width()) / 2, (height - icon->height()) / 2), *icon);
        // An icon ends the drawing here, so it does not take the one-pixel shift a pressed caption
        // gets.
        return;
    }

    const int colour = look == Look::Alternate ? style.altTextColor : style.textColor;
    p.setFont(Skin::font(QStringLiteral("Arial"), style.textSize, style.bold));
    p.setPen(QColor::fromRgb(0xFF000000u | static_cast<QRgb>(colour)));
    int x = captionLeft(width, style.caption, style.textSize, style.offset);
    int baseline = style.textSize + 2;
    // A pressed caption moves one pixel right and down: at text size 11 the baseline goes from 13
    // to 14.
    if (down) {
        ++x;
        ++baseline;
    }
    Skin::drawText(p, QPoint(x, baseline), style.caption);
}

} // namespace ButtonLook
