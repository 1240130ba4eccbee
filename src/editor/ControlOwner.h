#pragma once

// The canvas that owns drawn controls: a voice panel, the sequencer page, or
// in the tests a small host canvas.
//
// A drawn control (KvrCon, EnvClassV, LabelClass_V, LedClass_V, ParaLedClass_V,
// ZoneKeyClass_V) is a plain object with no window area of its own. Its owner
// canvas keeps it, and:
// - hit-tests it in unscaled coordinates (DrawnScale::unscaledPoint of the
//   mouse position), strictly inside its rectangle (IsMe), and hands it the
//   press, the drags (only after the press answered true), the release where
//   the class takes one, and wheel turns, relative to the control's top-left
//   corner where the class says so;
// - paints it in paintEvent at the owner's scale (ImageG / Paint /
//   ParEnvel), in the order the owner's layout gives;
// - when a control's look changed (a value set from the record, a click on
//   an LED, a released envelope point), repaints that area: the control asks
//   through repaintArea, or, for KvrCon::SetValue, the owner repaints the
//   control's bounds() when SetValue answered true.
// Controls never write a record: a user's edit leaves a control through
// Program_Module::PRG_Parameter, whose refresh reaches the owner's parameter
// view, which sets the value on the control of that offset.

#include <QPoint>
#include <QRect>

#include <optional>

struct ValueMenuItem;

class ControlOwner
{
public:
    virtual ~ControlOwner() = default;

    // The owner's zoom factor: 1 for the editor's panels, 0.40 for the
    // sequencer page's small panel.
    virtual float ownerScale() const = 0;

    // The look of `unscaledArea` (the owner's unscaled pixels) changed: the
    // owner updates DrawnScale::scaledRect(unscaledArea, ownerScale()).
    virtual void repaintArea(const QRect &unscaledArea) = 0;

    // Pops `menu` up with its top-left corner at the screen point and waits
    // for the user: the tag of the chosen leaf, or nothing when the menu was
    // dismissed. A widget owner answers with ValueMenus::exec.
    virtual std::optional<int> popUpMenu(const ValueMenuItem &menu, QPoint screenTopLeft) = 0;

    // The pointer's position on the screen (QCursor::pos() for a widget).
    virtual QPoint pointerScreenPosition() const = 0;

    // The screen geometry of the window that holds the owner (the editor
    // window): its left, top and width place the keyboard picker.
    virtual QRect windowGeometry() const = 0;
};
