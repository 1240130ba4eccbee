// The bank browser's two panels: the program panel with its four bank lists
// and the combo panel with its one, each under its LCD.
#include "TMAIN.h"

#include "controls/CategoryMenu.h"
#include "controls/LCDClass_V.h"
#include "controls/ListMenus.h"
#include "platform/NameCells.h"
#include "controls/RowsInPlace.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/RecordNames.h"
#include "core/Selection.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "files/ListActions.h"
#include "midi/PortLayer.h"
#include "platform/SkinFonts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// The label above the lists starts at 28 and is 20 high, so it ends at 48, two pixels clear of
// them.
constexpr int ListTop = 50;
constexpr int RowHeight = 18;

// Cells on a dark ground; the selected row in the platform's highlight with
// black text; other rows yellow numbers, cyan names, blue categories.
class BankGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole cell without the base class. The view shares one painter among its cells, so
    // the pen and font set here must be undone by restore.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->fillRect(option.rect, QColor(0, 7, 17));
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // The colours are built once, on the first call. The clamp on the column keeps the lookup
        // inside the three entries.
        static const QColor columns[3] = {QColor(216, 202, 24), QColor(0, 255, 255), QColor(52, 168, 237)};
        painter->setPen(selected ? QColor(0, 0, 0) : columns[qBound(0, index.column(), 2)]);
        painter->setFont(option.font);
        // A marked number moves right to make room for its mark.
        const bool marked = index.column() == 0 && index.data(SlotMarkLook::Role).toBool();
        // In a rectangle 36 pixels wide, an unmarked number gets 33 pixels for its text and a
        // marked one 30. The fitting below uses this reduced width.
        const QRect text = option.rect.adjusted(marked ? 5 : 2, 0, -1, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          NameCells::fitted(painter->fontMetrics(), index.data(Qt::DisplayRole).toString(), text.width()));
        if (marked)
            SlotMarkLook::paint(*painter, option.rect, selected);
        painter->restore();
    }
};

// Gives the selected row, or -1 when nothing is selected. The top of the first range is enough
// because the grids allow one selected row at a time.
int selectedRow(const QTableWidget *grid)
{
    const auto ranges = grid->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace

// Pads with zeros on the left: 7 becomes 007. A longer number is not cut.
QString threeDigits(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Slots count from 0 inside and from 1 on the LCD: bank 1, slot 4 reads B:005. A bank out of range
// shows a question mark; the slot is not checked.
QString programLcdLabel(int bank, int slot)
{
    const QChar letter = bank >= 0 && bank < Declaration_Module::ProgramBanks ? QChar(char16_t(u'A' + bank)) : QChar(u'?');
    return QString(letter) + QLatin1Char(':') + threeDigits(slot + 1);
}

// The same count from 1, without a bank letter: slot 0 reads 001.
QString comboLcdLabel(int slot)
{
    return threeDigits(slot + 1);
}

// ---------------------------------------------------------------- BankGrid

BankGrid::BankGrid(int bankIndex, bool isCombo, QWidget *parent)
    : QTableWidget(parent)
    , bank(bankIndex)
    , combo(isCombo)
{
    // The columns are number, name and category. The mouse handlers and the delegate rely on this
    // order, above all on 2 being the category.
    setColumnCount(3);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The category column takes what the other two leave: in a list 240 wide, 240 - 36 - 114 = 90
    // pixels, less the frame and any scroll bar.
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 36);
    setColumnWidth(1, 114);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setFont(Skin::font(QStringLiteral("System"), 11));
    setItemDelegate(new BankGridDelegate(this));
    // The same dark colour as the delegate's ground, so the area below the last row matches the
    // cells.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(0, 7, 17));
    setPalette(colours);
}

// Sorts presses by column and button. Only a press that reaches the base class can select a row,
// and so start the sound change wired to the selection.
void BankGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    if (index.column() == 2) {
        // A press with any button on the category stops here, so the category can be changed
        // without selecting the row's sound.
        event->accept();
        Q_EMIT categoryClicked(index.row());
        return;
    }
    // The menu's target is stored before the signal goes out, because directly connected handlers
    // run inside the emit. A left press stores it too.
    Declaration_Module::MenuBankNo = bank;
    Declaration_Module::MenuProgNo = index.row();
    if (event->button() == Qt::RightButton) {
        // The base class does not see a right press, so the menu can concern one row while another
        // stays selected.
        event->accept();
        Q_EMIT contextClicked(index.row());
        return;
    }
    QTableWidget::mousePressEvent(event);
}

