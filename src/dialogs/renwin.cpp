/*
 * Edits the name and category of one program or combo and routes the result by the code of its
 * place. Set_RenameP and Set_RenameC copy the sound's values into the dialog through setUp; from
 * then on the dialog holds only the place, the stored name and the pending category, not the sound
 * itself. OK runs apply, which looks the sound up again from code, bank and slot and picks the
 * matching way to write it. Cancel and the title bar close without apply, so the pending values
 * are simply dropped. install makes all this reachable through the view registry.
 */
#include "renwin.h"

#include "CategoryChoice.h"

#include "core/BankBrowserViews.h"
#include "core/BankLists.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/Libraries.h"
#include "platform/NameCells.h"
#include "platform/NameField.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

SingleWindow<renwin> openDialog;

// Forwards requests from the view registry to the one dialog, handing on `source` as the place's
// code.
struct RenameDialog : RenameDialogView
{
    void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) override
    {
        // Tested before accessor is called, because accessor would create a dialog that a null
        // sound then never fills or shows.
        if (program)
            renwin::accessor()->Set_RenameP(program, bank, slot, source);
    }
    void Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &source) override
    {
        if (combo)
            renwin::accessor()->Set_RenameC(combo, bank, slot, source);
    }
};

bool is(const QString &code, const char *name)
{
    return code == QLatin1String(name);
}

// A stored name as the field shows it: as every name shows
// (RecordNames::shown), without the blanks around it.
QString shownName(const QByteArray &name)
{
    const QString shown = RecordNames::shown(name);
    qsizetype first = 0;
    qsizetype end = shown.size();
    // For "  Pad " first stops at 2 and end at 5, which leaves "Pad". In a name of blanks only,
    // first runs up to end, the second loop does not start, and the result is empty.
    while (first < end && shown.at(first) == QLatin1Char(' '))
        ++first;
    while (end > first && shown.at(end - 1) == QLatin1Char(' '))
        --end;
    return shown.mid(first, end - first);
}

// A sound kept or shown by a window of its own (library entries, snapshots,
// phantom bank slots) takes the name, and the category unless the place
// keeps its own; its owner then shows it.
template <typename Ref>
void renameOwned(const Ref &record, const QString &code, int bank, int slot, const QByteArray &name,
                 std::optional<int> category, const QString &typed)
{
    if (!record)
        return;
    // The record changes before its owner is told, so an owner that reads the record while
    // refreshing finds the new name and category.
    record->SetName(name);
    if (category)
        record->SetCat(*category);
    // A code may have no owner registered; the record is renamed all the same.
    if (SoundPlaceOwner *owner = SoundPlaces::owner(code))
        owner->renamed(bank, slot, typed);
}

// An edit buffer takes the name and the category; each name byte and the
// category then go through the parameter road (stored, shown, sent unless
// GONOT is set) and the bank browser's LCD shows them. `base` is 0 for the
// program, 0x200 for the combo.
template <typename Ref, typename ShowOnLcd>
void renameEditBuffer(const Ref &record, int base, const QByteArray &name, int category, ShowOnLcd showOnLcd)
{
    if (!record)
        return;
    record->SetName(name);
    record->SetCat(category);
    // Read back from the record, so the bytes passed on below are the ones it now holds. The loop
    // needs at least NameLength of them, since at() must stay within the array.
    const QByteArray stored = record->Name();
    using Program_Module::CUR_CHANNEL;
    for (int i = 0; i < Rodev_program::NameLength; ++i)
        Program_Module::PRG_Parameter(CUR_CHANNEL, base + Rodev_program::NameOffset + i,
                                      static_cast<unsigned char>(stored.at(i)));
    Program_Module::PRG_Parameter(CUR_CHANNEL, base + Rodev_program::CategoryOffset, category);
    const QString caption = Program_Module::shownCategory(category);
    // The display gets name and caption in one call after all parameters; showOnLcd decides
    // whether the program or the combo line is written.
    Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { showOnLcd(lcd, stored, caption); });
}

} // namespace

renwin *renwin::accessor()
{
    return openDialog.get([] { return new renwin; });
}

renwin *renwin::current()
{
    return openDialog;
}

void renwin::install()
{
    // Both statics live until the program ends. The view is constructed first and so destroyed
    // last, which means the registration never refers to a dead view; a second call registers the
    // same view again.
    static RenameDialog view;
    static Views::Registration<RenameDialogView> registration;
    registration.reset(&view);
}

