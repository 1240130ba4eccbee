#pragma once

// The three looks of a skinned button (up, down, hover), shared by the drawn
// button of the panels and the window button.

#include <QString>

class QImage;
class QPainter;

namespace ButtonLook {

enum class Look { Up, Down, Alternate };

struct CaptionStyle
{
    QString caption;
    int textColor = 0;    // 0xRRGGBB, up and down looks
    int altTextColor = 0; // 0xRRGGBB, the alternate look
    bool bold = false;
    int textSize = 0;     // pixels; also fixes the baseline
    int offset = 0;       // > 0: the caption's left edge; else the centring rule
};

// The caption's left edge: offset when above 0; else, at text sizes 10 to 12,
// (width - 6 x characters) / 2 with the fraction dropped; else 0.
int captionLeft(int width, const QString &caption, int textSize, int offset);

struct Edges
{
    bool draw = true;             // false: caption only, over what is there
    bool stretchLeftInUpDown = true; // left edge stretched to the width (up, down)
};

// Draws one look into the area (0, 0, width, height) of painter. icon, when
// given and not null, is drawn centred in place of the caption.
void draw(QPainter &painter, int width, int height, Look look, const CaptionStyle &style, Edges edges,
          const QImage *icon = nullptr);

} // namespace ButtonLook