// Reports left double clicks outside the category column. The first press of the pair has already
// gone through mousePressEvent and selected the row.
void BankGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
    if (index.isValid() && index.column() != 2 && event->button() == Qt::LeftButton)
        Q_EMIT rowDoubleClicked(index.row());
}

// The right press has already emitted contextClicked. Accepting the event here keeps it from
// travelling on to the parent widget.
void BankGrid::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

// Qt also calls this by itself when the current row changes, so the check covers those calls as
// well; the base class scrolls only when shows answers false.
void BankGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!RowsInPlace::shows(*this, index, hint))
        QTableWidget::scrollTo(index, hint);
}

// --------------------------------------------------------------- BankPanel

BankPanel::BankPanel(QWidget *parent)
    : QWidget(parent)
{
    Prglab = new QLabel(this);
    Prglab->setGeometry(11, 28, 102, 20);
    QPalette colours = Prglab->palette();
    colours.setColor(QPalette::WindowText, QColor(199, 206, 207));
    Prglab->setPalette(colours);
}

// Keeps the lists' width and fits their height: a panel 503 high gives 503 - 50 - 20 = 433. A
// panel too low for lists gives 0 rather than a negative height.
void BankPanel::ResizeMe()
{
    for (BankGrid *grid : grids())
        grid->resize(grid->width(), qMax(0, height() - ListTop - 20));
}

// The scale must match the one passed to hostRect in the LCD setters, or they would mark the wrong
// area for repainting.
void BankPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    LCD.Paint(p, 1.0);
}

// Tells the caller whether the LCD took the press; a point outside it gives false without changing
// the LCD.
bool BankPanel::lcdMouseDown(int x, int y)
{
    if (!LCD.IsMe(x, y))
        return false;
    return LCD.MouseDown(x, y);
}

// The click counts on release, and only if the pointer is still over the LCD. The field that
// MouseUp answers goes to the panel's own LCD_Click.
void BankPanel::lcdMouseUp(int x, int y)
{
    if (LCD.IsMe(x, y))
        LCD_Click(LCD.MouseUp(x, y));
}

// A press the LCD does not take is ignored, which lets Qt offer it to the parent widget.
void BankPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (lcdMouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void BankPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    lcdMouseUp(at.x(), at.y());
}

// Ties one list's signals to the panel's handlers. Each lambda keeps the grid pointer, so a
// handler knows which list spoke. Call it once per grid: a second call would run every handler
// twice.
void BankPanel::wireGrid(BankGrid *grid)
{
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this, grid] { selectionChanged(grid, selectedRow(grid)); });
    connect(grid, &BankGrid::categoryClicked, this, [this, grid](int row) { categoryClicked(grid, row); });
    connect(grid, &BankGrid::contextClicked, this, [this, grid](int row) { contextClicked(grid, row); });
    // A double click hides the browser; the editor comes forward with the
    // sound the first click selected, so a window is always there. Without a
    // synth no reply brings that sound: the computer's copy goes into the
    // editor, as "Edit Program" does.
    connect(grid, &BankGrid::rowDoubleClicked, this, [grid] {
        if (!MIDI_OSX_Module::synthOutputOpen()) {
            using namespace Program_Module;
            if (grid->combo)
                ModPop::ComboListMenu(ModPop::ListAction::EditCurrent, Cur_CBn, Cur_CPr);
            else
                ModPop::ProgramListMenu(ModPop::ListAction::EditCurrent, Cur_SBn, Cur_SPr);
        }
        // The browser may already be gone, hence the test. The editor is asked for afterwards
        // through the registered views, so the panel needs no pointer to it.
        if (TMAIN *browser = TMAIN::current())
            browser->close();
        Views::notify<EditorWindowOpenerView>([](EditorWindowOpenerView &editor) { editor.showEditorWindow(); });
    });
}

// ------------------------------------------------------------------ PRXCon

PRXCon::PRXCon(QWidget *parent)
    : BankPanel(parent)
{
    setObjectName(QStringLiteral("PRX"));
    Prglab->setText(QStringLiteral("Program Banks:"));
    Prglab->setFont(Skin::font(QStringLiteral("Arial"), 12));
    // The lists stand 248 pixels apart and are 240 wide, leaving gaps of 8: list 2 starts at 6 +
    // 496 = 502. The loop index is both the bank kept in the grid and its place in PrgGrd.
    for (int b = 0; b < 4; ++b) {
        auto *grid = new BankGrid(b, false, this);
        grid->setObjectName(QStringLiteral("PrgGrd%1").arg(b));
        grid->setGeometry(6 + 248 * b, ListTop, 240, 433);
        PrgGrd[static_cast<size_t>(b)] = grid;
        wireGrid(grid);
    }
}

