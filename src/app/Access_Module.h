#pragma once

// The command router: the one place where menus, the editor's toolbar, the
// bank windows and panel buttons turn a numeric command code into an action.
// Codes come in hundreds: 200s save to a file, 300s load from a file, 400s
// receive or request from the synth, 500s open a tool window, 600s send to the
// synth, 700s write to a synth slot, 800 snapshot, 900s switch layer or
// voice, 1100 copy, 1200 paste, 1300 initialise, 1400 rename.
//
// A code that exists for programs and combos alike runs the program variant
// in program mode (48), the combo variant in combo mode (49), and nothing in
// multi mode (100). The router keeps no state, shows no message and returns
// nothing; what the user sees comes from the operation it starts.
//
// The windows and operations that the router reaches are registered by the
// code that owns them (dialogs/Commands.h). Until one is registered, its codes
// do nothing. Windows below the application reach the router itself through
// Commands::run.

#include "dialogs/Commands.h"

namespace Access_Module {

// Runs the command `code` with its argument: a program bank 0-3 for 403, 604
// and the program variants of 205 and 301; the combo bank (0) for the combo
// variants of 205 and 301; a layer 0-1 for 900; a combo voice 0-3 for 901.
// Other codes ignore it. `arg2` is accepted and never read. An unknown code
// does nothing.
void Access(int code, int arg, int arg2 = 0);

// Registers the router as the CommandRouterView that Commands::run reaches;
// done once at start.
void install();

} // namespace Access_Module
