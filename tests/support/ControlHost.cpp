/*
 * Routes mouse input and parameter values to a set of drawn elements and paints them on one
 * canvas. Presses, drags and releases are turned into unscaled points and end in pressAt, dragAt
 * and releaseAt, which share the record of what took the press: pressAt sets it, releaseAt clears
 * it. Values come singly through showParameter or as a whole record through showStoredValues, and
 * both reach the controls through showOffset. Repaint requests and menus are logged for tests to
 * read.
 */
#include "ControlHost.h"

#include "controls/ControlEvents.h"
#include "controls/DrawnScale.h"
#include "editor/EditBufferBytes.h"

#include "core/Stores.h"
#include "core/ViewRegistry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr QRgb CanvasColour = 0xFF2E3335;
constexpr int ControlOffsets = 115;
constexpr int SplitPoint = 99;
constexpr int ModeParameter = 100;
} // namespace

ControlHost::ControlHost(int layerBase, int part, float scale, QSize size)
    : m_layerBase(layerBase)
    , m_part(part)
    , m_scale(scale)
    , m_panelsRegistration(this)
{
    resize(DrawnScale::scaled(size.width(), scale), DrawnScale::scaled(size.height(), scale));
}

ControlHost::~ControlHost() = default;

// Only the pointer is kept, so the control must stay alive while the host uses it. Where two
// controls overlap, the one added first takes the press, while the later one is painted on top.
void ControlHost::addControl(KvrCon *control)
{
    m_controls.push_back(control);
}

// The reference stays valid when more envelopes are added, because a deque does not move its
// elements on emplace_back; m_dragEnvelope relies on this too.
EnvClassV &ControlHost::addEnvelope(int type, int left, int top)
{
    EnvClassV &envelope = m_envelopes.emplace_back();
    envelope.E_Open();
    envelope.TypeX = type;
    envelope.LayerID = m_layerBase;
    envelope.VoiceX = m_part;
    envelope.Left = left;
    envelope.Top = top;
    return envelope;
}

LabelClass_V &ControlHost::addLabel()
{
    return m_labels.emplace_back();
}

LedClass_V &ControlHost::addLed(int left, int top, int width, int height)
{
    LedClass_V &led = m_leds.emplace_back();
    led.Constructor(left, top, width, height, true);
    return led;
}

void ControlHost::showParameter(int part, int number, int value)
{
    if (part != m_part)
        return;
    // At base 200, number 250 is offset 50. Number 99 gives -101 there, which the range check
    // below would drop, so the split point is handled before it.
    const int offset = number - m_layerBase;
    const bool programLayer = m_layerBase == 0 || m_layerBase == 200;
    // A layer B panel shows layer A's split point as its zone.
    if (programLayer && m_layerBase == 200 && number == SplitPoint) {
        zones.Set_KeyZone(value, 127, *this);
        return;
    }
    if (offset < 0 || offset >= ControlOffsets)
        return;
    showOffset(offset, value);
    // The controls of this offset have the value already; here it also becomes the upper end of
    // the zone. A split of 60 shows 0 to 60 here and 60 to 127 at base 200.
    if (m_layerBase == 0 && offset == SplitPoint)
        zones.Set_KeyZone(0, value, *this);
    if (m_layerBase == 0 && offset == ModeParameter)
        selector.SetValue(value, *this);
}

void ControlHost::showOffset(int offset, int value)
{
    for (KvrCon *control : m_controls)
        if (control->xIndex == offset && control->SetValue(value))
            repaintArea(control->bounds());
    for (EnvClassV &envelope : m_envelopes)
        if (envelope.showsOffset(offset))
            envelope.DrawEnvSnd(offset, *this);
}

void ControlHost::showStoredValues()
{
    for (int offset = 0; offset < ControlOffsets; ++offset) {
        const int value = EditBufferBytes::storedByte(m_part, m_layerBase, offset);
        if (value >= 0)
            showOffset(offset, value);
    }
    // Read from base 0 even when this panel is at base 200, since both zones are cut at the same
    // stored value.
    const int split = EditBufferBytes::storedByte(m_part, 0, SplitPoint);
    if (m_layerBase == 0)
        zones.Set_KeyZone(0, split, *this);
    else if (m_layerBase == 200)
        zones.Set_KeyZone(split, 127, *this);
    if (m_layerBase == 0)
        selector.SetValue(EditBufferBytes::storedByte(m_part, 0, ModeParameter), *this);
}

void ControlHost::repaintArea(const QRect &unscaledArea)
{
    repaintedAreas.push_back(unscaledArea);
    update(DrawnScale::scaledRect(unscaledArea, m_scale));
}

std::optional<int> ControlHost::popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft)
{
    // Logged before the answer is asked for, so chooseFromMenu already finds this menu at the end
    // of menusShown. Without a callback the answer is empty.
    menusShown.push_back(menu);
    menuPlaces.push_back(screenTopLeft);
    return chooseFromMenu ? chooseFromMenu(menu) : std::nullopt;
}

KvrCon *ControlHost::controlAt(QPoint at) const
{
    for (KvrCon *control : m_controls)
        if (control->IsMe(at.x(), at.y()))
            return control;
    return nullptr;
}

