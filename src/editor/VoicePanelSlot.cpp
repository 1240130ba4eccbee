/*
 * Shows one voice panel as a plain plate with a caption and the parameter controls on top, and
 * passes the mouse on to them. The controls are not held here but looked up by VoiceNo and offset
 * through Par_Module::panelControl, so changing VoiceNo switches the whole set. LayerID is the
 * base of the parameter numbers: number minus LayerID is the offset. Incoming values go through
 * Disp_Voice and Disp_Param into the controls, which are then repainted one by one.
 */
#include "VoicePanelSlot.h"

#include "KvrCon.h"
#include "Par_Module.h"
#include "ValueMenus.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// These have no alpha byte, which does no harm: QColor built from a QRgb is opaque.
constexpr QRgb PlateColour = 0x3A4043;
constexpr QRgb EdgeColour = 0x5C666A;
constexpr QRgb CaptionColour = 0xE8BC39;

} // namespace

VoicePanelSlot::VoicePanelSlot(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt then no longer clears the widget before painting, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Starts in the full form; the size is cut to whole pixels, so a width of 301 at scale 0.5 gives
// 150. The two unnamed arguments are ignored.
void VoicePanelSlot::ConstructorX(int index, float scale, int layerId, int, int, int width, int height)
{
    VoiceNo = index;
    ScaleWN = scale;
    LayerID = layerId;
    H_O_R = false;
    resize(static_cast<int>(width * static_cast<double>(scale)), static_cast<int>(height * static_cast<double>(scale)));
}

// Re-targets the slot to another panel and layer at the scale set by ConstructorX, which therefore
// has to come first.
void VoicePanelSlot::SetMe(int index, int layerId, bool wide)
{
    VoiceNo = index;
    LayerID = layerId;
    H_O_R = wide;
    const double s = ScaleWN;
    if (wide)
        resize(static_cast<int>(WideWidth * s), static_cast<int>(WideHeight * s));
    else
        resize(static_cast<int>(FullWidth * s), static_cast<int>(FullHeight * s));
    update();
}

// The slot is moved far off as well as hidden, so showing it again also takes a move back.
void VoicePanelSlot::HideMe()
{
    setVisible(false);
    move(-10000, y());
}

void VoicePanelSlot::SyncLed(int index, bool on)
{
    if (index < 0 || index > 3)
        return;
    syncLeds[static_cast<size_t>(index)] = on;
    update();
}

void VoicePanelSlot::Disp_Voice(int part, const QByteArray &bytes)
{
    // Stops at the shorter of the two, so short data sets only the first controls. The cast keeps
    // bytes above 127 positive: 0xFF arrives as 255, not -1.
    for (int offset = 0; offset < Par_Module::PanelControlCount && offset < bytes.size(); ++offset)
        Disp_Param(LayerID + offset, static_cast<unsigned char>(bytes.at(offset)), part);
}

void VoicePanelSlot::Disp_Param(int number, int value, int)
{
    const int offset = number - LayerID;
    KvrCon *control = Par_Module::panelControl(VoiceNo, offset);
    // The order matters: SetValue runs even while the controls are not shown, so they hold the
    // current values when they appear. Only the repaint depends on the rest.
    if (control && control->SetValue(value) && controlsShown())
        update(control->bounds());
}

QString VoicePanelSlot::plateCaption() const
{
    if (multi)
        return QStringLiteral("Part %1").arg(VoiceNo + 1);
    // Below 0x200 only 200 is layer B. Above it each voice takes a step of 0x100: 0x500 gives
    // 0x300 / 0x100 + 1, which is voice 4.
    if (LayerID < 0x200)
        return LayerID == 200 ? QStringLiteral("Layer B") : QStringLiteral("Layer A");
    return QStringLiteral("Voice %1").arg((LayerID - 0x200) / 0x100 + 1);
}

void VoicePanelSlot::repaintArea(const QRect &unscaledArea)
{
    update(unscaledArea);
}

std::optional<int> VoicePanelSlot::popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft)
{
    return ValueMenus::exec(menu, screenTopLeft);
}

QPoint VoicePanelSlot::pointerScreenPosition() const
{
    return QCursor::pos();
}

QRect VoicePanelSlot::windowGeometry() const
{
    return window()->geometry();
}

KvrCon *VoicePanelSlot::controlAt(QPoint at) const
{
    // Controls that are not shown take neither clicks nor wheel turns.
    if (!controlsShown())
        return nullptr;
    // Where controls overlap, the lowest offset gets the mouse, although the higher one is painted
    // on top.
    for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
        KvrCon *control = Par_Module::panelControl(VoiceNo, offset);
        if (control && control->IsMe(at.x(), at.y()))
            return control;
    }
    return nullptr;
}

void VoicePanelSlot::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // Fills everything first, as the opaque attribute set in the constructor demands.
    g.fillRect(rect(), QColor(PlateColour));
    g.setPen(QColor(EdgeColour));
    g.drawRect(rect().adjusted(4, 4, -5, -5));
    g.setPen(QColor(CaptionColour));
    QFont font = g.font();
    font.setPixelSize(13);
    font.setBold(true);
    g.setFont(font);
    g.drawText(QPoint(14, 22), plateCaption());
    if (!controlsShown())
        return;
    for (int offset = 0; offset < Par_Module::PanelControlCount; ++offset) {
        if (const KvrCon *control = Par_Module::panelControl(VoiceNo, offset))
            control->ImageG(g, ScaleWN);
    }
}

void VoicePanelSlot::mousePressEvent(QMouseEvent *event)
{
    // Forgets any earlier target, so a press beside the controls starts no drag.
    m_dragged = nullptr;
    const QPoint at = event->position().toPoint();
    KvrCon *control = controlAt(at);
    if (!control)
        return;
    // Only a control that answers true is dragged afterwards; one that answers false has had its
    // whole click here.
    if (control->E_MouseDown(*this, LayerID, at.x() - control->Left, at.y() - control->Top,
                             ControlEvents::isContextualClick(*event)))
        m_dragged = control;
}

void VoicePanelSlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragged)
        return;
    // The drag stays with the pressed control even when the pointer leaves it, in coordinates
    // relative to its corner.
    const QPoint at = event->position().toPoint();
    m_dragged->E_MouseDrag(at.x() - m_dragged->Left, at.y() - m_dragged->Top);
}

void VoicePanelSlot::mouseReleaseEvent(QMouseEvent *)
{
    m_dragged = nullptr;
}

// Goes to the control under the pointer, even while another one is being dragged.
void VoicePanelSlot::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (KvrCon *control = controlAt(at))
        control->E_MouseWheel(LayerID, at.x() - control->Left, at.y() - control->Top,
                              ControlEvents::wheelDeltaX(*event), ControlEvents::wheelDeltaY(*event));
}
