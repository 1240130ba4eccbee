#include "SlotMarkLook.h"

#include <QPainter>
#include <QTableWidget>

namespace SlotMarkLook {

QString toolTip()
{
    return QStringLiteral("Changed on the computer, not sent to the synth");
}

void show(QTableWidget *list, int row, bool marked)
{
    if (!list || row < 0 || row >= list->rowCount())
        return;
    QTableWidgetItem *number = list->item(row, 0);
    if (!number)
        return;
    if (number->data(Role).toBool() == marked)
        return;
    number->setData(Role, marked);
    const QString tip = marked ? toolTip() : QString();
    number->setToolTip(tip);
    if (QTableWidgetItem *name = list->item(row, 1))
        name->setToolTip(tip);
}

void paint(QPainter &painter, const QRect &cell, bool selected)
{
    // A bar down the left edge of the number, as a changed line is flagged
    // in a text editor's margin.
    constexpr int Width = 3;
    const QRect bar(cell.left(), cell.top() + 2, Width, cell.height() - 4);
    painter.fillRect(bar, selected ? QColor(170, 40, 0) : QColor(255, 140, 0));
}

} // namespace SlotMarkLook
