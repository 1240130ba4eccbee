#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The library pane of a bank manager window: the 24 category names with their
// count labels, the marker beside the shown category and the list of the
// shown category's sounds. The library code fills it through this view; the
// window registers it (the program pane as ProgramLibraryPaneView, the combo
// pane as ComboLibraryPaneView). With none registered the library changes and
// nothing is shown.
namespace LibraryPane {

// One row of the list: the entry's number ("001", ... "999", "1000"), the
// sound's name as stored (16 bytes) and, in the hidden column, the entry's
// index in its category in decimal ("0", "1", ...).
struct Row
{
    QString number;
    QByteArray name;
    QString index;
};

// The caption of a count label: "-" for an empty category, else "(12)".
QString countCaption(int count);
// The number column of the entry at index i: i + 1 with at least three digits.
QString rowNumber(int index);
// The list's height for that many rows of rowHeight pixels (16 unless the
// list's font needs more) under `chrome` pixels (its heading of 18, and its
// frame), at most 376; from 376 on the list scrolls.
inline constexpr int ListRowHeight = 16;
inline constexpr int ListHeadingHeight = 18;
int listHeight(int rows, int rowHeight = ListRowHeight, int chrome = ListHeadingHeight);
bool listScrolls(int rows, int rowHeight = ListRowHeight, int chrome = ListHeadingHeight);

} // namespace LibraryPane

struct LibraryPaneView
{
    virtual ~LibraryPaneView() = default;
    // Shows category cat: its name bold (size 13) and the others plain (size
    // 12), the marker beside it, the list refilled with the rows (hidden while
    // it is refilled), its count label, the list's height and scroll bar.
    virtual void displayCategory(int cat, const QList<LibraryPane::Row> &rows) = 0;
    // Sets the count label of category cat.
    virtual void setCountCaption(int cat, const QString &caption) = 0;
    // Deletes every row of the list; with headingOnly the list's height
    // becomes that of its heading (18) and the scroll bar goes.
    virtual void clearList(bool headingOnly) = 0;
};

struct ProgramLibraryPaneView : LibraryPaneView
{
};

struct ComboLibraryPaneView : LibraryPaneView
{
};
