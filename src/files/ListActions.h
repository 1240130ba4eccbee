#pragma once

// The list actions: the one road by which the bank browser's lists and
// menus, the bank managers, the phantom bank windows and the command router
// act on one stored sound: copy it into the clipboard, paste the clipboard
// into bank slots, save it to or load a single-sound file, initialise a slot
// or the edit buffer, rename it, or send the current bank sound to the edit
// buffer. ProgramListMenu and ComboListMenu are twins, each on its own
// records and stores; neither looks at the editing mode.

namespace ModPop {

// The action codes and what their place arguments (bank, slot) mean.
namespace ListAction {
constexpr int Copy = 1;                 // append the bank sound (bank, slot) to the clipboard
constexpr int CopyEditBuffer = 2;       // the clipboard becomes one copy of the edit buffer
constexpr int PasteSingle = 3;          // clipboard entry 0 into the current slot and the edit buffer
constexpr int Paste = 4;                // the whole clipboard into the bank from (bank, slot) on
constexpr int Save = 5;                 // the bank sound (bank, slot) to a single-sound file
constexpr int Load = 6;                 // a single-sound file into the edit buffer
constexpr int InitializeSlot = 7;       // the initial sound into (bank, slot), in memory and in the synth
constexpr int InitializeEditBuffer = 8; // the initial sound into the edit buffer, shown and sent
constexpr int Rename = 9;               // the rename dialog on the bank sound (bank, slot)
constexpr int EditCurrent = 11;         // the current bank sound into the edit buffer (bank, slot unused)
constexpr int SaveEditBuffer = 12;      // the edit buffer to a single-sound file
constexpr int CopyPhantom = 13;         // append phantom bank (bank) slot (slot) to the clipboard
constexpr int CopyLibrary = 14;         // append library category (bank) entry (slot) to the clipboard
constexpr int LoadAlso = 15;            // as Load
} // namespace ListAction

// Runs one action on programs (banks 0-3, the current part's edit buffer,
// the program clipboard) or on combos (bank 0, T4_CMBE, the combo
// clipboard). Code 10 and codes outside the table do nothing; so does an
// action on a slot that is out of range or holds no sound.
//
// A paste (4) writes clipboard entries 0 .. count - 1 into slot, slot + 1,
// ... each to the synth at once as its own dump; entries that would land past
// slot 128 are not written, and a message says how many were. A paste that
// replaces more than the one slot chosen asks first about the marked slots
// among those it replaces (ReplaceMarked.h); Cancel pastes nothing. A copy
// refused because the clipboard is full says so.
void ProgramListMenu(int action, int bank, int slot);
void ComboListMenu(int action, int bank, int slot);

} // namespace ModPop
