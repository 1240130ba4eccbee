#pragma once

// The program reset (ProgramReset.h) of a test program with windows: the
// windows made once are destroyed and forgotten and the flags and hooks of
// the windows' modules put back first, then the rest of the program.

namespace TestSupport {

void resetProgramAndWindows();

// The main of a test program with windows calls this before its tests run.
void resetProgramAndWindowsBeforeEachTest();

} // namespace TestSupport
