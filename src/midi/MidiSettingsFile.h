#pragma once

#include <QByteArray>
#include <QString>

// The MIDI settings file "kvrmidT4.ini" in the preferences folder: the chosen
// ports and the three MIDI options, nine lines of plain text.
namespace MIDI_Module {

// The file's full path; empty when the preferences folder cannot be named.
QString midiSettingsPath();

// "R" reads the file into the nine variables (a missing file changes
// nothing); "W" rewrites it whole from them, atomically. Any other mode does
// nothing. False when a write failed (the user has been told, and the old
// file is as it was).
bool ReadWriteMIDI(const QString &mode);

// The nine lines "W" writes, and what "R" does with the file's bytes.
QByteArray midiSettingsText();
void readMidiSettingsText(const QByteArray &text);

} // namespace MIDI_Module
