/*
 * Builds and runs the phantom bank window, a list of banks above a grid of the shown bank's slots,
 * in one version for programs and one for combos. Clicks, menu items and keys end in calls to
 * side_, which passes them to the store; the store's changes come back through the follower made
 * last in the constructor. Event_Open must run before the lists show anything, as it sets their
 * row counts and fills them. The last part ties the windows to the program's quitting: a guard
 * offers to save changed banks, and afterwards each open window writes its bank list as it closes.
 */
#include "PhantomWindows.h"

#include "PhantomSide.h"

#include "phantom/PhantomBanks.h"

#include "controls/ManagerGrid.h"
#include "platform/NameCells.h"
#include "controls/NoteKeys.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/CategoryChoice.h"
#include "dialogs/Commands.h"
#include "dialogs/ExitQuestion.h"
#include "dialogs/Intr.h"
#include "files/FileDialogs.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiSenders.h"
#include "platform/MenuTables.h"
#include "platform/PopupMenus.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each holder is set by its window's constructor and read by current(), so it can be null while no
// window exists.
SingleWindow<PhanPrg> programWindow;
SingleWindow<PhanCmb> comboWindow;
// Read by closeEvent: while it is false, closing the combo window just hides it.
bool quitting = false;

using PhantomSides::Banks;
using PhantomSides::Slots;
const QColor EvenRow(241, 246, 254);

// The client area at creation, its smallest size, and the fixed parts of the
// layout: the grid's top and bottom margin, the lists' left margin.
constexpr QSize ClientSize{460, 384};
// Sizes of the client area alone; the constructor adds the menu bar's height to them.
constexpr QSize MinimumClient{300, 120};
// The bank list starts at 30 and is 93 high, so it ends at 123 and the grid follows one pixel
// below. A change to either of those numbers has to be carried over here.
constexpr int GridTop = 124;
// At the creation size this leaves the grid 384 - 124 - 16 = 244 pixels of height.
constexpr int GridBottomMargin = 16;
constexpr int ListLeft = 8;
// The status line's left edge; its right edge keeps 7 pixels from the
// client's, as at creation.
constexpr int StatLeft = 234;
constexpr int StatRightMargin = 7;

// Both lists take their stripes from here, counted from row 0: the first row is tinted, the second
// white.
QColor stripe(int row)
{
    return row % 2 == 0 ? EvenRow : QColor(Qt::white);
}

// The send picture of the grid's "Send" column: a small raised key that the
// column's "->" sits on, drawn once.
const QPixmap &sendPicture()
{
    // Made at the first paint and not as a global, since a QPixmap may only be created once the
    // application object exists.
    static const QPixmap picture = [] {
        // Drawn 2 pixels in from the cell's corner, 51 pixels fill the 55 of the "Send" column
        // with a margin of 2 on either side; a new column width needs a new picture width.
        QPixmap pixmap(51, 14);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient face(0, 0, 0, 14);
        face.setColorAt(0, QColor(250, 251, 253));
        face.setColorAt(1, QColor(200, 208, 220));
        p.setPen(QColor(140, 150, 166));
        p.setBrush(face);
        // The half pixels put the one-pixel outline on the middle of whole pixels, so that it
        // stays sharp under antialiasing: 0.5 + 50 + 0.5 gives the full 51.
        p.drawRoundedRect(QRectF(0.5, 0.5, 50, 13), 3, 3);
        return pixmap;
    }();
    return picture;
}

// The grid's cells: row stripes, the send picture under the "Send" column's
// text, then the list's own highlight and texts.
class PhantomCellPaint : public ManagerCellColours
{
public:
    // The base class gets a transparent background, because it paints last and a solid one would
    // cover the stripe and the send picture.
    explicit PhantomCellPaint(ManagerGrid *grid, int sendColumn)
        : ManagerCellColours([](int, int, bool, bool) { return QColor(Qt::transparent); },
                             [](int, int, bool, bool) { return QColor(Qt::black); }, grid)
        , sendColumn_(sendColumn)
    {
    }

protected:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, stripe(index.row()));
        // Each slot row gets the picture, an empty one too; what marks a slot that can be sent is
        // the "->" the follower writes over it.
        if (index.column() == sendColumn_ && index.row() < Slots)
            painter->drawPixmap(option.rect.topLeft() + QPoint(2, 2), sendPicture());
        ManagerCellColours::paint(painter, option, index);
    }

private:
    int sendColumn_;
};


