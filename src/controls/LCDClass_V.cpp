/*
 * Draws a small LCD panel with up to three texts and tells which of its fields a click belongs to.
 * Paint composes the panel at its unscaled size through picture, keeps that image until a text,
 * the kind or the size changes, and stretches it into hostRect. A click takes two calls: MouseDown
 * stores the field in Down, and MouseUp reports it only if the release is on the same field.
 */
#include "LCDClass_V.h"

#include "platform/NameCells.h"
#include "platform/SkinFonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

// The faces of the two LCD kinds, drawn once: a dark green-blue glass with a
// thin frame and a faint line under the top row of the full LCD.
QImage drawFace(int width, int height, bool full)
{
    QImage face(width, height, QImage::Format_ARGB32_Premultiplied);
    face.fill(QColor(10, 20, 28));
    QPainter p(&face);
    QLinearGradient glass(0, 0, 0, height);
    glass.setColorAt(0.0, QColor(28, 52, 70));
    glass.setColorAt(1.0, QColor(8, 22, 34));
    p.fillRect(QRect(1, 1, width - 2, height - 2), glass);
    p.setPen(QColor(90, 110, 120));
    p.drawRect(QRect(0, 0, width - 1, height - 1));
    if (full) {
        p.setPen(QColor(60, 84, 100));
        p.drawLine(2, 15, width - 3, 15);
    }
    return face;
}

const QImage &LCD()
{
    static const QImage face = drawFace(188, 41, true);
    return face;
}

const QImage &LCD2()
{
    static const QImage face = drawFace(188, 19, false);
    return face;
}

} // namespace

LCDClass_V::LCDClass_V(int left, int top, int width, int height, int kind, bool visible)
    : Width(width)
    , Height(height)
    , Top(top)
    , Visible(visible)
    , Left(left)
    , TypeX(kind)
{
}

QImage LCDClass_V::picture() const
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0xD8, 0xDD, 0xFE));
    // The name ends inside the glass, cut as every list cuts a name.
    constexpr int NameLeft = 6;
    // At Width 188 this gives 179, so a name starting at 6 ends by 185. The category below starts
    // at 58 and gets 179 + 6 - 58 = 127, which ends at the same 185.
    const int nameWidth = std::min(Width, LCD().width()) - NameLeft - 3;
    if (TypeX == 0) {
        p.drawImage(0, 0, LCD());
        p.setFont(Skin::font(QStringLiteral("Arial"), 11));
        // The category's name too (it may come from the settings file).
        constexpr int CategoryLeft = 58;
        Skin::drawText(p, QPoint(CategoryLeft, 13),
                       NameCells::fitted(p.fontMetrics(), NameCatX, nameWidth + NameLeft - CategoryLeft));
        p.setFont(Skin::font(QStringLiteral("Arial"), 11, true));
        Skin::drawText(p, QPoint(8, 13), NameBankX);
        // The font is set before each fitted call because the metrics are taken from the painter's
        // current font.
        p.setFont(Skin::font(QStringLiteral("Arial"), 16, true));
        Skin::drawText(p, QPoint(NameLeft, 34), NameCells::fitted(p.fontMetrics(), NamePrgX, nameWidth));
    } else {
        p.drawImage(0, 0, LCD2());
        p.setFont(Skin::font(QStringLiteral("Arial"), 12, true));
        Skin::drawText(p, QPoint(NameLeft, 13), NameCells::fitted(p.fontMetrics(), NamePrgX, nameWidth));
    }
    return image;
}

QRect LCDClass_V::hostRect(double scale) const
{
    return QRect(qRound(Left * scale), qRound(Top * scale), qRound(Width * scale), qRound(Height * scale));
}

const QImage &LCDClass_V::shownPicture() const
{
    // Everything picture() reads has to be compared here; a new input left out would keep a stale
    // image on screen. Position, scale and Visible are absent because they do not alter the image.
    // The returned reference shows the new content after the next redraw.
    if (shownKind_ != TypeX || shown_.size() != QSize(Width, Height) || shownTexts_[0] != NameBankX ||
        shownTexts_[1] != NamePrgX || shownTexts_[2] != NameCatX) {
        shown_ = picture();
        shownKind_ = TypeX;
        shownTexts_[0] = NameBankX;
        shownTexts_[1] = NamePrgX;
        shownTexts_[2] = NameCatX;
    }
    return shown_;
}

void LCDClass_V::Paint(QPainter &g, double scale) const
{
    if (!Visible)
        return;
    const QImage &image = shownPicture();
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(hostRect(scale), image);
    g.restore();
}

bool LCDClass_V::IsMe(int x, int y) const
{
    // The edges themselves do not count: with Left 10 and Width 188, x hits from 11 to 197.
    return Visible && Left < x && x < Left + Width && Top < y && y < Top + Height;
}

void LCDClass_V::Set_Names(const QString &bank, const QString &name, const QString &category)
{
    // A single asterisk leaves that text as it is, while an empty string clears it. Nothing is
    // repainted here; the next Paint notices the difference.
    const QString keep = QStringLiteral("*");
    if (bank != keep)
        NameBankX = bank;
    if (name != keep)
        NamePrgX = name;
    if (category != keep)
        NameCatX = category;
}

int LCDClass_V::fieldAt(int rx, int ry) const
{
    // The dividing lines belong to no field: rx 38 in the top row and ry 14 both give NoField.
    // With ry 10, rx 20 is the number and rx 100 the category.
    if (0 < ry && ry < 14) {
        if (0 < rx && rx < 38)
            return NumberField;
        if (38 < rx && rx < Width)
            return CategoryField;
    }
    if (0 < rx && rx < Width && 14 < ry && ry < Height)
        return NameField;
    return NoField;
}

bool LCDClass_V::MouseDown(int x, int y)
{
    const int rx = x - Left;
    const int ry = y - Top;
    Down = NoField;
    if (!Visible)
        return false;
    // For the other kinds the point is not tested here, and true means only that the LCD is
    // visible; IsMe answers whether the point lies on it.
    Down = TypeX == 0 ? fieldAt(rx, ry) : NameField;
    return true;
}

int LCDClass_V::MouseUp(int x, int y) const
{
    const int rx = x - Left;
    const int ry = y - Top;
    if (TypeX == 0) {
        const int field = fieldAt(rx, ry);
        // Down keeps its value after the release, since this method is const; the next MouseDown
        // resets it.
        return field != NoField && field == Down ? field : NoField;
    }
    if (0 < rx && rx < Width && 0 < ry && ry < Height && Down == NameField)
        return NameField;
    return NoField;
}
