#pragma once

// Within a mode, which layer or voice the editor edits (Switch_Layers), which
// page it shows (Switch_Panels: 0 the voice panels, 1 the sequencer page) and
// which view the voice panels use (Switch_View: the full front panel of one
// layer or voice, or the wide view with every layer or voice of the mode as a
// strip). They place, show and hide the editor window's panels and then have
// the edit record shown again; no sound data changes.
//
// After a view switch the layer or voice that Layer_ID names is the one
// shown: the full view shows Layer_ID's layer or voice (layer A / voice 1
// when Layer_ID names none of the mode's), and the wide view shows them all.
// The wide view's scroll bar starts at 0 each time the view changes.

namespace Module_Conf {

void Switch_Layers(int layerId);
void Switch_Panels(int page);
void Switch_View(bool wide);

} // namespace Module_Conf
