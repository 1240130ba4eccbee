/*
 * Shows a window with a text listing on the right and four buttons on the left. A bank button
 * builds its listing straight from the program store. An export button first makes sure that the
 * settings hold a file name, then has CubCake build the text, and shows that text cut to a limit.
 * The file names live in Declaration_Module, and the handlers change them there through
 * references. Closing the window deletes it, and its destructor clears the shared instance, so
 * that the next accessor call builds a fresh window.
 */
#include "files/gui/PatchView.h"

#include "core/RecordNames.h"
#include "core/Stores.h"
#include "files/CubCake.h"
#include "files/FileDialogs.h"
#include "files/LineFiles.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace {

SingleWindow<PatchView> instance;

constexpr int ListingLeft = 170;
constexpr int ListingTop = 0;
// The room the layout leaves right of the listing and below it.
constexpr int RightMargin = 11;
constexpr int BottomMargin = 14;

const char *const Title = "Patch View";

// The kinds of the two exports in the save dialog.
const FileTypes::FileType &cubaseScriptType()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FileTypes::FileType type{QStringLiteral("Cubase Patch Name Script"), {QStringLiteral(".txt")}, {}};
    return type;
}

const FileTypes::FileType &cakewalkInstrumentType()
{
    static const FileTypes::FileType type{QStringLiteral("Cakewalk Instrument Definitions"), {QStringLiteral(".ins")}, {}};
    return type;
}

// The export's file name of the settings. While it has none, the save dialog
// asks for one, which the settings then keep; false when the user cancelled.
bool haveExportName(QString &name, const QString &title, const FileTypes::FileType &type)
{
    if (!name.isEmpty())
        return true;
    const QString chosen = FileDialogCalls::chooseSavePath(title, type, QStringLiteral("ZAD Rodev"));
    // The settings file keeps the name on a line of its own.
    if (!LineFiles::fitsOnALine(chosen)) {
        FileDialogCalls::showMessage(
            QStringLiteral("Nothing was written: the path \"%1\" holds a line break, which the settings file cannot "
                           "keep. Choose a name (and folder) without one.")
                .arg(RecordNames::shown(QDir::toNativeSeparators(chosen))));
        // The name is still empty here, so the next press of the button asks again.
        return false;
    }
    // A cancelled dialog gives an empty path, which leaves the name empty and makes the result
    // false.
    name = chosen;
    return !name.isEmpty();
}

} // namespace

PatchView *PatchView::accessor()
{
    return instance.get([] { return new PatchView; });
}

PatchView *PatchView::current()
{
    return instance;
}

void PatchView::showWindow()
{
    showInFront(*accessor());
}

QString PatchView::bankListing(int bank, const QString &caption)
{
    const QString nl = QString::fromLatin1(CubCake::NL());
    // back() must not be called on an empty string, so an empty caption gives a blank instead.
    const QChar letter = caption.isEmpty() ? QChar(QLatin1Char(' ')) : caption.back();
    QString text = caption + nl + nl;
    // A bank outside the store yields the caption and the empty line alone; the check also guards
    // the indexing below.
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
        return text;
    for (int n = 0; n < Declaration_Module::BankSlots; ++n) {
        // The name as every list shows it; the exports write theirs.
        const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(n)];
        // An empty slot counts as an empty name, which the padding below turns into blanks, so the
        // listing still has a line for each slot.
        const QByteArray name = program ? program->Name() : QByteArray();
        // Slots count from 0 but are shown from 1: slot 0 under the caption "Bank A" begins
        // "A001", slot 127 "A128".
        text += letter + QString::number(n + 1).rightJustified(3, QLatin1Char('0')) + QStringLiteral("  ")
            + RecordNames::shown(name.leftJustified(Rodev_program::NameLength, ' ')) + nl;
    }
    return text;
}

QByteArray PatchView::shownExport(const QByteArray &text)
{
    // A text of exactly 32000 bytes is shown whole; one of 32001 loses its last byte and gains the
    // cut line.
    if (text.size() <= ShownExportLimit)
        return text;
    return text.left(ShownExportLimit) + CubCake::NL() + "--------------Cut--------------";
}

