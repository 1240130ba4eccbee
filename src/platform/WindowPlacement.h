#pragma once

// Every window opens wholly inside the available area of its screen (the
// screen without its panels and docks): at its own position, at the one it
// had when it was last shown, or where the window manager puts it, moved in
// as little as needed, and made smaller where it is larger than the area and
// can be. A window the user moves later stays where it is put.

#include <QRect>
#include <QSize>

class QWidget;

namespace WindowPlacement {

// Where a window's frame goes in the area: where it is when it fits, else
// moved in as little as needed; a frame larger than the area is made as
// small as the area, but not smaller than `smallest`, and one that cannot
// be made small enough keeps its left or top edge at the area's.
QRect keptInside(const QRect &frame, const QSize &smallest, const QRect &area);

// Moves a window (and makes it smaller where it must and can be) so that its
// frame lies wholly inside the area, or inside the available area of the
// screen it is on (the screen under its middle).
void keepInside(QWidget *window, const QRect &area);
void keepOnScreen(QWidget *window);

// From now on every window of the application is kept on its screen when it
// opens, and again while the window manager places it: until it is on the
// screen and for a moment after, however long the program took to get
// there. Once at start.
void install();

} // namespace WindowPlacement
