#include "app/StartWindow.h"
#include "core/Stores.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "piano/KeyPianoState.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Rodev"));
    QCoreApplication::setApplicationName(QStringLiteral("Rodev"));

    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    Program_Module::openEditBuffers();
    Declarations::buildQHEAD();
    // Opens the MIDI ports, reconnecting those saved in kvrmidT4.ini by name.
    MIDI_OSX_Module::Initialize_MIDI_OSX();

    StartWindow window;
    window.show();
    const int code = app.exec();

    // Saves the chosen ports to kvrmidT4.ini and closes the MIDI ports.
    MIDI_OSX_Module::KillMIDI_OSX();
    MIDI_OSX_Module::releaseBackend();
    return code;
}