// Pads to three digits with zeros, 7 giving "007", so that the numbers line up for all 128 slots.
QString slotNumber(int slot)
{
    return QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
}

} // namespace

// Holds the handle from Side::follow with its deleter; destroying it ends the following.
struct PhantomBankWindow::Registrations
{
    std::unique_ptr<void, void (*)(void *)> following;
};

// ------------------------------------------------------------ the window

PhantomBankWindow::PhantomBankWindow(std::unique_ptr<Side> side)
    : side_(std::move(side))
{
    NoteKeys::playIn(this);
    setWindowTitle(side_->title());
    setFocusPolicy(Qt::StrongFocus);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The client area's resizes are watched, not the window's, because the menu bar takes its part
    // of the window's height.
    client->installEventFilter(this);
    layout_->addWidget(client);
    buildMenuBar();
    buildControls();
    // The bar has to exist by now, as its height is added to both the smallest and the first size.
    const int barHeight = PhanBar->sizeHint().height();
    setMinimumSize(MinimumClient.width(), MinimumClient.height() + barHeight);
    setMaximumSize(32000, 32000);
    resize(ClientSize.width(), ClientSize.height() + barHeight);
    // Comes last because the follower writes into pathList and LPrGrid, which buildControls has
    // made by now.
    registrations_.reset(new Registrations{side_->follow(this)});
}

// Defined here and not in the class, because destroying the members needs the complete types Side
// and Registrations.
PhantomBankWindow::~PhantomBankWindow() = default;

void PhantomBankWindow::buildMenuBar()
{
    // The menu may call back after the window was deleted; the guarded pointer is null by then and
    // the choice is dropped.
    QPointer<PhantomBankWindow> self(this);
    auto choose = [self](const QString &name) {
        if (self)
            self->chooseItem(name);
    };
    // Every item is available while the window is in front.
    PhanBar = Menus::buildBar(side_->bar(), choose, [](const QString &) { return true; }, this);
    PhanBar->setObjectName(side_->programs() ? QStringLiteral("PhanBarPrg") : QStringLiteral("PhanBarCmb"));
    layout_->setMenuBar(PhanBar);
}

