#pragma once

// The program's logging categories. A failure that reaches no user (an
// exception that no handler took, an error of the MIDI service, a programming
// error caught while the program runs) is logged through one of them, with
// what was involved: the bytes, the port or the file.
//
//   qCWarning(lcMidi) << "sending to" << port << "failed:" << message.toHex(' ');
//
// QT_LOGGING_RULES="rodev.*.debug=true" shows everything; warnings show by
// default.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)   // "rodev.app": the application shell
Q_DECLARE_LOGGING_CATEGORY(lcMidi)  // "rodev.midi": the MIDI service and ports
Q_DECLARE_LOGGING_CATEGORY(lcViews) // "rodev.views": registrations of views
