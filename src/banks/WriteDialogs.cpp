/*
 * Lets the user store the sound being edited in a bank slot, through one dialog for programs and
 * one for combos built on a shared base. Each dialog copies the edit buffer into m_sound when it
 * is constructed, and name, category and slot are then chosen against that copy, not the live
 * buffer. Activating the window reloads the fields from the copy and compares it with the edit
 * buffer, and a display callback repeats the comparison. OK puts name and category into the copy,
 * sends it, copies it back into the edit buffer, selects the written slot and closes. Cancel just
 * closes, so the choices held in the dialog are dropped.
 */
#include "WriteDialogs.h"

#include "TMAIN.h"

#include "platform/NameCells.h"
#include "controls/NoteKeys.h"
#include "controls/SlotMarkLook.h"
#include "core/BankLists.h"
#include "core/RecordNames.h"
#include "core/Selection.h"
#include "core/SequencerSteps.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "midi/SendFailures.h"
#include "platform/NameField.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// accessor() and current() of each class both go through these holders. Only accessor() passes a
// factory, so asking for current() does not build a dialog.
SingleWindow<writesnd> programDialog;
SingleWindow<writeCmb> comboDialog;

// Dark cells, cyan text; the selected row in the platform's highlight with
// black text. A slot marked as changed on the computer shows its mark as in
// the bank lists.
class SlotDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Pen and font are changed below and the view paints its other cells with the same
        // painter, so the state is saved here and restored at the end.
        painter->save();
        painter->fillRect(option.rect, QColor(0, 7, 17));
        const bool selected = option.state & QStyle::State_Selected;
        // The highlight goes over the dark fill and under the text, so this order of drawing
        // matters.
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(selected ? QColor(0, 0, 0) : QColor(0, 255, 255));
        painter->setFont(option.font);
        // A marked number moves right to make room for its mark.
        const bool marked = index.column() == 0 && index.data(SlotMarkLook::Role).toBool();
        // The text loses 3 pixels of the cell's width, or 6 when marked: a cell 35 wide leaves 32
        // or 29. The fitting below uses this reduced width, so a marked number is shortened
        // earlier than an unmarked one.
        const QRect text = option.rect.adjusted(marked ? 5 : 2, 0, -1, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          NameCells::fitted(painter->fontMetrics(), index.data(Qt::DisplayRole).toString(), text.width()));
        if (marked)
            SlotMarkLook::paint(*painter, option.rect, selected);
        painter->restore();
    }
};

// A label of one line that reports a mouse press; a text too wide for it
// (a long category name from the settings file) ends with "…".
class ClickLabel : public NameCells::Line
{
public:
    // May stay empty; the press handler tests it first, because calling an empty std::function
    // throws.
    std::function<void()> pressed;
    using NameCells::Line::Line;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted even without a handler, so the press does not travel on to the dialog behind
        // the label.
        event->accept();
        if (pressed)
            pressed();
    }
};

QLabel *label(QWidget *parent, const QString &text, QRect geometry, const QFont &font)
{
    // The parent owns the label and deletes it, so callers need not free the returned pointer.
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(font);
    return l;
}

QString catCaption(int cat)
{
    return Program_Module::shownCategory(cat);
}

// A write that did not reach the synth says so; the editor's bank holds it.
void reportUnsent(const MIDI_Module::SendWatch &watch)
{
    // Meant to be called after the send, with a watch that was created before it. The bank copy
    // stays as written either way; this only tells the user that the synth did not get it.
    if (!watch.allSent())
        MIDI_Module::reportSendFailure(
            QStringLiteral("Written to the editor's bank only. Not sent to the synth: %1.").arg(watch.failure()));
}

} // namespace

// ---------------------------------------------------------- WriteDialogBase

