/*
 * Draws the still parts of a panel with QPainter. One routine composes a plate in a picture of its
 * own and returns it; the other paints rings straight into the caller's painter, either at fixed
 * full-size coordinates or at reduced ones with an edge.
 */
#include "PanelBackground.h"

#include "DrawnScale.h"

#include "platform/PlateSkin.h"
#include "platform/SkinFonts.h"

#include <QPainter>

namespace Par_Module {

namespace {

constexpr QRgb BackgroundFill = 0xFF2E3335;
constexpr QRgb RingColour = 0xFF424C4E;
constexpr QRgb PlateInside = 0xFF221E1E;
constexpr QRgb PlateFrame = 0xFFE9E9E9;
constexpr QRgb PlateTitle = 0xFFFFFFFF;
constexpr QRgb ReducedFrameLight = 0xFFA2A2A2;
constexpr QRgb Black = 0xFF000000;
constexpr int RingCount = 16;
// Used across and down alike, so the corner pictures are placed as squares.
constexpr int Corner = Skin::PlateCornerSize.width();

int scaled(double value, float s)
{
    return DrawnScale::scaled(value, s);
}

QColor colour(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

} // namespace

QImage PunchSkinX(const QString &caption, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(2, 2, width - 4, height - 4, colour(PlateInside));
    p.setPen(colour(PlateFrame));
    p.setBrush(Qt::NoBrush);
    // A framed rectangle of w x h covers columns 0 .. w - 1.
    p.drawRect(0, 0, width - 1, height - 1);
    // One pixel further in than the first outline; together they fill the two-pixel border that
    // the inside fill left free.
    p.drawRect(1, 1, width - 3, height - 3);
    // The corners come after the fill and outlines because they must lie on top of both.
    p.drawImage(0, 0, Skin::SkinCrnTL());
    p.drawImage(0, height - Corner, Skin::SkinCrnBL());
    p.drawImage(width - Corner, 0, Skin::SkinCrnTR());
    p.drawImage(width - Corner, height - Corner, Skin::SkinCrnBR());
    if (!caption.isEmpty()) {
        p.setPen(colour(PlateTitle));
        p.setFont(Skin::font(QStringLiteral("Arial"), 12, true));
        // The point is the start of the text's baseline, not its top left corner.
        p.drawText(QPoint(8, 15), caption);
    }
    return picture;
}

void MakeCircles(QPainter &g, int width, int height, float s)
{
    // Brush and pen are changed below; the matching restore hands the painter back as it came.
    g.save();
    g.setBrush(Qt::NoBrush);
    if (static_cast<double>(s) > 0.80) {
        g.fillRect(0, 0, width, height, colour(BackgroundFill));
        g.setPen(colour(RingColour));
        int x = 840;
        int y = 210;
        int d = 200;
        for (int i = 0; i < RingCount; ++i) {
            // An outline of d x d covers d pixels: Qt's pen adds one.
            g.drawEllipse(x, y, d - 1, d - 1);
            g.drawEllipse(x + 1, y + 1, d - 3, d - 3);
            // Moving the corner by 60 and growing the diameter by 120 keeps the centre at (940,
            // 310). The sixteenth ring starts at x -60 with a diameter of 2000.
            x -= 60;
            y -= 60;
            d += 120;
        }
    } else {
        const int w = scaled(width, s);
        const int h = scaled(height, s);
        g.fillRect(0, 0, w, h, colour(BackgroundFill));
        g.setPen(colour(RingColour));
        int x = scaled(840, s);
        int y = scaled(210, s);
        int d = scaled(200, s);
        for (int i = 0; i < RingCount; ++i) {
            g.drawEllipse(x, y, d - 1, d - 1);
            // The step is scaled, then the sum is made an integer again on each pass, so the next
            // ring starts from the rounded position. At 0.5 a ring moves out by 30 and grows by
            // 60.
            x = scaled(x - 60.0 * static_cast<double>(s), 1.0f);
            y = scaled(y - 60.0 * static_cast<double>(s), 1.0f);
            d = scaled(d + 120.0 * static_cast<double>(s), 1.0f);
        }
        // The last row inside the scaled height, with the fraction cut off: 601 at 0.5 gives
        // 299.5, hence 299.
        const int bottom = static_cast<int>(height * static_cast<double>(s) - 1);
        const int right = static_cast<int>(width * static_cast<double>(s) - 1);
        g.setPen(colour(ReducedFrameLight));
        g.drawLine(0, 0, w, 0);
        g.drawLine(0, 0, 0, h);
        // Drawn after the light lines, so black wins where the edges cross.
        g.setPen(colour(Black));
        g.drawLine(0, bottom, w, bottom);
        g.drawLine(right, 0, right, h);
    }
    g.restore();
}

} // namespace Par_Module
