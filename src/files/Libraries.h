#pragma once

// The program library and the combo library: the sounds the musician keeps on
// the computer beside the synth's banks, each library in 24 categories
// (0-23) whose names are PRG_Lib_Module::CatLabel, shared by both. Every
// category keeps its records in the order in which they were added. Every
// record in the library is a copy of its own, and its category byte (offset
// 117) is the category that holds it.
//
// The two modules are twins; PRG_Lib_Module holds programs, CMB_Lib_Module
// combos. Their operations refresh the library pane of the program or the
// combo bank manager (LibraryViews.h). Library files and loading into the
// library: LibraryFiles.h.

#include "ListFileState.h"

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QString>

#include <array>
#include <vector>

namespace Libraries {

// Categories 0-23 are shown, offered and saved; the store keeps rows up to
// 31, which stay empty.
constexpr int Categories = 24;
constexpr int StoreCategories = 32;
// A category holds at most this many records, the drag buffer as many.
constexpr int CategoryLimit = 10001;
constexpr int DragLimit = 10001;
// The category that a record whose category byte is above 23 files into.
constexpr int UnassignedCategory = 0;

// The category a record's byte names: the byte itself for 0-23, else 0.
int fileCategory(int categoryByte);

} // namespace Libraries

namespace PRG_Lib_Module {

// Entry (c, i) for i below LIB_SIZE[c] is the i-th program of category c;
// entries at or above the count are not read.
extern std::array<std::vector<ProgramRef>, Libraries::StoreCategories> LIB_PRG;
extern std::array<int, Libraries::StoreCategories> LIB_SIZE;
// The category that the program library pane shows; set only by Libra_DisplayCat.
extern int Cur_Cat;
// The drag buffer: entries 0 .. Program_Module::drag_prg_count - 1 are in use.
extern std::vector<ProgramRef> drag_prg;
// Kept for the bank manager windows of both kinds: the library index of the
// row on which a single-row drag out of the library list began, and the
// selected slot of the bank list.
extern int DragPosition;
extern int Cur_InBank;

// Every category empty, the current category 0, the drag buffer empty, no
// file and nothing unsaved. The category names are the application's and are
// not touched.
void initialize();

// Whether the library holds changes that no file holds, and its file
// (ListFileState.h). Every operation below that changes the library marks it;
// so does a rename of an entry (the rename dialog). The library file kinds
// set it at a save and a load; a new library starts it anew.
ListFileState &fileState();

// A category name as the library keeps it: line breaks and other control
// characters taken out, cut to CategoryNameWidth characters. Names of
// categories outside 0-23 are not set.
constexpr int CategoryNameWidth = 16;
void setCategoryName(int cat, const QString &name);

// The room left in a category (0 for one outside 0-23).
int roomIn(int cat);
// Entry index of category cat (0-23), or null when there is none.
ProgramRef entry(int cat, int index);

// Sets the 24 count labels.
void Libra_DispNumsInCat();
// Makes cat the current category and shows it in the pane.
void Libra_DisplayCat(int cat);
// Appends a copy of a complete program (400 bytes) to cat, its category byte
// set to cat, then redisplays cat when it is the current category or else
// sets its count label. An incomplete program is skipped silently; a full
// category refuses it with a message. True when added.
bool Libra_AddItem(const Rodev_program &program, int cat);
// The same append without message or display (batch adds refresh once at the end).
bool AddPresetToLibLg(const Rodev_program &program, int cat);
// Libra_AddItem of the current part's edit buffer into the current category.
bool Libra_AddCurrent();
// Removes entry index of cat; the entries behind it move up one place. Then
// refreshes as Libra_AddItem does. An index or category out of range does nothing.
void Libra_DeleteItem(int index, int cat);
// The same removal without refreshing. A batch of removals by the indices
// that the list shows goes from the highest index down.
void Libra_DeleteItemS(int index, int cat);
// Empties cat, sets its count label to "-", redisplays it when current.
void Libra_ClearCat(int cat);
// True when any category 0-23 holds a program; otherwise shows
// "Nothing in the Library!" and gives false.
bool Libra_CheckYes();
// Starts a new library: when it holds programs, asks "Would you like to save
// changes to the library?" (Cancel keeps everything; OK saves the library
// file first and goes on only when it was written; No goes on), then empties
// every category and the pane. True when the library was emptied.
bool Libra_NewLibrary();
// Appends a copy of the program to the drag buffer (any length of data).
// False, and nothing changes, for no program or a full buffer.
bool DragProgram(const Rodev_program *program);

} // namespace PRG_Lib_Module

namespace Program_Module {
// The number of programs in the drag buffer PRG_Lib_Module::drag_prg. The
// windows that start drags and take drops set it to 0.
extern int drag_prg_count;
} // namespace Program_Module

namespace CMB_Lib_Module {

extern std::array<std::vector<ComboRef>, Libraries::StoreCategories> LIB_CMB;
extern std::array<int, Libraries::StoreCategories> LIC_SIZE;
extern int Cur_CCat;
extern std::vector<ComboRef> drag_Cmb;
extern int drag_Cmb_count;

// The combo twins of the program library's operations: complete combos are
// 1024 bytes, Libra_AddCurrent adds the combo edit buffer, Libra_NewLibrary
// saves the combo library file.
void initialize();
ListFileState &fileState();
int roomIn(int cat);
ComboRef entry(int cat, int index);
void Libra_DispNumsInCat();
void Libra_DisplayCat(int cat);
bool Libra_AddItem(const Rodev_Combo &combo, int cat);
bool AddPresetToLibLg(const Rodev_Combo &combo, int cat);
bool Libra_AddCurrent();
void Libra_DeleteItem(int index, int cat);
void Libra_DeleteItemS(int index, int cat);
void Libra_ClearCat(int cat);
bool Libra_CheckYes();
bool Libra_NewLibrary();
bool DragCombo(const Rodev_Combo *combo);

} // namespace CMB_Lib_Module
