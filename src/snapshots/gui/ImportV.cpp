/*
 * Builds the import dialog and copies one layer or voice out of a stored record into the record
 * being edited. The opener registered by install calls ShowME, which picks the target from the id
 * and keeps a copy of its bytes; until then an import has nowhere to go. Choosing a row or
 * pressing a part button runs Pump, which fetches the block from EVL_PROG or TRT_COMB and hands it
 * to applyToTarget to write and send. Cancel goes through restoreTarget, which works from the kept
 * bytes.
 */
#include "ImportV.h"

#include "platform/NameCells.h"
#include "controls/NoteKeys.h"
#include "core/LayerImportView.h"
#include "core/RecordNames.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace Declaration_Module;

namespace {

SingleWindow<ImportV> instance;

// Indices 0 to 3 of ComboB are the program banks, so the first one behind them, 4, is the combo
// bank. The order of the items added in the constructor must match.
constexpr int ProgramSources = 4;
constexpr int ComboSource = 4;
// An x far left of the window: a list 272 wide parked here ends at -728 and cannot be seen or
// clicked.
constexpr int Parked = -1000;
constexpr int ListX = 94;

// The id of a program layer is also its byte offset in the record, which is why blockOffset
// returns it unchanged.
bool isProgramLayer(int id)
{
    return id == 0 || id == Rodev_program::LayerSize;
}

bool isComboVoice(int id)
{
    return id >= 0x200 && id <= 0x500;
}

// Where the block of a target lies in its record.
int blockOffset(int id)
{
    // Voice ids start at 0x200 while the voices start at byte 0 of the combo. So 0x200 gives 0,
    // 0x400 gives 0x200 and 0x500 gives 0x300.
    return isComboVoice(id) ? ((id - 0x200) >> 8) * 0x100 : id;
}

// Dark cells; the slot label in amber and the name in cyan (combo rows both
// cyan); the selected row in black on the list's highlight.
class SourceCells : public QStyledItemDelegate
{
public:
    SourceCells(bool programs, QObject *parent)
        : QStyledItemDelegate(parent)
        , programs_(programs)
    {
    }

protected:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const bool selected = cell.state & QStyle::State_Selected;
        // A selected cell is left to the style, which paints the highlight.
        if (!selected)
            painter->fillRect(cell.rect, QColor(0x00, 0x07, 0x11));
        const QColor text = selected                                  ? QColor(Qt::black)
                            : (programs_ && index.column() == 0) ? QColor(0xD8, 0xCA, 0x18)
                                                                      : QColor(0x00, 0xFF, 0xFF);
        // Both roles are set because the style takes Text or HighlightedText depending on the
        // selection. The base class fills the option from the item again, but the colours survive,
        // as fillRow gives its items no foreground of their own.
        cell.palette.setColor(QPalette::Text, text);
        cell.palette.setColor(QPalette::HighlightedText, text);
        NameCells::oneLine(cell);
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    const bool programs_;
};

QTableWidget *sourceList(bool programs, QWidget *parent)
{
    auto *list = new QTableWidget(128, 2, parent);
    list->setObjectName(programs ? QStringLiteral("PCombo") : QStringLiteral("CCombo"));
    // The combo list starts at x 582, outside the 494 pixel window, until SelectBank moves it in.
    list->setGeometry(programs ? ListX : 582, 35, 272, 245);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(18);
    // The names take the rest of the width: nothing lies beyond it, so a click
    // on a name never slides the slot column out of view.
    list->setColumnWidth(0, 40);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setGridStyle(Qt::DotLine);
    // Without focus the list takes no keys, so Return still gets to the dialog and rows are chosen
    // with the mouse.
    list->setFocusPolicy(Qt::NoFocus);
    list->setItemDelegate(new SourceCells(programs, list));
    return list;
}

QPushButton *smallButton(const QString &caption, int top, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setGeometry(394, top, 80, 20);
    // An auto-default button becomes the default while it has focus, and Return would then press
    // it instead of OK.
    button->setAutoDefault(false);
    return button;
}

void fillRow(QTableWidget *list, int row, const QString &label, const QByteArray &name)
{
    for (int column = 0; column < 2; ++column) {
        auto *item = new QTableWidgetItem(column == 0 ? label : RecordNames::shown(name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table owns its items and deletes the one it replaces, so refilling for another bank
        // leaks nothing.
        list->setItem(row, column, item);
    }
}

// The row of the single selection, or -1 when nothing is chosen.
int chosenRow(const QTableWidget *list)
{
    const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The toolbar's Import Layer / Import Voice: the window, then ShowME.
struct ImportOpener : LayerImportView
{
    void ShowME(int layerId, const QByteArray &held) override { ImportV::accessor()->ShowME(layerId, held); }
};

} // namespace

ImportV *ImportV::accessor()
{
    return instance.get([] { return new ImportV; });
}

ImportV *ImportV::current()
{
    return instance;
}

void ImportV::install()
{
    // Static, because the registration keeps the address of the opener after install returns. The
    // test below lets a repeated call, or a view registered earlier, stand as it is.
    static ImportOpener opener;
    static Views::Registration<LayerImportView> registration;
    if (!Views::registered<LayerImportView>())
        registration.reset(&opener);
}

ImportV::ImportV()
{
    NoteKeys::playIn(this);
    setObjectName(QStringLiteral("ImportV"));
    setWindowTitle(QStringLiteral("Import"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(494, 300);

    auto *from = new QLabel(QStringLiteral("Import from:"), this);
    from->setGeometry(12, 4, 83, 20);
    ComboB = new QComboBox(this);
    ComboB->setObjectName(QStringLiteral("ComboB"));
    ComboB->setGeometry(ListX, 3, 272, 20);
    PCombo = sourceList(true, this);
    CCombo = sourceList(false, this);
    // SelectBank rewrites the first two captions to suit the source and hides the last two for
    // program banks.
    const char *parts[] = {"Layer A", "Layer B", "Voice 3", "Voice 4"};
    for (int i = 0; i < 4; ++i) {
        PVC[static_cast<size_t>(i)] = smallButton(QLatin1String(parts[i]), 50 + 30 * i, this);
        PVC[static_cast<size_t>(i)]->setObjectName(QStringLiteral("PVC%1").arg(i));
        connect(PVC[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Pump(i); });
    }
    PushB[1] = smallButton(QStringLiteral("Cancel"), 229, this);
    PushB[1]->setObjectName(QStringLiteral("Cancel"));
    PushB[0] = smallButton(QStringLiteral("OK"), 258, this);
    PushB[0]->setObjectName(QStringLiteral("OK"));
    PushB[0]->setDefault(true);
    connect(PushB[0], &QPushButton::clicked, this, [this] { PushB_Action(0); });
    connect(PushB[1], &QPushButton::clicked, this, [this] { PushB_Action(1); });
    // Clearing the selection raises this signal too, hence the row test. A chosen row imports its
    // first part at once; the part buttons then try the others of the same row.
    connect(PCombo, &QTableWidget::itemSelectionChanged, this, [this] {
        if (chosenRow(PCombo) >= 0)
            Pump(0);
    });
    connect(CCombo, &QTableWidget::itemSelectionChanged, this, [this] {
        if (chosenRow(CCombo) >= 0)
            Pump(0);
    });

    ComboB->addItems({QStringLiteral("Program Bank 1"), QStringLiteral("Program Bank 2"),
                      QStringLiteral("Program Bank 3"), QStringLiteral("Program Bank 4"),
                      QStringLiteral("Combo Bank")});
    // Connected after the items are in, since adding the first one already changes the index from
    // -1 to 0. For the same reason setCurrentIndex(0) changes nothing and raises no signal, so
    // SelectBank is called by hand.
    connect(ComboB, &QComboBox::currentIndexChanged, this, [this](int index) { SelectBank(index); });
    ComboB->setCurrentIndex(0);
    SelectBank(0);
}

void ImportV::ShowME(int layerId, const QByteArray &held)
{
    LayerID = layerId;
    uLayer = held;
    // At most one of the two targets is set. With an id of neither kind both stay null, and
    // applyToTarget does nothing.
    targetProgram_ = isProgramLayer(layerId) ? Program_Module::currentPartProgram() : nullptr;
    targetCombo_ = isComboVoice(layerId) ? T4_CMBE : nullptr;
    // A copy of the whole record, from which restoreTarget later takes only the block.
    original_ = targetProgram_ ? targetProgram_->Data : targetCombo_ ? targetCombo_->Data : QByteArray();
    showInFront(*this);
}

void ImportV::SelectBank(int source)
{
    if (source < 0 || source > ComboSource)
        return;
    BankX = source;
    const bool programs = source < ProgramSources;
    QTableWidget *shown = programs ? PCombo : CCombo;
    QTableWidget *parked = programs ? CCombo : PCombo;
    parked->move(Parked, parked->y());
    // Keeps the clearing and refilling from raising selection signals, so that changing the bank
    // imports nothing.
    const QSignalBlocker quiet(shown);
    shown->clearSelection();
    for (int i = 0; i < 128; ++i) {
        if (programs) {
            const ProgramRef &program = EVL_PROG[static_cast<size_t>(source)][static_cast<size_t>(i)];
            // The bank letter and the slot counted from 1: source 2 with i 6 gives "C007". Combo
            // rows show the number alone, and an empty slot keeps its row with an empty name.
            fillRow(shown, i, QChar(QLatin1Char('A').unicode() + source) + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                    program ? program->Name() : QByteArray());
        } else {
            const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(i)];
            fillRow(shown, i, QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), combo ? combo->Name() : QByteArray());
        }
    }
    shown->move(ListX, shown->y());
    PVC[0]->setText(programs ? QStringLiteral("Layer A") : QStringLiteral("Voice 1"));
    PVC[1]->setText(programs ? QStringLiteral("Layer B") : QStringLiteral("Voice 2"));
    PVC[2]->setVisible(!programs);
    PVC[3]->setVisible(!programs);
}

void ImportV::Pump(int part)
{
    QByteArray block;
    if (BankX >= 0 && BankX < ProgramSources) {
        const int row = chosenRow(PCombo);
        if (row < 0 || part < 0 || part > 1)
            return;
        // Part 0 or 1 times LayerSize gives the same layer ids that isProgramLayer accepts. For
        // combos below, part 3 gives 0x500, the last voice.
        if (const ProgramRef &program = EVL_PROG[static_cast<size_t>(BankX)][static_cast<size_t>(row)])
            block = program->GetLayer(part * Rodev_program::LayerSize);
    } else if (BankX == ComboSource) {
        const int row = chosenRow(CCombo);
        if (row < 0 || part < 0 || part > 3)
            return;
        if (const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(row)])
            block = combo->GetVoice(0x200 + 0x100 * part);
    }
    // An empty slot leaves the block empty and ends here, before the target is touched.
    if (block.size() != Rodev_program::ImageSize)
        return;
    applyToTarget(block);
}

void ImportV::applyToTarget(const QByteArray &block)
{
    if (targetCombo_) {
        targetCombo_->SetVoice(LayerID, block);
        ZZZZZ::Send_Edit_Combo(*targetCombo_, true);
    } else if (targetProgram_) {
        targetProgram_->SetLayer(LayerID, block);
        ZZZZZ::Send_Edit_Program(*targetProgram_, true);
    }
}

void ImportV::restoreTarget()
{
    // The target's block exactly as the window found it: every byte an
    // import may have changed, and those it leaves alone.
    const int at = blockOffset(LayerID);
    const int size = Rodev_program::ImageSize;
    // Voice 4 starts at 768 and needs 184 bytes, so 952 must be there. Without a target original_
    // is empty and nothing is written or sent.
    if (original_.size() < at + size)
        return;
    // The offset holds only while the record has the length it had at opening. Bytes outside the
    // block keep whatever has been edited since.
    if (targetCombo_ && targetCombo_->Data.size() == original_.size()) {
        targetCombo_->Data.replace(at, size, original_.mid(at, size));
        ZZZZZ::Send_Edit_Combo(*targetCombo_, true);
    } else if (targetProgram_ && targetProgram_->Data.size() == original_.size()) {
        targetProgram_->Data.replace(at, size, original_.mid(at, size));
        ZZZZZ::Send_Edit_Program(*targetProgram_, true);
    }
}

void ImportV::PushB_Action(int index)
{
    // Imports are already in the target by now, so OK has nothing to write and just closes.
    if (index == 1)
        restoreTarget();
    close();
}

void ImportV::keyPressEvent(QKeyEvent *event)
{
    // Return presses the default button, OK. Escape is no Cancel here: the
    // dialog takes no other key that types.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Escape carries a text character, so it is swallowed here before QDialog could close the
    // window on it. Keys without text, such as the arrows, go on.
    if (!enter && !event->text().isEmpty()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportV::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Takes the focus away from the combo box and buttons whenever the window becomes active, so
    // that keys arrive at keyPressEvent.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
}