PatchView::PatchView()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint)
{
    // Close destroys the window instead of hiding it, so no pointer to it may be kept past that;
    // current() gives null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PatchView"));
    setWindowTitle(QLatin1String(Title));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    const QFont buttonFont = Skin::font(QStringLiteral("System"), 11);
    auto makeButton = [&](const char *caption, const char *name, int left, int top, int width) {
        auto *button = new QPushButton(QLatin1String(caption), this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, top, width, 20);
        button->setFont(buttonFont);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    };
    // The position in BnkM is the bank number that bankListing gets, and the last letter of the
    // caption marks its lines, so order and captions must agree.
    BnkM[0] = makeButton("Bank A", "BnkM0", 39, 15, 86);
    BnkM[1] = makeButton("Bank B", "BnkM1", 39, 43, 86);
    Command1 = makeButton("Create Cubase Script", "Command1", 14, 132, 140);
    Command2 = makeButton("Create Cakewalk INS", "Command2", 14, 165, 140);
    // The index is captured by value, because the loop variable is gone by the time a button is
    // clicked.
    for (int i = 0; i < static_cast<int>(BnkM.size()); ++i)
        connect(BnkM[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { BnkM_Action(i); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Action(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Action(); });

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(ListingLeft, ListingTop, 320, 318);
    Text1->setFont(Skin::font(QStringLiteral("Arial"), 8));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFrameShape(QFrame::Box);
    QPalette colours = Text1->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(colours);

    resize(501, 332);
}

PatchView::~PatchView()
{
    // The instance is cleared only if it still points here, so that a window destroyed late cannot
    // unregister a newer one.
    if (instance == this)
        instance = nullptr;
}

void PatchView::BnkM_Action(int index)
{
    if (index < 0 || index >= static_cast<int>(BnkM.size()))
        return;
    const QString caption = BnkM[static_cast<size_t>(index)]->text();
    setWindowTitle(QLatin1String(Title) + QStringLiteral(" - ") + caption);
    Text1->setPlainText(bankListing(index, caption));
}

void PatchView::Command1_Action()
{
    // A reference, not a copy: the name chosen in the dialog and the clearing below must both
    // reach the settings.
    QString &name = Declaration_Module::CubasePatchFileName;
    if (!haveExportName(name, Command1->text(), cubaseScriptType()))
        return;
    QByteArray script;
    // A file that could not be written is forgotten: the next press asks for another.
    if (!CubCake::CreateCubFile(script, true))
        name.clear();
    // Reached whether or not the file was written, so the user sees the text even after a failed
    // write.
    showText(script);
}

void PatchView::Command2_Action()
{
    QString &name = Declaration_Module::CakePatchFileName;
    if (!haveExportName(name, Command2->text(), cakewalkInstrumentType()))
        return;
    // Starts as false, so the name is kept only when the export reports a written file.
    bool written = false;
    const QByteArray text = CubCake::CreateCakeFile(&written);
    if (!written)
        name.clear();
    showText(text);
}

void PatchView::showText(const QByteArray &text)
{
    // Latin-1 turns each byte into one character, so the cut at a byte count cannot split a
    // character.
    Text1->setPlainText(QString::fromLatin1(shownExport(text)));
}

// At the starting size of 501 by 332 this gives 501 - 170 - 11 = 320 by 332 - 0 - 14 = 318, the
// geometry set in the constructor. At the minimum width of 64 the result would be -117, which
// becomes 0.
void PatchView::Event_Resized()
{
    // The listing keeps its left and top edges and the margins the layout
    // gives it; it never gets a negative size.
    Text1->resize(qMax(0, width() - ListingLeft - RightMargin), qMax(0, height() - ListingTop - BottomMargin));
}

void PatchView::resizeEvent(QResizeEvent *event)
{
    // The listing is used without a null check; the constructor has created it before a resize
    // event can arrive.
    QWidget::resizeEvent(event);
    Event_Resized();
}
