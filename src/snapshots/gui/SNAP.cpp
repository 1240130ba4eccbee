/*
 * Runs the program and combo snapshot windows on one shared class. SnapshotWindow builds the grid
 * and handles clicks, renaming, menus and sending, and reaches the records only through a
 * SnapshotSide, implemented by ProgramSide and ComboSide. The records live in QSnapShots; the grid
 * holds copies of their texts, so a changed record needs SnapList to show it. CurSnap carries the
 * zero-based index from a click or selection to the action. The accessors fill a window before
 * showing it, closing normally just hides it, and Snapshots::install registers everything with the
 * rest of the program.
 */
#include "SNAP.h"

#include "ImportV.h"
#include "SendPicture.h"

#include "platform/NameCells.h"
#include "controls/NoteKeys.h"
#include "controls/RowsInPlace.h"
#include "core/Clipboards.h"
#include "core/ModeViews.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "dialogs/CategoryChoice.h"
#include "dialogs/Commands.h"
#include "dialogs/Intr.h"
#include "files/FilesModule.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiSenders.h"
#include "platform/NameField.h"
#include "platform/PopupMenus.h"
#include "platform/SingleWindow.h"
#include "snapshots/SnapshotFiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace Declaration_Module;

// What differs between the two windows. The methods that take an index, other than valid, expect
// one that valid has accepted, because both sides dereference the record without a test. They can
// be const since a side holds no data: what they change belongs to QSnapShots.
struct SnapshotSide
{
    virtual ~SnapshotSide() = default;
    virtual const char *heading() const = 0;
    virtual int listHeight() const = 0;
    virtual int count() const = 0;
    // A reference, so that Event_Open can set the flag of its own side through it.
    virtual int &openFlag() const = 0;
    virtual bool valid(int index) const = 0;
    virtual QByteArray name(int index) const = 0;
    virtual QString category(int index) const = 0;
    virtual void setName(int index, const QByteArray &name) const = 0;
    virtual void setCategory(int index, int category) const = 0;
    virtual void send(int index) const = 0;
    virtual void copy(int index) const = 0;
    // The names of the clipboard's entries 0 .. count - 1.
    virtual QList<QByteArray> clipboardNames() const = 0;
    virtual void paste() const = 0;
    virtual void rename(int index) const = 0;
    // The key under which SnapshotFiles registers its reader and writer; the File menu passes it
    // on to Files_Module.
    virtual int fileKind() const = 0;
    virtual const char *fileNoun() const = 0;
    virtual void clear() const = 0;
};

