#pragma once

// Rows of a list as a test sets the scene. Selects rows quietly, so that no
// handler of a selection change runs (no audition, no request to the synth).

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QList>
#include <QPoint>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>

namespace TestSupport {

inline void selectRowsQuietly(QAbstractItemView *view, const QList<int> &rows)
{
    const QSignalBlocker blocker(view);
    view->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(view->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Makes the list show its last row by half (by making it shorter) and
// returns that row, and a point of column 1 in its shown half.
struct HalfShownRow
{
    int row = -1;
    QPoint at;
};
inline HalfShownRow showLastRowByHalf(QTableView *list)
{
    const int rowHeight = list->rowHeight(0);
    const int shown = list->viewport()->height();
    list->resize(list->width(), list->height() - shown + (shown / rowHeight) * rowHeight - rowHeight / 2);
    QApplication::processEvents();
    HalfShownRow half;
    half.row = list->rowAt(list->viewport()->height() - 1);
    const int top = list->rowViewportPosition(half.row);
    if (half.row <= 0 || top + rowHeight <= list->viewport()->height())
        return {};
    half.at = QPoint(list->columnViewportPosition(1) + 10, (top + list->viewport()->height()) / 2);
    return half;
}

// A left click at the point, and the time a list takes to scroll to a
// clicked row by itself after the click.
inline void clickAndWaitPastTheListsScrolling(QTableView *list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(QApplication::doubleClickInterval() + 300);
}

} // namespace TestSupport
