#pragma once

// What the MIDI Setup window's channel pop-up talks to, and how the synth's
// global settings reach that pop-up. Both are registered by their owners
// (a Views::Registration); with none registered the call does nothing.

// Makes a row of a channel pop-up the synth's global MIDI channel (row 0
// "All Channels", row n channel n): sets the parts' channels and sends the
// global channel to the synth. Registered by the global settings
// (PGlobals_Module::SetMidiChan); the MIDI Setup window calls it only when the
// user picks a row, never while GONOT is set.
struct GlobalChannelHandler
{
    virtual ~GlobalChannelHandler() = default;
    virtual void SetMidiChan(int row) = 0;
};

// The MIDI Setup window's channel pop-up (member 2 of qSc, the index of the
// MIDI channel among the global parameters), registered while the window
// exists. The global settings call it with GONOT set, while Win_MIDI_IO is 1,
// when the synth's global channel is received or shown: row 0 "All Channels",
// row n channel n. A row outside 0-16 changes nothing.
struct MidiSetupChannelView
{
    virtual ~MidiSetupChannelView() = default;
    virtual void selectGlobalChannel(int row) = 0;
};
