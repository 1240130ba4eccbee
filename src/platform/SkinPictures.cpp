/*
 * Supplies the skin's pictures and paints its knobs. Each accessor keeps its image in a
 * function-local static, made at the first call and shared from then on. The plain controls are
 * painted in code at that moment, while the knob frames and the splash picture come as ready
 * pixels from the program's resources, through resourcePixels and pictureFromPixels.
 * drawKnobFrames and drawSplashPicture produce those pixels, so a change to the knob or splash
 * drawing reaches knobFrames or p08spl only after the resources are made again. paintKnob draws
 * the same knob straight onto a given painter.
 */
#include "SkinPictures.h"

#include "SkinFonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <map>

namespace Skin {

namespace {

// Knob angles are degrees clockwise from straight up. The sweep runs from -145 to -145 + 290 =
// 145, which leaves a 70 degree opening centred at the bottom.
constexpr double SweepDegrees = 290.0;
constexpr double LowestDegrees = -145.0;
constexpr QRgb Amber = 0xFFE8BC39;

// The bytes of a picture resource (pictures drawn when the program was
// built: their pixels in PictureResourceFormat, row after row, picture after
// picture), read where they lie when kept uncompressed, and kept for the
// whole run otherwise. Bare pixels: an image file would have its reader look
// for image format plugins first.
QByteArray resourcePixels(const QString &name)
{
    // A name that is not found gives a resource of size 0 without compression, so the result is an
    // empty array and pictureFromPixels turns it into a null image.
    const QResource resource(name);
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        // The map keeps its own reference to each unpacked array, so the bytes stay in place after
        // the caller's QByteArray is gone. Images built on them by pictureFromPixels rely on that.
        static std::map<QString, QByteArray> kept;
        auto found = kept.find(name);
        if (found == kept.end())
            found = kept.emplace(name, resource.uncompressedData()).first;
        return found->second;
    }
    // fromRawData neither copies nor owns the bytes; they belong to the resource data inside the
    // program.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// Picture `index` of `size` from such bytes, on those bytes themselves
// (which live as long as the program): nothing is copied or converted until
// something paints into it. Null when the bytes do not hold it.
QImage pictureFromPixels(const QByteArray &pixels, QSize size, int index)
{
    // Four bytes a pixel with no padding between rows. Picture 2 needs at least three whole
    // pictures of data, and a negative index would point before the first byte, so both cases are
    // checked before the offset is used.
    const qsizetype bytes = static_cast<qsizetype>(size.width()) * size.height() * 4;
    if (index < 0 || pixels.size() < bytes * (index + 1))
        return QImage();
    static_assert(PictureResourceFormat == QImage::Format_ARGB32_Premultiplied);
    // The const pointer makes QImage treat the buffer as read-only: painting into the image, or
    // taking a writable scan line, first detaches it into a copy of its own.
    return QImage(reinterpret_cast<const uchar *>(pixels.constData() + bytes * index), size.width(), size.height(),
                  size.width() * 4, PictureResourceFormat);
}

QImage newPicture(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The angle is clockwise from straight up. As y grows downwards, the cosine is subtracted: 0
// degrees gives the point above the centre, 90 degrees the point to its right.
QPointF onCircle(QPointF centre, double radius, double angleDegrees)
{
    const double a = angleDegrees * M_PI / 180.0;
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

// An arc from the lowest knob angle to angleDegrees (both from straight up, clockwise).
void arcTo(QPainter &p, QPointF c, double r, double angleDegrees)
{
    // QPainter counts angles anticlockwise from three o'clock in sixteenths of a degree, so both
    // values are converted. For angle 0 the start is 90 + 145 = 235 degrees and the span -145, a
    // clockwise arc that ends at 90, straight up; drawArc receives 3760 and -2320.
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const double start = 90.0 - LowestDegrees;
    const double span = -(angleDegrees - LowestDegrees);
    p.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

// Both ends are included, so callers pass the last column, not the width. The coordinates must lie
// inside the image, as setPixel does not clip.
void fillHorizontalLine(QImage &image, int y, int x0, int x1, QRgb colour)
{
    for (int x = x0; x <= x1; ++x)
        image.setPixel(x, y, colour);
}

void fillVerticalLine(QImage &image, int x, int y0, int y1, QRgb colour)
{
    for (int y = y0; y <= y1; ++y)
        image.setPixel(x, y, colour);
}

// Returns only the shaded body. The callers add the edge lines afterwards, which decide whether
// the button looks raised or pressed in.
QImage buttonBody(QSize size, QRgb top, QRgb bottom)
{
    QImage image = newPicture(size, bottom);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor::fromRgb(top));
    g.setColorAt(1, QColor::fromRgb(bottom));
    p.fillRect(image.rect(), g);
    return image;
}

QImage drawLed(bool lit)
{
    QImage image = newPicture(LedSize, 0x00000000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x12, 0x12));
    p.drawRoundedRect(QRectF(0, 0, LedSize.width(), LedSize.height()), 3, 3);
    // The lens sits two pixels inside the dark housing on every side, so the housing shows as a
    // rim in both states.
    const QRectF lens(2, 2, LedSize.width() - 4, LedSize.height() - 4);
    if (lit) {
        QRadialGradient g(lens.center(), lens.width() / 2);
        g.setColorAt(0, QColor(0xFF, 0x9A, 0x7A));
        g.setColorAt(0.45, QColor(0xEC, 0x3A, 0x22));
        g.setColorAt(1, QColor(0xA0, 0x1A, 0x10));
        p.setBrush(g);
    } else {
        QLinearGradient g(0, lens.top(), 0, lens.bottom());
        g.setColorAt(0, QColor(0x44, 0x1A, 0x16));
        g.setColorAt(1, QColor(0x22, 0x10, 0x0E));
        p.setBrush(g);
    }
    p.drawRoundedRect(lens, 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, lit ? 110 : 30), 1));
    p.drawLine(QPointF(4.5, 3.5), QPointF(LedSize.width() - 4.5, 3.5));
    return image;
}

// Black marks what is shown and white what is cut away. The antialiased corners give greys between
// them, which drawSplashPicture turns into partial transparency.
QImage drawSplashMask()
{
    QImage mask(SplashSize, QImage::Format_Grayscale8);
    mask.fill(255);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawRoundedRect(QRectF(0, 0, SplashSize.width(), SplashSize.height()), 24, 24);
    return mask;
}

void drawScrew(QPainter &p, QPointF c)
{
    p.setPen(QPen(QColor(0x0E, 0x10, 0x12), 1));
    // The gradient's centre lies up and to the left of the screw's, so the head looks lit from
    // that side.
    QRadialGradient g(c - QPointF(1.5, 1.5), 6);
    g.setColorAt(0, QColor(0x7A, 0x80, 0x88));
    g.setColorAt(1, QColor(0x3A, 0x3F, 0x45));
    p.setBrush(g);
    p.drawEllipse(c, 4.5, 4.5);
    p.setPen(QPen(QColor(0x1A, 0x1D, 0x21), 1.2));
    p.drawLine(c + QPointF(-2.6, 1.4), c + QPointF(2.6, -1.4));
}

// The format is straight (not premultiplied) ARGB, so drawSplashPicture can change a pixel's alpha
// without touching its colour. The white fill is the key for transparency: a detail drawn here in
// pure white would vanish, so the colours used stay off 0xFFFFFF. Drawing the text needs a running
// QGuiApplication, because font() consults the font database.
QImage drawSplashArt()
{
    const int w = SplashSize.width();
    const int h = SplashSize.height();
    QImage art(SplashSize, QImage::Format_ARGB32);
    art.fill(0xFFFFFFFF);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The plate.
    QLinearGradient plate(0, 0, 0, h);
    plate.setColorAt(0, QColor(0x30, 0x35, 0x3B));
    plate.setColorAt(1, QColor(0x1A, 0x1D, 0x21));
    p.setPen(QPen(QColor(0x0E, 0x10, 0x12), 1));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 24, 24);
    p.setPen(QPen(QColor(0x4C, 0x53, 0x5B), 1));
    p.setBrush(Qt::NoBrush);
    // Two pixels further in than the first outline, with the corner radius reduced by the same two
    // (24 to 22), so the two curves run parallel.
    p.drawRoundedRect(QRectF(2.5, 2.5, w - 5, h - 5), 22, 22);

