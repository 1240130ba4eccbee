#include "app/StartWindow.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/FileTypes.h"
#include "files/gui/QtFileDialogs.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "piano/KeyPianoState.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FileTypes::_Initialize();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rodev"));

    QtFileDialogs fileDialogs;
    Views::registerView<FileDialogs>(&fileDialogs);

    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    Program_Module::openEditBuffers();
    Declarations::LoadLabels();
    MapModule::MphPam();
    Declarations::findAppPrefPath();
    Declarations::buildQHEAD();
    // Opens the MIDI ports, reconnecting those saved in kvrmidT4.ini by name.
    MIDI_OSX_Module::Initialize_MIDI_OSX();

    StartWindow window;
    window.show();
    const int code = app.exec();

    // Saves the chosen ports to kvrmidT4.ini and closes the MIDI ports.
    MIDI_OSX_Module::KillMIDI_OSX();
    MIDI_OSX_Module::releaseBackend();
    Views::unregisterView<FileDialogs>(&fileDialogs);
    return code;
}
