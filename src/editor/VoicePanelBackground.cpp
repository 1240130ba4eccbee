/*
 * Paints the backdrop of a voice panel in layers: the rings first, then the edge lines and the
 * section plates, where a later layer covers an earlier one. paintPanelBackground is the entry
 * that sets the clip and picks the strip or the full panel; the two Back_ functions do not clip by
 * themselves. Plate positions and sizes come from the layout lists, and each plate's picture is
 * fetched at natural size and scaled afterwards if needed.
 */
#include "VoicePanelBackground.h"

#include "PanelLayouts.h"

#include "controls/DrawnScale.h"
#include "controls/PanelBackground.h"
#include "platform/PanelSkins.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace Par_Module {

namespace {

constexpr QRgb TopEdgeLine = 0xFF8C8C8C;
constexpr QRgb SecondEdgeLine = 0xFF585858;
constexpr QRgb Black = 0xFF000000;

int scaled(double value, float s)
{
    return DrawnScale::scaled(value, s);
}

// fromRgb ignores the alpha byte, so the lines come out opaque.
QColor colour(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// A picture scaled to width x height without smoothing.
QImage scaledPicture(const QImage &picture, int width, int height)
{
    // A small scale can round a plate's side down to 0; the null image returned then tells
    // Back_VER to skip the plate.
    if (width <= 0 || height <= 0)
        return {};
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage platePicture(const Plate &plate)
{
    // A plate without a caption takes a ready picture at that picture's own size; the others are
    // made to the plate's measures.
    if (!plate.caption)
        return Skin::ds8();
    return PunchSkinX(QString::fromLatin1(plate.caption), plate.area.width(), plate.area.height());
}

} // namespace

void Back_HOR(QPainter &g)
{
    const int w = StripSize.width();
    MakeCircles(g, w, StripSize.height(), 1.0f);
    g.save();
    g.setPen(colour(TopEdgeLine));
    g.drawLine(0, 0, w, 0);
    g.setPen(colour(SecondEdgeLine));
    g.drawLine(0, 1, w, 1);
    g.setPen(colour(Black));
    // 171 is the last row of the 172 high strip, so the two black lines close its lower edge.
    g.drawLine(0, 171, w, 171);
    g.drawLine(0, 170, w, 170);
    g.restore();
    for (const Plate &plate : stripPlates())
        g.drawImage(plate.area.topLeft(), platePicture(plate));
}

void Back_VER(QPainter &g, int width, int height, float s)
{
    const auto plates = fullPanelPlates();
    // The comparison is exact: 0.99 already takes the scaled path below.
    if (s == 1.0f) {
        MakeCircles(g, FullPanelSize.width(), FullPanelSize.height(), 1.0f);
        // The first plate goes under the edge lines and the remaining ones over them, which is why
        // the loop below starts at 1.
        g.drawImage(plates[0].area.topLeft(), platePicture(plates[0]));
        g.save();
        g.setPen(colour(TopEdgeLine));
        g.drawLine(0, 0, width, 0);
        g.setPen(colour(SecondEdgeLine));
        g.drawLine(0, 1, width, 1);
        g.restore();
        for (size_t i = 1; i < plates.size(); ++i)
            g.drawImage(plates[i].area.topLeft(), platePicture(plates[i]));
        return;
    }
    MakeCircles(g, width, height, s);
    for (const Plate &plate : plates) {
        const QImage picture = scaledPicture(platePicture(plate), scaled(plate.area.width(), s),
                                             scaled(plate.area.height(), s));
        if (!picture.isNull())
            g.drawImage(QPoint(scaled(plate.area.left(), s), scaled(plate.area.top(), s)), picture);
    }
}

void paintPanelBackground(QPainter &g, bool strip, float s)
{
    g.save();
    if (strip) {
        g.setClipRect(QRect(QPoint(0, 0), StripSize), Qt::IntersectClip);
        Back_HOR(g);
    } else {
        // At least one pixel each way keeps the clip from becoming empty at tiny scales.
        const QSize size(std::max(1, scaled(FullPanelSize.width(), s)), std::max(1, scaled(FullPanelSize.height(), s)));
        // At natural size the rings reach past a smaller panel; they are cut.
        g.setClipRect(QRect(QPoint(0, 0), s > 0.80f ? FullPanelSize.expandedTo(size) : size), Qt::IntersectClip);
        // The natural size is passed together with s; the plates are scaled inside, so handing
        // over the scaled size would be wrong here.
        Back_VER(g, FullPanelSize.width(), FullPanelSize.height(), s);
    }
    g.restore();
}

} // namespace Par_Module
