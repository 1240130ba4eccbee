/*
 * Joins the piano's parts for start-up and shut-down: install() registers the object that hands
 * typed characters on as notes, then installs the note module, the pop-up and the window;
 * releaseSoundingNotes() ends typed notes before mouse notes.
 */
#include "piano/VirtualPiano.h"

#include "controls/NoteKeys.h"
#include "core/ViewRegistry.h"
#include "midi/Key_Piano_Module.h"
#include "midi/VPianoView.h"
#include "piano/StatWin.h"
#include "piano/VPiano.h"

namespace VirtualPiano {

namespace {

// The note keys of the windows that play (NoteKeys) come here.
struct TypedKeys : ComputerKeyNotesView
{
    void PlayNoteON(int asciiCode) override
    {
        if (typingIntoText())
            return;
        Key_Piano_Module::PlayNoteON(QString(QChar(asciiCode)));
    }
};

} // namespace

bool typingIntoText()
{
    return NoteKeys::typingIntoText();
}

void install()
{
    // Both are static so that they outlive this call.
    static TypedKeys keys;
    static Views::Registration<ComputerKeyNotesView> registration;
    registration.reset(&keys);
    Key_Piano_Module::install();
    StatWin::install();
    VPiano::install();
}

void releaseSoundingNotes()
{
    Key_Piano_Module::releaseSoundingNotes();
    VPiano::releaseMouseNotes();
}

} // namespace VirtualPiano