// Rebuilds all four lists from nothing and fits them to the panel's present height. Selections are
// lost on the way.
void PRXCon::fillLists()
{
    for (int b = 0; b < 4; ++b) {
        BankGrid *grid = PrgGrd[static_cast<size_t>(b)];
        grid->resize(grid->width(), height() - ListTop);
        grid->hide();
        // Dropping the old rows can clear a selection. With signals blocked, a refill does not
        // reach selectionChanged. The block lasts until the end of this pass, so it covers show as
        // well.
        const QSignalBlocker blocker(grid);
        // Going through zero rows deletes the old items, so nothing of the earlier contents or
        // marks is left in the new rows.
        grid->setRowCount(0);
        grid->setRowCount(Declaration_Module::BankSlots);
        const QChar letter(char16_t(u'A' + b));
        for (int r = 0; r < Declaration_Module::BankSlots; ++r) {
            // All three cells of a row exist before PrgBankList and SlotMarkLook::show are called
            // for it.
            grid->setItem(r, 0, new QTableWidgetItem(QString(letter) + threeDigits(r + 1)));
            grid->setItem(r, 1, new QTableWidgetItem);
            grid->setItem(r, 2, new QTableWidgetItem);
            Program_Module::PrgBankList(b, r);
            SlotMarkLook::show(grid, r, SlotMarks::programMarked(b, r));
        }
        grid->show();
    }
}

// The LCD is drawn by the panel's paintEvent, so a new text appears only once its area is marked
// for repainting. The other setters do the same.
void PRXCon::LCD_P_Set_Cat(const QString &category)
{
    LCD.Set_Cat(category);
    update(LCD.hostRect(1.0));
}

void PRXCon::LCD_P_Set_Names(const QString &number, const QString &name, const QString &category)
{
    LCD.Set_Names(number, name, category);
    update(LCD.hostRect(1.0));
}

void PRXCon::LCD_P_Set_Prg(const QString &name)
{
    LCD.Set_Prg(name);
    update(LCD.hostRect(1.0));
}

// Acts on the current program, not on a clicked row: the name starts a rename, the category opens
// the category choice, and other fields do nothing.
void PRXCon::LCD_Click(int field)
{
    using namespace Program_Module;
    if (field == LCDClass_V::NameField)
        ModPop::ProgramListMenu(ModPop::ListAction::Rename, Cur_SBn, Cur_SPr);
    else if (field == LCDClass_V::CategoryField)
        CategoryPop(QStringLiteral("BN"), Cur_SBn, Cur_SPr);
}

// A cleared selection arrives as -1 and must not be passed on as a slot.
void PRXCon::selectionChanged(BankGrid *grid, int row)
{
    if (row < 0)
        return;
    Program_Module::SelectPrg(grid->bank, row);
    // Without a synth no reply brings the chosen sound: the LCD follows the
    // row with the computer's copy.
    if (!MIDI_OSX_Module::synthOutputOpen())
        showSlotOnLcd(grid->bank, row);
}

// The range test guards the array lookup below. A slot with no record, or one that is not OK,
// still shows its number, with name and category empty, so the previous sound's text does not
// linger.
void PRXCon::showSlotOnLcd(int bank, int slot)
{
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks || slot < 0 || slot >= Declaration_Module::BankSlots)
        return;
    const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    const bool whole = program && program->OK();
    LCD_P_Set_Names(programLcdLabel(bank, slot), whole ? RecordNames::shown(program->Name()) : QString(),
                    whole ? Program_Module::shownCategory(program->Cat()) : QString());
}

// Uses the clicked row, which need not be the selected one, whereas a click on the LCD's category
// uses the current program.
void PRXCon::categoryClicked(BankGrid *grid, int row)
{
    Program_Module::CategoryPop(QStringLiteral("BN"), grid->bank, row);
}

