// The voice panel's mouse and its commands: finding the control under the
// pointer, presses, drags, the wheel, and what the panel's buttons and
// labels do.
#include "Voice_Class.h"

#include "ButtonClass_V.h"
#include "ControlViews.h"
#include "EnvClassV.h"
#include "KvrCon.h"
#include "LabelClass_V.h"
#include "LedClass_V.h"
#include "Par_Module.h"
#include "ParaLedClass_V.h"
#include "ValueMenus.h"
#include "VoicePanelActions.h"
#include "VoicePanelParts.h"
#include "ZoneKeyClass_V.h"

#include "controls/ControlEvents.h"
#include "controls/DrawnScale.h"
#include "controls/LCDClass_V.h"
#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

#include <optional>

using namespace VoicePanelParts;

namespace {

template <typename Call>
void withActions(Call &&call)
{
    Views::notify<VoicePanelActions>(call);
}

} // namespace

// ------------------------------------------------------------ mouse

int Voice_Class::FindControl(int x, int y) const
{
    // Envelopes are tested first and so win over a parameter control that overlaps them. The
    // comparisons are strict: with Left at 100 the first column that hits is 101. The result is a
    // parameter offset, EnvelopeCodes plus the envelope's index, or -1.
    for (size_t i = 0; i < EnvC.size(); ++i) {
        const EnvClassV &e = *EnvC[i];
        if (e.Left < x && x < e.Left + EnvClassV::HitWidth && e.Top < y && y < e.Top + EnvClassV::HitHeight)
            return EnvelopeCodes + static_cast<int>(i);
    }
    // Offsets without a control are passed over, so a returned offset has a control behind it and
    // callers dereference it without a check.
    for (int i = 0; i < ControlCount; ++i)
        if (const KvrCon *c = control(i); c && c->IsMe(x, y))
            return i;
    return -1;
}

// Works in unscaled panel coordinates and notes in Cur_Cnt what was pressed; drag and release go
// by that code and not by what lies under the pointer later. The tests run in a fixed order, so
// where areas overlap the earlier kind wins. The result tells mousePressEvent whether to accept
// the event.
bool Voice_Class::E_MouseDown(int x, int y, bool contextual)
{
    const QPoint p = DrawnScale::unscaledPoint(QPointF(x, y), ScaleWN);
    const int px = p.x();
    const int py = p.y();
    // Cleared first, so that a press on empty ground cannot leave the previous target to be
    // dragged or clicked.
    Cur_Cnt = -1;
    pressedButton_ = -1;
    const int hit = FindControl(px, py);
    if (hit >= 0 && hit < EnvelopeCodes) {
        // Set before the control is asked, and kept even when it answers false, so later moves
        // still reach this control.
        Cur_Cnt = hit;
        KvrCon &c = *control(hit);
        return c.E_MouseDown(*this, L_ID, px - c.Left, py - c.Top, contextual);
    }
    if (hit >= EnvelopeCodes && hit < ButtonCodes) {
        Cur_Cnt = hit;
        EnvClassV &e = *EnvC[static_cast<size_t>(hit - EnvelopeCodes)];
        return e.E_MouseDown(px - e.Left, py - e.Top);
    }
    for (size_t i = 0; i < TBarL.size(); ++i) {
        ButtonClass_V &b = *TBarL[i];
        if (!b.IsMe(px, py))
            continue;
        Cur_Cnt = ButtonCodes + static_cast<int>(i);
        if (b.MenuSet && b.MenuSet(px, py))
            continue;
        // The press only marks the button; its command waits for a release inside it, so sliding
        // off before letting go cancels the click.
        pressedButton_ = static_cast<int>(i);
        TBarL_Paint(static_cast<int>(i));
        return true;
    }
    // The five labels match the range LabelCodes to LabelCodes + 4 that E_MouseUp accepts; both
    // must change together.
    for (size_t i = 0; i <= 4; ++i)
        if (StatT[i]->IsMe(px, py)) {
            Cur_Cnt = LabelCodes + static_cast<int>(i);
            return true;
        }
    for (size_t i = 0; i < SLed.size(); ++i)
        if (SLed[i]->IsMe(px, py)) {
            Cur_Cnt = LedCodes + static_cast<int>(i);
            return true;
        }
    // The LCD leaves Cur_Cnt at -1; its release is recognised by position alone.
    if (LCD_M->IsMe(px, py))
        return LCD_M->MouseDown(px, py);
    // The mode LEDs' rectangle reaches two rows into the zone strip's: a
    // press on the strip's rectangle is the strip's alone.
    if (Zones->IsMe(px, py)) {
        // The picker opens on the press itself, and there is nothing left to do on release.
        ZoneS_Click();
        return false;
    }
    // While the zone strip is hidden, the mode LEDs answer on their whole rectangle.
    if (ParS->IsMe(px, py) && !(Zones->Visible && Zones->area().contains(px, py)))
        ParS->MouseDown(px, py, *this);
    return false;
}

