#pragma once

// The morpher's steps: 101 records from a base (a copy of the sound being
// edited) to a target (a program of banks A-D or a combo of the combo bank);
// step s lies s percent of the way. They are computed whenever an input
// changes, so that choosing a step costs a look-up and a send.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <array>

namespace MorpherModule {

constexpr int StepCount = 101;
// Morph exclusion flag per layer or voice offset (ExcFPar): a value other
// than 0 keeps the base's value in every step. Entries 0-199 are used.
using MorphFlags = std::array<int, 201>;

// The program base and the combo base, taken by "Get".
extern ProgramRef MRHP;
extern ComboRef MRHC;
// The steps; entry s (0-100) is step s, 101-127 are never used.
extern std::array<ProgramRef, 128> MorphersP;
extern std::array<ComboRef, 128> MorphersC;
// The morpher window's check boxes by index, 1 checked and 0 not.
extern std::array<int, 11> UseCurMph;
// The rows chosen in the controller and channel pop-ups.
extern int Morph_Cnt;
extern int Morph_CHn;

// Everything empty or 0, as at start.
void initialize();

// The byte s percent of the way from base to target, rounded to the nearest
// integer (halves away from zero): step 0 is base, step 100 is target.
int morphByte(int base, int target, int step);

// Sets the offsets that never move: the layer key mode (100), the tempo
// (101), the category (117) and 118, 119.
void setFixedExclusions(MorphFlags &flags);

// Recomputes MorphersP (0-100) from MRHP towards program EVL_PROG (bank,
// slot), both layers under the same flags. A missing target leaves every step
// the base; without a base nothing is computed.
void MorphFunP(MorphFlags &ExcFPar, int bank, int slot);

// Recomputes MorphersC (0-100) from MRHC towards combo TRT_COMB (0, slot); an
// offset of voice v moves only when its flag is 0 and moves[v] is true.
// Bytes 200-255 of every voice are the base's in every step.
void MorphFunC(MorphFlags &ExcFPar, const std::array<bool, 4> &moves, int slot);

// Rebuilds entries 0-199 of the flags from the preserve boxes in UseCurMph
// (entries 0, 1, 3, 4 and 6); in combo mode (combo true) it changes nothing.
void SetFilt(MorphFlags &ExcFPar, bool combo);

// Sends a step to the synth's edit buffer; with copy true the editor's edit
// buffer takes it too and shows it. A program step goes out as a dump; while
// the single-parameter option (Program_Module::E_FIX) is on, only the
// parameters in which the step differs from the current part's edit buffer go
// out, one parameter change each, through the parameter road.
void SendProgramStep(Rodev_program &step, bool copy);
void SendComboStep(Rodev_Combo &step, bool copy);

} // namespace MorpherModule
