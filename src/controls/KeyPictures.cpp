/*
 * Draws the key pictures with QPainter and hands them out by reference. Each public function
 * builds its pictures on the first call in a function-local static, so later calls cost nothing
 * and the references stay valid for the run. White keys and white markers are painted as full
 * rectangles first, then cutSharps clears the columns that neighbouring sharps cover, using the
 * same layout tables the controls use for hit tests.
 */
#include "KeyPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace Skin {

namespace {

constexpr QRgb Separator = 0xFF4A4A4A;
constexpr QRgb Transparent = 0x00000000;

QImage newPicture(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The value is written as raw premultiplied pixels, which suits the fills used here: they are
    // either fully opaque or zero. A half-transparent colour would have to be premultiplied first.
    image.fill(fill);
    return image;
}

void fillGradient(QImage &image, const QRect &area, QColor top, QColor bottom)
{
    QPainter p(&image);
    QLinearGradient g(0, area.top(), 0, area.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(area, g);
}

// Clears the columns of a picture that lie under a sharp, in the sharp's rows.
// `left` is the picture's left edge within the octave; sharps start at
// `sharpLeft` and are `sharpWidth` wide.
void cutSharps(QImage &image, int left, const std::array<int, 12> &sharpLeft, int sharpWidth, int sharpRows)
{
    // For the D of the piano, left is 18, so its columns stand for 18-35 of the octave. The sharps
    // at 11-21 and 32-42 clear columns 0-3 and 14-17 in rows 0-62; the rows below keep the full
    // width.
    for (int x = 0; x < image.width(); ++x) {
        const int within = left + x;
        for (int s = 0; s < 12; ++s) {
            if (!isSharp(s) || within < sharpLeft[static_cast<size_t>(s)]
                || within > sharpLeft[static_cast<size_t>(s)] + sharpWidth - 1)
                continue;
            // setPixel replaces the pixel. Painting a transparent colour in QPainter's default
            // mode would leave the picture as it was.
            for (int y = 0; y < sharpRows && y < image.height(); ++y)
                image.setPixel(x, y, Transparent);
        }
    }
}

QImage whiteKey(int semitone, bool pressed)
{
    const QSize size = PianoWhiteKeySize;
    QImage image = newPicture(size, Transparent);
    const int bodyWidth = size.width() - 1;
    // The lip is the front edge, its last row taken by the separator. Released, the body fills
    // rows 0-90 and the lip 91-94; pressed, the body reaches row 93 and only row 94 is lip, so the
    // key looks pushed down.
    const int lip = pressed ? 2 : 5;
    if (pressed)
        fillGradient(image, QRect(0, 0, bodyWidth, size.height() - lip), QColor(0xF4, 0xCF, 0x82), QColor(0xE6, 0xA7, 0x3C));
    else
        fillGradient(image, QRect(0, 0, bodyWidth, size.height() - lip), QColor(0xDE, 0xDC, 0xD8), QColor(0xFA, 0xF9, 0xF6));
    // Opened only after fillGradient is done: an image takes one active painter at a time, and
    // fillGradient opens its own.
    QPainter p(&image);
    p.fillRect(QRect(0, size.height() - lip, bodyWidth, lip - 1), pressed ? QColor(0xC8, 0x8A, 0x2A) : QColor(0xBE, 0xBC, 0xB8));
    p.fillRect(QRect(0, size.height() - 1, size.width(), 1), QColor::fromRgb(Separator));
    p.fillRect(QRect(bodyWidth, 0, 1, size.height()), QColor::fromRgb(Separator));
    p.end();
    cutSharps(image, PianoKeyLeft[static_cast<size_t>(semitone)], PianoKeyLeft, PianoSharpKeySize.width(),
              PianoSharpKeySize.height());
    return image;
}

QImage sharpKey(bool pressed)
{
    const QSize size = PianoSharpKeySize;
    // The fill stays visible as a border: the gradient and the front face leave out the first and
    // last columns and the bottom row.
    QImage image = newPicture(size, pressed ? 0xFF4A3008 : 0xFF111111);
    const QRect top(1, 0, size.width() - 2, size.height() - 7);
    if (pressed)
        fillGradient(image, top, QColor(0xB8, 0x76, 0x18), QColor(0x74, 0x48, 0x0C));
    else
        fillGradient(image, top, QColor(0x30, 0x30, 0x30), QColor(0x12, 0x12, 0x12));
    QPainter p(&image);
    p.fillRect(QRect(1, size.height() - 7, size.width() - 2, 6), pressed ? QColor(0x8A, 0x58, 0x12) : QColor(0x3C, 0x3C, 0x3C));
    return image;
}

QImage drawStrip()
{
    const QSize size = OctaveStripSize;
    QImage image = newPicture(size, 0xFFF2F1EE);
    QPainter p(&image);
    p.fillRect(QRect(0, size.height() - 4, size.width(), 3), QColor(0xC4, 0xC2, 0xBE));
    p.fillRect(QRect(0, size.height() - 1, size.width(), 1), QColor::fromRgb(Separator));
    for (int x = StripWhiteKeyWidth - 1; x < size.width(); x += StripWhiteKeyWidth)
        p.fillRect(QRect(x, 0, 1, size.height()), QColor::fromRgb(Separator));
    // The 128 keys hold 75 white ones, 675 pixels in all. The loop's last line falls at x 674, so
    // the extra column 675 gets its own closing line.
    p.fillRect(QRect(size.width() - 1, 0, 1, size.height()), QColor::fromRgb(Separator));
    // Sharps come after the separators because they cover parts of them. The last one is key 126,
    // at x 630 + 33 = 663.
    for (int key = 0; key <= 127; ++key) {
        const int semitone = key % 12;
        if (!isSharp(semitone))
            continue;
        const int x = StripOctaveWidth * (key / 12) + StripMarkerLeft[static_cast<size_t>(semitone)];
        p.fillRect(QRect(x, 0, StripSharpWidth, StripSharpRows), QColor(0x1A, 0x1A, 0x1A));
        p.fillRect(QRect(x + 1, StripSharpRows - 4, StripSharpWidth - 2, 3), QColor(0x40, 0x40, 0x40));
    }
    return image;
}

// A pressed white key of the strip shaped like the semitone's key.
QImage whiteMarker(int semitone)
{
    const QSize size(StripWhiteKeyWidth, OctaveStripSize.height());
    QImage image = newPicture(size, Transparent);
    // The last column and the bottom row stay transparent, so the strip's own separator lines show
    // through the marker.
    fillGradient(image, QRect(0, 0, size.width() - 1, size.height() - 1), QColor(0xF4, 0xCF, 0x82), QColor(0xE0, 0x9C, 0x30));
    // One picture serves several keys because their sharps sit at equal offsets: C and F both have
    // one 6 pixels in, while D, G and A each keep only column 5 in the sharp rows.
    cutSharps(image, StripMarkerLeft[static_cast<size_t>(semitone)], StripMarkerLeft, StripSharpWidth, StripSharpRows);
    return image;
}

QImage sharpMarker()
{
    QImage image = newPicture(QSize(StripSharpWidth, StripSharpRows), 0xFF4A3008);
    fillGradient(image, QRect(1, 0, StripSharpWidth - 2, StripSharpRows - 1), QColor(0xC0, 0x7C, 0x1C), QColor(0x7A, 0x4C, 0x0E));
    return image;
}

} // namespace

const QImage &pianoKey(int semitone, bool pressed)
{
    static const std::array<QImage, 12> up = [] {
        std::array<QImage, 12> pictures;
        const QImage sharp = sharpKey(false);
        for (int s = 0; s < 12; ++s)
            pictures[static_cast<size_t>(s)] = isSharp(s) ? sharp : whiteKey(s, false);
        return pictures;
    }();
    static const std::array<QImage, 12> down = [] {
        std::array<QImage, 12> pictures;
        const QImage sharp = sharpKey(true);
        for (int s = 0; s < 12; ++s)
            pictures[static_cast<size_t>(s)] = isSharp(s) ? sharp : whiteKey(s, true);
        return pictures;
    }();
    // The double remainder keeps negative semitones in range: -1 becomes 11, and 12 becomes 0.
    const size_t index = static_cast<size_t>(((semitone % 12) + 12) % 12);
    return pressed ? down[index] : up[index];
}

const QImage &OctaveLG127()
{
    static const QImage picture = drawStrip();
    return picture;
}

const QImage &keyGC()
{
    static const QImage picture = whiteMarker(0);
    return picture;
}

const QImage &keyGS()
{
    static const QImage picture = sharpMarker();
    return picture;
}

const QImage &keyGD()
{
    static const QImage picture = whiteMarker(2);
    return picture;
}

const QImage &keyGB()
{
    static const QImage picture = whiteMarker(4);
    return picture;
}

} // namespace Skin