// Only parameter controls and envelopes follow a drag. The pointer may have left the control by
// then, so the relative coordinates can be negative or larger than the control.
void Voice_Class::E_MouseDrag(int x, int y)
{
    const QPoint p = DrawnScale::unscaledPoint(QPointF(x, y), ScaleWN);
    if (Cur_Cnt >= 0 && Cur_Cnt < EnvelopeCodes) {
        if (KvrCon *c = control(Cur_Cnt))
            c->E_MouseDrag(p.x() - c->Left, p.y() - c->Top);
    } else if (Cur_Cnt >= EnvelopeCodes && Cur_Cnt < EnvelopeCodes + 3) {
        EnvClassV &e = *EnvC[static_cast<size_t>(Cur_Cnt - EnvelopeCodes)];
        e.E_MouseDrag(p.x() - e.Left, p.y() - e.Top);
    }
}

// Finishes what E_MouseDown began. Buttons, labels and LEDs act only if the release is still
// inside the pressed one, while an envelope is told wherever the pointer is. Cur_Cnt keeps its
// value until the next press.
void Voice_Class::E_MouseUp(int x, int y)
{
    const QPoint p = DrawnScale::unscaledPoint(QPointF(x, y), ScaleWN);
    const int px = p.x();
    const int py = p.y();
    if (Cur_Cnt >= EnvelopeCodes && Cur_Cnt < EnvelopeCodes + 3) {
        EnvClassV &e = *EnvC[static_cast<size_t>(Cur_Cnt - EnvelopeCodes)];
        e.E_MouseUp(px - e.Left, py - e.Top, *this);
    }
    if (Cur_Cnt >= ButtonCodes && Cur_Cnt < ButtonCodes + static_cast<int>(TBarL.size())) {
        const int index = Cur_Cnt - ButtonCodes;
        // The command may rebuild this very button (a layer switch re-targets
        // the panel): this reference keeps the pressed one alive until the
        // handler is done, and the repaint then draws whichever button stands
        // there now.
        const std::shared_ptr<ButtonClass_V> pressed = TBarL[static_cast<size_t>(index)];
        // Cleared before the command runs, so that a repaint during it no longer finds a pressed
        // button.
        pressedButton_ = -1;
        if (pressed->IsMe(px, py))
            TBarL_Click(pressed->FUNCT);
        TBarL_Paint(index);
        // The button now at this index may stand elsewhere, so the area of the pressed one is
        // repainted as well.
        repaintArea(buttonArea(*pressed));
        return;
    }
    if (Cur_Cnt >= LabelCodes && Cur_Cnt <= LabelCodes + 4) {
        const int index = Cur_Cnt - LabelCodes;
        // Holds the label alive in case its command replaces the panel's labels.
        const std::shared_ptr<LabelClass_V> pressed = StatT[static_cast<size_t>(index)];
        if (pressed->IsMe(px, py))
            StatT_Click(index);
    }
    if (Cur_Cnt >= LedCodes && Cur_Cnt < LedCodes + 4) {
        const int index = Cur_Cnt - LedCodes;
        if (SLed[static_cast<size_t>(index)]->IsMe(px, py))
            SLed_Click(index);
    }
    // Cur_Cnt is not consulted, so any release over the LCD that gets this far is passed on, and
    // MouseUp names the field to act on.
    if (LCD_M->IsMe(px, py))
        LCD_M_Click(LCD_M->MouseUp(px, py));
}

// Goes by the control under the pointer and leaves Cur_Cnt alone, so a wheel turn does not change
// the target of a running drag. Envelopes do not take the wheel and give false.
bool Voice_Class::E_MouseWheel(int x, int y, int deltaX, int deltaY)
{
    const QPoint p = DrawnScale::unscaledPoint(QPointF(x, y), ScaleWN);
    const int hit = FindControl(p.x(), p.y());
    if (hit >= 0 && hit < EnvelopeCodes) {
        KvrCon &c = *control(hit);
        return c.E_MouseWheel(L_ID, p.x() - c.Left, p.y() - c.Top, deltaX, deltaY);
    }
    return false;
}

// In multi mode, entering a panel requests the program edit buffer; in other modes it does
// nothing.
void Voice_Class::E_MouseEnter()
{
    if (Program_Module::Rodev_Mode == Program_Module::ModeMulti)
        withActions([](VoicePanelActions &a) { a.Access(404, 0, 0); });
}

void Voice_Class::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const bool taken = E_MouseDown(static_cast<int>(at.x()), static_cast<int>(at.y()),
                                   ControlEvents::isContextualClick(*event));
    event->setAccepted(taken);
}

void Voice_Class::mouseMoveEvent(QMouseEvent *event)
{
    // Cur_Cnt outlives the release, so without this test a move with no button held could go on
    // turning the last control.
    if (event->buttons() == Qt::NoButton)
        return;
    const QPointF at = event->position();
    E_MouseDrag(static_cast<int>(at.x()), static_cast<int>(at.y()));
}

