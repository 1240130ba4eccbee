/*
 * Shows a table of numbered rows that paints its own cells, sorts on request and exchanges rows by
 * drag and drop. The widget knows nothing of the sounds in it: the owner sets colours and
 * callbacks, and the list calls dragRow when a drag starts and dropped when one lands. A mouse
 * press records its row before the base class handles it, and that row later decides what a drag
 * carries. A heading press only emits a signal; the order changes when the owner calls sortBy.
 */
#include "GeneticsList.h"

#include "platform/NameCells.h"
#include "platform/SkinFonts.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int RowHeight = 16;

// Column 0 holds a row number: it sorts as a number, so "1000" follows "999".
class NumberedItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Two numbers in column 0 compare by value, so 9 comes before 10. If either text is not a
    // number, or in another column, the usual item comparison decides.
    bool operator<(const QTableWidgetItem &other) const override
    {
        if (column() == 0) {
            bool a = false;
            bool b = false;
            const int x = text().toInt(&a);
            const int y = other.text().toInt(&b);
            if (a && b)
                return x < y;
        }
        return QTableWidgetItem::operator<(other);
    }
};

// Reads the ground and text colours from the list at each paint, so the owner can change them
// after construction and needs only a repaint. The list is also its parent and so outlives it.
class CellPainter : public QStyledItemDelegate
{
public:
    explicit CellPainter(GeneticsList *list)
        : QStyledItemDelegate(list)
        , list_(list)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->fillRect(option.rect, list_->ground);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
        // With two colours set, columns 0 and 1 use them and column 2 is white; a selected row is
        // black in all columns.
        const auto column = static_cast<size_t>(index.column());
        const QColor text = selected ? QColor(0, 0, 0)
                                     : column < list_->textColours.size() ? list_->textColours[column] : QColor(255, 255, 255);
        // An item with a check state shows just its box; its text is not drawn.
        const QVariant check = index.data(Qt::CheckStateRole);
        if (check.isValid()) {
            // A check box drawn by the style, centred in the cell.
            QStyleOptionViewItem box = option;
            // This fills the option from the model, so the changes below must come after it or
            // they would be overwritten.
            initStyleOption(&box, index);
            box.text.clear();
            // The highlight is already painted above; without this the style could paint its own
            // selection over it.
            box.state &= ~QStyle::State_Selected;
            box.backgroundBrush = Qt::NoBrush;
            // The list's own ground is black: the box keeps a white ground
            // and a black tick, so that a ticked box shows as ticked.
            box.palette.setColor(QPalette::Base, QColor(255, 255, 255));
            box.palette.setColor(QPalette::Text, QColor(0, 0, 0));
            box.palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
            box.features &= ~QStyleOptionViewItem::HasDisplay;
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : nullptr;
            if (style)
                style->drawControl(QStyle::CE_ItemViewItem, &box, painter, widget);
        } else {
            painter->setPen(text);
            // Set before the text is fitted, because fontMetrics() measures with the painter's
            // current font.
            painter->setFont(option.font);
            // Leaves two pixels on the left and one on the right: a cell 40 pixels wide has 37 for
            // its text.
            const QRect place = option.rect.adjusted(2, 0, -1, 0);
            painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                              NameCells::fitted(painter->fontMetrics(), index.data(Qt::DisplayRole).toString(),
                                                place.width()));
        }
        painter->restore();
    }

private:
    GeneticsList *list_;
};

} // namespace

GeneticsList::GeneticsList(const std::vector<int> &widths, const QStringList &headings, QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(static_cast<int>(widths.size()));
    verticalHeader()->hide();
    // A style's own minimum can be taller than RowHeight, so the minimum is lowered along with the
    // default height.
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    for (size_t c = 0; c < widths.size(); ++c) {
        // A width of 0 works only for the last column, because the stretch goes to the last
        // section whichever column asked for it.
        if (widths[c] > 0)
            setColumnWidth(static_cast<int>(c), widths[c]);
        else
            horizontalHeader()->setStretchLastSection(true);
    }
    if (headings.isEmpty()) {
        horizontalHeader()->hide();
    } else {
        setHorizontalHeaderLabels(headings);
        horizontalHeader()->setFixedHeight(18);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setSectionsClickable(true);
        // The press is passed on as a signal; the table's built-in sorting is not switched on
        // here.
        connect(horizontalHeader(), &QHeaderView::sectionPressed, this, &GeneticsList::headingPressed);
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setFont(Skin::font(QStringLiteral("System"), 11));
    setItemDelegate(new CellPainter(this));
    setItemPrototype(new NumberedItem);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(0, 0, 0));
    setPalette(colours);
}

int GeneticsList::selectedRow() const
{
    // Single selection of whole rows leaves at most one range, so its top row is the selected row.
    const auto ranges = selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

int GeneticsList::dragSourceRow() const
{
    // With row 2 selected and a press on row 5, this gives 5. The selection counts only while no
    // pressed row is recorded.
    return pressedRow_ >= 0 ? pressedRow_ : selectedRow();
}

int GeneticsList::rowNumber(int row) const
{
    // The cell is null for a row outside the table or one whose first cell was never set. Leading
    // zeros are harmless: "007" gives 7.
    const QTableWidgetItem *cell = item(row, 0);
    if (!cell)
        return -1;
    bool ok = false;
    const int number = cell->text().toInt(&ok);
    return ok ? number : -1;
}

void GeneticsList::addRow(const QStringList &cells)
{
    const int row = rowCount();
    const bool sorting = isSortingEnabled();
    // With sorting on, setting the cell of the sorted column could move the new row at once, and
    // the remaining cells would go into another row.
    setSortingEnabled(false);
    insertRow(row);
    // Texts beyond the last column are dropped; columns without a text stay without an item.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setItem(row, c, new NumberedItem(cells[c]));
    setSortingEnabled(sorting);
}

void GeneticsList::sortBy(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // Must run before sortColumn_ is updated, since it compares with the previous column. Pressing
    // columns 1, 1, 0 gives ascending, descending, ascending.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortOrder_);
    sortItems(column, sortOrder_);
}

void GeneticsList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // A press below the last row records -1. This and the signal come before the base class, which
    // may change the selection.
    pressedRow_ = at.isValid() ? at.row() : -1;
    Q_EMIT pressed();
    QTableWidget::mousePressEvent(event);
}

void GeneticsList::startDrag(Qt::DropActions)
{
    const int row = dragSourceRow();
    if (row < 0 || !dragRow)
        return;
    // A null result cancels the drag. Otherwise the QDrag owns the data from setMimeData on.
    QMimeData *data = dragRow(row);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Copy is the only action offered, so the dragged row stays in this list.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool GeneticsList::takes(const QDropEvent *event) const
{
    // Only this program's drags: one from another program has no source here.
    return !acceptedType.isEmpty() && event->source() && event->mimeData()->hasFormat(acceptedType);
}

void GeneticsList::dragEnterEvent(QDragEnterEvent *event)
{
    if (takes(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GeneticsList::dragMoveEvent(QDragMoveEvent *event)
{
    // Answered here without the base class, which would judge by the model's own data types and
    // the item under the pointer.
    if (takes(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GeneticsList::dropEvent(QDropEvent *event)
{
    if (!takes(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The list inserts nothing itself; the callback decides what the data changes, and without one
    // the drop has no effect.
    if (dropped)
        dropped(event->mimeData());
}
