/*
 * Builds the breeding window and looks after its life: creation on first use, registration with
 * the router and the mode switch, the menu bar and closing. The router's opener comes in through
 * accessor(), whose constructor makes the controls, then the lists, then the bank follower, and
 * only then fills the parent lists and the exclusion grid. Menu choices run through chooseItem()
 * to the four handlers. A flag shared by install(), setQuitting() and closeEvent() decides whether
 * a close is accepted or turned into hiding.
 */
#include "SndMut.h"

#include "GeneticsList.h"
#include "SndMutShared.h"

#include "controls/NoteKeys.h"
#include "core/BankLists.h"
#include "core/ModeViews.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "files/Libraries.h"
#include "genetics/Parents.h"
#include "genetics/TopOffspring.h"
#include "platform/MenuTables.h"
#include "platform/SingleWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Declaration_Module;
using namespace SndMutShared;

namespace {

constexpr int ClientWidth = 889;
constexpr int ClientHeight = 505;

SingleWindow<SndMut> instance;
bool quitting = false;

// The menu bar MenuGen; the window handles all four items itself.
const std::vector<Menus::ItemSpec> genTable = {
    {"", "FileMenu", "&File", nullptr},
    {"FileMenu", "FileDovorovBankManagerLibrarian", "Rodev Bank Manager/Librarian", "Cmd+L"},
    {"FileMenu", "FilePhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L"},
    {"FileMenu", "FileQuit", "Close", "Cmd+W"},
    {"", "EditMenu", "Edit", nullptr},
    {"EditMenu", "EditClearToKids", "Clear Top Offspring", ""},
};

// Hidden on every mode switch once it exists.
struct GeneticsModeWindows : ModeWindowsView
{
    void hideForMode(int) override
    {
        // Tests instance instead of calling accessor(), which would build the window merely to
        // hide it.
        if (Win_GENE > 0 && instance)
            instance->hide();
    }
};

} // namespace

struct SndMut::BankRows : BankSlotView
{
    explicit BankRows(SndMut &window)
        : window_(window)
    {
    }
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &) override
    {
        window_.showBankName(bank, row, name);
    }
    void setComboRow(int bank, int row, const QByteArray &name, const QString &) override
    {
        // Only combo bank 0 is followed. It is passed on as Genetics::ComboBank because the parent
        // lists count the program banks first, so a plain 0 would mean program bank A there.
        if (bank == 0)
            window_.showBankName(Genetics::ComboBank, row, name);
    }

    SndMut &window_;
    Views::Registration<BankSlotView> registration_{this};
};

SndMut *SndMut::accessor()
{
    return instance.get([] { return new SndMut; });
}

// Defined here, where BankRows is complete; the unique_ptr could not delete it with only the
// header's forward declaration.
SndMut::~SndMut() = default;

SndMut *SndMut::current()
{
    return instance;
}

