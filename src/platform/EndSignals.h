#pragma once

// The signals that end a program from outside: SIGTERM (a logout or a
// shutdown sends it), SIGHUP (the terminal went) and SIGINT (Ctrl+C). Their
// handler does nothing but write the signal's number into a pipe; the event
// loop reads it and calls the program's own handler on the GUI thread, where
// everything may be done. Where the system has no such signals nothing is
// installed.

#include <functional>

#include <QString>

namespace EndSignals {

// Catches the three signals from now on; `ended` is called once for each
// signal that arrived (a later install replaces it). Needs the application
// object.
void install(std::function<void(int signal)> ended);

// "SIGTERM", "SIGHUP", "SIGINT", or the number.
QString name(int signal);

} // namespace EndSignals
