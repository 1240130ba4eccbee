#pragma once

// The virtual piano's share of start-up and shut-down: notes from the
// computer keyboard in every window that hands its keys over, their release,
// the octave and velocity pop-up, the V-Piano window and the step entry
// window's keyboard.

#include "sequencer/SeqEdit.h"

namespace VirtualPiano {

// Registers the computer-keyboard notes, their release, the pop-up and the
// step entry window's keyboard. Once at start.
void install();

// The step entry window's keyboard: the piano keyboard control, without
// dragging; a key pressed enters its note into the selected step, and the
// window lights the keys of the values it writes.
SeqEdit::HostedKeyboard stepEntryKeyboard(SeqEdit &window);

// Sends the note-off of every note that the computer keyboard or the mouse
// on the V-Piano holds. The program is quitting: the ports close next.
void releaseSoundingNotes();

// True while the keyboard types into a text field (a name, a file name): its
// keys then play no note.
bool typingIntoText();

} // namespace VirtualPiano