void PhantomBankWindow::buildControls()
{
    const SoundDrags::Kind kind = side_->programs() ? SoundDrags::Kind::Program : SoundDrags::Kind::Combo;
    // Applied to both lists. Drops on a scrolling view arrive at its viewport, so that is switched
    // off along with the grid itself.
    auto noDrops = [](ManagerGrid *grid) {
        grid->setDragEnabled(false);
        grid->setAcceptDrops(false);
        grid->viewport()->setAcceptDrops(false);
        grid->setDragDropMode(QAbstractItemView::NoDragDrop);
    };

    LPrGrid = new ManagerGrid(kind, 5, 18, client);
    LPrGrid->setObjectName(QStringLiteral("LPrGrid"));
    LPrGrid->setGeometry(8, GridTop, 445, 254);
    noDrops(LPrGrid);
    // In the combo window several slots can be highlighted, and the menu's Copy takes all of them;
    // in the program window there is one at most.
    LPrGrid->setSelectionMode(side_->programs() ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    LPrGrid->setHorizontalHeaderLabels(
        {QStringLiteral("No."), side_->soundWord(), QStringLiteral("Category"), QStringLiteral("Send"), QString()});
    LPrGrid->setColumnWidth(0, 38);
    LPrGrid->setColumnWidth(1, 160);
    LPrGrid->setColumnWidth(3, 55);
    LPrGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    LPrGrid->horizontalHeader()->setFixedHeight(18);
    LPrGrid->setFont(Skin::font(QStringLiteral("Helvetica"), 11));
    LPrGrid->setShowGrid(true);
    LPrGrid->setGridStyle(Qt::DotLine);
    LPrGrid->setFocusPolicy(Qt::StrongFocus);
    auto *slotCells = new PhantomCellPaint(LPrGrid, 3);
    // A category's name, which may come from the settings file, as a name.
    slotCells->cutColumn(2, Qt::ElideRight);
    LPrGrid->setItemDelegate(slotCells);
    connect(LPrGrid, &QTableWidget::cellPressed, this, &PhantomBankWindow::LPrGrid_CellClick);
    // The signal brings a screen position. Its height within the viewport gives the row, or -1
    // below the last row, where the menu opens for the slot selected before.
    connect(LPrGrid, &ManagerGrid::contextClicked, this, [this](QPoint at) {
        LPrGrid_ContextClick(LPrGrid->rowAt(LPrGrid->viewport()->mapFromGlobal(at).y()), at);
    });
    connect(LPrGrid, &ManagerGrid::rowDoubleClicked, this, &PhantomBankWindow::LPrGrid_DoubleClick);
    // This signal comes for cells the program writes as well as for typed ones. The flag keeps out
    // the rows the follower shows, and the column test keeps out numbers, categories and send
    // marks; what is left is a name edited in its cell.
    connect(LPrGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!showingRow_ && item && item->column() == 1)
            side_->renameInPlace(item->row(), item->text());
    });

    pathList = new ManagerGrid(kind, 4, 18, client);
    pathList->setObjectName(QStringLiteral("pathList"));
    pathList->setGeometry(ListLeft, 30, 445, 93);
    noDrops(pathList);
    pathList->setSelectionMode(QAbstractItemView::SingleSelection);
    pathList->setHorizontalHeaderLabels({QStringLiteral("Bank"), QStringLiteral("File"), QStringLiteral("Path"), QString()});
    pathList->setColumnWidth(0, 38);
    pathList->setColumnWidth(1, 160);
    pathList->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    pathList->horizontalHeader()->setFixedHeight(18);
    pathList->setFont(Skin::font(QStringLiteral("System"), 12));
    pathList->setShowGrid(true);
    pathList->setGridStyle(Qt::DotLine);
    pathList->setFocusPolicy(Qt::ClickFocus);
    // A bank detached from its file (missing or not readable) shows its row
    // greyed, and in black like any other on the selection's highlight. A
    // file's name and a path too wide are cut in their middle: the end of
    // the name says whether the file is missing or unreadable, and a path
    // keeps the start of its folder and its file.
    auto *pathCells = new ManagerCellColours(
        [](int row, int, bool, bool) { return stripe(row); },
        [this](int row, int, bool selected, bool) {
            return side_->detached(row) && !selected ? QColor(Qt::darkGray) : QColor(Qt::black);
        },
        pathList);
    pathCells->cutColumn(1, Qt::ElideMiddle);
    pathCells->cutColumn(2, Qt::ElideMiddle);
    pathList->setItemDelegate(pathCells);
    connect(pathList, &QTableWidget::itemSelectionChanged, this, &PhantomBankWindow::pathList_Change);

    PushButton1 = new QPushButton(QStringLiteral("Edit"), client);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(162, 3, 63, 20);
    PushButton1->setFont(Skin::font(QStringLiteral("System"), 11));
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &PhantomBankWindow::PushButton1_Action);

    // It names sounds: on one line, cut with "…" where too narrow.
    Stat = new NameCells::Line(QStringLiteral("-"), client);
    Stat->setObjectName(QStringLiteral("Stat"));
    Stat->setGeometry(StatLeft, 3, 219, 20);
    Stat->setTextFormat(Qt::PlainText);
    Stat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Stat->setFont(Skin::font(QStringLiteral("System"), 11));

    TimerStat = new QTimer(this);
    TimerStat->setObjectName(QStringLiteral("TimerStat"));
    TimerStat->setInterval(1000);
    // Starting a running timer begins its second anew, so after several quick sends the text is
    // cleared one second after the last of them.
    TimerStat->setSingleShot(true);
    connect(TimerStat, &QTimer::timeout, this, [this] { Stat->clear(); });

    PushButton2 = new QPushButton(QStringLiteral("Add Current ") + side_->soundWord(), client);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(8, 3, 142, 20);
    PushButton2->setFont(Skin::font(QStringLiteral("System"), 11));
    connect(PushButton2, &QPushButton::clicked, this, &PhantomBankWindow::PushButton2_Action);
}

