#pragma once

// The editor's 100 ms single-shot edit-buffer request (Timer1): program edit
// buffer for layers 0 and 200, combo edit buffer for voices 0x200-0x600,
// nothing in multi mode. A mode switch that tells the synth its mode arms it,
// and so does the editor window each time it becomes the active window.

namespace Module_Conf {

// Starts the 100 ms again.
void armEditBufferRequest();
// Stops the 100 ms: nothing is asked (the MIDI module's initialiser calls it).
void disarmEditBufferRequest();
// Runs the request now (what the timer runs).
void requestEditBuffer();

} // namespace Module_Conf
