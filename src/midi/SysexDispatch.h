#pragma once

#include <QByteArray>

namespace ZAD_MIDI_Module {

// Hands one complete system-exclusive message to its owner, with GONOT set
// for the whole dispatch:
//   - a device-inquiry reply (F0 7E .. 06 ..) to DeviceInq;
//   - a Rodev message (F0 01 26 command ... F7) by its command byte:
//     02h/03h program dumps, 22h/37h combo dumps, 30h/31h mode messages,
//     0Fh the global dump; other commands do nothing.
// Only a message that starts with F0, ends with F7 and has nothing but data
// bytes (below 80h) between them is dispatched. With the monitor on, every
// message given is logged as received, dispatched or not, and under a dump
// that changed nothing for a reason the receivers give, that reason.
void MIDIExclRec(const QByteArray &message);

// F0, data bytes below 80h, F7, and at least `minimum` bytes in all.
bool isCompleteSysex(const QByteArray &message, int minimum = 2);

} // namespace ZAD_MIDI_Module