void PhantomBankWindow::Event_Open()
{
    // The store outlives the window, so a window built anew can find a bank and a slot chosen
    // earlier. The answer decides below whether the slot's highlight is brought back.
    const bool again = side_->windowOpened();
    applyLayout();
    // Both row counts are set before readList, since the follower drops any change to a row its
    // list does not have.
    pathList->setRowCount(Banks);
    // The texts "1." to "100." are more than decoration: pathList_Change reads the bank's number
    // back out of them, with exactly one character after the digits.
    for (int i = 0; i < Banks; ++i)
        pathList->setCell(i, 0, QStringLiteral("%1.").arg(i + 1));
    LPrGrid->setRowCount(Slots);
    for (int s = 0; s < Slots; ++s)
        LPrGrid->setCell(s, 0, QStringLiteral("S") + slotNumber(s + 1));
    side_->readList();
    // Every row is written here, so the list is complete whether or not readList reported each
    // bank.
    for (int i = 0; i < Banks; ++i)
        showBankFile(i, side_->bankFileText(i), QDir::toNativeSeparators(side_->bankPath(i)));
    // The selection shows the store's shown bank (bank 0 at the first
    // opening); being the first since the window opened, it asks nothing.
    const int bank = side_->shownBank();
    // Selecting the row leads to pathList_Change, so the first bank is shown by the same path as
    // one the user clicks.
    pathList->selectRow(bank);
    pathList->scrollToItem(pathList->item(bank, 0));
    // Opened again, the slot the buttons and commands act on is highlighted
    // as it was.
    if (again) {
        // Selecting a row from code raises no cellPressed, so this moves the highlight without
        // selecting the slot in the store again.
        const int slot = side_->selectedSlot();
        LPrGrid->selectRow(slot);
        LPrGrid->scrollToItem(LPrGrid->item(slot, 0));
    }
}

void PhantomBankWindow::showBankFile(int bank, const QString &file, const QString &path)
{
    // Names and paths are chosen outside the program: each shows on one line.
    pathList->setCell(bank, 1, RecordNames::shown(file));
    pathList->setCell(bank, 2, RecordNames::shown(path));
}

void PhantomBankWindow::applyLayout()
{
    const QSize size = client->size();
    const int width = std::max(0, size.width() - 2 * ListLeft);
    pathList->resize(width, pathList->height());
    Stat->resize(std::max(0, size.width() - StatLeft - StatRightMargin), Stat->height());
    LPrGrid->resize(width, std::max(0, size.height() - GridTop - GridBottomMargin));
}

bool PhantomBankWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client && event->type() == QEvent::Resize)
        applyLayout();
    // The resize is only observed, so it still goes on to the client itself.
    return QWidget::eventFilter(watched, event);
}

void PhantomBankWindow::pathList_Change()
{
    // selecting_ is up while the follower moves the highlight to a bank the store has already
    // chosen; passing that back would ask for the same change twice.
    if (selecting_ || Declarations::GONOT)
        return;
    const int row = pathList->listIndex();
    if (row < 0)
        return;
    // Drops the full stop and counts from 0: "12." gives 12 and then bank 11.
    const int bank = pathList->cellText(row, 0).chopped(1).toInt() - 1;
    side_->ChangePhanBank(bank);
}

void PhantomBankWindow::LPrGrid_CellClick(int row, int column)
{
    if (Declarations::GONOT || row < 0)
        return;
    // The highlighted row is the slot the buttons and commands act on, an
    // empty one too ("Add Current Program", Paste and Initialize fill it);
    // an empty slot is neither sent nor given a category.
    side_->selectSlot(row);
    if (LPrGrid->cellText(row, 1).isEmpty() || !side_->valid(row))
        return;
    if (column == 2) {
        // A negative answer means that no category was chosen, and the slot keeps the one it has.
        const int category = ModPop::SetCategory();
        if (category >= 0)
            side_->setCategory(row, category);
    } else if (column == 3) {
        TimerStat->start();
        Stat->setText(QStringLiteral("Sent: ") + side_->name(row));
        side_->send(row);
    }
    Key_Piano_Module::Set_Silence();
}

void PhantomBankWindow::LPrGrid_ContextClick(int row, QPoint globalPos)
{
    if (Declarations::GONOT)
        return;
    // Below the last row there is no slot to select, and the menu then works on the one selected
    // before.
    if (row >= 0) {
        side_->selectSlot(row);
        // A row outside the highlight becomes the highlighted one, so that
        // the menu, the highlight and the buttons all mean one slot.
        if (!LPrGrid->selectedRowsInOrder().contains(row))
            LPrGrid->selectRow(row);
    }
    const QStringList captions = contextCaptions();
    QList<PopupMenus::Item> items;
    // Runs parallel to the list from contextCaptions: Copy 1, Paste 2, Rename 3, the separator 0,
    // Initialize 4. A caption added there needs its tag at the same position here, as the loop
    // reads this array by the caption's index.
    const int tags[] = {1, 2, 3, 0, 4};
    for (int i = 0; i < captions.size(); ++i)
        items.append({captions[i], tags[i] ? QString::number(tags[i]) : QString()});
    // The answer is an index into items, negative when nothing was picked; the tag found there,
    // not the index, decides what runs.
    const int chosen = PopupMenus::pop(items, globalPos);
    if (chosen >= 0)
        runContextItem(items[chosen].tag.toInt());
}

