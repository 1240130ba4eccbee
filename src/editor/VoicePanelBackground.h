#pragma once

// The voice panels' whole backgrounds: the ringed backdrop with the section
// plates where PanelLayouts.h lists them.

#include <QImage>

class QPainter;

namespace Par_Module {

// The compact strip's whole background, 4840 x 172, at natural size.
void Back_HOR(QPainter &g);
// The full panel's whole background for width x height at scale s: exactly
// 1 draws at natural size with the two top edge lines, any other scale
// scales every plate and draws no edge line.
void Back_VER(QPainter &g, int width, int height, float s);

// The whole background a panel paints first, straight onto g: the strip
// (whatever the scale) or the full panel at s, each cut to its own area
// (outside it g keeps what it holds).
void paintPanelBackground(QPainter &g, bool strip, float s);

} // namespace Par_Module