// Hands the menu the clicked row's name, or an empty one if the slot has no record. The bank and
// row were stored by the grid's mouse press just before.
void PRXCon::contextClicked(BankGrid *grid, int row)
{
    const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(grid->bank)][static_cast<size_t>(row)];
    const QByteArray name = program ? program->Name() : QByteArray();
    ModPop::SetQMQCMenuP(name);
}

// ------------------------------------------------------------------ CRXCon

CRXCon::CRXCon(QWidget *parent)
    : BankPanel(parent)
{
    setObjectName(QStringLiteral("CRX"));
    Prglab->setText(QStringLiteral("Combo Bank:"));
    Prglab->setFont(Skin::font(QStringLiteral("Arial"), 13));
    // Bank 0 is the only combo bank. The true marks the grid as a combo list, which makes the
    // double click in wireGrid use the combo calls.
    auto *grid = new BankGrid(0, true, this);
    grid->setObjectName(QStringLiteral("CmbGrd0"));
    grid->setGeometry(11, ListTop, 267, 433);
    CmbGrd[0] = grid;
    wireGrid(grid);
}

// Works as the program lists' refill does, for a single list whose numbers carry no bank letter.
void CRXCon::fillList()
{
    BankGrid *grid = CmbGrd[0];
    grid->resize(grid->width(), height() - ListTop);
    grid->hide();
    // Keeps the refill from being taken for a choice of combo when the old rows and their
    // selection go.
    const QSignalBlocker blocker(grid);
    grid->setRowCount(0);
    grid->setRowCount(Declaration_Module::BankSlots);
    for (int r = 0; r < Declaration_Module::BankSlots; ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(threeDigits(r + 1)));
        grid->setItem(r, 1, new QTableWidgetItem);
        grid->setItem(r, 2, new QTableWidgetItem);
        Program_Module::CmbBankList(0, r);
        SlotMarkLook::show(grid, r, SlotMarks::comboMarked(0, r));
    }
    grid->show();
}

void CRXCon::LCD_C_Set_Cat(const QString &category)
{
    LCD.Set_Cat(category);
    update(LCD.hostRect(1.0));
}

void CRXCon::LCD_C_Set_Prg(const QString &name)
{
    LCD.Set_Prg(name);
    update(LCD.hostRect(1.0));
}

void CRXCon::LCD_C_Set_Names(const QString &number, const QString &name, const QString &category)
{
    LCD.Set_Names(number, name, category);
    update(LCD.hostRect(1.0));
}

// The combo counterpart of the program panel's clicks, with the current combo's bank and slot and
// the tag CN instead of BN.
void CRXCon::LCD_Click(int field)
{
    using namespace Program_Module;
    if (field == LCDClass_V::NameField)
        ModPop::ComboListMenu(ModPop::ListAction::Rename, Cur_CBn, Cur_CPr);
    else if (field == LCDClass_V::CategoryField)
        CategoryPop(QStringLiteral("CN"), Cur_CBn, Cur_CPr);
}

// The grid needs no name here, since the panel has one list and its bank is 0. A row of -1 means
// the selection was cleared.
void CRXCon::selectionChanged(BankGrid *, int row)
{
    if (row < 0)
        return;
    Program_Module::SelectCmb(0, row);
    // As for a program: without a synth the LCD follows the row.
    if (!MIDI_OSX_Module::synthOutputOpen())
        showSlotOnLcd(row);
}

// Only the slot needs a range test, as the bank is fixed. An empty or incomplete record leaves the
// number alone on the LCD: slot 11 shows 012 and no name.
void CRXCon::showSlotOnLcd(int slot)
{
    if (slot < 0 || slot >= Declaration_Module::BankSlots)
        return;
    const ComboRef &combo = Declaration_Module::TRT_COMB[0][static_cast<size_t>(slot)];
    const bool whole = combo && combo->OK();
    LCD_C_Set_Names(comboLcdLabel(slot), whole ? RecordNames::shown(combo->Name()) : QString(),
                    whole ? Program_Module::shownCategory(combo->Cat()) : QString());
}

void CRXCon::categoryClicked(BankGrid *, int row)
{
    Program_Module::CategoryPop(QStringLiteral("CN"), 0, row);
}

// The row comes from a valid index in the list, so it is used without a test; the record may still
// be null, which gives an empty name.
void CRXCon::contextClicked(BankGrid *, int row)
{
    const ComboRef &combo = Declaration_Module::TRT_COMB[0][static_cast<size_t>(row)];
    const QByteArray name = combo ? combo->Name() : QByteArray();
    ModPop::SetQMQCMenuC(name);
}