renwin::renwin()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("renwin"));
    // Each opening starts from a fresh dialog; accessor creates the next one after this one has
    // been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rename "));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(291, 101);

    EText = new QLineEdit(this);
    EText->setObjectName(QStringLiteral("EText"));
    EText->setGeometry(42, 14, 209, 23);
    EText->setFont(Skin::font(QStringLiteral("System"), 12));
    limitToRecordName(EText);

    const QFont system12 = Skin::font(QStringLiteral("System"), 12);
    Categ1 = new QLabel(QStringLiteral("Category:"), this);
    Categ1->setObjectName(QStringLiteral("Categ1"));
    Categ1->setGeometry(59, 40, 61, 20);
    Categ1->setFont(system12);
    // A category's name may come from the settings file: too long for the
    // label, it ends with "…".
    Categ = new NameCells::Line(QStringLiteral("Category"), this);
    Categ->setObjectName(QStringLiteral("Categ"));
    Categ->setGeometry(132, 40, 108, 20);
    Categ->setFont(Skin::font(QStringLiteral("System"), 12, true));
    Categ->setTextFormat(Qt::PlainText); // a category name is shown as typed
    QPalette colours = Categ->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 64));
    Categ->setPalette(colours);
    // A QLabel has no clicked signal, so eventFilter watches both labels for the mouse press.
    Categ1->installEventFilter(this);
    Categ->installEventFilter(this);

    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(71, 68, 69, 20);
    // Buttons in a QDialog are auto-default unless told otherwise; left so, Cancel would take the
    // Enter key from OK whenever it had the focus.
    PushButton1->setAutoDefault(false);
    PushButton2 = new QPushButton(QStringLiteral("OK"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(152, 68, 69, 20);
    PushButton2->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

// Both kinds of sound end here, so a dialog that is already open is refilled completely, with the
// place, both forms of the name and the category. The pair storedName and shownText must come from
// the same name, because apply compares the field with the one to decide whether to keep the
// other.
void renwin::setUp(const QByteArray &name, int category, int bank, int slot, const QString &code, bool keepsCategory)
{
    Typex = code;
    BankX = bank;
    ProgX = slot;
    categX = category;
    storedName = name;
    shownText = shownName(name);
    showStoredName(EText, shownText);
    Categ->setText(Program_Module::shownCategory(category));
    // Shown or hidden on each set-up, not only hidden, since the same dialog may be filled again
    // for another place. Hidden labels also take no clicks, so the category cannot be changed
    // there.
    Categ->setVisible(!keepsCategory);
    Categ1->setVisible(!keepsCategory);
    showInFront(*this);
    EText->setFocus();
}

void renwin::Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &code)
{
    // Only "LL" hides the category here, matching the branch of apply that passes no category on.
    if (program)
        setUp(program->Name(), program->Cat(), bank, slot, code, is(code, "LL"));
}

void renwin::Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &code)
{
    if (combo)
        setUp(combo->Name(), combo->Cat(), bank, slot, code, is(code, "LC"));
}

void renwin::Categ_MouseDown()
{
    const int category = ModPop::SetCategory();
    // A negative answer means no category was chosen, and the pending one stays.
    if (category >= 0)
        setCategory(category);
}

void renwin::setCategory(int category)
{
    categX = category;
    Categ->setText(Program_Module::shownCategory(category));
}

bool renwin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Categ || watched == Categ1) && event->type() == QEvent::MouseButtonPress) {
        Categ_MouseDown();
        // The press is used up here and does not reach the label.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void renwin::PushButton2_Action()
{
    // apply comes first because close marks the dialog for deletion, while apply still needs its
    // field and its place.
    apply();
    close();
}

void renwin::PushButton1_Action()
{
    close();
}

void renwin::apply()
{
    using namespace Declaration_Module;
    // A name the user left as it was shown keeps its stored bytes, also
    // those a typed name cannot hold.
    const bool edited = EText->text() != shownText;
    const QString typed = edited ? recordNameText(EText->text()) : shownText;
    // The bytes to store and the text to show are worked out separately: `name` goes into the
    // record, `typed` to the owner that displays it.
    const QByteArray name = nameFromField(EText->text(), shownText, storedName);
    const QString keep = QStringLiteral("*");

    if (is(Typex, "BN")) {
        // Bank slots hand place, name and category to a slot function, and no record is touched
        // here. A code that matches none of the branches writes nothing.
        ZZZZZ::Rename_Program_Slot(BankX, ProgX, name, categX);
    } else if (is(Typex, "CN")) {
        ZZZZZ::Rename_Combo_Slot(BankX, ProgX, name, categX);
    } else if (is(Typex, "LL")) {
        // A library entry keeps the category of the category that holds it.
        if (const ProgramRef entry = PRG_Lib_Module::entry(BankX, ProgX)) {
            renameOwned(entry, Typex, BankX, ProgX, name, std::nullopt, typed);
            // Marks the library as changed only when the entry was found; an entry gone since the
            // dialog opened leaves the state alone. The combo branch does the same.
            PRG_Lib_Module::fileState().changed();
        }
    } else if (is(Typex, "LC")) {
        if (const ComboRef entry = CMB_Lib_Module::entry(BankX, ProgX)) {
            renameOwned(entry, Typex, BankX, ProgX, name, std::nullopt, typed);
            CMB_Lib_Module::fileState().changed();
        }
    } else if (is(Typex, "SNP") || is(Typex, "PHP")) {
        // The lookup may find no sound; renameOwned then returns before it tells the owner.
        renameOwned(SoundPlaces::ownedProgram(Typex, BankX, ProgX), Typex, BankX, ProgX, name, categX, typed);
    } else if (is(Typex, "SNC") || is(Typex, "PHC")) {
        renameOwned(SoundPlaces::ownedCombo(Typex, BankX, ProgX), Typex, BankX, ProgX, name, categX, typed);
    } else if (is(Typex, "ED")) {
        const int part = Program_Module::CUR_CHANNEL;
        // The edit buffer is that of the part current when OK is pressed, not of BankX and ProgX.
        // Checked first because it indexes T4_PRGE.
        if (part >= 0 && part < static_cast<int>(T4_PRGE.size()))
            renameEditBuffer(T4_PRGE[static_cast<size_t>(part)], 0, name, categX,
                             [&](BankBrowserLcdView &lcd, const QByteArray &stored, const QString &caption) {
                                 lcd.LCD_P_Set_Names(keep, stored, caption);
                             });
    } else if (is(Typex, "CD")) {
        // The combo has a single edit buffer, so no part is needed. The base moves its name and
        // category 512 offsets beyond the program's.
        renameEditBuffer(T4_CMBE, 0x200, name, categX,
                         [&](BankBrowserLcdView &lcd, const QByteArray &stored, const QString &caption) {
                             lcd.LCD_C_Set_Names(keep, stored, caption);
                         });
    }
}
