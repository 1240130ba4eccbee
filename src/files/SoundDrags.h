#pragma once

// Dragging sounds between windows. The sounds themselves travel in the
// libraries' drag buffers (PRG_Lib_Module::drag_prg, CMB_Lib_Module::drag_Cmb,
// Libraries.h); the drag carries data of one of these types of our own, whose
// text names the list the drag came from. A program list takes only program
// drags, a combo list only combo drags.

#include <QString>

namespace SoundDrags {

inline const QString ProgramType = QStringLiteral("application/x-rodev-program-drag");
inline const QString ComboType = QStringLiteral("application/x-rodev-combo-drag");

// The sources: a genetics kid list, a Top Offspring list, a bank manager's
// bank list, a bank manager's library list.
inline const QString Kid = QStringLiteral("The Kid");
inline const QString TopOffspring = QStringLiteral("Top Offspring");
inline const QString BankPreset = QStringLiteral("Bank Preset");
inline const QString LibraryPanel = QStringLiteral("Lib Panel");

} // namespace SoundDrags
