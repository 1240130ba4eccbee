/*
 * Keeps one boolean and paints one of two pictures for it. Both setters and the click share the
 * same path of storing and repainting, and only the click emits the signal.
 */
#include "LedClass.h"

#include "platform/SkinPictures.h"

#include <QMouseEvent>
#include <QPainter>

LedClass::LedClass(QWidget *parent)
    : QWidget(parent)
{
}

void LedClass::Value(bool value)
{
    mValue = value;
    PaintSwitch();
}

void LedClass::SetValue(bool value)
{
    mValue = value;
    PaintSwitch();
}

void LedClass::PaintSwitch()
{
    update();
}

// The edges do not count: with Left 10 and Width 20, x hits from 11 to 29. A rectangle still at
// zero size hits nowhere.
bool LedClass::IsMe(int x, int y) const
{
    return isVisible() && Left < x && x < Left + Width && Top < y && y < Top + Height;
}

void LedClass::Constructor(int Left_, int Top_, int Width_, int Height_, const QString &, int, int, bool, QPainter *,
                           bool visible)
{
    Left = Left_;
    Top = Top_;
    Width = Width_;
    Height = Height_;
    setVisible(visible);
}

void LedClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), mValue ? Skin::IledR1() : Skin::IledR0());
}

void LedClass::mousePressEvent(QMouseEvent *)
{
    Value(!mValue);
    // Emitted after the value is stored, so a slot that reads Value() sees the new state.
    Q_EMIT ChangeValue(mValue);
}
