#pragma once

// A sound's name as the program shows it. A name is 16 bytes from the synth
// or a file and is kept, saved and sent byte for byte; only what the screen
// shows of it follows the one rule here, wherever a name is listed or shown:
// the bank lists and managers, phantom banks, libraries, snapshots, the
// genetics and morph lists, templates, the Patch View, the LCDs, menus,
// fields and messages.
//
// Other text from outside that is shown on one line (a MIDI port's name as
// the service gives it, a file's name or path, a category's name) follows
// the same rule; it too is kept and used as it is.

#include <QByteArray>
#include <QString>

namespace RecordNames {

// The name on one line, each byte as its Latin-1 character; a byte whose
// character draws nothing or moves the text (the controls 00-1F and 7F-9F,
// and the soft hyphen AD) shows as a blank. The blanks that pad a name stay.
QString shown(const QByteArray &name);

// The same for a text: each control (00-1F, 7F-9F), line or paragraph
// separator (U+2028, U+2029) and soft hyphen shows as a blank, so that the
// text stays on one line; every other character stays as it is.
QString shown(const QString &text);

} // namespace RecordNames
