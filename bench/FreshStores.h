#pragma once

// Every store and the MIDI state as at program start, with the part edit
// buffers and the combo edit buffer made and the sysex header built.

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
