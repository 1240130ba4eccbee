#pragma once

#include <QByteArray>

namespace MIDI_Module {
// Shows "Not Connected" on the MIDI Setup window's status line and sends the
// universal device inquiry F0 7E 7F 06 01 F7. Does not wait for a reply.
void Poll();
} // namespace MIDI_Module

namespace ZAD_MIDI_Module {
// Reads a device-inquiry reply: a 15-byte identity reply (F0 7E id 06 02 ...
// F7) from ZAD (manufacturer 01). Shows the device and its software versions
// on the MIDI Setup window's status line, and warns when the instrument is
// another of the family, which this program cannot work with; the program
// runs on either way. Anything else (too short or long, another maker, not
// an identity reply) is ignored.
void DeviceInq(const QByteArray &message);
} // namespace ZAD_MIDI_Module
