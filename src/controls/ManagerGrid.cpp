/*
 * Makes a table both a source and a target of sound drags. A press records its row, Qt calls
 * startDrag once the mouse has moved far enough, and the window's dragTag callback supplies the
 * tag the drag carries. The receiving list or category label checks the drag's kind and source
 * through one shared helper and passes the tag to its own dropped callback. A drop changes no
 * cells here; that is left to the callback. While painting, the delegate asks the grid which
 * selected row comes first.
 */
#include "ManagerGrid.h"

#include "platform/NameCells.h"
#include "RowsInPlace.h"
#include "SlotMarkLook.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Takes a drag of this program's sounds of the given kind as a copy and
// answers its source tag; any other drag is refused and answers nothing.
template <typename Event>
QString takeSoundDrag(Event *event, SoundDrags::Kind kind)
{
    // An empty tag stands for a refused drag, so the drop handlers need no other test before they
    // use the result.
    const QString tag = SoundDrags::tagOf(event->mimeData(), event->source(), kind);
    if (tag.isEmpty()) {
        event->ignore();
        return {};
    }
    // The action is forced to copy, whatever the source or the held keys propose, so a drop is not
    // reported as a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return tag;
}

} // namespace

// ------------------------------------------------------------- ManagerGrid

ManagerGrid::ManagerGrid(SoundDrags::Kind kind, int columns, int rowHeight, QWidget *parent)
    : QTableWidget(0, columns, parent)
    , kind_(kind)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // The last column carries the index read by hiddenIndex, so `columns` must count it: a list
    // showing 3 columns is made with 4.
    setColumnHidden(columns - 1, true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

int ManagerGrid::listIndex() const
{
    const QList<int> rows = selectedRowsInOrder();
    return rows.isEmpty() ? -1 : rows.first();
}

// Rows are tested from top to bottom, so the order is that of the list and not of the clicks: row
// 7 clicked first and row 3 added gives 3, 7, and listIndex answers 3.
QList<int> ManagerGrid::selectedRowsInOrder() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (selectionModel()->isRowSelected(row, QModelIndex()))
            rows << row;
    }
    return rows;
}

// A missing cell or a text that is no number gives 0, which looks the same as a real index 0. The
// column must be filled before this is asked.
int ManagerGrid::hiddenIndex(int row) const
{
    return cellText(row, columnCount() - 1).toInt();
}

void ManagerGrid::setCell(int row, int column, const QString &text)
{
    // An existing cell keeps its item, so data stored under other roles, such as the slot mark,
    // survives a change of text. A new item belongs to the table once set.
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

QString ManagerGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ManagerGrid::startRowDrag(int row)
{
    if (!dragTag)
        return false;
    // Asked once per drag, since the callback may also buffer the sounds. An empty tag ends the
    // attempt before any drag data is made.
    const QString tag = dragTag(row);
    if (tag.isEmpty())
        return false;
    QMimeData *data = SoundDrags::make(kind_, tag);
    // With this callback set, the data goes to it and no system drag begins.
    if (dragStarted) {
        dragStarted(data);
        return true;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Blocks until the drag ends. The drag object owns the data, and Qt deletes the drag itself.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    return true;
}

void ManagerGrid::mousePressEvent(QMouseEvent *event)
{
    // Emitted before the base class handles the press, so listeners still find the old selection.
    Q_EMIT pressed();
    if (event->button() == Qt::RightButton) {
        event->accept();
        Q_EMIT contextClicked(event->globalPosition().toPoint());
        // Returning before the base call leaves the selection and pressRow_ as they were.
        return;
    }
    // Kept because the mouse may be over another row by the time the drag starts. A press below
    // the rows stores -1.
    pressRow_ = rowAt(event->position().toPoint().y());
    QTableWidget::mousePressEvent(event);
}

void ManagerGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks of the other buttons stop here and neither reach the table nor emit
    // rowDoubleClicked.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        Q_EMIT rowDoubleClicked(row);
}

void ManagerGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The press already opened the menu.
    event->accept();
}

void ManagerGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!RowsInPlace::shows(*this, index, hint))
        QTableWidget::scrollTo(index, hint);
}