    for (QPointF c : {QPointF(22, 22), QPointF(w - 22, 22), QPointF(22, h - 22), QPointF(w - 22, h - 22)})
        drawScrew(p, c);

    // Name plate.
    p.setPen(QColor(0xDC, 0xE3, 0xE8));
    // font() ignores the family name and picks the application's sans font; 64 is a height in
    // pixels. The text's width therefore follows the fonts installed where the picture is drawn.
    p.setFont(font(QStringLiteral("Arial"), 64, true));
    p.drawText(QPointF(40, 98), QStringLiteral("Rodev"));
    p.setPen(QPen(QColor::fromRgb(Amber), 2));
    p.drawLine(QPointF(42, 116), QPointF(330, 116));
    p.setPen(QColor(0x96, 0xE1, 0xFE));
    p.setFont(font(QStringLiteral("Arial"), 13, true));
    p.drawText(QPointF(42, 140), QStringLiteral("E D I T O R   \u00B7   L I B R A R I A N"));

    // Display strip.
    const QRectF lcd(40, 156, 286, 38);
    p.setPen(QPen(QColor(0x0F, 0x22, 0x23), 2));
    p.setBrush(QColor(0x1F, 0x43, 0x45));
    p.drawRoundedRect(lcd, 4, 4);
    p.setPen(QColor(0xCE, 0xFD, 0xFD));
    p.setFont(font(QStringLiteral("Arial"), 12, true));
    p.drawText(lcd, Qt::AlignCenter, QStringLiteral("PROGRAMS  \u00B7  COMBOS  \u00B7  SEQUENCES"));