namespace {

// Shared by both windows. While it is false a close only hides the window; once true, closeEvent
// lets it close.
bool quitting = false;

struct ProgramSide : SnapshotSide
{
    const char *heading() const override { return "Program"; }
    int listHeight() const override { return 349; }
    int count() const override { return QSnapShots::SnapPrgCount; }
    int &openFlag() const override { return QSnapShots::Win_Open_SNP; }
    bool valid(int index) const override { return QSnapShots::program(index) != nullptr; }
    QByteArray name(int index) const override { return QSnapShots::program(index)->Name(); }
    QString category(int index) const override { return QSnapShots::program(index)->Category(); }
    void setName(int index, const QByteArray &name) const override
    {
        QSnapShots::program(index)->SetName(name);
        // Without this the file state would not learn of the new name, and quitting could pass
        // over an unsaved list. setCategory does the same.
        QSnapShots::programFileState().changed();
    }
    void setCategory(int index, int category) const override
    {
        QSnapShots::program(index)->SetCat(category);
        QSnapShots::programFileState().changed();
    }
    void send(int index) const override { ZZZZZ::Send_Edit_Program(*QSnapShots::program(index), LIVEEDIT); }
    void copy(int index) const override { ModPop::CopyProgram(*QSnapShots::program(index), true); }
    QList<QByteArray> clipboardNames() const override
    {
        QList<QByteArray> names;
        // Bounded by the count and by the size of the array, so a count above the size cannot read
        // past the end. An empty entry gives an empty name and keeps its place in the list.
        for (int i = 0; i < COPY_PROG_COUNT && i < static_cast<int>(COPY_PRG.size()); ++i)
            names << (COPY_PRG[static_cast<size_t>(i)] ? COPY_PRG[static_cast<size_t>(i)]->Name() : QByteArray());
        return names;
    }
    // Empty clipboard entries are passed over, so fewer snapshots may be added than the count
    // says.
    void paste() const override
    {
        // Appending never touches the clipboard, so its count holds throughout.
        for (int i = 0; i < COPY_PROG_COUNT && i < static_cast<int>(COPY_PRG.size()); ++i)
            if (const ProgramRef &entry = COPY_PRG[static_cast<size_t>(i)])
                QSnapShots::AddSnapShotPRG(*entry);
    }
    void rename(int index) const override
    {
        // The dialog gets the snapshot itself with its index; "SNP" marks the request as coming
        // from the program list, as "SNC" does for combos.
        const ProgramRef program = QSnapShots::program(index);
        Views::notify<RenameDialogView>(
            [&](RenameDialogView &dialog) { dialog.Set_RenameP(program, 0, index, QStringLiteral("SNP")); });
    }
    int fileKind() const override { return Files_Module::Kind::ProgramSnapshots; }
    const char *fileNoun() const override { return "Programs"; }
    void clear() const override { QSnapShots::clearPrograms(); }
};

// The combo counterpart of ProgramSide, step for step: a change to the behaviour of one side
// usually belongs in the other too.
struct ComboSide : SnapshotSide
{
    const char *heading() const override { return "Combo"; }
    int listHeight() const override { return 355; }
    int count() const override { return QSnapShots::SnapCmbCount; }
    int &openFlag() const override { return QSnapShots::Win_Open_SNC; }
    bool valid(int index) const override { return QSnapShots::combo(index) != nullptr; }
    QByteArray name(int index) const override { return QSnapShots::combo(index)->Name(); }
    QString category(int index) const override { return QSnapShots::combo(index)->Category(); }
    void setName(int index, const QByteArray &name) const override
    {
        QSnapShots::combo(index)->SetName(name);
        QSnapShots::comboFileState().changed();
    }
    void setCategory(int index, int category) const override
    {
        QSnapShots::combo(index)->SetCat(category);
        QSnapShots::comboFileState().changed();
    }
    void send(int index) const override { ZZZZZ::Send_Edit_Combo(*QSnapShots::combo(index), LIVEEDIT); }
    void copy(int index) const override { ModPop::CopyCombo(*QSnapShots::combo(index), true); }
    QList<QByteArray> clipboardNames() const override
    {
        QList<QByteArray> names;
        for (int i = 0; i < COPY_CMB_COUNT && i < static_cast<int>(COPY_CMB.size()); ++i)
            names << (COPY_CMB[static_cast<size_t>(i)] ? COPY_CMB[static_cast<size_t>(i)]->Name() : QByteArray());
        return names;
    }
    void paste() const override
    {
        for (int i = 0; i < COPY_CMB_COUNT && i < static_cast<int>(COPY_CMB.size()); ++i)
            if (const ComboRef &entry = COPY_CMB[static_cast<size_t>(i)])
                QSnapShots::AddSnapShotCMB(*entry);
    }
    void rename(int index) const override
    {
        const ComboRef combo = QSnapShots::combo(index);
        Views::notify<RenameDialogView>(
            [&](RenameDialogView &dialog) { dialog.Set_RenameC(combo, 0, index, QStringLiteral("SNC")); });
    }
    int fileKind() const override { return Files_Module::Kind::ComboSnapshots; }
    const char *fileNoun() const override { return "Combos"; }
    void clear() const override { QSnapShots::clearCombos(); }
};

// SnapshotWindow refers to these objects and cannot copy them, as SnapshotSide is abstract, so
// they have to outlive both windows.
const ProgramSide programSide;
const ComboSide comboSide;


// Rows striped light blue and white, the usual text and selection, and the
// send picture in the "Send" cell of every row that holds a snapshot.
class SnapshotCells : public QStyledItemDelegate
{
public:
    // The count is a callable, asked at each painting, so the send pictures follow the list
    // without the delegate being told of changes.
    SnapshotCells(std::function<int()> count, QObject *parent)
        : QStyledItemDelegate(parent)
        , count_(std::move(count))
    {
    }

protected:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Painted first, so that the text and the selection highlight come out on top of the
        // stripe. Row 0 is blue, row 1 white.
        painter->fillRect(option.rect, index.row() % 2 == 0 ? QColor(0xF1, 0xF6, 0xFE) : QColor(Qt::white));
        QStyleOptionViewItem cell(option);
        NameCells::oneLine(cell);
        QStyledItemDelegate::paint(painter, cell, index);
        // Over the selection highlight too, so a chosen row keeps its button.
        if (index.column() == 3 && index.row() < count_())
            painter->drawImage(option.rect.topLeft() + QPoint(2, 2), SnapshotPictures::SendPh_up());
    }

private:
    std::function<int()> count_;
};

