#pragma once

#include <QByteArray>

#include <chrono>

// The short Rodev messages that ask the synth for data or switch its mode.
namespace ZAD_MIDI_Module {

// Builds the request of that kind into Declaration_Module::MIDIOutXBuffer and
// sends it with echo:
//   5    F0 01 26 05 a b F7   program a (bank 0-3), b (0-127)
//   6    F0 01 26 06 F7       program edit buffer
//   0x0E F0 01 26 0E F7       global parameters
//   0x21 F0 01 26 21 b F7     combo b (a is not sent)
//   0x30 F0 01 26 30 F7       program mode
//   0x31 F0 01 26 31 F7       combo mode
//   0x38 F0 01 26 38 F7       combo edit buffer
// Kind 100 (multi mode), any other kind, and an argument that is not a data
// byte (0-127) build and send nothing and leave the buffer as it was.
void Dump_Reqest(int kind, int a, int b);

// The request Dump_Reqest(kind, a, b) sends; empty where it sends none.
QByteArray dumpRequestMessage(int kind, int a, int b);

// Where the MIDI service arms requests (MIDI_OSX_Module::armsRequests): arms
// the slot request (kind 5 or 0x21, a, b), to leave `pause` after the
// synth's whole reply to the slot request (replyKind, replyA, replyB) has
// come. True when it is armed; nothing goes out and nothing is reported
// where it is not.
bool armSlotRequest(int kind, int a, int b, int replyKind, int replyA, int replyB, std::chrono::nanoseconds pause);
// The same for a slot request whose reply awaited has come already: it
// leaves `pause` after the frame of that reply, as an armed one does.
bool sendSlotRequestAfterReply(int kind, int a, int b, std::chrono::nanoseconds pause);
// An armed slot request has left, or leaves, set off: the virtual source
// echoes it, and the MIDI monitor shows it as every request sent (where the
// MIDI service tells when it leaves, then; see
// MIDI_OSX_Module::keptSendsToldAsTheyLeave).
void armedSlotRequestLeft(int kind, int a, int b);

} // namespace ZAD_MIDI_Module
