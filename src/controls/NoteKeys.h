#pragma once

// The computer keyboard's note keys in the windows that play them. A window
// hands itself over once; from then on a note key (z s x d c v g b h n j m,
// o p u i and the space bar) typed anywhere in it goes to the notes
// (ComputerKeyNotesView), whichever of its controls has the focus, and goes
// no further: a list does not take it for its keyboard search, nor a button
// the space bar for a press. Other keys reach the controls as before, and a
// field that takes typed text types every key and plays nothing. Windows of
// their own that open from the window (menus, pop-up lists, message boxes)
// keep their keys.

class QWidget;

namespace NoteKeys {

// The note keys play wherever the focus is in the window, also in controls
// added to it later. Once, when the window is made.
void playIn(QWidget *window);

// True while the focus is in a field that takes typed text (a name, a
// number, a list cell being edited). A list that merely has the focus takes
// no text.
bool typingIntoText();

} // namespace NoteKeys