    // A row of knobs with their LEDs.
    const double knobAngles[] = {-90, 30, 110, -20};
    // Centres fall at x = 364, 414, 464 and 514. At scale 0.9 a knob's track reaches about 18
    // pixels from its centre, so the lamp 32 pixels above stays clear of it. Even positions, the
    // first and third, are lit.
    for (int i = 0; i < 4; ++i) {
        const QPointF c(364 + 50 * i, 190);
        paintKnob(p, c, 0.9, knobAngles[i]);
        const bool lit = i % 2 == 0;
        p.setPen(Qt::NoPen);
        if (lit) {
            QRadialGradient glow(c + QPointF(0, -32), 6);
            glow.setColorAt(0, QColor(0xFF, 0xC0, 0x40));
            glow.setColorAt(0.5, QColor(0xF6, 0xA6, 0x23));
            // The outer stop is the same amber with alpha 0, so the halo fades into the plate
            // without a visible rim.
            glow.setColorAt(1, QColor(0xF6, 0xA6, 0x23, 0));
            p.setBrush(glow);
            p.drawEllipse(c + QPointF(0, -32), 6, 6);
        }
        p.setBrush(lit ? QColor(0xFF, 0xB8, 0x3A) : QColor(0x4A, 0x3A, 0x1A));
        p.drawEllipse(c + QPointF(0, -32), 2.6, 2.6);
    }

    // A rule above the notice line.
    p.setPen(QPen(QColor(0x3A, 0x40, 0x47), 1));
    p.drawLine(QPointF(20, 218.5), QPointF(w - 20, 218.5));
    p.end();
    return art;
}

} // namespace

