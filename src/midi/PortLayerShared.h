#pragma once

// What the port layer's own files share; the rest of the program uses
// PortLayer.h. The files, by job:
//   MidiService.cpp       which backend, opening it (waiting or not), opening
//                         it again, closing it, and the news it tells
//   PortChoice.cpp        the listings and the chosen ports: connected by
//                         name, followed as ports and connections change
//   HeldSends.cpp         what is sent to the synth while the service opens
//   SynthOutput.cpp       messages handed to the synth output and the virtual
//                         source, and the account of each
//   SendDeliveries.cpp    what became of a message the service took
//   MidiServiceTexts.cpp  what the user is told of the service and the synth's port

#include "platform/MidiBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace MIDI_OSX_Module {

// MidiService.cpp
// While the MIDI service is off: what the user was told of it, the cause
// that the status line names too.
QString &serviceOffText();

// PortChoice.cpp
// Connects each chosen port (a saved name) whose endpoint is listed, by
// name; the others are left unconnected with number -1.
void connectSavedPorts();
// Ports of other programs came or went.
void followPorts();
// Connections changed (made here, or by another program): each chosen
// port's number says again whether it is connected.
void followConnections();
// The "connected again" note forgets the ports it named.
void forgetPortsBack();
// Tells the SynthOutputView listeners whether the synth output is open, or
// a note about it; tells MIDI Setup that the ports changed.
void tellOutputState();
void tellOutputNote(const QString &text);
void refreshMidiSetup();

// HeldSends.cpp
// Whether the MIDI service is opening without the GUI thread waiting.
bool &serviceOpening();
// Holds the message for the synth while the service opens: the number it
// is known by until it leaves (apart from the backend's numbers), or 0 when
// the service is not opening and nothing is held. One handed over with a due
// time (a transfer's) keeps it: it leaves with that time once the service
// opens, so that withdrawing the timed sends still takes it back.
quint64 holdWhileOpening(const QByteArray &message, std::optional<MidiPlatform::MidiClock::time_point> due);
// Whether the number is one that holdWhileOpening gave; what became of that
// message (Pending while it is held), and why it did not reach the synth.
bool isHeldNumber(quint64 number);
MidiPlatform::Delivery heldDelivery(quint64 number);
QString heldLostReason(quint64 number);
// Calls `settled` once it is known whether the held message of that number
// reached the synth's port: true once it has left for it, false when it was
// not sent. `slot` names what it writes in the report of what was not sent.
void followHeld(quint64 number, const QString &slot, std::function<void(bool reached)> settled);
// The service opened: what was held is sent, in order; what does not go
// out (the synth's port gone) is said once.
void sendHeldSends();
// The service did not open, or is closed or replaced while it opens: what
// was held is not sent, and counts as lost for `why`. The names of the
// slots it would have written (they stay marked).
QStringList dropHeldSends(const QString &why);
// The same, said: logged, and where `tellUser`, told in one message after
// the event being handled, naming the slots.
void dropHeldSendsSaying(const QString &why, bool tellUser);

// SynthOutput.cpp
// Hands the message to the synth output, or holds it while the service
// opens; true when it was sent or held.
bool sendToSynth(MidiPlatform::MidiBackend *midi, const QByteArray &message);
// Hands the message to the synth output and accounts for it: empty when it
// was sent, otherwise why not.
QString sendToSynthNow(MidiPlatform::MidiBackend *midi, const QByteArray &message);
// The number holdWhileOpening gave the last message for the synth, or 0
// where the last one was handed to the output.
quint64 lastHeldNumber();

// SendDeliveries.cpp
// Follows the message the synth output took last, once held: `settled` is
// called with true once it has left for the synth's port, with false when
// it was lost on the way (which is said to the user). `slot` names the slot
// it writes.
void followHandedOver(const QString &slot, std::function<void(bool reached)> settled);

} // namespace MIDI_OSX_Module
