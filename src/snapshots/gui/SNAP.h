#pragma once

// The two "Snapshots" windows: SNAP_P lists the program snapshots, SNAP_C the
// combo snapshots (snapshots/QSnapShots.h). Each holds a four-column list
// ("No.", "Program"/"Combo", "Category", "Send"), a File button (save, load,
// clear the list), an Edit button, a Send button and a status line. Each
// exists once, made by its accessor on first use and kept for the run; its
// close box only hides it.
//
// In the list: a click on a row's "Category" picks a category from the
// category menu, a click on "Send" sends the snapshot into the edit buffer
// and to the synth, every click on a snapshot ends with all notes off; a
// double click makes the name editable in place; a contextual click offers
// Copy, Paste and Rename of the snapshot it names.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/ViewRegistry.h"
#include "snapshots/QSnapShots.h"

#include <QTableWidget>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The list: hands every press to the window before anything else; a press
// the window consumes (a contextual one) neither selects nor edits. A row
// that shows, even in part, is never scrolled away from under the mouse.
class SnapshotGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit SnapshotGrid(QWidget *parent);
    // (row, column, contextual, global position) -> consumed. Row -1: below
    // the last row.
    std::function<bool(int row, int column, bool contextual, QPoint at)> cellPressed;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
};

// What differs between the program and the combo window.
struct SnapshotSide;

class SnapshotWindow : public QWidget
{
    Q_OBJECT
public:
    SnapshotGrid *SnGrid = nullptr;
    QPushButton *PushFile = nullptr;
    QPushButton *PushEdit = nullptr;
    QPushButton *PushSend = nullptr;
    QLabel *Stat = nullptr;
    QTimer *TimerStat = nullptr;

    // The row whose name cell was last made editable; the snapshot chosen
    // last (-1: none since the window opened).
    int lastrow = 0;
    int CurSnap = -1;

    // Rewrites the row of that snapshot: number, name, category.
    void SnapList(int index);
    // The Send button.
    void SendOne();
    // A press in the list; true when it was a contextual one (consumed).
    bool SnGrid_CellClick(int row, int column, bool contextual, QPoint at = {});
    void SnGrid_DoubleClick();
    void SnGrid_Change();
    void RenameOne(const QString &name);
    // The contextual menu as it stands now (tags 1 Copy, 2 Paste, 3 Rename)
    // and the command of a tag.
    QList<QPair<QString, int>> contextMenuItems() const;
    void contextMenuAction(int tag);
    void mnuCopy();
    void mnuPaste();
    void mnuRename();
    void PushEdit_Action();
    // The File button's menu (tags 1 save, 2 load, 3 clear) and its commands.
    void PushFile_Action();
    void fileMenuAction(int tag);

    // A closing window hides unless the application quits.
    static void setQuitting(bool quitting);

protected:
    SnapshotWindow(const SnapshotSide &side);
    // The open event: fills the list from the store, sets the window-open flag.
    void Event_Open();
    void snapshotAdded(int index);
    void snapshotsCleared();

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool valid(int index) const;
    int selectedRow() const;
    int numberOfRow(int row) const;
    QString nameOf(int index) const;
    void sendFromList(int index);

    const SnapshotSide &side_;
    bool filling_ = false;
};

class SNAP_P : public SnapshotWindow, ProgramSnapshotRows
{
    Q_OBJECT
public:
    // The window, made, filled and shown on first use.
    static SNAP_P *accessor();
    static SNAP_P *current();

private:
    SNAP_P();
    void snapshotAdded(int index) override { SnapshotWindow::snapshotAdded(index); }
    void snapshotShown(int index) override { SnapList(index); }
    void snapshotsCleared() override { SnapshotWindow::snapshotsCleared(); }
    Views::Registration<ProgramSnapshotRows> rows_;
};

class SNAP_C : public SnapshotWindow, ComboSnapshotRows
{
    Q_OBJECT
public:
    static SNAP_C *accessor();
    static SNAP_C *current();

private:
    SNAP_C();
    void snapshotAdded(int index) override { SnapshotWindow::snapshotAdded(index); }
    void snapshotShown(int index) override { SnapList(index); }
    void snapshotsCleared() override { SnapshotWindow::snapshotsCleared(); }
    Views::Registration<ComboSnapshotRows> rows_;
};

namespace Snapshots {

// The store's start, its places and file kinds, the beep, the openers of the
// router's code 506, the mode switch hiding the other mode's window, and the
// Import window of the editor's toolbar.
void install();

} // namespace Snapshots
