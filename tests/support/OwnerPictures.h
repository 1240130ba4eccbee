#pragma once

// Checks of what drawn controls paint into their owner's picture: the
// picture starts filled with a colour no control uses, and the changed area
// is what drawing touched.

#include <QImage>
#include <QRect>

namespace OwnerPictures {

inline constexpr QRgb Sentinel = 0xFF123456;

inline QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Sentinel);
    return image;
}

// The rectangle of the picture that drawing changed.
inline QRect changedArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Sentinel)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace OwnerPictures
