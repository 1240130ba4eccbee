#pragma once

#include <QByteArray>

// The receive dispatch: the one entry through which everything that the synth
// sends reaches the system, one complete message (block) at a time, in
// arrival order, on the GUI thread.
namespace MIDI_Module {

// Longest sysex message reassembled from the synth input; a longer one is
// dropped whole.
constexpr int MaxSysexLength = 4096;

// What the slot follow-up does when its timer runs: 0 nothing, 2 copy the
// program slot Cur_SBn/Cur_SPr into the current part's edit buffer, 3 copy
// the combo slot Cur_CBn/Cur_CPr into the combo edit buffer. Kept apart from
// PAR_ON, so that a received NRPN and a received program change never cancel
// each other's follow-up.
extern int SlotFollowUp;
// The follow-up runs this long after the last bank select or program change.
constexpr int SlotFollowUpMs = 10;

// Classifies the block by its first byte and records it: control changes
// (NRPN controllers 99, 98, 6, 38 and bank select 32), program change, notes,
// sysex reassembly; clock, start, stop and other kinds are consumed. Sysex
// input is split before every F0 in the block: each F0 starts a new message
// (an unfinished one held before is dropped), so a block that joins an
// unfinished message and a complete one still delivers the complete one.
void SysexFilter(const QByteArray &block);
// A control-change block of four or more bytes, read as groups of three.
void SepMess(const QByteArray &block);

// Called after a completed NRPN was queued in PRMC: asks the registered
// drain (ParameterDrainHandler) to run; with none registered nothing starts.
void startParameterDrain();

// The slot follow-up's action (see SlotFollowUp); the timer calls it.
void followSelectedSlot();
// Drops a pending slot follow-up.
void cancelSlotFollowUp();

} // namespace MIDI_Module
