#pragma once

// Notes played from the computer keyboard. The two rows of letters form one
// octave (z s x d c v g b h n j m: C to B); o and p move the octave, u and i
// the velocity (each change shown for a second in the pop-up StatWin), and
// the space bar sends all-notes-off on every channel. The windows that play
// hand their note keys to PlayNoteON (NoteKeys); the note release
// (NoteReleaseTimer) finds the released keys and calls PlayNoteOff.
//
// A key remembers the note, channel and velocity of the note-on it sent; its
// note-off goes there, whatever the octave, the velocity or the part became
// while it was held.

#include "midi/KeyPianoState.h"

#include <QString>

// The pop-up that shows an octave or velocity change (StatWin), registered
// by the window layer: shows the text and closes itself a second after the
// last change.
struct KeyStatusPopupView
{
    virtual ~KeyStatusPopupView() = default;
    virtual void showStatus(const QString &text) = 0;
};

namespace Key_Piano_Module {

// The messages the piano sends: status bytes for channel 1 (the channel is
// added), and the highest note.
inline constexpr int NoteOnStatus = 0x90;
inline constexpr int NoteOffStatus = 0x80;
inline constexpr int ControlChangeStatus = 0xB0;
inline constexpr int PitchBendStatus = 0xE0;
inline constexpr int HighestNote = 127;

// Handles one typed key (the key text of a key-down event).
void PlayNoteON(const QString &key);
// Ends the note of the key with that character code; a code that is no note
// key does nothing.
void PlayNoteOff(int code);
// Control change 123 (all notes off) on channels 1 to 16.
void Set_Silence();
// Sends the note-off of every computer key whose note sounds (the program is
// quitting or can no longer see the keys).
void releaseSoundingNotes();

// The semitone (0-11) a key code plays, or -1 for a code that is no note key.
int semitoneOfKey(int code);
// True for the keys PlayNoteON answers: the twelve note keys, o and p (the
// octave), u and i (the velocity) and the space bar.
bool isNoteKey(int code);

// Registers PlayNoteOff with the note release. Once at start.
void install();

} // namespace Key_Piano_Module
