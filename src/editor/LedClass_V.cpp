/*
 * Keeps an on/off state and shows it as one of two pictures in the owner's canvas. Painting and
 * repaint requests share drawnArea, while hits use Width and Height. A state change draws nothing
 * itself but asks the owner to repaint.
 */
#include "LedClass_V.h"

#include "ControlOwner.h"

#include "controls/DrawnScale.h"
#include "platform/SkinPictures.h"

#include <QPainter>

void LedClass_V::Constructor(int Left_, int Top_, int Width_, int Height_, bool Visible_)
{
    Left = Left_;
    Top = Top_;
    Width = Width_;
    Height = Height_;
    Visible = Visible_;
    Enabled = true;
    mValue = false;
}

QRect LedClass_V::drawnArea() const
{
    return {QPoint(Left, Top), Skin::LedSize};
}

void LedClass_V::Paint(QPainter &g, float s) const
{
    if (!Visible)
        return;
    const QRect target = DrawnScale::scaledRect(drawnArea(), s);
    if (target.isEmpty())
        return;
    // Without save and restore the smoothing hint would stay set for whatever the owner draws
    // next.
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(target, mValue ? Skin::IledR1() : Skin::IledR0());
    g.restore();
}

void LedClass_V::SetValue(bool value, ControlOwner &owner)
{
    // Stored before the Visible test, so an LED shown later paints the current state.
    mValue = value;
    if (Visible)
        owner.repaintArea(drawnArea());
}

void LedClass_V::MouseDown(ControlOwner &owner)
{
    if (!Visible || !Enabled)
        return;
    mValue = !mValue;
    owner.repaintArea(drawnArea());
}

bool LedClass_V::IsMe(int x, int y) const
{
    return DrawnScale::hits(Visible, Left, Top, Width, Height, x, y);
}
