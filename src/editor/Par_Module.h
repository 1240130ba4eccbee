#pragma once

// The editor's control table: every parameter control of the four panel rows,
// made once at start (the last step of the open event) from definitions
// compiled into the program, and kept for the whole run.
//
// - KVRPAR(row, offset): the parameter panel's control of layer or voice
//   offset 0-114. The panel with index `row` in every mode (program, combo,
//   multi) and the sequencer page's small panel share row `row`.
// - STQPAR(row, offset): the sequencer page's controls, offsets 101, 102 and
//   105-110; 103 and 104 exist but stay blank (no size, not visible).
// Panels find a control by its offset: panelControl / sequencerControl.
// A control edits byte offset + the layer or voice base of the panel that
// delivered the press (KvrCon::L_ID); nothing here depends on the row but
// the row the control records (KvrCon::VoiceX).

#include "KvrCon.h"

#include <array>
#include <memory>

namespace Par_Module {

inline constexpr int Rows = 4;
inline constexpr int Slots = 121;
inline constexpr int PanelControlCount = 115;  // offsets 0-114
inline constexpr int SequencerControlCount = 8; // offsets 101, 102, 105-110
// The panel controls stand this much higher than their definitions say.
inline constexpr int PanelRaise = 24;

// One definition, as KvrCon::InitBounds and KvrCon::InitParams take it; the
// range comes from the parameter's record.
struct ControlDefinition
{
    int index;
    const char *caption;
    int kind;
    int param;
    int valueLabWidth;
    int left;
    int top;
    int width;
    int height;
    bool visible;
};

const std::array<ControlDefinition, PanelControlCount> &panelDefinitions();
const std::array<ControlDefinition, SequencerControlCount> &sequencerDefinitions();

using ControlRow = std::array<std::unique_ptr<KvrCon>, Slots>;
extern std::array<ControlRow, Rows> KVRPAR;
extern std::array<ControlRow, Rows> STQPAR;

// Builds every control of the four rows. The catalogue must be loaded
// (Declarations::LoadLabels), as the open event does earlier: the ranges come
// from the parameters' records. Built once at start; called again
// it sets the same controls up afresh in place, so that a control found
// earlier stays valid.
void InitializeParameters();

// The control of a row and offset, or null (no such slot, or an empty one).
KvrCon *panelControl(int row, int offset);
KvrCon *sequencerControl(int row, int offset);

} // namespace Par_Module
