#pragma once

// The list boxes of the genetics window: the parent lists, the kid and Top
// Offspring lists and the parameter exclusion grid. Rows are 16 pixels high
// and chosen one at a time; cells are painted on a ground of one colour with
// a text colour per column, and the selected row shows the platform's
// highlight with black text. Column 0 sorts by its number.
//
// A heading press is reported (headingPressed) instead of sorting; the window
// sorts (sortBy) inside its no-send guard. Dragging a row asks dragRow for the
// drag's data, for the row under the press that started it; drops of the one
// accepted data type are handed to dropped.

#include <QColor>
#include <QTableWidget>

#include <functional>
#include <vector>

class QMimeData;

class GeneticsList : public QTableWidget
{
    Q_OBJECT
public:
    // widths: one per column, 0 for the rest of the width. headings empty:
    // no heading row.
    GeneticsList(const std::vector<int> &widths, const QStringList &headings, QWidget *parent);

    QColor ground{0, 0, 0};
    std::vector<QColor> textColours; // per column; white where missing

    // The selected row, or -1.
    int selectedRow() const;
    // The number in column 0 of a row, or -1.
    int rowNumber(int row) const;
    // Adds a row of texts.
    void addRow(const QStringList &cells);
    // Sorts by a column, each press of the same column reversing the order.
    void sortBy(int column);

    std::function<QMimeData *(int row)> dragRow;
    QString acceptedType;
    std::function<void(const QMimeData *)> dropped;
    // The row a drag starting now carries: the one under the press that
    // starts it, not whichever row was chosen before; -1 for none.
    int dragSourceRow() const;

Q_SIGNALS:
    void headingPressed(int column);
    // A press on the list's own area (not on a row or on one).
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Whether a drop is this program's drag of the accepted type.
    bool takes(const QDropEvent *event) const;
    int pressedRow_ = -1;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