WriteDialogBase::WriteDialogBase(const QString &title, int top)
{
    NoteKeys::playIn(this);
    // Closing destroys the dialog together with its copy of the sound, so nothing may rely on the
    // object after close() has been processed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(409, 234);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont system11 = Skin::font(QStringLiteral("System"), 11);
    const QFont helvetica12 = Skin::font(QStringLiteral("Helvetica"), 12);

    oks = new QPushButton(QStringLiteral("OK"), this);
    oks->setObjectName(QStringLiteral("oks"));
    oks->setGeometry(304, 195, 86, 20);
    oks->setFont(system11);
    // OK is the default button, and Cancel has autoDefault off so that focusing it does not make
    // it the default in place of OK.
    oks->setDefault(true);
    scl = new QPushButton(QStringLiteral("Cancel"), this);
    scl->setObjectName(QStringLiteral("scl"));
    scl->setGeometry(304, top == 0 ? 165 : 162, 85, 20);
    scl->setFont(system11);
    scl->setAutoDefault(false);

    // Subtracted from the y positions of the shared controls. The name field at 35 lands on 8 in
    // the combo dialog, and the category at 59 lands on 32, level with the caption that writeCmb
    // places itself.
    const int dy = top; // the combo dialog's controls sit 27 pixels higher
    sper = new QLineEdit(this);
    sper->setObjectName(QStringLiteral("sper"));
    sper->setGeometry(114, 35 - dy, 159, 22);
    sper->setFont(Skin::font(QStringLiteral("Helvetica"), 14));
    sper->setToolTip(QStringLiteral("Enter new patch name here"));
    limitToRecordName(sper);
    sper->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(193, 255, 82); color: black; }"));
    Label3 = label(this, QStringLiteral("New Name:"), QRect(28, 39 - dy, 70, 16), helvetica12);

    // Only the look is set here. Each derived constructor gives the table its geometry and fills
    // it, since the two lists differ in height and source.
    BankCombo = new QTableWidget(this);
    BankCombo->setObjectName(QStringLiteral("BankCombo"));
    BankCombo->setColumnCount(3);
    BankCombo->horizontalHeader()->hide();
    BankCombo->verticalHeader()->hide();
    BankCombo->horizontalHeader()->setStretchLastSection(true);
    BankCombo->setColumnWidth(0, 36);
    BankCombo->setColumnWidth(1, 114);
    BankCombo->setSelectionMode(QAbstractItemView::SingleSelection);
    BankCombo->setSelectionBehavior(QAbstractItemView::SelectRows);
    BankCombo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BankCombo->setGridStyle(Qt::DotLine);
    BankCombo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BankCombo->setFont(Skin::font(QStringLiteral("System"), 12));
    BankCombo->setItemDelegate(new SlotDelegate(BankCombo));
    BankCombo->verticalHeader()->setDefaultSectionSize(18);

    auto *categ = new ClickLabel(QStringLiteral("Category"), this);
    categ->setObjectName(QStringLiteral("Categ"));
    categ->setGeometry(155, 59 - dy, 155, 20);
    categ->setFont(Skin::font(QStringLiteral("System"), 12, true));
    categ->setTextFormat(Qt::PlainText); // a category name is shown as typed
    QPalette colours = categ->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 64));
    categ->setPalette(colours);
    categ->pressed = [this] { categoryClicked(); };
    Categ = categ;

    auto *changed = new QLabel(this);
    changed->setObjectName(QStringLiteral("Changed"));
    // Ends at y 156, just above the Cancel button, which starts at 162 or 165 depending on the
    // dialog.
    changed->setGeometry(312, 6, 94, 150);
    changed->setFont(Skin::font(QStringLiteral("System"), 10));
    changed->setTextFormat(Qt::PlainText); // a name is shown as stored
    changed->setWordWrap(true);
    changed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = changed->palette();
    red.setColor(QPalette::WindowText, QColor(150, 0, 0));
    changed->setPalette(red);
    changed->hide();
    Changed = changed;

    connect(oks, &QPushButton::clicked, this, [this] { oks_Action(); });
    connect(scl, &QPushButton::clicked, this, [this] { scl_Action(); });
}

void WriteDialogBase::showSound(const QByteArray &name, int category)
{
    // The shown form is kept beside the field because nameToWrite() needs it later, along with the
    // field's text and the stored bytes, to work out the name to write.
    m_shownName = RecordNames::shown(name);
    showStoredName(sper, m_shownName);
    WriteCat = category;
    Categ->setText(catCaption(category));
}

QByteArray WriteDialogBase::nameToWrite(const QByteArray &stored) const
{
    // Three inputs are needed: what the field says now, what it was filled with, and the bytes the
    // sound holds. The first two are display text, the last is the stored form.
    return nameFromField(sper->text(), m_shownName, stored);
}