// Copy and Rename name the slot just when it holds a sound, while Initialize names it in any case,
// as it also fills an empty one. Paste shows what the clipboard holds: "Paste Pad" for one sound,
// "Paste Pad...Lead" for Pad, Bass and Lead.
QStringList PhantomBankWindow::contextCaptions() const
{
    const int slot = side_->selectedSlot();
    const bool valid = side_->valid(slot);
    const QString label = slotNumber(slot) + QLatin1Char(' ') + side_->name(slot);
    const QStringList clip = side_->clipboardNames();
    QString paste = QStringLiteral("Paste");
    if (clip.size() == 1)
        paste += QLatin1Char(' ') + clip.first();
    else if (clip.size() > 1)
        paste += QLatin1Char(' ') + clip.first() + QStringLiteral("...") + clip.last();
    return {valid ? QStringLiteral("Copy ") + label : QStringLiteral("Copy"), paste,
            valid ? QStringLiteral("Rename ") + label : QStringLiteral("Rename"), QStringLiteral("-"),
            QStringLiteral("Initialize ") + label};
}

void PhantomBankWindow::runContextItem(int tag)
{
    switch (tag) {
    // "Copy" copies the slot it names, whichever rows are highlighted.
    case 1: side_->copyRows({side_->selectedSlot()}); break;
    case 2: mnuPaste(); break;
    case 3: mnuRename(); break;
    case 4: mnuInit(); break;
    // The separator's empty tag converts to 0 and ends here.
    default: break;
    }
}

void PhantomBankWindow::LPrGrid_DoubleClick(int row)
{
    // An empty slot has no name to edit, so a double click on it does nothing.
    if (row < 0 || !side_->valid(row))
        return;
    lastRow = row;
    // The name cell opens for editing whichever column was double-clicked. The typed text returns
    // through itemChanged to renameInPlace.
    if (QTableWidgetItem *cell = LPrGrid->item(row, 1))
        LPrGrid->editItem(cell);
}

void PhantomBankWindow::PushButton1_Action()
{
    // With an empty slot selected the button does nothing and the window stays in front.
    const int slot = side_->selectedSlot();
    if (!side_->valid(slot))
        return;
    side_->send(slot);
    // Hidden and not closed: a close would write the bank list and, for the program window, delete
    // the window.
    hide();
    Views::notify<EditorWindowOpenerView>([](EditorWindowOpenerView &editor) { editor.showEditorWindow(); });
}

void PhantomBankWindow::PushButton2_Action()
{
    side_->addCurrent();
}

void PhantomBankWindow::mnuCopy()
{
    // Takes the highlighted rows, unlike Copy in the context menu, which takes the selected slot
    // alone.
    side_->copyRows(LPrGrid->selectedRowsInOrder());
}

void PhantomBankWindow::mnuPaste()
{
    side_->paste();
}

void PhantomBankWindow::mnuRename()
{
    side_->rename();
}

void PhantomBankWindow::mnuInit()
{
    side_->initializeSlot();
}

// Serves both menu bars. A name that matches nothing here, such as that of a menu title, has no
// effect.
void PhantomBankWindow::chooseItem(const QString &name)
{
    auto is = [&name](const char *item) { return name.compare(QLatin1String(item), Qt::CaseInsensitive) == 0; };
    // The bank is the last character: "MIDIDumpBanktoBank2" gives 2. This allows one digit, so
    // banks 0 to 9.
    auto index = [&name] { return name.right(1).toInt(); };
    // The order of the tests counts: the names ending in "A" also begin with the prefixes tested
    // after them, so the whole-name tests come first.
    if (is("FileSaveAs"))
        side_->saveAs();
    else if (is("LoadFromGeneticsTopOffSpring"))
        side_->fillFromOffspring();
    else if (is("LoadFromProgramBankA"))
        side_->loadFromBank(0);
    else if (name.startsWith(QLatin1String("LoadFromProgramBank")))
        side_->loadFromBank(index());
    else if (is("EditPaste"))
        mnuPaste();
    else if (is("EditRename"))
        mnuRename();
    else if (is("EditInsterInitialProgram"))
        side_->insertInitial();
    else if (is("EditClearBank"))
        side_->clearBank();
    else if (is("MIDIDumpBanktoBankA"))
        side_->dump(0);
    else if (name.startsWith(QLatin1String("MIDIDumpBanktoBank")))
        side_->dump(index());
    else if (is("FileClose"))
        hide();
    else if (is("EditCopyX"))
        mnuCopy();
    else if (is("FileLoadBankData"))
        side_->loadFile();
}

