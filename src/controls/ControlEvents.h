#pragma once

// How the controls take the mouse, the wheel and the arrow keys: the drawn
// controls of the voice panels and the sequencer page, and the value strips
// of ordinary windows alike.

#include <QString>

#include <vector>

class QMouseEvent;
class QWheelEvent;

namespace ControlEvents {

// A press that asks for a context menu: the secondary button, or on macOS a
// click with the Control key held.
bool isContextualClick(const QMouseEvent &event);

// A wheel turn as the controls count it: +1 scrolled down (towards the user),
// -1 up, 0 no vertical turn; the same for the horizontal turn (+1 right).
int wheelDeltaY(const QWheelEvent &event);
int wheelDeltaX(const QWheelEvent &event);

// The arrow keys as the controls' key handlers take them: the text of one
// character, 28 left, 29 right, 30 up, 31 down; any other key the empty text.
QString arrowKeyText(int qtKey);

// The step a key (as text) makes on a control: -1 for left and up, +1 for
// right and down, 0 for any other key.
int arrowKeyStep(const QString &key);

// The step a wheel turn makes on a control: the user's wheel step
// (ControlPreferences::wheelStep) scrolled down, against it scrolled up, 0
// without a vertical turn.
int wheelStep(int deltaY);

// Where a control shows a stored value, and where a step or a drag of it
// starts: the value itself within min..max (max taken as no less than min),
// a value outside the range (as the synth or a file may hold) at the nearer
// end. The stored value itself is kept until the user moves the control.
int nearestInRange(int value, int min, int max);

// Where a step (+1 up, -1 down) of a control that offers a list of values
// (a value menu, a pop-up) goes from the value it holds: the next listed
// value in the step's direction, past any value the list leaves out; from a
// value beyond the list (as the synth or a file may hold), either way, the
// nearer end of the list. At an end a step outward keeps the value held.
// `listed` is in ascending order; an empty list keeps the value held.
int nextListed(int value, int step, const std::vector<int> &listed);

} // namespace ControlEvents
