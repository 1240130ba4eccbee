#pragma once

// The virtual piano's share of start-up and shut-down: notes from the
// computer keyboard in every window that hands its keys over, their release,
// the octave and velocity pop-up and the V-Piano window.

namespace VirtualPiano {

// Registers the computer-keyboard notes, their release and the pop-up. Once
// at start.
void install();

// Sends the note-off of every note that the computer keyboard or the mouse
// on the V-Piano holds. The program is quitting: the ports close next.
void releaseSoundingNotes();

// True while the keyboard types into a text field (a name, a file name): its
// keys then play no note.
bool typingIntoText();

} // namespace VirtualPiano
