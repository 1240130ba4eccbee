#pragma once

// The texts that the editor shows for parameter values. A caption kind (a
// small integer that each menu-style control carries) selects a caption list;
// a kind without a list of its own shows the value in decimal. A value that a
// kind's list does not hold gives the empty text, which is how the menu
// builders know where a list ends. Every list is compiled in.

#include <QString>

namespace Module_ValCaps {

// The caption of `value` under caption kind `kind`. Kinds with their own
// captions: 2, 11, 37, 38, 40, 65, 77-80, 92-97, 105, 111, 113, 119, 120.
// Kind 111 (note) reads the catalogue's note names, so it needs
// Declarations::LoadLabels() to have run; so does kind 105 for the knob
// destinations it names by their parameter description.
QString PARAM_LAB(int kind, int value);

// The caption lists, one per kind; each gives the empty text for a value it
// does not hold, except where noted.
QString Par_Lab_2(int value);   // oscillator shape; "PW nn" for every value not 0-3
QString Par_Lab_11(int value);  // glide mode
QString Par_Lab_37(int value);  // LFO frequency: the number below 151, rates 151-166
QString Par_Lab_38(int value);  // LFO shape
QString Par_Lab_40(int value);  // modulation destination 0-47 (also kinds 77 and 79)
QString Par_Lab_65(int value);  // modulation source
QString Par_Lab_92(int value);  // clock divide
QString Par_Lab_93(int value);  // pitch-bend range
QString Par_Lab_94(int value);  // sequencer trigger
QString Par_Lab_95(int value);  // unison key assignment
QString Par_Lab_96(int value);  // unison mode
QString Par_Lab_97(int value);  // arpeggiator mode
QString Par_Lab_105(int value); // knob assignment: a layer offset 0-110 or 120-199
QString Par_Lab_113(int value); // push-button mode
QString Par_Lab_119(int value); // layer key mode
QString Par_Lab_120(int value); // sequencer step value: the number, 126 REST, 127 RESET
QString Par_Lab_401(int value); // sequence 2 destination (kind 78): 48 "Seq 1 Slew"
QString Par_Lab_402(int value); // sequence 4 destination (kind 80): 48 "Seq 3 Slew"

} // namespace Module_ValCaps
