#pragma once

// The MIDI layer's module-level state: the chosen ports and the port lists,
// the MIDI options, and what the receive dispatch keeps between messages.
// Used from the GUI thread only.

#include "midi/ColClass.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace MIDI_Module {

// At most 64 sources and 64 destinations are named.
constexpr int MaxListedPorts = 64;

// Chosen synth input, synth output and keyboard port: their number (from 0)
// in the port lists, -1 when none is connected, and their display names
// (empty for none), which the MIDI settings file keeps.
extern int MIDI_IN_NUMBER;
extern int MIDI_OUT_NUMBER;
extern int MIDI_KBD_NUMBER;
extern QString MIDI_IN_STRING;
extern QString MIDI_OUT_STRING;
extern QString MIDI_KBD_STRING;
// A MIDI driver flag kept by the settings file and not used on this platform.
extern bool XP_ON;

// The last listing: source (destination) k is named at position k + 1;
// positions above the count keep what a longer listing left there.
extern int MIDIPORT_IN_COUNT;
extern int MIDIPORT_OUT_COUNT;
extern std::array<QString, MaxListedPorts + 1> MIDIPORT_IN_NAME;
extern std::array<QString, MaxListedPorts + 1> MIDIPORT_OUT_NAME;

// MIDI clock thru from the keyboard and the virtual destination.
extern bool ClockOn;
// Sysex to the synth is also copied to the virtual source, and sysex from
// the virtual destination is forwarded to the synth.
extern bool VsysexOn;
// Real-time update option: kept and written back, read by nothing else.
extern bool RealTmCnt;

// The last values received on controllers 99, 98, 6 and 38.
extern int PAR_MSB;
extern int PAR_LSB;
extern int VAL_MSB;
extern int VAL_LSB;
// 1 while received NRPNs wait in PRMC for the drain, else 0.
extern int PAR_ON;
// The sysex message being reassembled from the synth input; empty when none
// is in progress.
extern QByteArray MIDIMes;
// The received-NRPN queue: (NRPN number, value, MIDI channel).
extern ColClass PRMC;
// 1 while a MIDI Setup window exists, else 0.
extern int Win_MIDI_IO;

// Module initialiser: every value above at its start value, the received-NRPN
// queue empty and the monitor off; registers the layer's side of core's MidiLink.
void initialize();

} // namespace MIDI_Module

namespace Declarations {
// The MIDI monitor is on; false at start, never saved.
extern bool DebugOn;
} // namespace Declarations
