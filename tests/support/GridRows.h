#pragma once

// Selects rows of a list as a test sets the scene: quietly, so that no
// handler of a selection change runs (no audition, no request to the synth).

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>
#include <QSignalBlocker>

namespace TestSupport {

inline void selectRowsQuietly(QAbstractItemView *view, const QList<int> &rows)
{
    const QSignalBlocker blocker(view);
    view->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(view->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace TestSupport