void PhantomBankWindow::keyPressEvent(QKeyEvent *event)
{
    // Return works like the Edit button from anywhere in the window that leaves the key unhandled.
    // It is done here because a default button answers Return by itself only in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1_Action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhantomBankWindow::closeEvent(QCloseEvent *event)
{
    // The two windows differ: a closed combo window is hidden and lives on, so its bank list is
    // written once the program quits, while the program window writes its list and is deleted at
    // each close.
    if (!side_->programs() && !quitting) {
        hide();
        // Without this the event would count as accepted and the close would go ahead.
        event->ignore();
        return;
    }
    side_->writeList();
    // Set just before accepting, so that Qt deletes the window after this close and the list has
    // been written by then.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

// ------------------------------------------------------------ the accessors

PhanPrg::PhanPrg()
    : PhantomBankWindow(PhantomSides::programs())
{
    // Entered here, so that current() finds the window as soon as it is constructed.
    programWindow = this;
    setObjectName(QStringLiteral("PhanPrg"));
}

PhanPrg *PhanPrg::accessor()
{
    // The first function makes the window, the second fills its lists and then brings it to the
    // front, in that order, so that it does not appear with empty lists.
    return programWindow.get([] { return new PhanPrg; }, [](PhanPrg &window) {
        window.Event_Open();
        showInFront(window);
    });
}

// Makes no window, unlike accessor(), so a caller has to expect null.
PhanPrg *PhanPrg::current()
{
    return programWindow;
}

PhanCmb::PhanCmb()
    : PhantomBankWindow(PhantomSides::combos())
{
    comboWindow = this;
    setObjectName(QStringLiteral("PhanCmb"));
}

PhanCmb *PhanCmb::accessor()
{
    return comboWindow.get([] { return new PhanCmb; }, [](PhanCmb &window) {
        window.Event_Open();
        showInFront(window);
    });
}

PhanCmb *PhanCmb::current()
{
    return comboWindow;
}

namespace PhantomWindows {

namespace {

// Quitting offers to save a changed bank, as switching away from it does;
// Cancel or a failed save keeps the program running.
struct ChangedBanksOnQuit : QuitGuardView
{
    // Stops at the first bank whose offer returns false, so later banks are not asked about; banks
    // saved before that stay saved. offerSave returns true at once for an unchanged bank, so the
    // loop asks about changed ones alone.
    template <typename Store>
    static bool offered(Store &store)
    {
        for (int bank = 0; bank < Store::Banks; ++bank) {
            if (!store.offerSave(bank, LeavingBank::Quit))
                return false;
        }
        return true;
    }
    bool readyToQuit() override
    {
        // The programs come first, and a Cancel there ends the round before any combo bank is
        // asked about.
        return offered(Phantom_Module_Prg::store()) && offered(Phantom_Module_Cmb::store());
    }
};

} // namespace

void install()
{
    Phantom_Module_Prg::installFileKinds();
    Phantom_Module_Cmb::installFileKinds();
    PhantomSides::registerSoundPlaces();
    // Static because the registration keeps pointing at it after install returns. It is declared
    // ahead of the registration and so is destroyed after it.
    static ChangedBanksOnQuit changedBanks;
    static Views::Registration<QuitGuardView> quitRegistration;
    quitRegistration.reset(&changedBanks);
    using Access_Module::Window;
    Access_Module::setWindowOpener(Window::PhanPrg, [] { showInFront(*PhanPrg::accessor()); });
    Access_Module::setWindowOpener(Window::PhanCmb, [] { showInFront(*PhanCmb::accessor()); });
    static bool connected = false;
    // A second call must not connect again, or the windows would be closed twice. Without an
    // application object the flag stays false, so that a later call can still connect.
    if (!connected && qApp) {
        connected = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            // Has to come before the two closes: otherwise the combo window would just hide and
            // its bank list would not be written.
            quitting = true;
            // Each window writes its bank list as it closes.
            if (PhanPrg *window = PhanPrg::current())
                window->close();
            if (PhanCmb *window = PhanCmb::current())
                window->close();
        });
    }
}

// With true, the next close of the combo window writes its list and deletes it instead of hiding
// it.
void setQuitting(bool value)
{
    quitting = value;
}

} // namespace PhantomWindows
