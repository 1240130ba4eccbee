#include "piano/VirtualPiano.h"

#include "core/ViewRegistry.h"
#include "piano/GrandPiano_Class.h"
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
