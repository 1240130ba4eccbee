#pragma once

// How the bank lists (the bank browser's and the bank managers') show a slot
// marked as changed on the computer and not sent to the synth: a short amber
// bar down the left edge of the slot's number, and a tool tip on the number
// and the name.

#include <QString>
#include <Qt>

class QPainter;
class QRect;
class QTableWidget;

namespace SlotMarkLook {

// The data role under which a list's number cell keeps its slot's mark.
constexpr int Role = Qt::UserRole + 7;

// The tool tip of a marked row.
QString toolTip();

// Shows the mark of a row: the number cell (column 0) keeps it, and the
// number and name cells (columns 0 and 1) take or lose the tool tip. A row
// without cells is left alone.
void show(QTableWidget *list, int row, bool marked);

// Draws the mark into a number cell whose row is marked; `selected` when the
// row is drawn on the highlight.
void paint(QPainter &painter, const QRect &cell, bool selected);

} // namespace SlotMarkLook
