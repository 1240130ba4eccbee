#pragma once

class Rodev_program;

// The one road by which a change of one parameter of the sound being edited
// reaches the edit buffer, the displays and the synth, and its twin for the
// sequencer steps.
//
// Parameter numbers: program layer A 0-199 and layer B 200-399 (the record
// offset), combo voice v (1-4) 0x200 + 0x100 x (v - 1) plus the voice offset.
// Both roads test Declarations::GONOT for the send only, after the store and
// the refresh, so a call made while GONOT is set still stores and shows, and
// sends nothing, whatever the displays it refreshes do.
namespace Program_Module {

// Stores `value` (a byte) as parameter `number` of the edit buffer of the
// current mode (program and multi: T4_PRGE (part); combo: T4_CMBE, whatever
// the part), refreshes the shown page (ParameterPanelsView while Panel_Mode is
// 0, else SequencerPanelView), mirrors layer offsets 100-183 on the sequencer
// page (SequencerPageView::Display_Voice) when part is the current part, and
// last, unless GONOT is set, sends it as NRPN under MapModule::outgoingNrpn:
// offsets 0-114 of a layer or voice through MapModule::PMAP plus the block's
// base, offsets 115, 116, 118 and 119 not at all (their numbers belong to
// mapped offsets), any other number as it is.
// A number outside the record of the current mode (a combo number in program
// or multi mode, a program number in combo mode) or, in program and multi
// mode, a part outside 0-3 is ignored: nothing is stored, shown or sent.
void PRG_Parameter(int part, int number, int value);

// Step `step` (0-63) of the layer or voice at `base` (0, 200, 0x200, 0x300,
// 0x400, 0x500): writes the byte at layer offset 120 + step of the current
// part's program (bases 0 and 200) or of the combo edit buffer (combo bases),
// whatever the mode; when base is the layer or voice the sequencer page shows
// (Layer_ID), also sets Seq_Module::SEQ_PARM (step) and redraws the step on
// the page (SequencerPageView::Set_SeqSlider), so that the page's mirror never
// takes another layer's values; and, unless GONOT is set, sends NRPN
// base + 120 + step with the value. Another base or step is ignored.
void SEQ_Parameter(int base, int step, int value);

// Hands the program's bytes at record offsets first..last (both included,
// ascending) one by one to PRG_Parameter for the current part: the edit
// buffer takes them, the displays show them and each goes out as NRPN under
// its own number (or not at all, see PRG_Parameter) unless GONOT is set.
// Offsets outside the program record are skipped.
void Send_Param_Bulk(const Rodev_program &program, int first, int last);

// Links (on) or unlinks layer or voice index 0-3 (SyncV) and has every LED
// that shows the links follow (LinkFlagsView). Another index does nothing.
void setLink(int index, bool on);
// Has every LED that shows the links follow after SyncV was set directly
// (a mode switch clearing them).
void linksChanged();

} // namespace Program_Module