void Voice_Class::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    E_MouseUp(static_cast<int>(at.x()), static_cast<int>(at.y()));
}

void Voice_Class::wheelEvent(QWheelEvent *event)
{
    const QPointF at = event->position();
    const bool handled = E_MouseWheel(static_cast<int>(at.x()), static_cast<int>(at.y()),
                                      ControlEvents::wheelDeltaX(*event), ControlEvents::wheelDeltaY(*event));
    // Qt offers an ignored wheel event to the parent widget, so turns that no control takes can
    // still scroll what surrounds the panel.
    event->setAccepted(handled);
}

void Voice_Class::enterEvent(QEnterEvent *)
{
    E_MouseEnter();
}

std::optional<int> Voice_Class::popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft)
{
    return ValueMenus::exec(menu, screenTopLeft);
}

QPoint Voice_Class::pointerScreenPosition() const
{
    return QCursor::pos();
}

QRect Voice_Class::windowGeometry() const
{
    // Gives the top-level window in screen coordinates, without its frame; ZoneS_Click places the
    // picker from it.
    return window()->geometry();
}

// ------------------------------------------------------------ commands

void Voice_Class::TBarL_Click(int code)
{
    // Several codes are offsets from SelectVoice1: SelectVoice1 + 2 becomes Access(901, 2, 0), the
    // third voice. A code not listed is ignored.
    switch (code) {
    case SelectVoice1:
    case SelectVoice1 + 1:
    case SelectVoice1 + 2:
    case SelectVoice1 + 3:
        withActions([&](VoicePanelActions &a) { a.Access(901, code - SelectVoice1, 0); });
        break;
    case SelectLayerA:
        withActions([](VoicePanelActions &a) { a.Access(900, 0, 0); });
        break;
    case SelectLayerB:
        withActions([](VoicePanelActions &a) { a.Access(900, 1, 0); });
        break;
    case PushItOn:
        PushItMode(true);
        break;
    case PushItOff:
        PushItMode(false);
        break;
    case SwitchPage:
        withActions([](VoicePanelActions &a) { a.SwitchPanels(); });
        break;
    case ToggleView: {
        // The target view is worked out before the call, because the switch may change H_O_R.
        const bool compact = !H_O_R;
        withActions([&](VoicePanelActions &a) { a.Switch_View(compact); });
        break;
    }
    default:
        break;
    }
}

// The caller must pass an index from 0 to 3; it is not checked here. A hidden or disabled LED
// ignores the click.
void Voice_Class::SLed_Click(int index)
{
    LedClass_V &l = *SLed[static_cast<size_t>(index)];
    if (!l.Visible || !l.Enabled)
        return;
    // Every LED that shows the link follows, the sequencer page's too.
    Program_Module::setLink(index, !Program_Module::SyncV[static_cast<size_t>(index)]);
    // Shows the state read back from the shared link, not the value that was asked for.
    l.SetValue(Program_Module::SyncV[static_cast<size_t>(index)], *this);
}

void Voice_Class::StatT_Click(int index)
{
    const int part = CHANX;
    // Label 1 renames and label 2 opens the category menu; the other labels do nothing when
    // clicked.
    if (index == 1) {
        if (layerPanel())
            withActions([&](VoicePanelActions &a) { a.Set_RenameP(part); });
        else
            withActions([](VoicePanelActions &a) { a.Set_RenameC(); });
    } else if (index == 2) {
        const QString tag = layerPanel() ? QStringLiteral("ED") : QStringLiteral("CD");
        withActions([&](VoicePanelActions &a) { a.CategoryPop(tag); });
    }
}

void Voice_Class::LCD_M_Click(int field)
{
    if (field != LCDClass_V::NameField && field != LCDClass_V::CategoryField)
        return;
    // Of the combo voice panels only voice 1's answers here, while a layer panel does so for its
    // own program.
    if (!layerPanel() && L_ID != Voice1)
        return;
    const int part = CHANX;
    const bool program = layerPanel();
    if (field == LCDClass_V::NameField) {
        if (program)
            withActions([&](VoicePanelActions &a) { a.Set_RenameP(part); });
        else
            withActions([](VoicePanelActions &a) { a.Set_RenameC(); });
    } else {
        const QString tag = program ? QStringLiteral("ED") : QStringLiteral("CD");
        withActions([&](VoicePanelActions &a) { a.CategoryPop(tag); });
    }
}

void Voice_Class::ZoneS_Click()
{
    // The picker goes 360 left of the strip's left edge and 50 below its bottom. With the window
    // at (400, 100) and a strip at Left 500, Top 60, Height 40, that gives left 540 and top 250.
    const QRect window = windowGeometry();
    const int left = window.left() + Zones->Left - 360;
    const int top = window.top() + Zones->Top + Zones->Height + 50;
    Views::notify<SplitPointPickerView>([&](SplitPointPickerView &picker) { picker.ShowMe(SplitPoint, left, top); });
}
