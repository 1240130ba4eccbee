#pragma once

// The panels' front-panel look: the dark background with its rings and the
// titled section plates.

#include <QImage>
#include <QString>

class QPainter;

namespace Par_Module {

// A section plate of width x height: dark inside, a light frame two pixels
// wide with rounded corner pieces, the caption (may be empty) at its top left.
QImage PunchSkinX(const QString &caption, int width, int height);

// Paints the background of a panel of natural size width x height into g:
// above scale 0.80 at natural size with 16 double rings; at 0.80 or less
// reduced by the scale, with single rings and a frame.
void MakeCircles(QPainter &g, int width, int height, float scale);

} // namespace Par_Module