namespace {

// The knob's track: the groove and the lit arc up to the pointer's angle.
void paintKnobTrack(QPainter &p, QPointF c, double s, double angleDegrees)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3B, 0x35, 0x35), 2.6 * s, Qt::SolidLine, Qt::RoundCap));
    // The groove covers the whole sweep and goes first; the lit arc is then laid over its
    // beginning with the same radius and width.
    arcTo(p, c, 19 * s, LowestDegrees + SweepDegrees);
    // At the lowest angle the lit arc would have no length, so it is left out and the bare groove
    // shows.
    if (angleDegrees > LowestDegrees + 0.01) {
        p.setPen(QPen(QColor::fromRgb(Amber), 2.6 * s, Qt::SolidLine, Qt::RoundCap));
        arcTo(p, c, 19 * s, angleDegrees);
    }
}

// What does not turn: the shadow, the body and the face, inside the track.
void paintKnobBody(QPainter &p, QPointF c, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x11, 0x0E, 0x0E));
    // The shadow is the widest part. Shifted by about 1.2 * s, it reaches some 16.4 * s from the
    // centre, while the track's inner edge is at 19 - 1.3 = 17.7 * s. sknb relies on this gap when
    // it lays a finished body over a track; a larger body would cover part of it.
    p.drawEllipse(c + QPointF(0.6 * s, 1.0 * s), 15.2 * s, 15.2 * s);

    QRadialGradient body(c - QPointF(4 * s, 5 * s), 19 * s);
    body.setColorAt(0, QColor(0x60, 0x5A, 0x5B));
    body.setColorAt(0.6, QColor(0x3A, 0x35, 0x36));
    body.setColorAt(1, QColor(0x24, 0x20, 0x21));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x72, 0x6B, 0x6D, 150), 1.0 * s));
    p.drawEllipse(c, 14 * s, 14 * s);

    QLinearGradient face(c.x(), c.y() - 10.5 * s, c.x(), c.y() + 10.5 * s);
    face.setColorAt(0, QColor(0x4C, 0x47, 0x48));
    face.setColorAt(1, QColor(0x2C, 0x28, 0x29));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x1A, 0x17, 0x17), 0.8 * s));
    p.drawEllipse(c, 10.5 * s, 10.5 * s);
}

void paintKnobPointer(QPainter &p, QPointF c, double s, double angleDegrees)
{
    // The pointer runs past the face (radius 10.5) onto the body. With its round cap it ends at
    // 12.5 + 1.1 = 13.6, just inside the body's radius of 14. It must be painted after the body,
    // which would hide it.
    p.setPen(QPen(QColor(0xF2, 0xEC, 0xE4), 2.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onCircle(c, 3.5 * s, angleDegrees), onCircle(c, 12.5 * s, angleDegrees));
}

} // namespace

// The scale multiplies every radius, offset and pen width, so the proportions hold at any size.
// save and restore give the caller back its pen, brush and render hints; drawSplashArt paints on
// with the same painter between knobs.
void paintKnob(QPainter &p, QPointF c, double s, double angleDegrees)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintKnobTrack(p, c, s, angleDegrees);
    paintKnobBody(p, c, s);
    paintKnobPointer(p, c, s, angleDegrees);
    p.restore();
}

// Gives the full picture for a position from 0 to KnobPositions - 1, on the panel colour. Any
// other position gives a null image instead of the nearest valid one.
const QImage &sknb(int position)
{
    static const std::array<QImage, KnobPositions> sources = [] {
        // The body is the same at every position (and lies inside the
        // track): drawn once, then laid under each position's pointer.
        const QPointF centre(25.5, 29.5);
        // Transparent outside the body, so the track and the panel colour already painted stay
        // visible when this is laid over them.
        QImage body(KnobSourceSize, QImage::Format_ARGB32_Premultiplied);
        body.fill(Qt::transparent);
        {
            // The inner block ends this painter before the body is drawn into other images.
            QPainter p(&body);
            p.setRenderHint(QPainter::Antialiasing);
            paintKnobBody(p, centre, 1.0);
        }
        std::array<QImage, KnobPositions> list;
        for (int k = 0; k < KnobPositions; ++k) {
            // Position 0 gives -145 degrees, the last one 145 and the halfway point 0. The product
            // with the double comes before the division, so no fraction is lost to integer
            // arithmetic. The divisor requires KnobPositions to be at least 2.
            const double angle = LowestDegrees + SweepDegrees * k / (KnobPositions - 1);
            QImage image = newPicture(KnobSourceSize, PanelColour);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paintKnobTrack(p, centre, 1.0, angle);
            p.drawImage(0, 0, body);
            paintKnobPointer(p, centre, 1.0, angle);
            // The painter is ended before the image goes into the list: copying a QImage that is
            // still being painted on makes a deep copy, while a finished one is simply shared.
            p.end();
            list[static_cast<size_t>(k)] = image;
        }
        return list;
    }();
    static const QImage none;
    if (position < 0 || position >= KnobPositions)
        return none;
    return sources[static_cast<size_t>(position)];
}