QPushButton *smallButton(const QString &caption, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setGeometry(place);
    return button;
}

} // namespace

SnapshotGrid::SnapshotGrid(QWidget *parent)
    : QTableWidget(parent)
{
}

void SnapshotGrid::mousePressEvent(QMouseEvent *event)
{
    // A press below the last row finds no index and is passed on as row -1.
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool contextual = event->button() == Qt::RightButton;
    // The handler runs before the base class, so it sees the click before the selection moves.
    // When it returns true the press ends here and the selection stays as it was.
    if (cellPressed && cellPressed(at.isValid() ? at.row() : -1, at.column(), contextual, event->globalPosition().toPoint()))
        return;
    QTableWidget::mousePressEvent(event);
}

void SnapshotGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // Contextual presses were handled at the press.
    event->accept();
}

// The base class scrolls only when RowsInPlace::shows returns false; otherwise the rows stay where
// they are.
void SnapshotGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!RowsInPlace::shows(*this, index, hint))
        QTableWidget::scrollTo(index, hint);
}

SnapshotWindow::SnapshotWindow(const SnapshotSide &side)
    : side_(side)
{
    NoteKeys::playIn(this);
    setWindowTitle(QStringLiteral("Snapshots"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // Runs before SnGrid exists, which is fine because Qt holds back the resize event of a hidden
    // widget until it is shown. By then resizeEvent can use the grid.
    resize(387, 389);
    setMinimumSize(387, 312);
    // Minimum and maximum share the width 387, so the user can change only the height.
    setMaximumSize(387, 32000);

    SnGrid = new SnapshotGrid(this);
    SnGrid->setObjectName(QStringLiteral("SnGrid"));
    SnGrid->setGeometry(8, 33, 371, side_.listHeight());
    SnGrid->setColumnCount(4);
    SnGrid->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QLatin1String(side_.heading()), QStringLiteral("Category"), QStringLiteral("Send")});
    SnGrid->verticalHeader()->hide();
    SnGrid->verticalHeader()->setDefaultSectionSize(20);
    SnGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The category column takes what the fixed ones leave: 371 - 38 - 160 - 55 gives 118 pixels,
    // less the frame and scroll bar.
    SnGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    SnGrid->horizontalHeader()->setSectionsClickable(false);
    SnGrid->setColumnWidth(0, 38);
    SnGrid->setColumnWidth(1, 160);
    SnGrid->setColumnWidth(3, 55);
    // Row r has to hold snapshot r: SnapList writes by index and PushEdit_Action takes the row as
    // the index. Sorting would break both.
    SnGrid->setSortingEnabled(false);
    SnGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SnGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key opens an editor by itself; SnGrid_DoubleClick starts it for the name cell.
    SnGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SnGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SnGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SnGrid->setShowGrid(false);
    SnGrid->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont listFont = SnGrid->font();
    listFont.setPixelSize(12);
    SnGrid->setFont(listFont);
    SnGrid->setItemDelegate(new SnapshotCells([this] { return side_.count(); }, SnGrid));
    SnGrid->cellPressed = [this](int row, int column, bool contextual, QPoint at) {
        return SnGrid_CellClick(row, column, contextual, at);
    };
    connect(SnGrid, &QTableWidget::itemSelectionChanged, this, [this] { SnGrid_Change(); });
    connect(SnGrid, &QTableWidget::cellDoubleClicked, this, [this] { SnGrid_DoubleClick(); });
    // SnapList's own writes raise itemChanged as well, and filling_ keeps them from being taken
    // for a typed name. Number and category cells are left out by the column test.
    connect(SnGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!filling_ && item->column() == 1)
            RenameOne(item->text());
    });

    PushFile = smallButton(QStringLiteral("File"), {8, 3, 60, 18}, this);
    PushFile->setObjectName(QStringLiteral("PushFile"));
    PushFile->setFocusPolicy(Qt::NoFocus);
    PushEdit = smallButton(QStringLiteral("Edit"), {256, 4, 56, 20}, this);
    PushEdit->setObjectName(QStringLiteral("PushEdit"));
    PushSend = smallButton(QStringLiteral("Send"), {322, 4, 56, 20}, this);
    PushSend->setObjectName(QStringLiteral("PushSend"));
    // Marks the button as the default, but Qt acts on that only in a dialog, so keyPressEvent has
    // to press it.
    PushSend->setDefault(true);
    connect(PushFile, &QPushButton::clicked, this, [this] { PushFile_Action(); });
    connect(PushEdit, &QPushButton::clicked, this, [this] { PushEdit_Action(); });
    connect(PushSend, &QPushButton::clicked, this, [this] { SendOne(); });

    // It names sounds: on one line, cut with "…" where too narrow.
    Stat = new NameCells::Line(QStringLiteral("-"), this);
    Stat->setObjectName(QStringLiteral("Stat"));
    Stat->setGeometry(80, 1, 172, 20);
    Stat->setTextFormat(Qt::PlainText);
    QFont statFont = Stat->font();
    statFont.setPixelSize(10);
    Stat->setFont(statFont);

    TimerStat = new QTimer(this);
    TimerStat->setInterval(1000);
    // sendFromList starts the timer as a single shot, so the status line empties once, a second
    // after the last send from the list.
    connect(TimerStat, &QTimer::timeout, this, [this] { Stat->setText(QString()); });
}

