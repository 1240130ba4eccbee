/*
 * Puts the state that code without windows keeps back to its values before start-up, calling each
 * owning module's initialiser in turn and resetting the three values defined here along the way.
 */
#include "ShellState.h"
#include "Recovery.h"

#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "files/FileDialogs.h"
#include "files/Libraries.h"
#include "files/PreferenceFile.h"
#include "files/SettingsFile.h"
#include "midi/KeyPianoState.h"
#include "midi/MidiState.h"
#include "dialogs/MessageQuestion.h"

namespace Declarations {
QString NL;
bool MACX = false;
QString App_App_Path;
} // namespace Declarations

namespace Shell {

void initializeShellState()
{
    Declarations::NL.clear();
    Declarations::MACX = false;
    Declarations::App_App_Path.clear();
}

void initializeStores()
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    Pref_Module::initialize();
    ZZZZZ::initializeSettings();
    ZAD_Format::newQueue();
    initializeShellState();
    // Set after Declaration_Module::initialize(), so this value stands whatever that call left.
    Declaration_Module::OKSelect = 0;
    PRG_Lib_Module::CatLabel = {};
    PRG_Lib_Module::initialize();
    CMB_Lib_Module::initialize();
    Recovery::initialize();
    // Process-wide switch, put back so that a setting from earlier use does not carry over.
    FileDialogCalls::setNothingAsked(false);
}

} // namespace Shell
