/*
 * Turns typed characters into MIDI messages. For a note key, PlayNoteON sends a note-on, marks the
 * key in notes, stores what it sent and starts the release timer; other keys silence everything or
 * change octave or velocity. PlayNoteOff, reached from the release through the object that install
 * registers, clears the mark and sends the note-off from that stored record.
 */
#include "midi/Key_Piano_Module.h"

#include "core/ViewRegistry.h"
#include "midi/MidiSenders.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/VPianoView.h"

#include <array>

namespace Key_Piano_Module {

namespace {

constexpr int AllNotesOff = 123;
constexpr int HighestOctave = 120;
constexpr int Space = 32;

// What the note-on of a key sent, so that its note-off goes to the same place.
struct SentNote
{
    int note = 0;
    int channel = 0;
    int velocity = 0;
};
// Runs parallel to notes under the same index; an entry counts only while notes is nonzero for
// that key.
std::array<SentNote, std::tuple_size_v<decltype(notes)>> sent;

void showStatus(const QString &text)
{
    Views::notify<KeyStatusPopupView>([&](KeyStatusPopupView &popup) { popup.showStatus(text); });
}

void showOctave()
{
    // An octave of 36 gives 36 / 12 - 2, shown as 1; 0 is shown as -2.
    showStatus(QStringLiteral("Octave %1").arg(octave / 12 - 2));
}

void showVelocity()
{
    showStatus(QStringLiteral("Note Velocity: %1").arg(MIDIVolume));
}

void lightKey(int note, bool on)
{
    if (VPiano_Win <= 0)
        return;
    Views::notify<VPianoKeysView>([&](VPianoKeysView &piano) {
        if (on)
            piano.NoteON(note);
        else
            piano.NoteOFF(note);
    });
}

struct NoteOffOfKeys : ComputerKeyNoteOff
{
    void PlayNoteOff(int asciiCode) override { Key_Piano_Module::PlayNoteOff(asciiCode); }
};

} // namespace

int semitoneOfKey(int code)
{
    switch (code) {
    case 'z':
        return 0;
    case 's':
        return 1;
    case 'x':
        return 2;
    case 'd':
        return 3;
    case 'c':
        return 4;
    case 'v':
        return 5;
    case 'g':
        return 6;
    case 'b':
        return 7;
    case 'h':
        return 8;
    case 'n':
        return 9;
    case 'j':
        return 10;
    case 'm':
        return 11;
    default:
        return -1;
    }
}

bool isNoteKey(int code)
{
    return semitoneOfKey(code) >= 0 || code == 'o' || code == 'p' || code == 'u' || code == 'i' || code == Space;
}

void PlayNoteON(const QString &key)
{
    if (key.isEmpty())
        return;
    const int code = key.at(0).unicode();
    if (code == Space) {
        Set_Silence();
        return;
    }
    const int semitone = semitoneOfKey(code);
    if (semitone >= 0) {
        // A held key repeats: its note already sounds.
        auto &flag = notes[static_cast<size_t>(code)];
        const int note = semitone + octave;
        if (flag != 0 || note > HighestNote)
            return;
        const SentNote on{note, MIDI_Module::currentPartChannel(), MIDIVolume};
        MIDI_Module::Send_CC(true, NoteOnStatus + on.channel, on.note, on.velocity);
        flag = 1;
        sent[static_cast<size_t>(code)] = on;
        lightKey(note, true);
        NoteReleaseTimer::start();
        return;
    }
    switch (code) {
    case 'o':
        if (octave > 0)
            octave -= 12;
        showOctave();
        break;
    case 'p':
        // 108 is below 115 and moves to 120, where it stops. There h (8) would be note 128, so the
        // keys from h up send nothing.
        if (octave < HighestOctave - 5)
            octave += 12;
        showOctave();
        break;
    case 'u':
        // Starting at 100 in steps of 5, the velocity stays between 0 and 125.
        if (MIDIVolume > 4)
            MIDIVolume -= 5;
        showVelocity();
        break;
    case 'i':
        if (MIDIVolume < 122)
            MIDIVolume += 5;
        showVelocity();
        break;
    default:
        break;
    }
}

void PlayNoteOff(int code)
{
    const int semitone = semitoneOfKey(code);
    if (semitone < 0)
        return;
    auto &flag = notes[static_cast<size_t>(code)];
    const bool sounding = flag != 0;
    flag = 0;
    // A key with no recorded note-on still sends a note-off, built from the present octave, part
    // and velocity.
    const SentNote off = sounding ? sent[static_cast<size_t>(code)]
                                  : SentNote{semitone + octave, MIDI_Module::currentPartChannel(), MIDIVolume};
    if (off.note > HighestNote)
        return;
    MIDI_Module::Send_CC(true, NoteOffStatus + off.channel, off.note, off.velocity);
    lightKey(off.note, false);
}

// Leaves notes untouched: a key held through the silence does not sound again by repeating, and
// its note-off is still sent on release.
void Set_Silence()
{
    for (int channel = 0; channel < 16; ++channel)
        MIDI_Module::Send_CC(true, ControlChangeStatus + channel, AllNotesOff, 0);
}

// PlayNoteOff clears each mark, so a second call sends nothing.
void releaseSoundingNotes()
{
    for (int code = 0; code < static_cast<int>(notes.size()); ++code) {
        if (notes[static_cast<size_t>(code)] != 0)
            PlayNoteOff(code);
    }
}

void install()
{
    // Static, so the registered pointer stays valid after install returns.
    static NoteOffOfKeys noteOff;
    static Views::Registration<ComputerKeyNoteOff> registration;
    registration.reset(&noteOff);
}

} // namespace Key_Piano_Module