void SnapshotWindow::setQuitting(bool value)
{
    quitting = value;
}

void SnapshotWindow::Event_Open()
{
    CurSnap = -1;
    side_.openFlag() = 1;
    // Dropping the rows first removes their items too, so no text of an earlier filling can
    // remain. The rows are then built again from the list, one for each snapshot.
    SnGrid->setRowCount(0);
    for (int i = 0; i < side_.count(); ++i)
        snapshotAdded(i);
}

void SnapshotWindow::snapshotAdded(int index)
{
    // Grows the grid only when the index lies beyond it: with 3 rows, index 3 makes a fourth. For
    // a row already there the call just refreshes its texts.
    if (SnGrid->rowCount() <= index)
        SnGrid->setRowCount(index + 1);
    SnapList(index);
}

void SnapshotWindow::snapshotsCleared()
{
    SnGrid->setRowCount(0);
}

void SnapshotWindow::SnapList(int index)
{
    // An index without a row or without a snapshot leaves the grid as it is.
    if (index < 0 || index >= SnGrid->rowCount() || !valid(index))
        return;
    // Must be set before the first setText and cleared after the last. Otherwise refreshing a row
    // would pass its displayed name to RenameOne, which writes to the record and marks the list as
    // changed.
    filling_ = true;
    // The first column shows index + 1, and numberOfRow later reads that number back.
    const QStringList texts{QString::number(index + 1), RecordNames::shown(side_.name(index)), side_.category(index)};
    // The Send column gets no item; its picture comes from SnapshotCells.
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *item = SnGrid->item(index, column);
        // An existing item is reused, so the flags are set just once. They leave out editing,
        // which SnGrid_DoubleClick adds for a while.
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            SnGrid->setItem(index, column, item);
        }
        item->setText(texts[column]);
    }
    filling_ = false;
}

bool SnapshotWindow::valid(int index) const
{
    return side_.valid(index);
}

