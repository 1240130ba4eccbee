#pragma once

// The snapshot store (QSnapShots): two lists, kept for the whole run, of
// copies of the program edit buffer (of the current part) and of the combo
// edit buffer, taken while the sound is edited so that the user can go back
// to any of them. Nothing here touches the synth or the disk.
//
// - Entries 0 .. count - 1 are the snapshots, oldest first; the count, not
//   the list's length, says how many there are, and nothing at or above it
//   is ever read. There is no limit but memory.
// - Every snapshot is a record of its own: later edits of the edit buffer
//   never reach it, and sending it copies it out again.
// - Clearing sets the count to 0; the next add starts again at index 0.
// - An add appends the row of the new snapshot to the list window when that
//   window exists (ProgramSnapshotRows / ComboSnapshotRows) and beeps.
//
// The store is the owner of the sound places "SNP" and "SNC" (bank 0, slot =
// snapshot index): the rename dialog renames a snapshot through it, and a
// rename that arrives after the list changed reaches a snapshot still in the
// list or nothing.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "files/ListFileState.h"

#include <vector>

// The program (combo) snapshot window, registered while it exists: shows the
// row of one snapshot anew (an add appends its row first), or empties its list.
struct ProgramSnapshotRows
{
    virtual ~ProgramSnapshotRows() = default;
    virtual void snapshotAdded(int index) = 0;
    virtual void snapshotShown(int index) = 0;
    virtual void snapshotsCleared() = 0;
};
struct ComboSnapshotRows
{
    virtual ~ComboSnapshotRows() = default;
    virtual void snapshotAdded(int index) = 0;
    virtual void snapshotShown(int index) = 0;
    virtual void snapshotsCleared() = 0;
};

// The system beep that every add sounds, registered by the application.
struct SnapshotBeep
{
    virtual ~SnapshotBeep() = default;
    virtual void beep() = 0;
};

namespace QSnapShots {

extern std::vector<ProgramRef> SnapPrg;
extern int SnapPrgCount;
extern std::vector<ComboRef> SnapCmb;
extern int SnapCmbCount;
// 1 once the program (combo) snapshot window exists; never cleared.
extern int Win_Open_SNP;
extern int Win_Open_SNC;

// Module initialiser: both lists empty, both counts and flags 0, neither list
// with a file or unsaved.
void initialize();

// Whether a list holds changes that no file holds, and its file
// (files/ListFileState.h): an add marks it, a clear starts it anew; the
// windows mark a name or category they change; the snapshot file kinds set it
// at a save and a load.
ListFileState &programFileState();
ListFileState &comboFileState();

// Appends a copy of the sound as the newest snapshot, shows its row in the
// window when there is one, and beeps. Keeps no reference to the argument.
void AddSnapShotPRG(const Rodev_program &program);
void AddSnapShotCMB(const Rodev_Combo &combo);

// The snapshot at index when it is a valid one (inside the list and a whole
// record), else null.
ProgramRef program(int index);
ComboRef combo(int index);

// "Clear the list": the count goes to 0 and the window's list empties.
void clearPrograms();
void clearCombos();

// Registers the store as the owner of the places "SNP" and "SNC" and as the
// snapshot store that the command router's code 800 reaches (once).
void install();

} // namespace QSnapShots
