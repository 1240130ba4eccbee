#pragma once

// The windows and handlers that the global-parameter code and the Global
// Settings window reach, registered by the code that owns them
// (a Views::Registration). With none registered, the call does nothing.

#include <QString>

// The Global Settings window Glb, registered while it is open. Its controls
// carry the global parameter index: sliders VS with their readouts Qsp,
// pop-ups qSc and check boxes qSk. The global-parameter code sets them only
// with GONOT set, so that their change handlers send nothing back.
struct GlobalSettingsView
{
    virtual ~GlobalSettingsView() = default;
    virtual void setSlider(int index, int value) = 0;
    virtual void setReadout(int index, int shown) = 0;
    virtual void selectItem(int index, int item) = 0;
    virtual void setTicked(int index, bool ticked) = 0;
    // Whether the values shown came from the synth; until a global dump has
    // arrived the window says that they did not.
    virtual void showReceived(bool received) = 0;
};

// The MIDI Setup window's channel pop-up (MidiSetupChannelView) and the
// computer-keyboard notes (ComputerKeyNotesView) are declared with their
// owners.
#include "midi/MidiSetupViews.h"
#include "midi/VPianoView.h"
