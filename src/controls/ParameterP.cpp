/*
 * Turns mouse, wheel and key events into changes of one integer. The Qt handlers translate each
 * event and pass it to an Event_ method, which steps through Increment or, on a strip, sets the
 * value from the pointer's height. CntType decides which inputs count. Value is the current
 * number, while mValue remembers the last one shown and filters out repeats.
 */
#include "ParameterP.h"

#include "ControlEvents.h"

#include "platform/SkinPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Negative, so SetValue never records it as shown, and the first real value after opening counts
// as new.
constexpr int NotDrawn = -99;
constexpr int ThumbLeft = 4;
constexpr int DragLead = 10; // the thumb's top follows this far above the pointer
} // namespace

ParameterP::ParameterP(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

bool ParameterP::takesKeys() const
{
    // Besides admitting arrow keys, this decides whether Increment finishes with SetValue.
    return (CntType >= 1 && CntType <= 4) || (CntType >= 10 && CntType <= 13) || (CntType >= 20 && CntType <= 23);
}

void ParameterP::Event_Open()
{
    mValue = NotDrawn;
    Value = Min;
    // The resize must come before SetMinMax, which derives Range from the height.
    if (isStrip())
        resize(Skin::SliderVBlueSize);
    SetMinMax(Min, Max);
}

void ParameterP::SetMinMax(int min, int max)
{
    Min = min;
    Max = max;
    Offset = width() / 2 - ValueLabWidth / 2;
    if (!isStrip())
        return;
    // A strip without travel, or without a range, has no thumb motion: its
    // thumb stays at the top instead of dividing by nothing.
    const int travel = height() - Skin::ThumbBlueSize.height();
    // A range of 127 over 254 pixels of travel gives 0.5 units per pixel.
    Range = travel > 0 ? static_cast<float>(static_cast<double>(Max - Min) / travel) : 0.0f;
    if (CntType == CentredStripKind)
        SetValue(StripCentre);
}

void ParameterP::SetValue(int v)
{
    Value = v;
    // Value is stored in any case, without a range check; only kind 4 and the strips record it as
    // shown and repaint.
    if (v >= 0 && v != mValue && (CntType == 4 || isStrip())) {
        mValue = v;
        PaintVertic();
    }
}

void ParameterP::Increment(int delta)
{
    const int next = Value + delta;
    // A step past either end is dropped, not shortened to fit.
    if (next < Min || next > Max || next == mValue)
        return;
    // Value is set before the signal so that slots read the new number; mValue follows only
    // afterwards.
    Value = next;
    Q_EMIT ValueChanged();
    if (takesKeys())
        SetValue(next);
}

bool ParameterP::Event_MouseDown(int, int)
{
    return isStrip();
}

void ParameterP::Event_MouseDrag(int, int y)
{
    if (!isStrip())
        return;
    const int t = std::max(y - DragLead, 0);
    // With Min 0, Max 127 and Range 0.5, y 110 gives t 100 and the value 77, which thumbTop places
    // at 100 again. The inner max keeps the clamp's bounds in order when Max is below Min.
    const int next = std::clamp(Max - static_cast<int>(std::floor(t * static_cast<double>(Range))) + Min, Min,
                                std::max(Min, Max));
    // Pointer moves that stay within one value raise no signal.
    if (next == mValue)
        return;
    SetValue(next);
    Q_EMIT ValueChanged();
}

bool ParameterP::Event_KeyDown(const QString &key)
{
    if (!takesKeys())
        return false;
    if (const int step = ControlEvents::arrowKeyStep(key))
        Increment(step);
    return false;
}

bool ParameterP::Event_MouseWheel(int, int, int, int deltaY)
{
    if (isStrip())
        return false;
    if (const int step = ControlEvents::wheelStep(deltaY))
        Increment(step);
    return false;
}

void ParameterP::Repaint()
{
    PaintVertic();
}

void ParameterP::PaintVertic()
{
    update();
}

int ParameterP::thumbTop() const
{
    // Also keeps the division below from a zero Range.
    if (Range <= 0.0f)
        return 0;
    return static_cast<int>((Max - Value) / static_cast<double>(Range));
}

void ParameterP::paintEvent(QPaintEvent *)
{
    if (!isStrip())
        return;
    QPainter p(this);
    p.drawImage(0, 0, Skin::SliderVBlue());
    p.drawImage(ThumbLeft, thumbTop(), Skin::ThumbBlue());
}

void ParameterP::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    pressed_ = Event_MouseDown(at.x(), at.y());
    // A press refused by the other kinds is left for the parent widget.
    event->setAccepted(pressed_);
}

void ParameterP::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_)
        return;
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void ParameterP::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseUp(at.x(), at.y());
}

void ParameterP::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseWheel(at.x(), at.y(), ControlEvents::wheelDeltaX(*event), ControlEvents::wheelDeltaY(*event));
    // Accepted even on strips, which ignore the wheel, so the parent does not scroll instead.
    event->accept();
}

void ParameterP::keyPressEvent(QKeyEvent *event)
{
    const QString key = ControlEvents::arrowKeyText(event->key());
    if (key.isEmpty()) {
        // Other keys go to the base class, which lets the parent have them; arrow keys stop here
        // even for kinds that do not step by them.
        QWidget::keyPressEvent(event);
        return;
    }
    Event_KeyDown(key);
}