// Clears what an earlier press left, then stops at the first element hit, so at most one of the
// four records is set.
void ControlHost::pressAt(QPoint at, bool contextual)
{
    m_dragControl = nullptr;
    m_dragEnvelope = nullptr;
    m_pressedLabel = -1;
    m_pressedLed = -1;
    for (EnvClassV &envelope : m_envelopes) {
        if (envelope.IsMe(at.x(), at.y())) {
            // Elements get positions relative to their own corner: a press at x 320 on an envelope
            // with Left 300 arrives as 20. If the envelope answers false no drag follows, but the
            // press still does not go on to a control beneath.
            if (envelope.E_MouseDown(at.x() - envelope.Left, at.y() - envelope.Top))
                m_dragEnvelope = &envelope;
            return;
        }
    }
    if (KvrCon *control = controlAt(at)) {
        if (control->E_MouseDown(*this, m_layerBase, at.x() - control->Left, at.y() - control->Top, contextual))
            m_dragControl = control;
        return;
    }
    for (size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].IsMe(at.x(), at.y())) {
            m_pressedLabel = static_cast<int>(i);
            return;
        }
    }
    for (size_t i = 0; i < m_leds.size(); ++i) {
        if (m_leds[i].IsMe(at.x(), at.y())) {
            m_pressedLed = static_cast<int>(i);
            return;
        }
    }
    if (zones.IsMe(at.x(), at.y()))
        ++zoneClicks;
    if (selector.IsMe(at.x(), at.y()))
        selector.MouseDown(at.x(), at.y(), *this);
}

// There is no hit test, so an element keeps its drag after the pointer leaves it and can get
// negative coordinates: x 290 with Left 300 gives -10.
void ControlHost::dragAt(QPoint at)
{
    if (m_dragControl)
        m_dragControl->E_MouseDrag(at.x() - m_dragControl->Left, at.y() - m_dragControl->Top);
    else if (m_dragEnvelope)
        m_dragEnvelope->E_MouseDrag(at.x() - m_dragEnvelope->Left, at.y() - m_dragEnvelope->Top);
}

void ControlHost::releaseAt(QPoint at)
{
    // The envelope is told wherever the button comes up, whereas a label or LED needs the release
    // to fall on the same one that was pressed.
    if (m_dragEnvelope)
        m_dragEnvelope->E_MouseUp(at.x() - m_dragEnvelope->Left, at.y() - m_dragEnvelope->Top, *this);
    if (m_pressedLabel >= 0 && m_labels[static_cast<size_t>(m_pressedLabel)].IsMe(at.x(), at.y()))
        labelClicks.push_back(m_pressedLabel);
    if (m_pressedLed >= 0) {
        LedClass_V &led = m_leds[static_cast<size_t>(m_pressedLed)];
        if (led.IsMe(at.x(), at.y())) {
            led.MouseDown(*this);
            // mValue is read after MouseDown, so SyncV gets the state the click left. LEDs beyond
            // the size of SyncV are not copied.
            if (m_pressedLed < static_cast<int>(Program_Module::SyncV.size()))
                Program_Module::SyncV[static_cast<size_t>(m_pressedLed)] = led.mValue;
        }
    }
    m_dragControl = nullptr;
    m_dragEnvelope = nullptr;
    m_pressedLabel = -1;
    m_pressedLed = -1;
}

void ControlHost::press(QPointF at, Qt::MouseButton button)
{
    pressAt(DrawnScale::unscaledPoint(at, m_scale), button == Qt::RightButton);
}

void ControlHost::drag(QPointF at)
{
    dragAt(DrawnScale::unscaledPoint(at, m_scale));
}

void ControlHost::release(QPointF at)
{
    releaseAt(DrawnScale::unscaledPoint(at, m_scale));
}

void ControlHost::wheel(QPointF at, int deltaY)
{
    const QPoint p = DrawnScale::unscaledPoint(at, m_scale);
    if (KvrCon *control = controlAt(p))
        control->E_MouseWheel(m_layerBase, p.x() - control->Left, p.y() - control->Top, 0, deltaY);
}

void ControlHost::mousePressEvent(QMouseEvent *event)
{
    pressAt(DrawnScale::unscaledPoint(event->position(), m_scale), ControlEvents::isContextualClick(*event));
}

void ControlHost::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        drag(event->position());
}

void ControlHost::mouseReleaseEvent(QMouseEvent *event)
{
    release(event->position());
}

void ControlHost::wheelEvent(QWheelEvent *event)
{
    const QPoint p = DrawnScale::unscaledPoint(event->position(), m_scale);
    if (KvrCon *control = controlAt(p))
        control->E_MouseWheel(m_layerBase, p.x() - control->Left, p.y() - control->Top,
                              ControlEvents::wheelDeltaX(*event), ControlEvents::wheelDeltaY(*event));
}

// Paints from back to front; envelopes lie over controls, as they also come first in pressAt. The
// fill must come first, because rendered passes an image whose pixels QImage leaves uninitialised.
void ControlHost::paintAll(QPainter &painter)
{
    painter.fillRect(rect(), QColor::fromRgb(CanvasColour));
    for (const KvrCon *control : m_controls)
        control->ImageG(painter, m_scale);
    for (const EnvClassV &envelope : m_envelopes)
        envelope.ParEnvel(painter, m_scale);
    for (const LabelClass_V &label : m_labels)
        label.Paint(painter, m_scale);
    for (const LedClass_V &led : m_leds)
        led.Paint(painter, m_scale);
    zones.Paint(painter, m_scale);
    selector.Paint(painter, m_scale);
}

void ControlHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAll(painter);
}

QImage ControlHost::rendered()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintAll(painter);
    return image;
}
