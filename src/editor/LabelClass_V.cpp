/*
 * Paints a label from the fields its owner sets, at the owner's scale, and hit-tests the same
 * fields unscaled, so a change shows only once the owner repaints.
 */
#include "LabelClass_V.h"

#include "controls/DrawnScale.h"

#include "platform/SkinFonts.h"

#include <QPainter>

void LabelClass_V::Constructor(int Left_, int Top_, int Width_, int Height_, const QString &Caption_, int TextSize_,
                               int TextColor_, int BackColor_, bool HasBackColor_, bool Bold_, bool Visible_)
{
    Left = Left_;
    Top = Top_;
    Width = Width_;
    Height = Height_;
    Caption = Caption_;
    TextSize = TextSize_;
    TextColor = TextColor_;
    BackColor = BackColor_;
    HasBackColor = HasBackColor_;
    Bold = Bold_;
    Visible = Visible_;
}

void LabelClass_V::Paint(QPainter &g, float s) const
{
    if (!Visible)
        return;
    using DrawnScale::scaled;
    if (HasBackColor)
        g.fillRect(DrawnScale::scaledRect(area(), s), QColor::fromRgb(static_cast<QRgb>(BackColor)));
    const int size = scaled(TextSize, s);
    // The background is already filled by now, so an empty caption still wipes the old text when
    // HasBackColor is set.
    if (size <= 0 || Caption.isEmpty())
        return;
    g.setFont(Skin::font(QStringLiteral("Arial"), size, Bold));
    g.setPen(QColor::fromRgb(static_cast<QRgb>(TextColor)));
    // With Top 10, Height 20 and TextSize 12 the baseline at scale 1 is 10 + 20 - 3 = 27.
    const int baseline = scaled(Top + Height - TextSize / 4.0, s);
    Skin::drawText(g, QPoint(scaled(Left, s), baseline), Caption);
}

bool LabelClass_V::IsMe(int x, int y) const
{
    return DrawnScale::hits(Visible, Left, Top, Width, Height, x, y);
}
