#pragma once

// The preference store and its file "t4prf.ini" in the preferences folder:
// 27 lines, six free texts (PrefColor 0-5), then 21 decimal integers
// (Pref_Control 0-20).
//
//   Pref_Control(0): wheel step, 1 ("Scroll Down to Increase values") or -1
//   Pref_Control(1): knob motion, 0 circular, 1 linear (vertical)
//   Pref_Control(2): sequencer start and stop, 0 MIDI song start/stop, 1 sysex
//   Pref_Control(3..20): carried from reading to writing, not used.

#include <QByteArray>
#include <QString>
#include <array>

namespace Pref_Module {

inline constexpr int PrefCount = 21;
inline constexpr int PrefTextLines = 6;
inline constexpr int DefaultWheelStep = 1;
inline const QString PrefFileName = QStringLiteral("t4prf.ini");

extern std::array<int, PrefCount> Pref_Control;
extern std::array<QString, PrefCount> PrefColor;

// The state at program start: every integer 0, every text empty.
void initialize();

// "R" reads the preferences file of the preferences folder into the arrays,
// "W" rewrites it from them; any other mode does nothing. Returns false only
// when a write failed (error says why; the old file stays).
bool ReadWritePref(const QString &mode, QString *error = nullptr);

// The same on a file of the caller's choice. readPreferences returns false
// when the file could not be opened; then nothing changes. A wheel step other
// than 1 or -1 reads as 1.
bool readPreferences(const QString &path);
bool writePreferences(const QString &path, QString *error = nullptr);

// The 27 lines the writer produces.
QByteArray preferenceText();
// What readPreferences does with the file's bytes.
void readPreferenceText(const QByteArray &bytes);

} // namespace Pref_Module
