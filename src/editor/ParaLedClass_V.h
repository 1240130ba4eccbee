#pragma once

// The layer-mode selector of a program-layer panel: two LEDs captioned
// "Stack A/B" (mode 1) and "Split A/B" (mode 2), drawn into the owner panel
// (ControlOwner.h). It shows the program's A/B mode, parameter 100, kept with
// layer A: 0 both off, 1 stack, 2 split. A click on an LED turns its mode on,
// or off again, and sends the new mode as parameter 100 (on the panels of
// both layers). SetValue shows a mode from the record and never sends.

#include <QRect>

class ControlOwner;
class QPainter;

class ParaLedClass_V
{
public:
    static constexpr int ModeParameter = 100;

    int Value = 0;  // the mode shown
    int mValue = 0; // the mode last drawn by SetValue
    int Left = 0;
    int Top = 0;
    bool Visible = false;
    int Height = 0; // the clickable rectangle
    int Width = 0;

    void Constructor(int Left_, int Top_, int Width_, int Height_, bool Visible_);
    bool IsMe(int x, int y) const;
    // A press at unscaled panel (x, y): in the LED column, the upper LED
    // (0 to 20 pixels below Top) toggles stack, the lower one (21 to 40)
    // split; the LEDs repaint and the mode is sent.
    void MouseDown(int x, int y, ControlOwner &owner);
    // A mode from the record: stored; a new mode (0 or more) repaints.
    void SetValue(int value, ControlOwner &owner);
    // Captions, then LEDs, at the owner's scale; nothing when not visible.
    void Paint(QPainter &g, float scale) const;
    void Caption(QPainter &g, float scale) const;
    void Leds(QPainter &g, float scale) const;
    // Sends Value as parameter 100 for the current part.
    void ValueChanged() const;
    // Where the two LEDs are drawn, unscaled.
    QRect ledsArea() const;
};