void WriteDialogBase::showEditBufferChange(bool changed, const QByteArray &nowHolds)
{
    // The note is taken away again when a later comparison finds the edit buffer equal to the
    // copy.
    if (!changed) {
        Changed->hide();
        return;
    }
    // The name by the one rule: on one line, and cut with "…" where it and
    // its quotes are wider than the narrow note's line.
    const QFontMetrics metrics = Changed->fontMetrics();
    // The closing quote and the full stop must stay on the name's line, so the width of both
    // quotes and the stop is taken off before the name is fitted.
    const int room = Changed->contentsRect().width() - metrics.horizontalAdvance(QStringLiteral("\"\"."));
    const QString name = NameCells::fitted(metrics, RecordNames::shown(nowHolds).trimmed(), room);
    Changed->setText(QStringLiteral("The edit buffer changed while this window was open: it now holds \"%1\". "
                                    "OK writes the sound this window opened with.")
                         .arg(name));
    Changed->show();
}

void WriteDialogBase::setCategory(int category)
{
    // Held only in WriteCat until OK stores it in the copy, so Cancel leaves the sound's category
    // alone.
    WriteCat = category;
    Categ->setText(catCaption(category));
}

int WriteDialogBase::selectedSlot() const
{
    // Rows and slots share the same zero-based index, so the top row of the single selected range
    // is the slot. Without a selection the result is -1, which both OK handlers refuse.
    const auto ranges = BankCombo->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void WriteDialogBase::selectSlot(int slot)
{
    // An out-of-range slot clears the selection instead of keeping the old row, so OK cannot write
    // to a slot left over from before.
    if (slot < 0 || slot >= BankCombo->rowCount()) {
        BankCombo->clearSelection();
        return;
    }
    BankCombo->selectRow(slot);
    // fillSlots() gives each row an item in column 0, so a row that passed the range check has an
    // item to scroll to.
    BankCombo->scrollToItem(BankCombo->item(slot, 0));
}

void WriteDialogBase::scl_Action()
{
    close();
}

bool WriteDialogBase::event(QEvent *e)
{
    // Runs on each activation, not just the first, so the fields and the selection are loaded
    // again when the user comes back to the window. The event still goes on to QDialog.
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(e);
}

void WriteDialogBase::keyPressEvent(QKeyEvent *event)
{
    // Return and Escape keep their dialog meaning: OK, and (as the close
    // box) Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Called directly, without going through the button. With no slot selected it returns
        // without writing and the dialog stays open.
        oks_Action();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WriteDialogBase::fillSlots(const QString &prefix, const std::function<QByteArray(int)> &nameOf,
                                const std::function<int(int)> &categoryOf, const std::function<bool(int)> &markedOf)
{
    // Going through zero rows drops the old items and the selection, so callers have to select a
    // slot again after filling.
    BankCombo->setRowCount(0);
    BankCombo->setRowCount(Declaration_Module::BankSlots);
    for (int i = 0; i < Declaration_Module::BankSlots; ++i) {
        // The caption counts from 1 while the row counts from 0: row 5 with prefix "C" reads
        // "C006", and with the combo list's empty prefix "006".
        BankCombo->setItem(i, 0, new QTableWidgetItem(prefix + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))));
        BankCombo->setItem(i, 1, new QTableWidgetItem(RecordNames::shown(nameOf(i))));
        BankCombo->setItem(i, 2, new QTableWidgetItem(catCaption(categoryOf(i))));
        SlotMarkLook::show(BankCombo, i, markedOf(i));
    }
}

// ----------------------------------------------------------------- writesnd

writesnd *writesnd::accessor()
{
    return programDialog.get([] { return new writesnd; }, [](writesnd &dialog) { dialog.show(); });
}

writesnd *writesnd::current()
{
    return programDialog;
}

writesnd::writesnd()
    : WriteDialogBase(QStringLiteral("Write Program to Rodev"), 0)
{
    setObjectName(QStringLiteral("writesnd"));
    if (const ProgramRef editBuffer = Program_Module::currentPartProgram()) {
        // A separate object, not a second reference to the edit buffer, so edits made while the
        // dialog is open do not change what OK writes. Without a current program m_sound stays
        // null, and activation and OK then do nothing.
        m_sound = std::make_shared<Rodev_program>();
        m_sound->CopyFrom(*editBuffer);
    }
    const QFont helvetica12 = Skin::font(QStringLiteral("Helvetica"), 12);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(114, 9, 85, 20);
    Combo2->setFont(helvetica12);
    Combo2->setToolTip(QStringLiteral("Select destination sound bank"));
    Combo2->addItems({QStringLiteral("BANK A"), QStringLiteral("BANK B"), QStringLiteral("BANK C"), QStringLiteral("BANK D")});
    Label1 = label(this, QStringLiteral("Destination:"), QRect(28, 11, 67, 15), helvetica12);
    BankCombo->setGeometry(20, 82, 270, 140);
    Categ11 = label(this, QStringLiteral("Program Category:"), QRect(28, 59, 115, 20), Skin::font(QStringLiteral("System"), 12));
    // Connected after addItems(), which already moves the index from -1 to 0 and would have
    // triggered a fill too early. The explicit call below does the first fill, for bank A.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Change(); });
    Combo2_Change();
}

