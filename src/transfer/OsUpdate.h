#pragma once

// The operating-system update: a file of the synth's own sysex messages,
// sent to the synth message by message, followed by a wait that gives the
// synth time to take the data in.

#include <QByteArray>
#include <QList>
#include <QString>

namespace MIDI_Module {

// The update data chosen for sending.
extern QByteArray SYSEXSTR;

// The messages of an update file, in order, when the data consist of nothing
// but complete sysex messages with the synth's header F0 01 26 (at least a
// command byte, data bytes below 80h, a final F7); otherwise none, and the
// file is not sent.
QList<QByteArray> splitOsUpdate(const QByteArray &data);

// The message that refuses a file that is not such an update.
QString osUpdateRefusalText();

// The largest file taken as an update. A real one is far smaller, and the
// wait after sending grows with the size (about 36 s per 100 KiB).
constexpr qint64 MaxOsUpdateBytes = 4 * 1024 * 1024;
// The message that refuses a larger file.
QString osUpdateTooLargeText(qint64 size);
// The status line while the synth takes the update in.
QString osUpdateWaitText(int secondsLeft);

// The wait after sending `length` bytes: 0.000352 s a byte, in whole seconds
// (fraction dropped).
int osUpdateWaitSeconds(qint64 length);
// What is left of that wait when the send itself took `elapsedSeconds` whole
// seconds; never below 0.
int osUpdateDelaySeconds(qint64 length, qint64 elapsedSeconds);

} // namespace MIDI_Module
