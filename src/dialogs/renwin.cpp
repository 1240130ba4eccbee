#include "renwin.h"

#include "CategoryChoice.h"

#include "core/BankBrowserViews.h"
#include "core/BankLists.h"
#include "core/ParameterRoads.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/Libraries.h"
#include "platform/NameField.h"
#include "platform/SkinFonts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<renwin> openDialog;

struct RenameDialog : RenameDialogView
{
    void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &source) override
    {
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

// An edit buffer renamed: each name byte and the category go through the
// parameter road (stored, shown, sent unless GONOT is set), then the bank
// browser's LCD shows them. `base` is 0 for the program, 0x200 for the combo.
void sendNameAndCategory(const QByteArray &name, int category, int base)
{
    using Program_Module::CUR_CHANNEL;
    for (int i = 0; i < Rodev_program::NameLength; ++i)
        Program_Module::PRG_Parameter(CUR_CHANNEL, base + Rodev_program::NameOffset + i,
                                      static_cast<unsigned char>(name.at(i)));
    Program_Module::PRG_Parameter(CUR_CHANNEL, base + Rodev_program::CategoryOffset, category);
}

} // namespace

renwin *renwin::accessor()
{
    if (!openDialog)
        openDialog = new renwin;
    return openDialog;
}

renwin *renwin::current()
{
    return openDialog;
}

void renwin::install()
{
    static RenameDialog view;
    Views::registerView<RenameDialogView>(&view);
}

renwin::renwin()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("renwin"));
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
    Categ = new QLabel(QStringLiteral("Category"), this);
    Categ->setObjectName(QStringLiteral("Categ"));
    Categ->setGeometry(132, 40, 108, 20);
    Categ->setFont(Skin::font(QStringLiteral("System"), 12, true));
    Categ->setTextFormat(Qt::PlainText); // a category name is shown as typed
    QPalette colours = Categ->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 64));
    Categ->setPalette(colours);
    Categ1->installEventFilter(this);
    Categ->installEventFilter(this);

    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(71, 68, 69, 20);
    PushButton1->setAutoDefault(false);
    PushButton2 = new QPushButton(QStringLiteral("OK"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(152, 68, 69, 20);
    PushButton2->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void renwin::setUp(const QByteArray &name, int category, int bank, int slot, const QString &code, bool keepsCategory)
{
    Typex = code;
    BankX = bank;
    ProgX = slot;
    categX = category;
    EText->setText(QString::fromLatin1(name).trimmed());
    Categ->setText(Program_Module::shownCategory(category));
    Categ->setVisible(!keepsCategory);
    Categ1->setVisible(!keepsCategory);
    show();
    raise();
    activateWindow();
    EText->setFocus();
}

void renwin::Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &code)
{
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
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void renwin::PushButton2_Action()
{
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
    const QString typed = recordNameText(EText->text());
    const QByteArray name = typedRecordName(typed);
    const QString caption = Program_Module::shownCategory(categX);

    if (is(Typex, "BN")) {
        ZZZZZ::Rename_Program_Slot(BankX, ProgX, name, categX);
    } else if (is(Typex, "CN")) {
        ZZZZZ::Rename_Combo_Slot(BankX, ProgX, name, categX);
    } else if (is(Typex, "LL") || is(Typex, "LC")) {
        // A library entry keeps the category of the category that holds it.
        bool renamed = false;
        if (is(Typex, "LL")) {
            if (const ProgramRef entry = PRG_Lib_Module::entry(BankX, ProgX)) {
                entry->SetName(name);
                renamed = true;
            }
        } else if (const ComboRef entry = CMB_Lib_Module::entry(BankX, ProgX)) {
            entry->SetName(name);
            renamed = true;
        }
        if (renamed) {
            if (SoundPlaceOwner *owner = SoundPlaces::owner(Typex))
                owner->renamed(BankX, ProgX, typed);
        }
    } else if (is(Typex, "SNP") || is(Typex, "PHP")) {
        if (const ProgramRef program = SoundPlaces::ownedProgram(Typex, BankX, ProgX)) {
            program->SetName(name);
            program->SetCat(categX);
            SoundPlaces::owner(Typex)->renamed(BankX, ProgX, typed);
        }
    } else if (is(Typex, "SNC") || is(Typex, "PHC")) {
        if (const ComboRef combo = SoundPlaces::ownedCombo(Typex, BankX, ProgX)) {
            combo->SetName(name);
            combo->SetCat(categX);
            SoundPlaces::owner(Typex)->renamed(BankX, ProgX, typed);
        }
    } else if (is(Typex, "ED")) {
        const int part = Program_Module::CUR_CHANNEL;
        if (part < 0 || part >= static_cast<int>(T4_PRGE.size()) || !T4_PRGE[static_cast<size_t>(part)])
            return;
        const ProgramRef program = T4_PRGE[static_cast<size_t>(part)];
        program->SetName(name);
        program->SetCat(categX);
        const QByteArray stored = program->Name();
        sendNameAndCategory(stored, categX, 0);
        Views::notify<BankBrowserLcdView>(
            [&](BankBrowserLcdView &lcd) { lcd.LCD_P_Set_Names(QStringLiteral("*"), stored, caption); });
    } else if (is(Typex, "CD")) {
        if (!T4_CMBE)
            return;
        T4_CMBE->SetName(name);
        T4_CMBE->SetCat(categX);
        const QByteArray stored = T4_CMBE->Name();
        sendNameAndCategory(stored, categX, 0x200);
        Views::notify<BankBrowserLcdView>(
            [&](BankBrowserLcdView &lcd) { lcd.LCD_C_Set_Names(QStringLiteral("*"), stored, caption); });
    }
}
