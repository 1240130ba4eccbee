/*
 * Paints the sequencer's button face and two LED bars in memory, with no image files behind them.
 * Each accessor holds its picture in a function-local static, so the first call paints it and
 * later calls return the same image. Both bars come from one routine and differ only in their
 * colours.
 */
#include "SequencerSkin.h"

#include <QLinearGradient>
#include <QPainter>

namespace Skin {

namespace {

QImage ledBar(QRgb lit, QRgb glow)
{
    QImage image(LedBarSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF0C1A26);
    QPainter p(&image);
    // Segments two pixels high with one dark row between, brightest at the top.
    for (int y = LedBarSize.height() - 3; y >= 0; y -= 3) {
        // The bottom segment (y = 131) has height 0.02 and keeps the lit colour at factor 100; the
        // top one (y = 2) has 0.985 and gets factor 139.
        const double height = 1.0 - static_cast<double>(y) / LedBarSize.height();
        QColor colour = QColor::fromRgb(lit);
        colour = colour.lighter(100 + static_cast<int>(40 * height));
        p.fillRect(1, y, LedBarSize.width() - 2, 2, colour);
    }
    p.setPen(QColor::fromRgb(glow));
    p.drawLine(0, 0, 0, LedBarSize.height() - 1);
    p.drawLine(LedBarSize.width() - 1, 0, LedBarSize.width() - 1, LedBarSize.height() - 1);
    return image;
}

} // namespace

const QImage &littlbut()
{
    static const QImage picture = [] {
        QImage image(LittleButtonSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient face(0, 0, 0, LittleButtonSize.height());
        face.setColorAt(0, QColor(0x3A, 0x42, 0x48));
        face.setColorAt(1, QColor(0x14, 0x18, 0x1C));
        p.setBrush(face);
        p.setPen(QColor(0x07, 0x27, 0x4B));
        // The half-pixel inset centres the one-pixel pen on whole pixels, so the outline stays
        // inside the image.
        p.drawRoundedRect(QRectF(0.5, 0.5, LittleButtonSize.width() - 1, LittleButtonSize.height() - 1), 3, 3);
        p.setPen(QColor(0x5A, 0x66, 0x70));
        p.drawLine(QPointF(3, 1.5), QPointF(LittleButtonSize.width() - 3, 1.5));
        return image;
    }();
    return picture;
}

const QImage &VLedsm2()
{
    static const QImage picture = ledBar(0xFF1E9C5A, 0xFF0E3A28);
    return picture;
}

const QImage &VLedsm3()
{
    static const QImage picture = ledBar(0xFF20C8E0, 0xFF0E4A58);
    return picture;
}

} // namespace Skin
