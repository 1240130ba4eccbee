/*
 * Draws a button in one of three looks and answers its owner's mouse calls. Paint, the mouse
 * methods and the setters choose a look from mValue and the event, and all end in drawLook, which
 * renders at the button's own size and then scales into the owner's picture. Nothing is repainted
 * on its own: each drawing method needs the owner's painter and zoom factor.
 */
#include "ButtonClass_V.h"

#include "controls/ButtonLook.h"

#include <QPainter>

void ButtonClass_V::Constructor(int Left, int Top, int Width, int Height_, const QString &Caption_, int TextSize_,
                                int TextColor_, int AltTextColor, int RC_, int GC_, int BC_, int FUNCT_,
                                bool Visible_)
{
    LEFT = Left;
    TOP = Top;
    width = Width;
    Height = Height_;
    mCaption = Caption_;
    TextSize = TextSize_;
    TextColor = TextColor_;
    altTextColor = AltTextColor;
    RC = RC_;
    GC = GC_;
    BC = BC_;
    FUNCT = FUNCT_;
    Visible = Visible_;
}

bool ButtonClass_V::IsMe(int x, int y) const
{
    // The borders do not count: with LEFT 10 and width 20, x hits from 11 to 29. A hidden button
    // is never hit.
    return Visible && LEFT < x && x < LEFT + width && TOP < y && y < TOP + Height;
}

bool ButtonClass_V::MouseDown(int x, int y, QPainter &g, float scale)
{
    // A handler that answers true has taken the press: the down look is not drawn, and false tells
    // the caller so.
    if (MenuSet && MenuSet(x, y))
        return false;
    PicDn(g, scale);
    return true;
}

void ButtonClass_V::E_MouseDrag(int, int) {}

void ButtonClass_V::MouseUp(int x, int y, QPainter &g, float scale)
{
    // Here x and y count from the button's own corner, unlike in IsMe, and the borders count as
    // inside.
    const bool outside = x < 0 || x > width || y < 0 || y > Height;
    if (!outside && Click)
        Click();
    // mValue is read after Click, so a handler that toggles it sees the new state drawn.
    if (mValue)
        PicDn(g, scale);
    else
        PicUp(g, scale);
}

void ButtonClass_V::E_MouseEnter(QPainter &g, float scale)
{
    // A colour of 0 means no hover look, so black cannot be used as one.
    if (altTextColor != 0)
        PicAlt(g, scale);
}

void ButtonClass_V::E_MouseExit(QPainter &g, float scale)
{
    if (altTextColor != 0)
        PicUp(g, scale);
}

void ButtonClass_V::Paint(QPainter &g, float scale)
{
    if (!Visible)
        return;
    if (mValue)
        PicDn(g, scale);
    else
        PicUp(g, scale);
}

void ButtonClass_V::SetValue(bool value, QPainter &g, float scale)
{
    mValue = value;
    if (value)
        PicDn(g, scale);
    else
        PicUp(g, scale);
}

void ButtonClass_V::SetCaption(const QString &text, QPainter &g, float scale)
{
    mCaption = text;
    PicUp(g, scale);
}

void ButtonClass_V::Set_Picture(const QImage &picture)
{
    Pic_ON = true;
    Bit_map = picture;
}

void ButtonClass_V::PicUp(QPainter &g, float scale)
{
    drawLook(static_cast<int>(ButtonLook::Look::Up), g, scale);
}

void ButtonClass_V::PicDn(QPainter &g, float scale)
{
    drawLook(static_cast<int>(ButtonLook::Look::Down), g, scale);
}

void ButtonClass_V::PicAlt(QPainter &g, float scale)
{
    drawLook(static_cast<int>(ButtonLook::Look::Alternate), g, scale);
}

void ButtonClass_V::drawLook(int look, QPainter &g, float scale)
{
    if (!Visible || width <= 0 || Height <= 0)
        return;
    QImage picture(width, Height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is scaled or drawn.
        QPainter p(&picture);
        ButtonLook::CaptionStyle style{mCaption, TextColor, altTextColor, Bold, TextSize, Offset};
        ButtonLook::draw(p, width, Height, static_cast<ButtonLook::Look>(look), style, ButtonLook::Edges{},
                         Pic_ON ? &Bit_map : nullptr);
    }
    const double s = static_cast<double>(scale);
    const int w = static_cast<int>(width * s);
    const int h = static_cast<int>(Height * s);
    // A small zoom can round a side down to 0, and then there is nothing to draw.
    if (w <= 0 || h <= 0)
        return;
    const QImage scaled =
        (w == width && h == Height) ? picture
                                    : picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Position and size are cut to whole pixels separately: at scale 0.4, LEFT 13 and width 20
    // become 5 and 8.
    g.drawImage(QPoint(static_cast<int>(LEFT * s), static_cast<int>(TOP * s)), scaled);
}