// Rows are selected whole and one at a time, so the first range is the entire selection. Without
// one the result is -1.
int SnapshotWindow::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = SnGrid->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The number in the first column, counted from 1, or 0 without a row or item. Callers subtract 1,
// so a cell reading 5 gives index 4 and a missing one gives -1, the value CurSnap has for no
// snapshot.
int SnapshotWindow::numberOfRow(int row) const
{
    const QTableWidgetItem *item = row >= 0 ? SnGrid->item(row, 0) : nullptr;
    return item ? item->text().toInt() : 0;
}

// Needs an index that valid has accepted, since the side reads the record directly.
QString SnapshotWindow::nameOf(int index) const
{
    return RecordNames::shown(side_.name(index));
}

void SnapshotWindow::SendOne()
{
    // Nothing chosen, or the selection emptied since: nothing is sent.
    const int row = selectedRow();
    if (CurSnap < 0 || row < 0) {
        Stat->setText(QStringLiteral("No snapshot selected."));
        return;
    }
    // Taken from the selected row again, because a right click points CurSnap at another row
    // without selecting it. The button sends what is highlighted.
    CurSnap = numberOfRow(row) - 1;
    if (!valid(CurSnap))
        return;
    Stat->setText(QStringLiteral("Sent: ") + nameOf(CurSnap));
    side_.send(CurSnap);
}

// Returns true when the press is used up and the grid must not see it. Left presses return false
// in every case, so the grid still selects the row and can notice a double click.
bool SnapshotWindow::SnGrid_CellClick(int row, int column, bool contextual, QPoint at)
{
    if (Declarations::GONOT || row < 0)
        return false;
    // Set before the menu is built, since its captions and actions go by CurSnap.
    CurSnap = numberOfRow(row) - 1;
    if (contextual) {
        const QList<QPair<QString, int>> entries = contextMenuItems();
        QList<PopupMenus::Item> items;
        for (const auto &entry : entries)
            items.append({entry.first, QString::number(entry.second)});
        // The result is a position in the list, negative when nothing was picked. The entries
        // stand in the same order, so the position finds the tag.
        const int chosen = PopupMenus::pop(items, at);
        if (chosen >= 0)
            contextMenuAction(entries[chosen].second);
        // True even when the menu was dismissed, so a right click leaves the selection alone.
        return true;
    }
    if (!valid(CurSnap))
        return false;
    if (column == 2) {
        const int category = ModPop::SetCategory();
        // A negative answer means that no category was chosen, and the record stays unchanged.
        // Otherwise the record is written first and SnapList then reads the new text from it.
        if (category >= 0) {
            side_.setCategory(CurSnap, category);
            SnapList(CurSnap);
        }
    } else if (column == 3) {
        // Sends at the press itself, with no need for the row to be selected first.
        sendFromList(CurSnap);
    }
    Key_Piano_Module::Set_Silence();
    return false;
}

void SnapshotWindow::sendFromList(int index)
{
    // Lives until the function returns, so it covers the send as well as the status text.
    const Declarations::ShowingGuard showing;
    TimerStat->setSingleShot(true);
    // Starting a running timer begins its second anew, so quick sends in a row keep the latest
    // name visible.
    TimerStat->start();
    Stat->setText(QStringLiteral("Sent: ") + nameOf(index));
    side_.send(index);
}

void SnapshotWindow::SnGrid_Change()
{
    const int row = selectedRow();
    // Keeps CurSnap in step with the highlight, and sets it to -1 when the selection is emptied.
    CurSnap = row < 0 ? -1 : numberOfRow(row) - 1;
}

void SnapshotWindow::SnGrid_DoubleClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CurSnap = numberOfRow(row) - 1;
    if (!valid(CurSnap))
        return;
    // Remembered because the editor closes later, when another row may be selected.
    lastrow = row;
    QTableWidgetItem *name = SnGrid->item(row, 1);
    // The cells are normally not editable and Qt would refuse to open an editor. The flag has to
    // be set before editItem is called.
    name->setFlags(name->flags() | Qt::ItemIsEditable);
    SnGrid->editItem(name);
    // The cell becomes plain again when its editor closes.
    connect(SnGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // The list may have been cleared while the editor was open, and then there is no item left
        // to reset.
        if (QTableWidgetItem *edited = SnGrid->item(lastrow, 1))
            edited->setFlags(edited->flags() & ~Qt::ItemIsEditable);
    }, Qt::SingleShotConnection);
}

