#pragma once

// What the genetics and morpher windows use of the libraries: the program and
// combo drag buffers that carry dragged sounds between windows, and adding
// the edit buffer to the library.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QString>

namespace LibraryLinks {

// Drag data types of our own: the text they carry names the drag's source.
// A program list takes only program drags, a combo list only combo drags.
inline const QString ProgramDragType = QStringLiteral("application/x-rodev-program-drag");
inline const QString ComboDragType = QStringLiteral("application/x-rodev-combo-drag");
// Sources: a genetics kid list, a Top Offspring list, a bank manager's bank
// list, a bank manager's library list.
inline const QString TagKid = QStringLiteral("The Kid");
inline const QString TagTop = QStringLiteral("Top Offspring");
inline const QString TagBank = QStringLiteral("Bank Preset");
inline const QString TagLibrary = QStringLiteral("Lib Panel");

// The drag buffers: a drag sets the count to 0 and then adds copies; a drop
// reads entries 0 .. count - 1.
void resetProgramDrag();
void resetComboDrag();
// False, and nothing added, when the buffer is full.
bool dragProgram(const Rodev_program &program);
bool dragCombo(const Rodev_Combo &combo);
int programDragCount();
int comboDragCount();
// Entry i of a buffer, or null.
ProgramRef programDragEntry(int i);
ComboRef comboDragEntry(int i);
// Whether a drag of that kind ever filled entry 0 in this run.
bool programDragUsed();
bool comboDragUsed();

// Adds the current part's program, or the combo edit buffer, to the current
// category of its library.
void addCurrentProgramToLibrary();
void addCurrentComboToLibrary();

} // namespace LibraryLinks
