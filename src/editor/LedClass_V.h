#pragma once

// An on/off LED drawn into its owner canvas (ControlOwner.h). A click that
// the owner hands to MouseDown toggles it; the owner then reads mValue and
// stores it where it belongs (the voice panel: the link flag
// Program_Module::SyncV of the LED's index). SetValue shows a state set from
// outside. The LED is drawn 20 x 11 at (Left, Top) whatever Width and Height
// say; those serve the hit test only.

#include <QRect>

class ControlOwner;
class QPainter;

class LedClass_V
{
public:
    bool mValue = false; // lit
    int Height = 0;
    int Top = 0;
    int Left = 0;
    int Width = 0;
    bool Visible = false;
    bool Enabled = true; // a click toggles only an enabled LED

    void Constructor(int Left_, int Top_, int Width_, int Height_, bool Visible_);
    void Paint(QPainter &g, float s) const;
    // Stores the state (also while hidden) and repaints the LED.
    void SetValue(bool value, ControlOwner &owner);
    // A click: a visible, enabled LED flips and repaints; others do nothing.
    void MouseDown(ControlOwner &owner);
    // Visible and strictly inside the hit rectangle; Enabled plays no part.
    bool IsMe(int x, int y) const;
    // Where the LED is drawn, unscaled.
    QRect drawnArea() const;
};
