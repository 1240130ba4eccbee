#pragma once

// Registered by the V-Piano window: draws a key of its keyboard as pressed or
// released. Nothing is sent.
struct VPianoKeysView
{
    virtual ~VPianoKeysView() = default;
    virtual void NoteON(int note) = 0;
    virtual void NoteOFF(int note) = 0;
};

// Notes played from the computer keyboard (Key_Piano_Module.PlayNoteON): a
// window that plays notes hands it the character code of the typed key.
// Registered by the virtual piano's key handling.
struct ComputerKeyNotesView
{
    virtual ~ComputerKeyNotesView() = default;
    virtual void PlayNoteON(int asciiCode) = 0;
};