void ManagerGrid::startDrag(Qt::DropActions)
{
    // Without a pressed row the current row is used.
    startRowDrag(pressRow_ >= 0 ? pressRow_ : currentRow());
}

void ManagerGrid::dragEnterEvent(QDragEnterEvent *event)
{
    takeSoundDrag(event, kind_);
}

void ManagerGrid::dragMoveEvent(QDragMoveEvent *event)
{
    // Answered again on every move, because the base class would judge the drag by the table
    // model's own data types.
    takeSoundDrag(event, kind_);
}

void ManagerGrid::dropEvent(QDropEvent *event)
{
    const QString tag = takeSoundDrag(event, kind_);
    if (tag.isEmpty())
        return;
    // The base class is not called, so the table does not insert the dropped data itself.
    const int row = rowAt(event->position().toPoint().y());
    if (dropped)
        dropped(tag, row);
}

// ------------------------------------------------------ ManagerCellColours

ManagerCellColours::ManagerCellColours(Colour background, Colour text, ManagerGrid *grid)
    : QStyledItemDelegate(grid)
    , background_(std::move(background))
    , text_(std::move(text))
    , grid_(grid)
{
}

void ManagerCellColours::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // listIndex goes through all rows, so it is asked only for selected cells.
    const bool first = selected && grid_->listIndex() == index.row();
    // Filled over the full cell rectangle; the narrowing further down affects only what is drawn
    // on top.
    painter->fillRect(option.rect, background_(index.row(), index.column(), selected, first));
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QColor text = text_(index.row(), index.column(), selected, first);
    cell.palette.setColor(QPalette::Text, text);
    // Styles take the text colour of a selected cell from HighlightedText, so both roles are set
    // for the callback's colour to hold in either state.
    cell.palette.setColor(QPalette::HighlightedText, text);
    // The other columns show their short texts whole, also where a letter
    // reaches into the margin.
    // A text that is cut ends with "…" where the list shows it: a column may
    // reach past the list's edge.
    if (const auto cut = cuts_.constFind(index.column()); cut != cuts_.constEnd()) {
        NameCells::oneLine(cell, *cut);
        cell.rect = cell.rect.intersected(grid_->viewport()->rect());
    }
    // A marked number moves right to make room for its mark.
    const bool marked = index.column() == 0 && index.data(SlotMarkLook::Role).toBool();
    if (marked)
        cell.rect.setLeft(cell.rect.left() + 2);
    QStyledItemDelegate::paint(painter, cell, index);
    // Painted after the text and from the unshifted rectangle, so the mark uses the room just
    // made.
    if (marked)
        SlotMarkLook::paint(*painter, option.rect, selected);
}

// Replaces an earlier entry for the column, including the default right-hand cut of the name
// column. It requests no repaint.
void ManagerCellColours::cutColumn(int column, Qt::TextElideMode cut)
{
    cuts_.insert(column, cut);
}

// ----------------------------------------------------------- CategoryLabel

CategoryLabel::CategoryLabel(SoundDrags::Kind kind, int idx, QWidget *parent)
    : NameCells::Line(QStringLiteral("-"), parent)
    , index(idx)
    , kind_(kind)
{
    setAcceptDrops(true);
    setTextFormat(Qt::PlainText); // a category name is shown as typed
    setTextColour(Qt::black);
}

void CategoryLabel::setTextColour(const QColor &colour)
{
    // Works on a copy of the current palette, so the other colour roles stay as they are.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void CategoryLabel::enterEvent(QEnterEvent *event)
{
    setTextColour(QColor(0, 0, 128));
    NameCells::Line::enterEvent(event);
}

void CategoryLabel::leaveEvent(QEvent *event)
{
    setTextColour(Qt::black);
    NameCells::Line::leaveEvent(event);
}

void CategoryLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that the press does not travel on to the parent widget.
    event->accept();
    Q_EMIT pressed(index);
}

void CategoryLabel::dragEnterEvent(QDragEnterEvent *event)
{
    takeSoundDrag(event, kind_);
}

void CategoryLabel::dropEvent(QDropEvent *event)
{
    const QString tag = takeSoundDrag(event, kind_);
    if (tag.isEmpty())
        return;
    if (dropped)
        dropped(tag);
}
