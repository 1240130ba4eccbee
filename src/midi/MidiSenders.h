#pragma once

#include <QByteArray>

// The four senders through which every byte for the synth leaves. None of
// them tests GONOT: whether to send is the caller's business. The echo flag
// true also copies the message to the virtual source "Rodev V-Output Port"
// (a sysex only while VsysexOn is set). Each returns whether everything it
// was given went out to the synth; a message that did not is accounted for
// as SendFailures.h says.
namespace MIDI_Module {

// One complete message (or any byte string), sent whole; logged on the MIDI
// monitor while it is on, as it leaves (one held while the MIDI service opens,
// or kept by it until its due time, once it has left; one that never leaves,
// or was refused, not at all). An
// empty string sends nothing, and is logged.
bool Send_sysex(bool echo, const QByteArray &data);
// A message for the synth that the MIDI service kept until it left (with a
// due time, or armed; see MIDI_OSX_Module::keptSendsToldAsTheyLeave) has
// left: a sysex is logged on the MIDI monitor while it is on.
void keptSysexLeft(const QByteArray &data);
// Data of many sysex messages one after another (an operating-system
// update): sent message by message, F0 to F7 each; bytes outside a complete
// message are not sent. Stops at the first message that does not go out.
// Never logged.
bool Send_sysex_OS(bool echo, const QByteArray &data);
// One short message: the status byte and the data bytes that status takes
// (a program change or channel pressure leaves as two bytes, a real-time
// message as one). A status or data byte out of range sends nothing.
bool Send_CC(bool echo, int status, int data1, int data2);
// One parameter change as NRPN on the current part's channel: controllers
// 99, 98, 6, 38; first shows it on the bank browser's status label StatP. A
// number or value outside 0-16383 (14 bits) sends and shows nothing and is
// logged.
bool Send_NRPN(int number, int value);

// The current part's MIDI channel, 0-15 (0 when the stored value is not a channel).
int currentPartChannel();

} // namespace MIDI_Module
