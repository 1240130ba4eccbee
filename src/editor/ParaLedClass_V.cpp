/*
 * Shows a value of 0 to 2 as two LEDs with fixed captions and lets a press change it. Value is
 * what Leds draws. A press goes through IsMe, changes Value, asks the owner to repaint and then
 * sends it with ValueChanged, while SetValue stores and repaints without sending. Positions stay
 * unscaled until painting, where DrawnScale applies the owner's scale.
 */
#include "ParaLedClass_V.h"

#include "ControlOwner.h"

#include "controls/DrawnScale.h"
#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "platform/SkinPictures.h"

#include <QPainter>

namespace {
constexpr int LowerLed = 20;   // the lower LED's offset below Top
constexpr int CaptionLeft = 30;
constexpr int CaptionSize = 11;
} // namespace

void ParaLedClass_V::Constructor(int Left_, int Top_, int Width_, int Height_, bool Visible_)
{
    Left = Left_;
    Top = Top_;
    Width = Width_;
    Height = Height_;
    Visible = Visible_;
}

bool ParaLedClass_V::IsMe(int x, int y) const
{
    return DrawnScale::hits(Visible, Left, Top, Width, Height, x, y);
}

void ParaLedClass_V::MouseDown(int x, int y, ControlOwner &owner)
{
    if (!IsMe(x, y))
        return;
    if (x - Left > Skin::IledR1().width() + 2)
        return;
    // An offset of 20 passes both range tests and counts as the upper LED, because that test comes
    // first: with Top at 100, y 120 is upper and y 121 is lower.
    const int dy = y - Top;
    if (dy >= 0 && dy <= LowerLed)
        Value = Value == 1 ? 0 : 1;
    else if (dy >= LowerLed && dy <= 2 * LowerLed)
        Value = Value == 2 ? 0 : 2;
    owner.repaintArea(ledsArea());
    ValueChanged();
}

void ParaLedClass_V::SetValue(int value, ControlOwner &owner)
{
    Value = value;
    // A negative value is stored but asks for no repaint, and Leds draws nothing for it.
    if (value >= 0 && value != mValue) {
        mValue = value;
        owner.repaintArea(ledsArea());
    }
}

void ParaLedClass_V::Paint(QPainter &g, float scale) const
{
    if (!Visible)
        return;
    Caption(g, scale);
    Leds(g, scale);
}

void ParaLedClass_V::Caption(QPainter &g, float scale) const
{
    if (!Visible)
        return;
    using DrawnScale::scaled;
    const int size = scaled(CaptionSize, scale);
    // At a very small scale the size can come out as 0, which QFont::setPixelSize does not accept.
    if (size <= 0)
        return;
    QFont font = g.font();
    font.setPixelSize(size);
    font.setBold(false);
    g.setFont(font);
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    // drawText takes the baseline, so the offsets 10 and 30 set the captions 20 apart, the same
    // step as LowerLed.
    g.drawText(QPoint(scaled(Left + CaptionLeft, scale), scaled(Top + 10, scale)), QStringLiteral("Stack A/B"));
    g.drawText(QPoint(scaled(Left + CaptionLeft, scale), scaled(Top + 30, scale)), QStringLiteral("Split A/B"));
}

void ParaLedClass_V::Leds(QPainter &g, float scale) const
{
    // A value outside 0 to 2 leaves both LEDs out, rather than drawing them dark.
    if (Value < 0 || Value > 2)
        return;
    const QImage &upper = Value == 1 ? Skin::IledR1() : Skin::IledR0();
    const QImage &lower = Value == 2 ? Skin::IledR1() : Skin::IledR0();
    const QRect upperTarget = DrawnScale::scaledRect(QRect(QPoint(Left, Top), Skin::LedSize), scale);
    const QRect lowerTarget = DrawnScale::scaledRect(QRect(QPoint(Left, Top + LowerLed), Skin::LedSize), scale);
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!upperTarget.isEmpty())
        g.drawImage(upperTarget, upper);
    if (!lowerTarget.isEmpty())
        g.drawImage(lowerTarget, lower);
    g.restore();
}

void ParaLedClass_V::ValueChanged() const
{
    Program_Module::PRG_Parameter(Program_Module::CUR_CHANNEL, ModeParameter, Value);
}

QRect ParaLedClass_V::ledsArea() const
{
    // The captions are left out because they do not change with the value, so a mode change needs
    // only this area redrawn.
    return {Left, Top, Skin::LedSize.width(), LowerLed + Skin::LedSize.height()};
}
