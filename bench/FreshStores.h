#pragma once

// Every store and state variable as at start, through the modules' own
// initialisers, with the edit buffers opened and the sysex header built.

#include "core/Stores.h"
#include "midi/KeyPianoState.h"
#include "midi/MidiState.h"

namespace BenchStores {

inline void freshStores()
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    Program_Module::openEditBuffers();
    Declarations::buildQHEAD();
}

} // namespace BenchStores
