#pragma once

// What the backgrounds of the voice panels and the sequencer page are made
// of: the dark ringed backdrop and the section plates. The routines paint
// into a painter the caller hands in or return a new picture.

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

} // namespace Par_Module
