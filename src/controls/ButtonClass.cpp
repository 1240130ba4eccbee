/*
 * Turns mouse events into one of three looks and a Click signal. The handlers choose a look,
 * showLook stores it in shown_ and asks for a repaint, and paintEvent later draws it through
 * ButtonLook. A click does not flip mValue: whoever wants a toggle calls SetValue.
 */
#include "ButtonClass.h"

#include "ButtonLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

ButtonClass::ButtonClass(QWidget *parent)
    : QWidget(parent)
{
}

void ButtonClass::SetValue(bool value)
{
    mValue = value;
    showLook(value ? Shown::Down : Shown::Up);
}

void ButtonClass::PicUp()
{
    showLook(Shown::Up);
}

void ButtonClass::PicDn()
{
    showLook(Shown::Down);
}

void ButtonClass::PicAlt()
{
    showLook(Shown::Alternate);
}

void ButtonClass::showLook(Shown look)
{
    shown_ = look;
    update();
}

void ButtonClass::showResting()
{
    showLook(mValue ? Shown::Down : Shown::Up);
}

void ButtonClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ButtonLook::Look look = ButtonLook::Look::Up;
    if (shown_ == Shown::Down)
        look = ButtonLook::Look::Down;
    else if (shown_ == Shown::Alternate)
        look = ButtonLook::Look::Alternate;
    ButtonLook::CaptionStyle style{mCaption, TextColor, altTextColor, Bold, TextSize, Offset};
    ButtonLook::Edges edges;
    edges.draw = ButtonType == 0;
    edges.stretchLeftInUpDown = false;
    ButtonLook::draw(p, width(), height(), look, style, edges);
}

void ButtonClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos(static_cast<int>(std::floor(event->position().x())),
                     static_cast<int>(std::floor(event->position().y())));
    // When MenuSet has dealt with the press, pressed_ stays false, so the release that follows
    // neither raises Click nor changes the look.
    if (MenuSet && MenuSet(pos.x(), pos.y())) {
        pressed_ = false;
        event->ignore();
        return;
    }
    pressed_ = true;
    PicDn();
}

void ButtonClass::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed_)
        return;
    pressed_ = false;
    const double x = std::floor(event->position().x());
    const double y = std::floor(event->position().y());
    const bool outside = x < 0 || x > width() || y < 0 || y > height();
    if (!outside)
        Q_EMIT Click();
    // The resting look comes after Click, so a SetValue made by a directly connected handler
    // already decides whether the button settles up or down.
    showResting();
}

void ButtonClass::enterEvent(QEnterEvent *)
{
    if (altTextColor != 0)
        PicAlt();
}

void ButtonClass::leaveEvent(QEvent *)
{
    if (altTextColor != 0)
        PicUp();
}
