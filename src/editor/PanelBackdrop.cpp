/*
 * Draws the two parts of a panel's look: section plates, returned as finished pictures, and the
 * ringed background, painted straight into the caller's painter. Plates are made at the size asked
 * for and know no scale. The background chooses between a natural-size and a reduced drawing by
 * its scale.
 */
#include "PanelBackdrop.h"

#include "platform/PlateSkin.h"
#include "platform/SkinFonts.h"

#include <QPainter>

namespace Par_Module {

namespace {

constexpr QRgb Fill = 0xFF2E3335;
constexpr QRgb Rings = 0xFF424C4E;
constexpr QRgb PlateInside = 0xFF221E1E;
constexpr QRgb PlateFrame = 0xFFE9E9E9;
constexpr QRgb Title = 0xFFFFFFFF;
constexpr QRgb ReducedTopLeft = 0xFFA2A2A2;
constexpr QRgb ReducedBottomRight = 0xFF000000;
constexpr int RingCount = 16;

// v x s in double precision, the fraction dropped.
int scaled(double v, double s)
{
    return static_cast<int>(v * s);
}

} // namespace

QImage PunchSkinX(const QString &caption, int width, int height)
{
    QImage plate(width, height, QImage::Format_ARGB32_Premultiplied);
    plate.fill(Qt::transparent);
    QPainter p(&plate);
    p.fillRect(2, 2, width - 4, height - 4, QColor::fromRgb(PlateInside));
    p.setPen(QColor::fromRgb(PlateFrame));
    // drawRect with a one-pixel pen covers one pixel more than its width, hence width - 1; the two
    // outlines take pixels 0 and 1 on each side and the inside starts at 2.
    p.drawRect(0, 0, width - 1, height - 1);
    p.drawRect(1, 1, width - 3, height - 3);
    // Used both across and down, so the corner pieces must be square; they are drawn after the
    // frame to cover its corners.
    const int corner = Skin::PlateCornerSize.width();
    p.drawImage(0, 0, Skin::SkinCrnTL());
    p.drawImage(0, height - corner, Skin::SkinCrnBL());
    p.drawImage(width - corner, 0, Skin::SkinCrnTR());
    p.drawImage(width - corner, height - corner, Skin::SkinCrnBR());
    p.setPen(QColor::fromRgb(Title));
    p.setFont(Skin::font(QStringLiteral("Arial"), 12, true));
    p.drawText(8, 15, caption);
    return plate;
}

void MakeCircles(QPainter &g, int width, int height, float scale)
{
    const double s = scale;
    g.save();
    g.setBrush(Qt::NoBrush);
    if (s > 0.80) {
        g.fillRect(0, 0, width, height, QColor::fromRgb(Fill));
        g.setPen(QColor::fromRgb(Rings));
        // Each ring moves 60 up and left and grows by 120, so the centre stays at (940, 310): 840
        // + 100, then 780 + 160.
        int x = 840, y = 210, d = 200;
        for (int i = 0; i < RingCount; ++i) {
            g.drawEllipse(x, y, d - 1, d - 1);
            g.drawEllipse(x + 1, y + 1, d - 3, d - 3);
            x -= 60;
            y -= 60;
            d += 120;
        }
    } else {
        const int w = scaled(width, s);
        const int h = scaled(height, s);
        g.fillRect(0, 0, w, h, QColor::fromRgb(Fill));
        g.setPen(QColor::fromRgb(Rings));
        int x = scaled(840, s), y = scaled(210, s), d = scaled(200, s);
        for (int i = 0; i < RingCount; ++i) {
            g.drawEllipse(x, y, d - 1, d - 1);
            // Each step is cut to an integer and feeds the next; at scale 0.5 x runs 420, 390, 360
            // while d runs 100, 160, 220.
            x = scaled(x - 60 * s, 1);
            y = scaled(y - 60 * s, 1);
            d = scaled(d + 120 * s, 1);
        }
        g.setPen(QColor::fromRgb(ReducedTopLeft));
        g.drawLine(0, 0, w, 0);
        g.drawLine(0, 0, 0, h);
        // Drawn after the light lines, so the dark colour wins where they cross.
        g.setPen(QColor::fromRgb(ReducedBottomRight));
        g.drawLine(0, scaled(height * s - 1, 1), w, scaled(height * s - 1, 1));
        g.drawLine(scaled(width * s - 1, 1), 0, scaled(width * s - 1, 1), h);
    }
    g.restore();
}

} // namespace Par_Module
