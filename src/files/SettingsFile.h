#pragma once

// The settings file "Oskavell.ini": 50 text lines, one value a line, in the
// preferences folder. It keeps the MIDI port numbers, the 24 category names,
// the base MIDI channel, the two patch-name export file names, the note
// velocity and a MIDI driver flag. Read once at start, rewritten whole at quit.
//
// Line  Content
//  1, 2 reserved texts, written back as read
//  3-5  synth input, synth output, keyboard input port numbers
//  6-29 category names 0-23
//  30   base MIDI channel (part 0); parts 1-3 follow it while it is below 13
//  31   Cubase export file name
//  32   Cakewalk export file name
//  33   note velocity
//  34   reserved number
//  35   "1" once the program has said that windows cannot be transparent on
//       this desktop, else empty (older readers ignore the line)
//  36-48 empty
//  49   reserved text, written back as read
//  50   driver flag, "1" or "0"
//
// The same module holds the two whole-file operations other code uses.

#include <QByteArray>
#include <QString>
#include <array>

namespace Declarations {
// The lines of the settings file as last read; line n is sss(n - 1).
extern std::array<QString, 101> sss;
} // namespace Declarations

namespace ZZZZZ {

inline constexpr int SettingsLineCount = 50;
inline constexpr int DefaultVelocity = 100;
inline constexpr int DefaultBaseChannel = 0;
inline const QString SettingsFileName = QStringLiteral("Oskavell.ini");

// The reserved number of line 34, kept from reading to writing.
extern int ReservedNumber;
// Line 35: the user has been told once that windows cannot be transparent
// here ("Couldn't make window transparent"); later starts only log it.
extern bool TransparencyNoticeGiven;

// The user's preferences folder (Declarations::app_pref_path, found and
// created when not yet known), ending with '/'. Settings, preferences, MIDI
// settings and the autosave file live there. The whole-file routines
// Open_File and Save_Settings are in files/WholeFiles.h.
QString preferencesFolder();

// "R" reads the settings file of the preferences folder into sss and the
// stores; "W" rewrites it from the stores and sss. Any other mode does nothing.
// Returns false only when a write failed (error says why).
bool ReadWriteIni(const QString &mode, QString *error = nullptr);

// The same on a file of the caller's choice. readSettings returns false when
// the file could not be opened; then nothing changes.
bool readSettings(const QString &path);
bool writeSettings(const QString &path, QString *error = nullptr);

// The 50 lines the writer produces from the stores and sss.
QByteArray settingsText();
// What readSettings does with the file's bytes.
void readSettingsText(const QByteArray &bytes);

// Empties sss, the reserved number and the notice flag (the state at
// program start).
void initializeSettings();

} // namespace ZZZZZ
