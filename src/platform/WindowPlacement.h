#pragma once

// Every window opens wholly inside the available area of its screen (the
// screen without its panels and docks): at its own position, at the one it
// had when it was last shown, or where the window manager puts it, moved in
// as little as needed. A window the user moves later stays where it is put.

#include <QRect>

class QWidget;

namespace WindowPlacement {

// Where a window's frame goes in the area: where it is when it fits, else
// moved in as little as needed; a frame larger than the area keeps its left
// or top edge at the area's.
QRect keptInside(const QRect &frame, const QRect &area);

// Moves a window so that its frame lies wholly inside the available area of
// the screen it is on (the screen under its middle).
void keepOnScreen(QWidget *window);

// From now on every window of the application is kept on its screen when it
// opens, and once more when the window manager has placed it. Once at start.
void install();

} // namespace WindowPlacement
