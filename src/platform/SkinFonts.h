#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace Skin {

// The font a layout names ("Arial", "Helvetica", "System", "MS Sans Serif",
// or empty for the system font) as the application's sans font, at a size in
// pixels (the layouts' point sizes are taken as pixels).
QFont font(const QString &family, int pixelSize, bool bold = false, bool italic = false);

// Draws one line of text as QPainter::drawText(baseline, text) does, with
// the painter's font and pen, from a laid-out copy kept for the text, font
// and scale: the skinned controls draw the same texts at every paint, and
// laying them out again each time is most of what their paint costs.
void drawText(QPainter &painter, QPointF baseline, const QString &text);

} // namespace Skin
