#pragma once

// The MIDI layer's side of core's MidiLink: the senders, the requests and the
// receive dispatch, registered once (MIDI_Module::initialize does it).
namespace MIDI_Module {

void installCoreLink();

} // namespace MIDI_Module
