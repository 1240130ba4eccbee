#pragma once

// The split-zone strip of a program-layer panel: a miniature keyboard of the
// 128 keys, drawn into the owner panel (ControlOwner.h), on which the keys
// KeyL to KeyR show bright and the rest dark; a key beyond 0-127 shows at
// the strip's nearer end. It edits nothing: a click on it makes the panel
// open the split-point picker. Always 269 x 18, 25 pixels an octave.

#include <QRect>
#include <QString>

class ControlOwner;
class QPainter;

class ZoneKeyClass_V
{
public:
    int KeyL = 0;
    int KeyR = 0;
    int mValueR = 0;
    int mValueL = 0;
    QString LorR;
    int Width = 0;  // 269, whatever the constructor is given
    int Height = 0; // 18
    int Top = 0;
    int Left = 0;
    bool Visible = false;

    void Constructor(int Left_, int Top_, int Width_, int Height_, bool Visible_);
    // Sets the zone; a visible strip repaints.
    void Set_KeyZone(int keyL, int keyR, ControlOwner &owner);
    void Paint(QPainter &g, float scale) const;
    bool IsMe(int x, int y) const;
    QRect area() const { return {Left, Top, Width, Height}; }

    // The strip's x of a key's left edge and of its right edge: columns
    // leftEdge(KeyL) to rightEdge(KeyR) - 1 show bright.
    static int leftEdge(int key);
    static int rightEdge(int key);
};
