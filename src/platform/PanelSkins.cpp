/*
 * Paints the badge and the logo in code. Each is made on the first call and then returned by
 * reference to the same image; as both draw text, that call needs a running QGuiApplication.
 */
#include "PanelSkins.h"

#include "SkinFonts.h"

#include <QPainter>

namespace Skin {

namespace {

constexpr QRgb Backdrop = 0xFF2E3335;

QImage newPicture(QSize size, QRgb fill)
{
    // fill() takes the raw pixel value, so a half-transparent colour would have to be
    // premultiplied first; opaque and fully clear ones are the same either way.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

} // namespace

const QImage &ds8()
{
    static const QImage image = [] {
        QImage picture = newPicture(BadgeSize, Backdrop);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x8C, 0x8C, 0x8C));
        p.setBrush(QColor(0x18, 0x16, 0x16));
        // One pixel in from each side, 128 x 46, so that the outline is not clipped at the
        // picture's edge.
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
        // Clear, unlike the badge's opaque ground, so that what lies beneath the logo shows
        // between its letters.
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

} // namespace Skin
