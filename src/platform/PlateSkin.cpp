/*
 * Paints the rounded top-left corner in code and mirrors it for the other three; each function
 * builds its picture on the first call and returns the same static image from then on.
 */
#include "PlateSkin.h"

#include <QPainter>
#include <QPainterPath>

namespace Skin {

namespace {

constexpr QRgb Background = 0xFF2E3335;
constexpr QRgb Inside = 0xFF221E1E;
constexpr QRgb Frame = 0xFFE9E9E9;

// The top-left corner; the others are its mirror images.
QImage topLeft()
{
    QImage image(PlateCornerSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    // The rectangle is twice the size of the 10 x 10 image, so only its top-left rounding falls
    // inside. The inner one starts at 2, which leaves the two-pixel frame.
    outer.addRoundedRect(QRectF(0, 0, 20, 20), 6, 6);
    p.fillPath(outer, QColor::fromRgb(Frame));
    QPainterPath inner;
    inner.addRoundedRect(QRectF(2, 2, 16, 16), 4.5, 4.5);
    p.fillPath(inner, QColor::fromRgb(Inside));
    return image;
}

} // namespace

const QImage &SkinCrnTL()
{
    static const QImage picture = topLeft();
    return picture;
}

const QImage &SkinCrnTR()
{
    static const QImage picture = topLeft().mirrored(true, false);
    return picture;
}

const QImage &SkinCrnBL()
{
    static const QImage picture = topLeft().mirrored(false, true);
    return picture;
}

const QImage &SkinCrnBR()
{
    static const QImage picture = topLeft().mirrored(true, true);
    return picture;
}

} // namespace Skin