// Builds the frames from sknb's pictures, in the order knobFrames reads them back. KnobFrameCount
// must not be smaller than KnobPositions, or the first loop would write past the array.
std::array<QImage, KnobFrameCount> drawKnobFrames()
{
    std::array<QImage, KnobFrameCount> list;
    for (int i = 0; i < KnobPositions; ++i) {
        // The source's area from (0, 8); from row 43 down the panel colour.
        QImage frame = sknb(i).copy(QRect(0, 8, KnobFrameSize.width(), KnobFrameSize.height()));
        // Frame row 43 is source row 51. The knob's centre is at source row 29.5 and its track
        // reaches about 20.3 from there, so this fill cuts nothing off the knob.
        for (int y = 43; y < KnobFrameSize.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(frame.scanLine(y)), frame.width(), PanelColour);
        list[static_cast<size_t>(i)] = frame;
    }
    // The surplus frames repeat the last position, so an index past the knob's range but below
    // KnobFrameCount still finds the knob fully turned up. The copies share one set of pixels.
    for (int i = KnobPositions; i < KnobFrameCount; ++i)
        list[static_cast<size_t>(i)] = list[static_cast<size_t>(KnobPositions - 1)];
    return list;
}

const std::array<QImage, KnobFrameCount> &knobFrames()
{
    // Drawn once, when the program was built (drawKnobFrames), and carried
    // in its resources: start-up only copies them.
    static const std::array<QImage, KnobFrameCount> frames = [] {
        std::array<QImage, KnobFrameCount> list;
        // The resource holds KnobPositions frames, without the repeated ones. This local array may
        // go at the end of the lambda, since the frames point at bytes that last for the whole
        // run. Frames the data is too short for come out null.
        const QByteArray pixels = resourcePixels(QStringLiteral(":/skin/knobs.rgba"));
        for (int i = 0; i < KnobPositions; ++i)
            list[static_cast<size_t>(i)] = pictureFromPixels(pixels, KnobFrameSize, i);
        // Repeats the last frame as drawKnobFrames does, so both lists have the same content at
        // every index.
        for (int i = KnobPositions; i < KnobFrameCount; ++i)
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(KnobPositions - 1)];
        return list;
    }();
    return frames;
}

const QImage &p08splmask()
{
    static const QImage mask = drawSplashMask();
    return mask;
}

