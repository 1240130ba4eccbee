#pragma once

// The windows and handlers that the global-parameter code and the Global
// Settings window reach, registered by the code that owns them
// (Views::registerView). With none registered, the call does nothing.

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
};

// The channel pop-up (qSc 2, "MIDI Global Channel:") of the MIDI Setup
// window: the same 17 items as the Global Settings window's ("All Channels",
// "Channel 1" .. "Channel 16"). Set only while Win_MIDI_IO is 1, with GONOT set.
struct MidiSetupChannelView
{
    virtual ~MidiSetupChannelView() = default;
    virtual void selectGlobalChannel(int item) = 0;
};

// The computer-keyboard piano: a key typed in a window that plays notes
// (Key_Piano_Module::PlayNoteON).
struct KeyPianoNoteHandler
{
    virtual ~KeyPianoNoteHandler() = default;
    virtual void PlayNoteON(const QString &key) = 0;
};
