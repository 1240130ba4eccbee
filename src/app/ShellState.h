#pragma once

// Module-level values that the application's start-up sets once and that
// other code reads for the rest of the run.

#include <QString>

namespace Declarations {

// The platform's end-of-line text, for code that builds multi-line text.
extern QString NL;
// The platform flag: set at start and never cleared. Controls that only this
// platform road offers (the window-transparency buttons) show while it is set.
extern bool MACX;
// The folder of the application's executable, ending with the separator;
// files kept beside the application are named by appending their names.
extern QString App_App_Path;

} // namespace Declarations

namespace Shell {

// The values above as they are before start-up: empty and false.
void initializeShellState();

// Every store and state variable that code without windows keeps, at its
// value before start-up, through the owning modules' own initialisers: the
// first step of the application's start-up (App::initializeStores).
void initializeStores();

} // namespace Shell
