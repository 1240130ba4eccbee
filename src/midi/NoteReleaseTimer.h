#pragma once

// The release of notes played on the computer keyboard (the MIDI Setup
// window's TimerNote). It lives for the whole run, apart from any window, so
// that closing the MIDI Setup window never leaves a note hanging: every 10 ms
// while it runs it looks at the keys "b" to "z", sends the note-off of each
// flagged key that is up, and switches itself off once none of those keys is
// held.

// Which computer keys are held down; registered by the key-state tracker of
// the windowing layer. With none registered every key counts as up.
struct ComputerKeyState
{
    virtual ~ComputerKeyState() = default;
    // True while the key that types that ASCII character is held down.
    virtual bool TestForAsciiKeyDown(int asciiCode) = 0;
};

// The note-off of a computer key (Key_Piano_Module::PlayNoteOff), registered
// by the virtual piano: sends the note-off of that key's note and sets
// Key_Piano_Module::notes(code) back to 0.
struct ComputerKeyNoteOff
{
    virtual ~ComputerKeyNoteOff() = default;
    virtual void PlayNoteOff(int asciiCode) = 0;
};

namespace NoteReleaseTimer {

constexpr int PeriodMs = 10;
// The keys looked at: ASCII "b" (98) to "z" (122). The twelve note keys
// z s x d c v g b h n j m all lie in this range.
constexpr int FirstKey = 98;
constexpr int LastKey = 122;

// Starts the release in repeating mode; starting it while it runs keeps it
// running. The note-on of a computer key calls this after each note-on.
void start();
// Switches the release off.
void stop();
bool isActive();

// One tick: for each code from FirstKey to LastKey in ascending order, a key
// that is up and whose note sounds (Key_Piano_Module::notes) gets its
// note-off; when none of these keys is down the release switches itself off.
void TimerNote_Action();

} // namespace NoteReleaseTimer