void writesnd::Combo2_Change()
{
    // The index is -1 when nothing is chosen; clamping keeps the bank usable as an array index and
    // as a letter, so 2 gives "C".
    const int bank = qBound(0, Combo2->currentIndex(), 3);
    const QString letter(QChar(char16_t(u'A' + bank)));
    auto slotOf = [bank](int i) -> const ProgramRef & {
        return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(i)];
    };
    // A slot without a program is listed with an empty name and category -1, so its row is still
    // there and can be written to.
    fillSlots(
        letter, [&](int i) { return slotOf(i) ? slotOf(i)->Name() : QByteArray(); },
        [&](int i) { return slotOf(i) ? slotOf(i)->Cat() : -1; }, [bank](int i) { return SlotMarks::programMarked(bank, i); });
    // The current slot number is offered in whichever bank is shown: with slot 5 current,
    // switching to bank D selects "D006".
    selectSlot(Program_Module::Cur_SPr);
}

void writesnd::programMarkChanged(int bank, int slot, bool marked)
{
    // Marks of the other banks need no update here, because Combo2_Change() reads them afresh when
    // such a bank is shown.
    if (bank == Combo2->currentIndex())
        SlotMarkLook::show(BankCombo, slot, marked);
}

void writesnd::Event_Activate()
{
    using namespace Program_Module;
    if (!m_sound)
        return;
    showSound(m_sound->Name(), m_sound->Cat());
    // setCurrentIndex() signals only a real change, and that signal refills the list. When the
    // bank is already the right one, the refill has to be called by hand.
    if (Combo2->currentIndex() != Cur_SBn)
        Combo2->setCurrentIndex(qBound(0, Cur_SBn, 3)); // refills the list
    else
        Combo2_Change();
    selectSlot(Cur_SPr);
    compareWithEditBuffer();
}

void writesnd::compareWithEditBuffer()
{
    const ProgramRef editBuffer = Program_Module::currentPartProgram();
    // The whole data is compared, so a changed name counts as well as a changed parameter. A
    // missing edit buffer is treated as unchanged.
    showEditBufferChange(m_sound && editBuffer && editBuffer->Data != m_sound->Data,
                         editBuffer ? editBuffer->Name() : QByteArray());
}

void writesnd::displayProgram(Rodev_program &)
{
    // The argument is ignored: the comparison fetches the current part's program itself, so a
    // display of some other program does not raise the note.
    compareWithEditBuffer();
}

void writesnd::oks_Action()
{
    const int slot = selectedSlot();
    const int bank = Combo2->currentIndex();
    const ProgramRef program = Program_Module::currentPartProgram();
    // No slot chosen: nothing to write to yet.
    if (slot < 0 || bank < 0 || !program || !m_sound)
        return;
    // Must be taken before name and category go into m_sound; afterwards a mere rename would look
    // like a different sound and drop the function history.
    const bool sameSound = program->Data == m_sound->Data;
    m_sound->SetName(nameToWrite(m_sound->Name()));
    m_sound->SetCat(WriteCat);
    // Has to exist before the send below, and is read by reportUnsent() once the slot is selected
    // and shown.
    const MIDI_Module::SendWatch watch;
    ZZZZZ::Send_Write_Program(*m_sound, bank, slot);
    // The edit buffer holds what was written: the name and category, and the
    // whole sound when another came into the edit buffer meanwhile.
    program->CopyFrom(*m_sound);
    if (!sameSound)
        Seq_Module::dropFunctionsHistory();
    // The written slot becomes the current program; selected before it is
    // shown, so that the LCD's number is the written slot's.
    Program_Module::SelectPrg(bank, slot);
    program->Display();
    reportUnsent(watch);
    close();
}

