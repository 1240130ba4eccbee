#pragma once

// The MIDI layer's side of core's MidiLink: the senders and the requests,
// registered once (MIDI_Module::initialize does it).
namespace MIDI_Module {

void installCoreLink();

} // namespace MIDI_Module
