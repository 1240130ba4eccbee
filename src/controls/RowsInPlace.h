#pragma once

// Lists whose rows stay under the mouse. A list scrolls its current row into
// full view when a click makes it current, and again a moment later; a row at
// the list's edge that shows only in part would so slide away under the
// mouse, and the next click at the same place (a right click for the row's
// menu) would land on its neighbour. These lists scroll to a row only when
// it does not show at all.
//
//   void scrollTo(const QModelIndex &index, ScrollHint hint) override
//   {
//       if (!RowsInPlace::shows(*this, index, hint))
//           QTableWidget::scrollTo(index, hint);
//   }
//
// QTableWidget::scrollToItem passes this by: such a list is scrolled to a
// row with scrollTo.

#include <QAbstractItemView>
#include <QTableView>

namespace RowsInPlace {

// True for a plain "make it visible" of a row that shows, at least in part.
inline bool shows(const QTableView &list, const QModelIndex &index, QAbstractItemView::ScrollHint hint)
{
    if (hint != QAbstractItemView::EnsureVisible || !index.isValid())
        return false;
    const int top = list.rowViewportPosition(index.row());
    return top + list.rowHeight(index.row()) > 0 && top < list.viewport()->height();
}

} // namespace RowsInPlace
