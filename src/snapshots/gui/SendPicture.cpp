/*
 * Paints a small icon with QPainter and hands out one shared image by reference, so callers need
 * no picture file.
 */
#include "SendPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace SnapshotPictures {

const QImage &SendPh_up()
{
    static const QImage picture = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; clearing it leaves the corners outside the rounded
        // key transparent.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient face(0, 0, 0, 16);
        face.setColorAt(0, QColor(0x6F, 0xA8, 0xE8));
        face.setColorAt(1, QColor(0x2A, 0x5E, 0xA8));
        painter.setPen(QColor(0x1E, 0x46, 0x80));
        painter.setBrush(face);
        // The half-pixel inset keeps the one-pixel outline, spanning 0 to 16, inside the image.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QPainterPath arrow;
        arrow.moveTo(5.5, 4);
        arrow.lineTo(12, 8);
        arrow.lineTo(5.5, 12);
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
        return image;
    }();
    return picture;
}

} // namespace SnapshotPictures
