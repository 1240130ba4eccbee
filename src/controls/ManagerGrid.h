#pragma once

// The lists of sounds of the program and the combo bank manager (the bank
// list and the library list) and of the phantom bank windows, which start
// drags of their sounds and take drops, and the category name labels of the
// bank managers' library column.

#include "platform/NameCells.h"
#include "platform/SoundDrags.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

// A list of sounds: multiple selection, rows of a fixed height, a hidden last
// column holding each row's slot or library index, no grid. Every mouse-down
// is announced first; a contextual click is consumed (it neither selects nor
// starts a drag). A drag starts from a row only while dragging is enabled and
// the window gives a tag for it; drops are taken only of this program's
// drags of the list's kind. A row that shows, even in part, is never
// scrolled away from under the mouse (RowsInPlace.h).
class ManagerGrid : public QTableWidget
{
    Q_OBJECT
public:
    ManagerGrid(SoundDrags::Kind kind, int columns, int rowHeight, QWidget *parent);

    // The column of the sounds' names (of the files' names in the phantom
    // windows' list of banks), drawn as every list draws a name
    // (platform/NameCells.h).
    static constexpr int NameColumn = 1;

    // The tag of a drag starting at that row, after the window buffered its
    // sounds; empty: no drag.
    std::function<QString(int row)> dragTag;
    // A drop of a tag; row is the row under the pointer, -1 below the rows.
    std::function<void(const QString &tag, int row)> dropped;

    // The first selected row (-1 when none), and every selected row in order.
    int listIndex() const;
    QList<int> selectedRowsInOrder() const;
    // The integer in the hidden last column of a row.
    int hiddenIndex(int row) const;
    void setCell(int row, int column, const QString &text);
    QString cellText(int row, int column) const;

    // Starts the drag of that row as a press and a move would (tests too);
    // true when the window gave a tag. The drag item is handed to dragStarted.
    bool startRowDrag(int row);
    std::function<void(QMimeData *data)> dragStarted;
    // The kind of sound the list drags and takes.
    SoundDrags::Kind kind() const { return kind_; }

Q_SIGNALS:
    void pressed();
    void contextClicked(QPoint globalPos);
    void rowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    const SoundDrags::Kind kind_;
    int pressRow_ = -1;
};

// The colours of a list's cells: background and text by row, column and
// whether the row is selected or is the list's first selected row. The name
// column's texts show on one line, cut at their end with "…" where too wide
// (platform/NameCells.h); other columns may be cut so too.
class ManagerCellColours : public QStyledItemDelegate
{
public:
    using Colour = std::function<QColor(int row, int column, bool selected, bool first)>;
    ManagerCellColours(Colour background, Colour text, ManagerGrid *grid);

    // The column's texts show on one line, cut as `cut` says where too wide.
    void cutColumn(int column, Qt::TextElideMode cut);

protected:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Colour background_;
    Colour text_;
    ManagerGrid *grid_;
    QHash<int, Qt::TextElideMode> cuts_{{ManagerGrid::NameColumn, Qt::ElideRight}};
};

// A category name of the library column, on one line and cut with "…" where
// too wide (platform/NameCells.h): dark blue while the mouse is over
// it, black otherwise; a press of any button announces itself; it takes drops
// of this program's drags of its kind.
class CategoryLabel : public NameCells::Line
{
    Q_OBJECT
public:
    CategoryLabel(SoundDrags::Kind kind, int index, QWidget *parent);
    const int index;
    std::function<void(const QString &tag)> dropped;
    // The kind of sound the label takes.
    SoundDrags::Kind kind() const { return kind_; }

Q_SIGNALS:
    void pressed(int index);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setTextColour(const QColor &colour);
    const SoundDrags::Kind kind_;
};
