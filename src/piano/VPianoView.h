#pragma once

// Registered by the V-Piano window: draws a key of its keyboard as pressed or
// released. Nothing is sent.
struct VPianoKeysView
{
    virtual ~VPianoKeysView() = default;
    virtual void NoteON(int note) = 0;
    virtual void NoteOFF(int note) = 0;
};
