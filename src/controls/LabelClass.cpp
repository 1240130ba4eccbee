/*
 * Stores a caption and asks for a repaint, which fills the background and draws the text over it.
 */
#include "LabelClass.h"

#include "platform/SkinFonts.h"

#include <QPainter>

LabelClass::LabelClass(QWidget *parent)
    : QWidget(parent)
{
}

void LabelClass::Caption(const QString &text)
{
    mCaption = text;
    // Set for an empty text too, so an empty caption still paints the background.
    drawn_ = true;
    update();
}

void LabelClass::paintEvent(QPaintEvent *)
{
    if (!drawn_)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(0xFF000000u | static_cast<QRgb>(BackColor)));
    p.setPen(QColor::fromRgb(0xFF000000u | static_cast<QRgb>(ForeColor)));
    p.setFont(Skin::font(QString(), FontSize));
    p.drawText(QPoint(3, 12), mCaption);
}
