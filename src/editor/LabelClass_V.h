#pragma once

// A text label drawn into its owner canvas (ControlOwner.h): it has no window
// area of its own and does not act on a click; the owner asks IsMe and
// decides. The owner writes Caption and Visible directly and then repaints
// area(). A label without HasBackColor paints only its text, so restoring the
// background under an old text is the owner's paint.

#include <QRect>
#include <QString>

class QPainter;

class LabelClass_V
{
public:
    int Width = 0;
    int Height = 0;
    int Top = 0;
    bool Visible = false;
    int TextSize = 0;   // at scale 1; also fixes the baseline
    int TextColor = 0;  // 0xRRGGBB
    bool Bold = false;
    QString Caption;
    int Left = 0;       // left edge and start of the text
    int BackColor = 0;  // 0xRRGGBB, with HasBackColor
    bool HasBackColor = false;

    void Constructor(int Left_, int Top_, int Width_, int Height_, const QString &Caption_, int TextSize_,
                     int TextColor_, int BackColor_, bool HasBackColor_, bool Bold_, bool Visible_);
    // Draws the label at the owner's scale: the rectangle filled with
    // BackColor when HasBackColor, then the text from Left with its baseline
    // a quarter of the text size above the bottom edge.
    void Paint(QPainter &g, float s) const;
    // Visible and strictly inside the rectangle.
    bool IsMe(int x, int y) const;
    QRect area() const { return {Left, Top, Width, Height}; }
};
