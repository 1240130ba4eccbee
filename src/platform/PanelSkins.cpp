#include "PanelSkins.h"

#include "SkinFonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Skin {

namespace {

constexpr QRgb FrameColour = 0xFFE9E9E9;
constexpr QRgb PlateInside = 0xFF221E1E;
constexpr QRgb Backdrop = 0xFF2E3335;

QImage newPicture(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A rounded corner: the backdrop outside a quarter circle, the frame along
// it, the plate's inside within. `cx`, `cy` is the circle's centre.
QImage corner(int cx, int cy)
{
    QImage image = newPicture(PlateCornerSize, Backdrop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(cx - 9.0, cy - 9.0, 18.0, 18.0);
    QPainterPath path;
    path.addEllipse(circle);
    p.fillPath(path, QColor::fromRgb(PlateInside));
    QPen pen(QColor::fromRgb(FrameColour));
    pen.setWidthF(2.0);
    p.setPen(pen);
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    return image;
}

QImage arrow(bool right)
{
    QImage image = newPicture(ArrowSize, 0x00000000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, ArrowSize.height());
    face.setColorAt(0, QColor(0x4A, 0x8C, 0xD8));
    face.setColorAt(1, QColor(0x1C, 0x4A, 0x8E));
    p.setPen(QColor(0x10, 0x24, 0x44));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    QPolygonF head;
    if (right)
        head << QPointF(6, 4) << QPointF(13.5, 9) << QPointF(6, 14);
    else
        head << QPointF(4, 6) << QPointF(14, 6) << QPointF(9, 13.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xF4, 0xFF));
    p.drawPolygon(head);
    return image;
}

} // namespace

const QImage &SkinCrnTL()
{
    static const QImage image = corner(10, 10);
    return image;
}

const QImage &SkinCrnTR()
{
    static const QImage image = corner(0, 10);
    return image;
}

const QImage &SkinCrnBL()
{
    static const QImage image = corner(10, 0);
    return image;
}

const QImage &SkinCrnBR()
{
    static const QImage image = corner(0, 0);
    return image;
}

const QImage &ds8()
{
    static const QImage image = [] {
        QImage picture = newPicture(BadgeSize, Backdrop);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x8C, 0x8C, 0x8C));
        p.setBrush(QColor(0x18, 0x16, 0x16));
        p.drawRoundedRect(QRectF(1, 1, BadgeSize.width() - 2, BadgeSize.height() - 2), 6, 6);
        p.setPen(QColor(0xE8, 0xBC, 0x39));
        p.setFont(font(QStringLiteral("Arial"), 15, true));
        p.drawText(QRect(0, 4, BadgeSize.width(), 24), Qt::AlignCenter, QStringLiteral("4 VOICE"));
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.setFont(font(QStringLiteral("Arial"), 10));
        p.drawText(QRect(0, 25, BadgeSize.width(), 18), Qt::AlignCenter, QStringLiteral("ANALOG SYNTHESIZER"));
        return picture;
    }();
    return image;
}

const QImage &Rodev()
{
    static const QImage image = [] {
        QImage picture = newPicture(LogoSize, 0x00000000);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font(QStringLiteral("Arial"), 26, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
        p.setFont(f);
        p.setPen(QColor(0xDC, 0xBA, 0x45));
        p.drawText(QRect(0, 0, LogoSize.width(), LogoSize.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("RODEV"));
        return picture;
    }();
    return image;
}

const QImage &ButArrBlueRt()
{
    static const QImage image = arrow(true);
    return image;
}

const QImage &ButArrBlueDn()
{
    static const QImage image = arrow(false);
    return image;
}

} // namespace Skin
