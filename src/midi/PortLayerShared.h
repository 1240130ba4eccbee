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
// The opening ended: what waited for it leaves, or is dropped.
void endOpening(bool opened);
// Holds the message for the synth while the service opens; true when held.
bool holdWhileOpening(const QByteArray &message);

// SynthOutput.cpp
// Hands the message to the synth output and accounts for it.
bool sendToSynth(MidiPlatform::MidiBackend *midi, const QByteArray &message);

} // namespace MIDI_OSX_Module