void SnapshotWindow::RenameOne(const QString &name)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Goes through the number in the row, like the click handlers, and writes to the snapshot of
    // the selected row.
    const int index = numberOfRow(row) - 1;
    // Typed in the cell: kept as a typed name is (NameField.h).
    if (valid(index))
        side_.setName(index, typedRecordName(name));
}

QList<QPair<QString, int>> SnapshotWindow::contextMenuItems() const
{
    // Without a current snapshot the Copy and Rename entries still appear, but name nothing;
    // mnuCopy and mnuRename test again and then do nothing.
    const bool current = valid(CurSnap);
    const QString label = current ? QStringLiteral("%1 ").arg(CurSnap, 3, 10, QLatin1Char('0')) + nameOf(CurSnap)
                                  : QString();
    const QList<QByteArray> clipboard = side_.clipboardNames();
    QString paste = QStringLiteral("Paste");
    // One entry "Piano" gives "Paste Piano". With "Piano", "Pad" and "Bass" on the clipboard, the
    // first and last names make "Paste Piano...Bass".
    if (!clipboard.isEmpty())
        paste += QLatin1Char(' ') + RecordNames::shown(clipboard.first());
    if (clipboard.size() > 1)
        paste += QStringLiteral("...") + RecordNames::shown(clipboard.last());
    return {
        {current ? QStringLiteral("Copy ") + label : QStringLiteral("Copy"), 1},
        {paste, 2},
        {current ? QStringLiteral("Rename ") + label : QStringLiteral("Rename"), 3},
    };
}

// The tags are those given out by contextMenuItems, so a new entry needs a case here as well.
void SnapshotWindow::contextMenuAction(int tag)
{
    switch (tag) {
    case 1:
        mnuCopy();
        break;
    case 2:
        mnuPaste();
        break;
    case 3:
        mnuRename();
        break;
    default:
        break;
    }
}

void SnapshotWindow::mnuCopy()
{
    // The snapshot that the menu names, whichever row is selected.
    if (valid(CurSnap))
        side_.copy(CurSnap);
}

// Needs no current snapshot, because pasting appends to the end of the list.
void SnapshotWindow::mnuPaste()
{
    side_.paste();
}

void SnapshotWindow::mnuRename()
{
    if (valid(CurSnap))
        side_.rename(CurSnap);
}

void SnapshotWindow::PushEdit_Action()
{
    const int row = selectedRow();
    // The row serves as the index directly, which holds as long as row r shows snapshot r.
    if (row < 0 || !valid(row))
        return;
    // The sound goes out first; then this window makes way and the editor is asked to show itself.
    side_.send(row);
    hide();
    Views::notify<EditorWindowOpenerView>([](EditorWindowOpenerView &editor) { editor.showEditorWindow(); });
}

void SnapshotWindow::PushFile_Action()
{
    const QString noun = QLatin1String(side_.fileNoun());
    const QList<PopupMenus::Item> items{{QStringLiteral("Save ") + noun, QStringLiteral("1")},
                                        {QStringLiteral("Load ") + noun, QStringLiteral("2")},
                                        {QStringLiteral("-"), QString()},
                                        {QStringLiteral("Clear the list"), QStringLiteral("3")}};
    const int chosen = PopupMenus::pop(items, PopupMenus::mousePosition());
    // The action goes by the tag, not by the position: the first entry is at position 0 but has
    // tag 1. The separator's empty tag turns into 0, which fileMenuAction ignores.
    if (chosen >= 0)
        fileMenuAction(items[chosen].tag.toInt());
}

void SnapshotWindow::fileMenuAction(int tag)
{
    switch (tag) {
    case 1:
        // The kind decides which writer runs, or which reader in the load below: those that
        // installFileKinds registered for this side.
        Files_Module::F_SAVE(side_.fileKind(), QString(), 0, QByteArray());
        break;
    case 2:
        Files_Module::F_LOAD(side_.fileKind(), QString(), 0, 0);
        break;
    case 3:
        side_.clear();
        break;
    default:
        break;
    }
}

