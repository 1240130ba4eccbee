#pragma once

// Every test starts from the program as a new process has it. A test program
// runs all its tests in one process, so whatever one test leaves behind
// (stores, registered views, window openers, file readers, the MIDI backend,
// windows made once and their flags) would reach the next: the reset puts it
// all back through the modules' own initialisers before each test, before
// the test's fixture is made (so that what the fixture registers stays).
// A program with windows resets them too (WindowsReset.h).

namespace TestSupport {

// Puts the program back as at its start: every registered view, the command
// router's window openers, the file kinds' readers and writers, the MIDI
// backend and its factory, and every module's store and state variable.
void resetProgram();

// Makes `reset` run before every test of the program.
void resetBeforeEachTest(void (*reset)() = resetProgram);

} // namespace TestSupport