// Gives the splash art its outline as alpha. The result has straight alpha, whereas p08spl reads
// its bytes as premultiplied, so the pixels must be converted to PictureResourceFormat before they
// are stored as the resource.
QImage drawSplashPicture()
{
    QImage art = drawSplashArt();
    const QImage &mask = p08splmask();
    for (int y = 0; y < art.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(art.scanLine(y));
        // The mask has one byte a pixel and the art four, but both are SplashSize, so the same x
        // and y address the same point.
        const uchar *maskLine = mask.constScanLine(y);
        for (int x = 0; x < art.width(); ++x) {
            // White is the picture's transparent colour; the mask shapes the rest.
            int alpha = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0 : qAlpha(line[x]);
            // The mask can only lower the alpha. Inside the plate it is 0 and the limit is 255, so
            // nothing changes; at 255 the pixel becomes fully transparent; an edge value of 100
            // allows at most 155.
            alpha = std::min(alpha, 255 - maskLine[x]);
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return art;
}

const QImage &p08spl()
{
    // Drawn once, when the program was built (drawSplashPicture), and
    // carried in its resources: start-up only copies it.
    static const QImage splash = pictureFromPixels(resourcePixels(QStringLiteral(":/skin/p08spl.rgba")), SplashSize, 0);
    return splash;
}

// A light top and left edge over a dark bottom line make the button look raised. The right edge
// gets no line, and TButt_Right has none on its left, so the shading runs on unbroken where the
// two stand side by side.
const QImage &TButt_Left()
{
    static const QImage image = [] {
        QImage img = buttonBody(ButtonLeftSize, 0xFF4B5158, 0xFF2C3035);
        // These are the last column and row, not the width and height, because the line helpers
        // include their end points.
        const int w = img.width() - 1;
        const int h = img.height() - 1;
        fillHorizontalLine(img, 0, 0, w, 0xFF70777F);
        fillHorizontalLine(img, h, 0, w, 0xFF15181B);
        fillVerticalLine(img, 0, 1, h - 1, 0xFF5E656D);
        fillVerticalLine(img, 1, 1, h - 1, 0xFF545A61);
        return img;
    }();
    return image;
}

const QImage &TButt_Right()
{
    static const QImage image = [] {
        QImage img = buttonBody(ButtonRightSize, 0xFF4B5158, 0xFF2C3035);
        const int w = img.width() - 1;
        const int h = img.height() - 1;
        // Stops one short of the corner, because the dark right edge below takes the last column
        // over its full height.
        fillHorizontalLine(img, 0, 0, w - 1, 0xFF70777F);
        fillHorizontalLine(img, h, 0, w, 0xFF15181B);
        fillVerticalLine(img, w - 1, 1, h - 1, 0xFF24282C);
        fillVerticalLine(img, w, 0, h, 0xFF15181B);
        return img;
    }();
    return image;
}

// The pressed look reverses the raised one: the gradient runs from dark to light, the top and left
// edges are dark and the bottom line is light. The size is that of TButt_Left, so one can replace
// the other in place.
const QImage &TButt_Left_Dn()
{
    static const QImage image = [] {
        QImage img = buttonBody(ButtonLeftSize, 0xFF1C1F23, 0xFF30353A);
        const int w = img.width() - 1;
        const int h = img.height() - 1;
        fillHorizontalLine(img, 0, 0, w, 0xFF0E1012);
        fillHorizontalLine(img, h, 0, w, 0xFF4A5058);
        fillVerticalLine(img, 0, 1, h - 1, 0xFF0E1012);
        fillVerticalLine(img, 1, 1, h - 1, 0xFF191C1F);
        return img;
    }();
    return image;
}

const QImage &TButt_Right_dn()
{
    static const QImage image = [] {
        QImage img = buttonBody(ButtonRightSize, 0xFF1C1F23, 0xFF30353A);
        const int w = img.width() - 1;
        const int h = img.height() - 1;
        fillHorizontalLine(img, 0, 0, w, 0xFF0E1012);
        fillHorizontalLine(img, h, 0, w, 0xFF4A5058);
        // Starts at row 1 to leave the top corner dark, and runs to the last row, where it meets
        // the bottom line in the same colour.
        fillVerticalLine(img, w, 1, h, 0xFF4A5058);
        return img;
    }();
    return image;
}

const QImage &IledR0()
{
    static const QImage image = drawLed(false);
    return image;
}

const QImage &IledR1()
{
    static const QImage image = drawLed(true);
    return image;
}

namespace {

QImage drawSmallArrow()
{
    QImage image = newPicture(SmallArrSize, 0x00000000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xBC, 0xB0));
    // Points downwards. Dividing by 2.0 keeps the tip centred for an odd width: 9 would give 4.5,
    // where integer division gives 4.
    const QPointF points[] = {{0.5, 0.5}, {SmallArrSize.width() - 0.5, 0.5}, {SmallArrSize.width() / 2.0, SmallArrSize.height() - 0.5}};
    p.drawPolygon(points, 3);
    return image;
}

QImage drawEnvelopeBackground()
{
    QImage image = newPicture(EnvBkSize, 0xFF141111);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, EnvBkSize.height());
    shade.setColorAt(0, QColor(0x1E, 0x1A, 0x19));
    shade.setColorAt(1, QColor(0x0E, 0x0C, 0x0C));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(0x2C, 0x26, 0x24));
    // Grid columns fall at 10, 30, 50 and so on, rows at 7, 21, 35 and so on. The lines end one
    // pixel short of the edge, which the frame drawn last occupies.
    for (int x = 10; x < EnvBkSize.width(); x += 20)
        p.drawLine(x, 1, x, EnvBkSize.height() - 2);
    for (int y = 7; y < EnvBkSize.height(); y += 14)
        p.drawLine(1, y, EnvBkSize.width() - 2, y);
    p.setPen(QColor(0x3A, 0x33, 0x30));
    // A one-pixel pen outlines a rectangle one pixel beyond its given width and height, hence the
    // - 1 to keep the right and bottom edges inside the image.
    p.drawRect(0, 0, EnvBkSize.width() - 1, EnvBkSize.height() - 1);
    return image;
}