void SnapshotWindow::closeEvent(QCloseEvent *event)
{
    // An ignored close event can stop Qt from quitting, so the flag has to be set before the
    // windows are asked to close.
    if (quitting) {
        event->accept();
        return;
    }
    // The window object lives on with its rows and can be shown again later.
    hide();
    event->ignore();
}

void SnapshotWindow::keyPressEvent(QKeyEvent *event)
{
    // Return presses the default button, Send.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Raises clicked like a mouse press and so ends in SendOne, with the button seen going
        // down.
        PushSend->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SnapshotWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the left margin on the right too and leaves 14 pixels below. At 387 by 389 the grid
    // becomes 387 - 16 = 371 wide and 389 - 33 - 14 = 342 high, which replaces the height given in
    // the constructor.
    SnGrid->setGeometry(SnGrid->x(), SnGrid->y(), width() - 2 * SnGrid->x(), height() - SnGrid->y() - 14);
}

namespace {
SingleWindow<SNAP_P> programWindow;
SingleWindow<SNAP_C> comboWindow;
} // namespace

SNAP_P::SNAP_P()
    : SnapshotWindow(programSide)
{
    setObjectName(QStringLiteral("SNAP_P"));
}

SNAP_P *SNAP_P::accessor()
{
    // The second callable readies the window in a fixed order: the rows are filled, rows_
    // registers the window, and only then does it come to the front.
    return programWindow.get([] { return new SNAP_P; },
                             [](SNAP_P &window) {
                                 window.Event_Open();
                                 window.rows_.reset(&window);
                                 showInFront(window);
                             });
}

// May be null while no window exists, so callers have to test it, as ModeWindows does.
SNAP_P *SNAP_P::current()
{
    return programWindow;
}

SNAP_C::SNAP_C()
    : SnapshotWindow(comboSide)
{
    setObjectName(QStringLiteral("SNAP_C"));
}

SNAP_C *SNAP_C::accessor()
{
    return comboWindow.get([] { return new SNAP_C; },
                           [](SNAP_C &window) {
                               window.Event_Open();
                               window.rows_.reset(&window);
                               showInFront(window);
                           });
}

SNAP_C *SNAP_C::current()
{
    return comboWindow;
}

namespace Snapshots {

namespace {

struct ModeWindows : ModeWindowsView
{
    void hideForMode(int mode) override
    {
        // Changing to combo mode hides the program list; a change to any other mode hides the
        // combo list. One call hides at most one window, and neither is created just to be hidden.
        if (mode == Program_Module::ModeCombo) {
            if (QSnapShots::Win_Open_SNP == 1 && SNAP_P::current())
                SNAP_P::current()->hide();
        } else if (QSnapShots::Win_Open_SNC == 1 && SNAP_C::current()) {
            SNAP_C::current()->hide();
        }
    }
};

struct Beep : SnapshotBeep
{
    void beep() override { QApplication::beep(); }
};

} // namespace

// Meant to be run at start-up, before the windows are opened. The views are static because their
// registrations keep pointing to them after the function has returned.
void install()
{
    QSnapShots::initialize();
    QSnapShots::install();
    SnapshotFiles::installFileKinds();
    static Beep beep;
    static Views::Registration<SnapshotBeep> beepRegistration;
    beepRegistration.reset(&beep);
    static ModeWindows modeWindows;
    static Views::Registration<ModeWindowsView> modeRegistration;
    modeRegistration.reset(&modeWindows);
    // The accessor creates the window if need be, so the opener works whether or not it was opened
    // before.
    Access_Module::setWindowOpener(Access_Module::Window::SNAP_P, [] { showInFront(*SNAP_P::accessor()); });
    Access_Module::setWindowOpener(Access_Module::Window::SNAP_C, [] { showInFront(*SNAP_C::accessor()); });
    ImportV::install();
    static bool followsQuit = false;
    // A second call of install would otherwise connect another handler to the application.
    if (!followsQuit) {
        followsQuit = true;
        // From this signal on, closing a snapshot window really closes it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
    }
}

} // namespace Snapshots
