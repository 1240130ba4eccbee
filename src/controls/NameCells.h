#pragma once

// How a sound's name is drawn wherever it is listed (the bank browser, the
// bank managers, phantom banks, libraries, snapshots, the genetics lists,
// the Write and Import windows) and on the LCDs: its text is
// RecordNames::shown, on one line, cut at its end with "…" where its place
// is too narrow for it.

#include <QString>

class QFontMetrics;
class QStyleOptionViewItem;

namespace NameCells {

// The text as it fits `width` pixels in that font: whole, or cut with "…".
QString fitted(const QFontMetrics &metrics, const QString &text, int width);

// A cell that the list's style draws: on one line, cut at its end.
void oneLine(QStyleOptionViewItem &cell);

} // namespace NameCells