void writesnd::categoryClicked()
{
    // The tag tells this dialog's request from the combo dialog's, which passes "WC".
    Program_Module::CategoryPop(QStringLiteral("WR"), 0, 0);
}

// ----------------------------------------------------------------- writeCmb

writeCmb *writeCmb::accessor()
{
    return comboDialog.get([] { return new writeCmb; }, [](writeCmb &dialog) { dialog.show(); });
}

writeCmb *writeCmb::current()
{
    return comboDialog;
}

writeCmb::writeCmb()
    : WriteDialogBase(QStringLiteral("Write Combo to Rodev"), 27)
{
    setObjectName(QStringLiteral("writeCmb"));
    if (const ComboRef &editBuffer = Declaration_Module::T4_CMBE) {
        m_sound = std::make_shared<Rodev_Combo>();
        // Copied for the same reason as in writesnd: later edits must not reach the sound that OK
        // writes.
        m_sound->CopyFrom(*editBuffer);
    }
    BankCombo->setGeometry(20, 55, 270, 168);
    Categ11 = label(this, QStringLiteral("Combo Category:"), QRect(28, 32, 115, 20), Skin::font(QStringLiteral("System"), 12));
    // The open event: the list is filled once for the dialog's life.
    auto slotOf = [](int i) -> const ComboRef & { return Declaration_Module::TRT_COMB[0][static_cast<size_t>(i)]; };
    fillSlots(
        QString(), [&](int i) { return slotOf(i) ? slotOf(i)->Name() : QByteArray(); },
        [&](int i) { return slotOf(i) ? slotOf(i)->Cat() : -1; }, [](int i) { return SlotMarks::comboMarked(0, i); });
    selectSlot(Program_Module::Cur_CPr);
}

void writeCmb::comboMarkChanged(int bank, int slot, bool marked)
{
    // The list shows combo bank 0 only and is not refilled on activation, so this call is what
    // keeps its marks current.
    if (bank == 0)
        SlotMarkLook::show(BankCombo, slot, marked);
}

void writeCmb::Event_Activate()
{
    if (!m_sound)
        return;
    showSound(m_sound->Name(), m_sound->Cat());
    // Only the selection is renewed here; unlike writesnd, there is no bank to follow and no
    // refill.
    selectSlot(Program_Module::Cur_CPr);
    compareWithEditBuffer();
}

void writeCmb::compareWithEditBuffer()
{
    const ComboRef &editBuffer = Declaration_Module::T4_CMBE;
    showEditBufferChange(m_sound && editBuffer && editBuffer->Data != m_sound->Data,
                         editBuffer ? editBuffer->Name() : QByteArray());
}

void writeCmb::displayCombo(Rodev_Combo &)
{
    compareWithEditBuffer();
}

void writeCmb::oks_Action()
{
    const int slot = selectedSlot();
    const ComboRef combo = Declaration_Module::T4_CMBE;
    if (slot < 0 || !combo || !m_sound)
        return;
    // Compared before the new name and category are set, so that only a different sound in the
    // edit buffer drops the history.
    const bool sameSound = combo->Data == m_sound->Data;
    m_sound->SetName(nameToWrite(m_sound->Name()));
    m_sound->SetCat(WriteCat);
    const MIDI_Module::SendWatch watch;
    ZZZZZ::Send_Write_Combo(*m_sound, 0, slot);
    // Copied back after the send, so the edit buffer and the copy agree again and a comparison
    // made by the display below finds no change.
    combo->CopyFrom(*m_sound);
    if (!sameSound)
        Seq_Module::dropFunctionsHistory();
    // Selected before it is shown, so that the LCD's number is the written
    // slot's and not the previous combo's.
    Program_Module::SelectCmb(0, slot);
    combo->Display();
    reportUnsent(watch);
    close();
}

void writeCmb::categoryClicked()
{
    Program_Module::CategoryPop(QStringLiteral("WC"), 0, 0);
}

void installWriteDialogOpeners()
{
    // Registering builds no dialog; the dialog, and with it the copy of the edit buffer, is made
    // when the opener runs.
    Access_Module::setWindowOpener(Access_Module::Window::writesnd, [] { writesnd::accessor()->show(); });
    Access_Module::setWindowOpener(Access_Module::Window::writeCmb, [] { writeCmb::accessor()->show(); });
}
