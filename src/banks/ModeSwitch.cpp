#include "ModeSwitch.h"

#include "TMAIN.h"

#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "midi/DumpRequests.h"
#include "midi/EditBufferRequest.h"
#include "midi/MidiSenders.h"
#include "midi/MidiViews.h"

namespace Module_Conf {

namespace {

constexpr int MultiModeGlobal = 23;
constexpr int GlobalNrpnBase = 384;

// The synth's "Multi Mode" global parameter. The global settings store takes
// it when registered; otherwise it goes out as NRPN 407 unless GONOT is set.
void multiModeParameter(int value)
{
    if (Views::registered<GlobalParameterHandler>()) {
        Views::notify<GlobalParameterHandler>(
            [value](GlobalParameterHandler &globals) { globals.MAIN_Parameter(MultiModeGlobal, value); });
        return;
    }
    if (!Declarations::GONOT)
        MIDI_Module::Send_NRPN(GlobalNrpnBase + MultiModeGlobal, value);
}

// What the three routines share; they differ only in these values.
void modeRoutine(int mode, int lit)
{
    // The bank browser, where it is made already (it is made after the
    // editor window, and then shows the mode by itself).
    if (TMAIN *browser = TMAIN::current())
        browser->showMode(mode);
    Views::notify<EditorModeView>([lit](EditorModeView &editor) { editor.setModeButtons(lit); });
    Views::notify<AppModeMenuBarView>([mode](AppModeMenuBarView &bars) { bars.installForMode(mode); });
    Views::notify<ModeWindowsView>([mode](ModeWindowsView &windows) { windows.hideForMode(mode); });
    if (mode == Program_Module::ModeMulti)
        Commands::run(405);
    Views::notify<EditorModeView>([mode](EditorModeView &editor) {
        editor.hidePanelsForMode(mode);
        editor.Switch_Panels(0);
    });
}

struct MidiModeSwitch : ModeSwitchHandler
{
    void Switch_Mode(int mode, bool request) override { Module_Conf::Switch_Mode(mode, request); }
};

} // namespace

void Switch_Mode(int mode, bool request)
{
    Program_Module::Rodev_Mode = mode;
    Program_Module::CUR_CHANNEL = 0;
    Program_Module::SyncV = {};
    // Another mode edits another sound.
    Seq_Module::dropFunctionsHistory();
    if (mode == Program_Module::ModeProgram)
        Mode_Prog();
    else if (mode == Program_Module::ModeCombo)
        Mode_Comb();
    else if (mode == Program_Module::ModeMulti)
        Mode_Mult();
    if (request) {
        ZAD_MIDI_Module::Dump_Reqest(Program_Module::Rodev_Mode, 0, 0);
        armEditBufferRequest();
    }
}

void Mode_Prog()
{
    Program_Module::Layer_ID = 0;
    multiModeParameter(0);
    modeRoutine(Program_Module::ModeProgram, 0);
}

void Mode_Comb()
{
    Program_Module::Layer_ID = 0x200;
    multiModeParameter(0);
    modeRoutine(Program_Module::ModeCombo, 1);
}

void Mode_Mult()
{
    multiModeParameter(1);
    modeRoutine(Program_Module::ModeMulti, 2);
}

void install()
{
    static MidiModeSwitch handler;
    static Views::Registration<ModeSwitchHandler> registration;
    registration.reset(&handler);
}

} // namespace Module_Conf
