#include "piano/VirtualPiano.h"

#include "core/ViewRegistry.h"
#include "midi/VPianoView.h"
#include "piano/GrandPiano_Class.h"
#include "piano/Key_Piano_Module.h"
#include "piano/NoteKeys.h"
#include "piano/StatWin.h"
#include "piano/VPiano.h"

#include <QColor>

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
    static TypedKeys keys;
    static Views::Registration<ComputerKeyNotesView> registration;
    registration.reset(&keys);
    Key_Piano_Module::install();
    StatWin::install();
    VPiano::install();
    SeqEdit::makeKeyboard = stepEntryKeyboard;
}

SeqEdit::HostedKeyboard stepEntryKeyboard(SeqEdit &window)
{
    auto *keys = new GrandPiano_Class;
    keys->setObjectName(QStringLiteral("GrandP"));
    keys->DragMe = false;
    keys->Backcolor = QColor(41, 41, 41);
    QObject::connect(keys, &GrandPiano_Class::Key_ON, &window, &SeqEdit::GrandP_Key_ON);
    QObject::connect(keys, &GrandPiano_Class::Key_OFF, &window, &SeqEdit::GrandP_Key_OFF);
    return {keys, [keys](int key, bool lit) {
                if (lit)
                    keys->PaintKeyDN(key);
                else
                    keys->PaintKeyUP(key);
            }};
}

void releaseSoundingNotes()
{
    Key_Piano_Module::releaseSoundingNotes();
    VPiano::releaseMouseNotes();
}

} // namespace VirtualPiano
