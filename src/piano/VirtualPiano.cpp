#include "piano/VirtualPiano.h"

#include "core/ViewRegistry.h"
#include "piano/Key_Piano_Module.h"
#include "piano/StatWin.h"
#include "piano/VPiano.h"
#include "midi/VPianoView.h"

#include <QApplication>
#include <QWidget>

namespace VirtualPiano {

namespace {

// The key-down handlers of the windows hand their keys here.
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
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

void install()
{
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
