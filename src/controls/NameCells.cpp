/*
 * Shortens a text to a pixel width, or sets up a cell so that the style shortens it.
 */
#include "NameCells.h"

#include <QFontMetrics>
#include <QStyleOptionViewItem>

namespace NameCells {

QString fitted(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void oneLine(QStyleOptionViewItem &cell)
{
    // Clears the wrap bit alone and keeps the cell's other features.
    cell.features &= ~QStyleOptionViewItem::WrapText;
    cell.textElideMode = Qt::ElideRight;
}

} // namespace NameCells