// One miniature keyboard: seven white keys an octave with the black keys over
// them, drawn for the 128 keys from x = 0.
QImage drawKeyStrip(bool bright)
{
    const QColor back = bright ? QColor(0x2A, 0x24, 0x1C) : QColor(0x18, 0x15, 0x15);
    const QColor white = bright ? QColor(0xF4, 0xE6, 0xC8) : QColor(0x5A, 0x55, 0x52);
    const QColor gap = bright ? QColor(0x8A, 0x78, 0x58) : QColor(0x2C, 0x29, 0x28);
    const QColor black = bright ? QColor(0x1A, 0x14, 0x0C) : QColor(0x10, 0x0E, 0x0E);
    QImage image = newPicture(KeyStripSize, back.rgb());
    QPainter p(&image);
    // The white keys of an octave add up to 25 pixels. Each octave starts again from its own
    // multiple of KeyStripOctaveWidth, so the strips join without gap or overlap only if that
    // constant is 25 too.
    constexpr int whiteWidths[7] = {4, 3, 4, 3, 4, 3, 4};
    constexpr int blackAfterWhite[7] = {1, 1, 0, 1, 1, 1, 0};
    constexpr int keysInLastOctave = 8; // keys 120-127: C to G
    constexpr int octaves = 11;
    const int height = KeyStripSize.height();
    for (int octave = 0; octave < octaves; ++octave) {
        int x = octave * KeyStripOctaveWidth;
        int key = 0;
        for (int w = 0; w < 7; ++w) {
            // Ten full octaves make 120 keys, so the eleventh has eight left. Its white keys start
            // at counts 0, 2, 4, 5 and 7; the next would be 9, and the loop stops.
            if (octave == octaves - 1 && key >= keysInLastOctave)
                break;
            p.fillRect(x, 1, whiteWidths[w], height - 2, white);
            // The separating line takes the key's own last column, so it adds nothing to the
            // octave's width.
            p.fillRect(x + whiteWidths[w] - 1, 1, 1, height - 2, gap);
            x += whiteWidths[w];
            key += 1 + blackAfterWhite[w];
        }
        // The black keys need a second pass from the octave's start: each overlaps the white key
        // to its right, which would paint over it in a single pass.
        x = octave * KeyStripOctaveWidth;
        key = 0;
        for (int w = 0; w < 7; ++w) {
            x += whiteWidths[w];
            if (!blackAfterWhite[w])
                continue;
            if (octave == octaves - 1 && key + 1 >= keysInLastOctave)
                break;
            // Here x is the left edge of the next white key. The three columns x - 2 to x are
            // centred on the separating line at x - 1, so the black key straddles both neighbours.
            p.fillRect(x - 2, 1, 3, height * 3 / 5, black);
            key += 2;
        }
    }
    return image;
}

