/*
 * Holds two constant tables of control definitions and hands them out by reference. In the panel
 * table each row stands at the position equal to its index, 0 to 114, so a new row belongs at the
 * end and none may be moved without renumbering. The index is what tells rows apart: captions such
 * as "Amount" and caption kinds such as 40 occur many times. The sequencer table describes some of
 * the same indexes a second time, with a layout of its own. Both tables are constexpr, so they are
 * ready before any code runs.
 */
#include "Par_Module.h"

// The definitions of the editor's parameter controls: which parameter each
// edits, its caption, kind, caption kind and value-box width, and its home
// rectangle (Top before the panel controls are raised by 24 pixels). A
// control's range is its parameter's (Parameters::ofLayer), not written here.

namespace Par_Module {

namespace {

// clang-format off
constexpr std::array<ControlDefinition, PanelControlCount> PanelDefinitions{{
    // index, caption, kind, caption kind, value box, left, top, width, height, visible
    {0, "Osc 1 Freq", 3, 0, 0, 20, 58, 65, 64, true},
    {1, "Fine", 3, 1, 0, 85, 58, 65, 64, true},
    {2, "Shape/PW", 3, 2, 0, 150, 58, 65, 64, true},
    {3, "Glide", 3, 3, 0, 215, 58, 65, 64, true},
    {4, "Keyboard", 101, 4, 0, 336, 79, 53, 32, true},
    {5, "Sub Osc 1", 3, 114, 0, 450, 58, 65, 64, true},
    {6, "Osc 2 Freq", 3, 5, 0, 20, 122, 65, 64, true},
    {7, "Fine", 3, 6, 0, 85, 122, 65, 64, true},
    {8, "Shape/PW", 3, 7, 0, 150, 122, 65, 64, true},
    {9, "Glide", 3, 8, 0, 215, 122, 65, 64, true},
    {10, "Keyboard", 101, 9, 0, 336, 139, 53, 32, true},
    {11, "Sub Osc 2", 3, 115, 0, 450, 122, 65, 64, true},
    {12, "Sync 2->1", 1, 10, 0, 125, 41, 110, 16, true},
    {13, "Glide Mode", 0, 11, 110, 336, 45, 110, 32, true},
    {14, "Osc Slop", 3, 12, 0, 387, 122, 65, 64, true},
    {15, "Pitch Bend Range", 0, 93, 110, 1017, 149, 110, 32, true},
    {16, "Mix", 3, 13, 0, 280, 58, 56, 64, true},
    {17, "Noise", 3, 14, 0, 280, 122, 56, 64, true},
    {18, "Fbk Vol", 3, 116, 0, 511, 58, 60, 64, true},
    {19, "Fbk Gain", 3, 36, 0, 511, 122, 60, 64, true},
    {20, "Frequency", 3, 15, 0, 20, 218, 65, 64, true},
    {21, "Resonance", 3, 16, 0, 85, 218, 65, 64, true},
    {22, "Key Amount", 3, 17, 0, 280, 218, 65, 64, true},
    {23, "Audio Mod", 3, 18, 0, 501, 282, 65, 64, true},
    {24, "4 Pole", 101, 19, 0, 15, 298, 65, 32, true},
    {25, "Env Amount", 3, 20, 0, 150, 218, 65, 64, true},
    {26, "Velocity", 3, 21, 0, 215, 218, 65, 64, true},
    {27, "Delay", 3, 22, 0, 85, 282, 65, 64, true},
    {28, "Attack", 3, 23, 0, 150, 282, 65, 64, true},
    {29, "Decay", 3, 24, 0, 215, 282, 65, 64, true},
    {30, "Sustain", 3, 25, 0, 280, 282, 65, 64, true},
    {31, "Release", 3, 26, 0, 343, 282, 65, 64, true},
    {32, "VCA Level", 3, 27, 0, 20, 381, 65, 64, true},
    {33, "Env Amount", 3, 30, 0, 85, 381, 65, 64, true},
    {34, "Velocity", 3, 31, 0, 150, 381, 65, 64, true},
    {35, "Delay", 3, 32, 0, 20, 445, 65, 64, true},
    {36, "Attack", 3, 33, 0, 85, 445, 65, 64, true},
    {37, "Decay", 3, 34, 0, 150, 445, 65, 64, true},
    {38, "Sustain", 3, 35, 0, 215, 445, 65, 64, true},
    {39, "Release", 3, 36, 0, 280, 445, 65, 64, true},
    {40, "Pan Spread", 3, 29, 0, 501, 445, 65, 64, true},
    {41, "Volume", 3, 29, 0, 438, 445, 65, 64, true},
    {42, "Frequency", 3, 37, 0, 594, 544, 65, 64, true},
    {43, "Shape", 0, 38, 120, 594, 608, 130, 32, true},
    {44, "Amount", 3, 39, 0, 659, 544, 65, 64, true},
    {45, "Destination", 0, 40, 120, 594, 640, 130, 32, true},
    {46, "Sync", 1, 41, 0, 648, 529, 66, 16, true},
    {47, "Frequency", 3, 42, 0, 732, 544, 65, 64, true},
    {48, "Shape", 0, 38, 120, 732, 608, 130, 32, true},
    {49, "Amount", 3, 44, 0, 797, 544, 65, 64, true},
    {50, "Destination", 0, 40, 120, 732, 640, 130, 32, true},
    {51, "Sync", 1, 46, 0, 785, 529, 65, 16, true},
    {52, "Frequency", 3, 47, 0, 870, 544, 65, 64, true},
    {53, "Shape", 0, 38, 120, 870, 608, 130, 32, true},
    {54, "Amount", 3, 49, 0, 935, 544, 65, 64, true},
    {55, "Destination", 0, 40, 120, 870, 640, 130, 32, true},
    {56, "Sync", 1, 51, 0, 923, 529, 65, 16, true},
    {57, "Frequency", 3, 52, 0, 1008, 544, 65, 64, true},
    {58, "Shape", 0, 38, 120, 1008, 608, 125, 32, true},
    {59, "Amount", 3, 54, 0, 1073, 544, 60, 64, true},
    {60, "Destination", 0, 40, 120, 1008, 640, 125, 32, true},
    {61, "Sync", 1, 56, 0, 1062, 529, 65, 16, true},
    {62, "Destination", 0, 40, 120, 20, 557, 126, 32, true},
    {63, "Amount", 3, 58, 0, 150, 544, 65, 64, true},
    {64, "Velocity", 3, 59, 0, 215, 544, 65, 64, true},
    {65, "Delay", 3, 60, 0, 280, 544, 65, 64, true},
    {66, "Attack", 3, 61, 0, 85, 608, 65, 64, true},
    {67, "Decay", 3, 62, 0, 150, 608, 65, 64, true},
    {68, "Sustain", 3, 63, 0, 215, 608, 65, 64, true},
    {69, "Release", 3, 64, 0, 280, 608, 65, 64, true},
    {70, "Repeat Mode ", 101, 98, 120, 15, 619, 72, 45, true},
    {71, "Mod Source", 0, 65, 118, 594, 218, 120, 32, true},
    {72, "Amount", 3, 66, 0, 713, 218, 60, 64, true},
    {73, "Mod Dest", 0, 40, 118, 594, 250, 120, 32, true},
    {74, "Mod Source", 0, 65, 118, 594, 293, 120, 32, true},
    {75, "Amount", 3, 69, 0, 713, 293, 60, 64, true},
    {76, "Mod Dest", 0, 40, 118, 594, 325, 120, 32, true},
    {77, "Mod Source", 0, 65, 118, 594, 367, 120, 32, true},
    {78, "Amount", 3, 72, 0, 713, 367, 60, 64, true},
    {79, "Mod Dest", 0, 40, 118, 594, 399, 120, 32, true},
    {80, "Mod Source", 0, 65, 118, 594, 441, 120, 32, true},
    {81, "Amount", 3, 75, 0, 713, 441, 60, 64, true},
    {82, "Mod Dest", 0, 40, 118, 594, 473, 120, 32, true},
    {83, "Amount", 3, 81, 0, 923, 204, 60, 62, true},
    {84, "Mod Wheel Destination", 0, 40, 118, 804, 225, 120, 32, true},
    {85, "Amount", 3, 83, 0, 923, 265, 60, 62, true},
    {86, "Pressure Destination", 0, 40, 118, 804, 287, 120, 32, true},
    {87, "Amount", 3, 85, 0, 923, 326, 60, 62, true},
    {88, "Breath Destination", 0, 40, 118, 804, 348, 120, 32, true},
    {89, "Amount", 3, 87, 0, 923, 387, 60, 62, true},
    {90, "Velocity Destination", 0, 40, 118, 804, 409, 120, 32, true},
    {91, "Amount", 3, 89, 0, 923, 448, 60, 62, true},
    {92, "Foot Destination", 0, 40, 118, 804, 470, 120, 32, true},
    {93, "Mode", 0, 96, 105, 1020, 434, 105, 32, true}, // the unison modes: 0-4
    {94, "Assign", 0, 95, 105, 1020, 470, 105, 32, true}, // the unison key assignments: 0-5
    {95, "", 1, 40, 118, 1020, 415, 107, 16, true},
    {96, "", 0, 111, 45, 1084, 227, 45, 32, true},
    {97, "Note Vel", 3, 112, 50, 1019, 221, 65, 60, true},
    {98, "Play Sw Mode", 0, 113, 95, 1028, 285, 95, 32, true},
    {99, "Split Point", 0, 111, 110, 1164, -17, 110, 32, true}, // a key, by its note name
    {100, "AB Mode", 0, 119, 110, 1164, -60, 110, 32, true}, // "8 Voice", "Stack", "Split"
    {101, "Tempo", 3, 91, 0, 1040, 43, 65, 64, true},
    {102, "Clock Divide", 0, 92, 102, 904, 108, 102, 32, true},
    {103, "Arpeggiator", 0, 97, 95, 921, 149, 95, 32, true}, // as wide as "2 Oct Up/Down"
    {104, "", 1, 101, 120, 893, 150, 28, 16, true},
    {105, "Sequencer Trigger", 0, 94, 110, 1017, 108, 110, 32, true},
    {106, "Sequencer", 1, 102, 110, 896, 48, 110, 16, true},
    {107, "Sequence 1 Dest", 0, 40, 110, 1160, 47, 110, 32, false},
    {108, "Sequence 2 Dest", 0, 401, 110, 1160, 82, 110, 32, false}, // 48: "Seq 1 Slew"
    {109, "Sequence 3 Dest", 0, 40, 110, 1160, 112, 110, 32, false},
    {110, "Sequence 4 Dest", 0, 402, 110, 1160, 153, 110, 32, false}, // 48: "Seq 3 Slew"
    {111, "Knob 1", 0, 105, 115, 1017, 218, 115, 32, true}, // a layer offset
    {112, "Knob 2", 0, 105, 115, 1017, 251, 115, 32, true},
    {113, "Knob 3", 0, 105, 115, 1017, 284, 115, 32, true},
    {114, "Knob 4", 0, 105, 115, 1017, 317, 115, 32, true},
}};

// Position and index differ in this table: the first row has index 101 and the third 105, so a row
// must be found by its index field, never by subscripting with it. The indexes also occur in the
// panel table, where the same control looks different. Index 107, for example, is "Sequence 1
// Dest" at 1160, 47 there, with caption kind 40 and not visible; here it is "Destination" at 16,
// 36, with caption kind 77 and visible. A change to what such a control is may therefore have to
// be made in both tables, while a change of position concerns only one.
constexpr std::array<ControlDefinition, SequencerControlCount> SequencerDefinitions{{
    {101, "Tempo", 3, 91, 0, 734, 40, 65, 64, true},
    {102, "Clock Divide", 0, 92, 100, 679, 114, 120, 32, true},
    {105, "Sequencer Trigger", 0, 94, 110, 614, 69, 110, 32, true},
    {106, "Sequencer", 1, 102, 110, 614, 34, 110, 16, true},
    {107, "Destination", 0, 77, 110, 16, 36, 115, 32, true},
    {108, "Destination", 0, 78, 110, 16, 204, 115, 32, true},
    {109, "Destination", 0, 79, 110, 16, 372, 115, 32, true},
    {110, "Destination", 0, 80, 110, 16, 534, 115, 32, true},
}};
// clang-format on

} // namespace

// The way to the panel table from outside, since the table itself has internal linkage. The
// reference stays valid for the whole run and may be kept; copying the array is not needed. The
// size is part of the return type, so the number of rows must agree with PanelControlCount: one
// row too many does not compile, but one too few does, and leaves a last entry without the values
// of any control. Adding a control therefore means changing the count and the table together.
const std::array<ControlDefinition, PanelControlCount> &panelDefinitions()
{
    // Index and position agree here, so element 20 is the control with index 20, "Frequency" at
    // 20, 218.
    return PanelDefinitions;
}

// Gives the sequencer page's rows under the same terms: a lasting reference to constant data whose
// row count is fixed by SequencerControlCount. Callers that want one particular control have to
// search the eight rows for its index; a subscript such as 101 would lie far outside the array.
// The order of the rows follows rising indexes, with 103 and 104 left out because only the panel
// table defines them.
const std::array<ControlDefinition, SequencerControlCount> &sequencerDefinitions()
{
    return SequencerDefinitions;
}

} // namespace Par_Module
