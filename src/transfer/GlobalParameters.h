#pragma once

// The system's copy of the synth's global settings: filled from the synth's
// global dump and from received global NRPNs, shown on the Global Settings
// window, and sent back one NRPN per change. Also the one place where the
// four part channels follow the synth's global MIDI channel. The table of
// the parameters themselves (names, ranges, captions, NRPN numbers) is
// core/GlobalParameterTable.h.

#include "core/GlobalParameterTable.h"

#include <QByteArray>

#include <array>

namespace Declaration_Module {
// 1 while the Global Settings window is open, else 0.
extern int Win_Main;
} // namespace Declaration_Module

namespace PGlobals_Module {

// F0 01 26 0F, 50 data bytes (25 values of two nibbles, low nibble first), F7.
constexpr int GlobalDumpLength = 55;
constexpr int DumpValues = 25;

// The synth's raw values by global parameter index 0-40; all 0 at start.
extern std::array<int, ParameterCount> MAIN_PAR;
// A global dump has arrived in this run; the synth's global channel has
// arrived (in a dump, or as its NRPN). Until then MAIN_PAR holds no value of
// the synth's, and its channel decides nothing.
extern bool DumpReceived;
extern bool ChannelReceived;

// MAIN_PAR zeroed, nothing received and Win_Main 0.
void initialize();

// The index that dump value k (0-24) is stored at, or -1 for a value that is
// not stored (14 and 19-24) and for any k outside 0-24.
int dumpValueIndex(int k);

// The part channels Key_Piano_Module::MIDI_CH[0..3] from a channel value c
// (0 all channels, 1-16): part 0 on channel c - 1 (0 for c = 0); parts 1-3 on
// the three channels above it while part 0 is on channel 1-13, otherwise as
// they were. A value outside 0-16 changes nothing.
void partChannelsFrom(int channelValue);

// Reads the synth's global dump: exactly 55 bytes with the header F0 01 26
// 0F and a final F7, anything else is ignored. Each value is two nibbles
// (the upper bits of the data bytes are masked off); a value outside the
// range of the control that shows it is ignored, so the value held stays.
// A channel that was taken sets the part channels and the channel pop-ups;
// then every value is shown (Display_Main). Sends nothing.
void Main_Dump(const QByteArray &message);

// Shows every stored value on the Global Settings window, and whether they
// were received, and sets the part channels from the stored channel once the
// synth's channel has arrived; only while GONOT is set and the window is
// open, otherwise nothing.
void Display_Main();

// Stores one value (index 0-40); with GONOT set shows it on the open window,
// with GONOT clear sends it as NRPN. An index outside 0-40, or a value outside
// the range of the index's control, is ignored whole.
void MAIN_Parameter(int index, int value);

// Tells the synth its new MIDI channel (pop-up position 0-16): the part
// channels are derived from it; NRPN 386 is selected on the current part's
// old channel (controllers 99 = 3, 98 = 2, 6 = 0, 38 = position), then the
// value (6 = 0, 38 = position) goes on each of the 16 channels: 36 messages.
// MAIN_PAR keeps its channel until the synth reports the new one. A position
// outside 0-16 sends nothing.
void SetMidiChan(int listIndex);

// The global-parameter request F0 01 26 0E F7 (what the command router's
// code 405 sends); nothing waits for the answer.
void requestGlobals();

// Registers Main_Dump as the sysex dispatch's reader of global dumps
// (GlobalDumpHandler); done once at start.
void installDumpReader();

} // namespace PGlobals_Module
