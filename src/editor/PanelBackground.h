#pragma once

// The voice panels' background: the dark ringed backdrop and the section
// plates (PanelLayouts.h lists where they stand). The routines paint into a
// painter the caller hands in or return a new picture; the panels draw the
// cached result of a whole background, made once per layout and scale.

#include <QImage>
#include <QString>

class QPainter;

namespace Par_Module {

// A section plate of width x height: the dark inside, a two-pixel light
// frame, the four corner pictures and the caption at the top left (none when
// empty).
QImage PunchSkinX(const QString &caption, int width, int height);

// The ringed backdrop for a background of width x height at scale s. Above
// 0.80 the scale is not applied; at 0.80 or below the fill and the rings are
// scaled and the backdrop gets a frame.
void MakeCircles(QPainter &g, int width, int height, float s);

// The compact strip's whole background, 4840 x 172, at natural size.
void Back_HOR(QPainter &g);
// The full panel's whole background for width x height at scale s: exactly
// 1 draws at natural size with the two top edge lines, any other scale
// scales every plate and draws no edge line.
void Back_VER(QPainter &g, int width, int height, float s);

// The whole background a panel paints first, made once per layout and
// scale and kept: the strip (whatever the scale) or the full panel at s.
const QImage &panelBackground(bool strip, float s);

} // namespace Par_Module
