#pragma once

// Sounds dragged between the windows of this program. A drag carries no sound
// itself: the source copies the sounds into the drag buffer of their kind and
// the drag carries only a short tag that names the source ("Bank Preset",
// "Lib Panel", "Top Offspring", "The Kid"), under a data type of our own for
// each kind. A drop takes the tag only from a drag that this program started
// with sounds of the kind it expects; drops from other programs and drags of
// the other kind are refused.

#include <QString>

class QMimeData;
class QObject;

namespace SoundDrags {

enum class Kind { Program, Combo };

// The data types of the two kinds, and the sources' tags: a genetics kid
// list, a Top Offspring list, a bank manager's bank list, its library list.
inline const QString ProgramType = QStringLiteral("application/x-rodev-program-drag");
inline const QString ComboType = QStringLiteral("application/x-rodev-combo-drag");
inline const QString Kid = QStringLiteral("The Kid");
inline const QString TopOffspring = QStringLiteral("Top Offspring");
inline const QString BankPreset = QStringLiteral("Bank Preset");
inline const QString LibraryPanel = QStringLiteral("Lib Panel");

// The data type of a drag of programs or of combos.
QString mimeType(Kind kind);
// The data of a new drag of that kind with the source's tag.
QMimeData *make(Kind kind, const QString &tag);
// The tag of a drag of that kind started in this program (dragSource is the
// drop event's source(), null for a drag from another program); empty for
// anything else.
QString tagOf(const QMimeData *data, const QObject *dragSource, Kind kind);

} // namespace SoundDrags