// The view and its registration are static because they have to outlive this call: mode switches
// come at any time afterwards.
void SndMut::install()
{
    static GeneticsModeWindows modeWindows;
    static Views::Registration<ModeWindowsView> modeRegistration;
    modeRegistration.reset(&modeWindows);
    Access_Module::setWindowOpener(Access_Module::Window::SndMut, [] { SndMut::accessor()->ShowMe(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

const std::vector<Menus::ItemSpec> &SndMut::menuTable()
{
    return genTable;
}

void SndMut::setQuitting(bool value)
{
    quitting = value;
}

SndMut::SndMut()
{
    NoteKeys::playIn(this);
    // Set this early so that current() and the menu callbacks already find the window while the
    // rest of the constructor runs.
    instance = this;
    setObjectName(QStringLiteral("SndMut"));
    setWindowTitle(QStringLiteral("Program Genetics"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    // open() returns at once, so the caller, for example a drop that met a full list, runs on
    // while the notice is showing. The box deletes itself when closed.
    tell = [this](const QString &text) {
        auto *box = new QMessageBox(QMessageBox::Information, QString(), text, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("GeneticsNotice"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    layout->addWidget(client);

    MenuGen = Menus::buildBar(
        menuTable(), [](const QString &name) { if (instance) instance->chooseItem(name); },
        [](const QString &name) {
            using Access_Module::Window;
            // The mode is read at the moment of asking, so the same item stands for the program
            // window in one mode and the combo window in the other.
            auto byMode = [](Window program, Window combo) {
                return Access_Module::hasWindowOpener(comboMode() ? combo : program);
            };
            if (name.compare(QLatin1String("FileDovorovBankManagerLibrarian"), Qt::CaseInsensitive) == 0)
                return byMode(Window::MBANK, Window::CBANK);
            if (name.compare(QLatin1String("FilePhantomProgramBanks"), Qt::CaseInsensitive) == 0)
                return byMode(Window::PhanPrg, Window::PhanCmb);
            return true;
        },
        this);
    MenuGen->setObjectName(QStringLiteral("MenuGen"));
    layout->setMenuBar(MenuGen);

    buildControls();
    buildLists();
    bankRows_ = std::make_unique<BankRows>(*this);
    // The menu bar takes its height from the same layout as the client area, so it is added to the
    // 505 pixels; a bar 22 high would give a window of 527.
    setFixedSize(ClientWidth, ClientHeight + MenuGen->sizeHint().height());

    // The opening: both parent lists on bank A, the grid's 200 rows, no
    // exclusion.
    Win_GENE = 1;
    // Both calls fill lists that buildLists() creates, so they cannot move above it.
    BnkM_Click(0);
    BnkD_Click(0);
    {
        // Without the blocker, setting up each tick box would reach gridChanged() as if the user
        // had changed it.
        const QSignalBlocker blocker(PPGrid);
        PPGrid->setRowCount(0);
        for (int i = 0; i < Genetics::ParentDataSize; ++i) {
            // Row numbers start at 0 and are padded to three digits, so row 7 reads 007; the row
            // is also the index into ExcFPar.
            PPGrid->addRow({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString(), SndLab[static_cast<size_t>(i)]});
            QTableWidgetItem *box = PPGrid->item(i, 1);
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Unchecked);
        }
    }
}

// ------------------------------------------------------------------ menus

void SndMut::chooseItem(const QString &name)
{
    Menus::dispatch(name, [this](const QString &item, bool &handled) {
        auto is = [&item](const char *n) { return item.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("FileDovorovBankManagerLibrarian"))
            handled = _FileDovorovBankManagerLibrarian_Action();
        else if (is("FilePhantomProgramBanks"))
            handled = _FilePhantomProgramBanks_Action();
        else if (is("FileQuit"))
            handled = _FileQuit_Action();
        else if (is("EditClearToKids"))
            handled = _EditClearToKids_Action();
        else
            return false;
        return true;
    });
}

// Each of the window's items is done once it ran here: passing one on would
// run the application's handler of the same name as well (for "FileQuit",
// the question whether to quit the whole program).
bool SndMut::_FileDovorovBankManagerLibrarian_Action()
{
    Commands::run(501, 0, 0);
    return true;
}

bool SndMut::_FilePhantomProgramBanks_Action()
{
    Commands::run(508, 0, 0);
    return true;
}

bool SndMut::_FileQuit_Action()
{
    hide();
    return true;
}

bool SndMut::_EditClearToKids_Action()
{
    // In multi mode there is no list to clear, yet the item still counts as done.
    GeneticsList *list = programMode() ? TopPList : comboMode() ? TopCList : nullptr;
    if (!list)
        return true;
    // Stored entries and rows are cleared together, because a row's number is used to find its
    // entry. The blocker keeps the vanishing selection from reaching topChanged().
    Genetics::clearTop(Program_Module::Rodev_Mode);
    const QSignalBlocker blocker(list);
    list->setRowCount(0);
    return true;
}

// ----------------------------------------------------------------- events

void SndMut::closeEvent(QCloseEvent *event)
{
    if (quitting) {
        event->accept();
        return;
    }
    hide();
    event->ignore();
}

void SndMut::mousePressEvent(QMouseEvent *event)
{
    // Forgets the programs of an earlier drag, since dropOnTop() appends as many as this count
    // says.
    Program_Module::drag_prg_count = 0;
    QWidget::mousePressEvent(event);
}