QImage drawSliderStrip()
{
    QImage image = newPicture(SliderVBlueSize, 0xFF0E1620);
    QPainter p(&image);
    p.setPen(QColor(0x2E, 0x44, 0x5C));
    p.drawRect(0, 0, SliderVBlueSize.width() - 1, SliderVBlueSize.height() - 1);
    // The groove is four pixels wide about the middle and stops six pixels short of each end.
    p.fillRect(SliderVBlueSize.width() / 2 - 2, 6, 4, SliderVBlueSize.height() - 12, QColor(0x05, 0x0A, 0x10));
    p.setPen(QColor(0x3C, 0x6E, 0x9E));
    for (int y = 10; y < SliderVBlueSize.height() - 6; y += 16)
        p.drawLine(2, y, 5, y);
    return image;
}

QImage drawThumb()
{
    QImage image = newPicture(ThumbBlueSize, 0x00000000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, ThumbBlueSize.height());
    body.setColorAt(0, QColor(0x7C, 0xB8, 0xF0));
    body.setColorAt(0.5, QColor(0x2F, 0x6E, 0xB0));
    body.setColorAt(1, QColor(0x16, 0x3A, 0x66));
    p.setPen(QPen(QColor(0x0A, 0x1C, 0x30), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 0.5, ThumbBlueSize.width() - 1, ThumbBlueSize.height() - 1), 3, 3);
    p.setPen(QPen(QColor(0xE6, 0xF2, 0xFF), 1.5));
    // The grip line lies at half the height, where the gradient has its middle stop.
    p.drawLine(QPointF(3, ThumbBlueSize.height() / 2.0), QPointF(ThumbBlueSize.width() - 3, ThumbBlueSize.height() / 2.0));
    return image;
}

} // namespace

// A blue arrow of ButArrBlueSize pointing right, or down.
static QImage drawBlueArrow(bool down)
{
    QImage image = newPicture(ButArrBlueSize, 0x00000000);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x96, 0xE1, 0xFE));
    const double w = ButArrBlueSize.width();
    const double h = ButArrBlueSize.height();
    // Both directions fill the same box, so the corners are worked out for each instead of
    // rotating one shape. The margin is 1.5 pixels along the pointing direction and 0.5 across it.
    if (down) {
        const QPointF points[] = {{0.5, 1.5}, {w - 0.5, 1.5}, {w / 2.0, h - 1.5}};
        p.drawPolygon(points, 3);
    } else {
        const QPointF points[] = {{1.5, 0.5}, {1.5, h - 0.5}, {w - 1.5, h / 2.0}};
        p.drawPolygon(points, 3);
    }
    return image;
}

const QImage &ButArrBlueRt()
{
    static const QImage image = drawBlueArrow(false);
    return image;
}

const QImage &ButArrBlueDn()
{
    static const QImage image = drawBlueArrow(true);
    return image;
}

const QImage &SmallArr()
{
    static const QImage image = drawSmallArrow();
    return image;
}

const QImage &EnvBk()
{
    static const QImage image = drawEnvelopeBackground();
    return image;
}

// Shares its key layout with uOct127 and differs only in colours, so a column cut from one strip
// shows the same key as that column in the other.
const QImage &uOct127drk()
{
    static const QImage image = drawKeyStrip(false);
    return image;
}

const QImage &uOct127()
{
    static const QImage image = drawKeyStrip(true);
    return image;
}

const QImage &SliderVBlue()
{
    static const QImage image = drawSliderStrip();
    return image;
}

// The corners outside the rounded body are transparent, so the thumb can be laid over SliderVBlue,
// which is opaque.
const QImage &ThumbBlue()
{
    static const QImage image = drawThumb();
    return image;
}

} // namespace Skin
