#include "SndMut.h"

#include "GeneticsList.h"

#include "controls/NoteKeys.h"
#include "controls/PBarClass.h"
#include "core/BankLists.h"
#include "core/ModeViews.h"
#include "core/ShowingGuard.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "files/Libraries.h"
#include "platform/SoundDrags.h"
#include "genetics/Parents.h"
#include "genetics/TopOffspring.h"
#include "platform/MenuTables.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Declaration_Module;
using Program_Module::ModeCombo;
using Program_Module::ModeProgram;

constexpr int ClientWidth = 889;
constexpr int ClientHeight = 505;
constexpr int ListRowHeight = 16;
constexpr int KidListHeight = 300;

SingleWindow<SndMut> instance;
bool quitting = false;

const char *const motherBanks[] = {"Bank A", "Bank B", "Bank C", "Bank D", "Combo Bank"};
const char *const fatherBanks[] = {"Program Bank A", "Program Bank B", "Program Bank C", "Program Bank D", "Combo Bank"};

bool programMode()
{
    return Program_Module::Rodev_Mode == ModeProgram;
}

bool comboMode()
{
    return Program_Module::Rodev_Mode == ModeCombo;
}

bool isProgramBank(int bank)
{
    return bank >= 0 && bank < ProgramBanks;
}

QFont systemFont(int size, bool bold = false)
{
    return Skin::font(QStringLiteral("System"), size, bold);
}

template <typename Ref>
Ref entryAt(const std::vector<Ref> &store, int count, int index)
{
    if (index < 0 || index >= count || index >= static_cast<int>(store.size()))
        return {};
    return store[static_cast<size_t>(index)];
}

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
        if (Win_GENE > 0 && instance)
            instance->hide();
    }
};

// Auditions a record: the synth's edit buffer and the editor's take it. The
// record display that the sender runs keeps its own refresh from echoing.
void auditionProgram(Rodev_program &program)
{
    ZZZZZ::Send_Edit_Program(program, LIVEEDIT);
}

void auditionCombo(Rodev_Combo &combo)
{
    ZZZZZ::Send_Edit_Combo(combo, LIVEEDIT);
}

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

SndMut::~SndMut() = default;

SndMut *SndMut::current()
{
    return instance;
}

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
    instance = this;
    setObjectName(QStringLiteral("SndMut"));
    setWindowTitle(QStringLiteral("Program Genetics"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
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
    setFixedSize(ClientWidth, ClientHeight + MenuGen->sizeHint().height());

    // The opening: both parent lists on bank A, the grid's 200 rows, no
    // exclusion.
    Win_GENE = 1;
    BnkM_Click(0);
    BnkD_Click(0);
    {
        const QSignalBlocker blocker(PPGrid);
        PPGrid->setRowCount(0);
        for (int i = 0; i < Genetics::ParentDataSize; ++i) {
            PPGrid->addRow({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QString(), SndLab[static_cast<size_t>(i)]});
            QTableWidgetItem *box = PPGrid->item(i, 1);
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Unchecked);
        }
    }
}

void SndMut::buildControls()
{
    static const char *const methods[] = {"Mix", "Morph", "Mutate", "Random"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(methods[i]), client);
        button->setObjectName(QStringLiteral("GenR%1").arg(i));
        button->setGeometry(6 + 82 * i, 3, 70, 20);
        button->setFont(systemFont(12));
        connect(button, &QPushButton::clicked, this, [this, i] { GenR_Click(i); });
        GenR[static_cast<size_t>(i)] = button;
    }
    PBar = new PBarClass(client);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(340, 10, 256, 10);
    PBar->Forecolor = 0x00FFFF;
    PBar->BAckColor = 0x004080;
    PBar->Multip = 2;

    AutoA = new QCheckBox(QStringLiteral("Auto Audition"), client);
    AutoA->setObjectName(QStringLiteral("AutoA"));
    AutoA->setGeometry(623, 6, 92, 18);
    AutoA->setFont(systemFont(11));
    AutoA->setChecked(true);
    AutoA->setToolTip(QStringLiteral("Sends selected program to Rodev edit buffer for auditioning"));

    PushButton1 = new QPushButton(QStringLiteral("Edit"), client);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(741, 4, 60, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    PushButton2 = new QPushButton(QStringLiteral("Write"), client);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(811, 4, 60, 20);
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

    auto bankChooser = [this](const char *name, const QString &caption, int left, const char *const *rows,
                              void (SndMut::*choose)(int)) {
        auto *button = new QPushButton(caption, client);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 31, 225, 18);
        button->setFont(systemFont(11));
        auto *menu = new QMenu(button);
        for (int r = 0; r < 5; ++r) {
            QAction *row = menu->addAction(QString::fromLatin1(rows[r]));
            connect(row, &QAction::triggered, this, [this, choose, r] { (this->*choose)(r); });
        }
        button->setMenu(menu);
        return button;
    };
    MBSelect = bankChooser("MBSelect", QStringLiteral("Mommy: Bank A"), 7, motherBanks, &SndMut::chooseMotherBank);
    DBSelect = bankChooser("DBSelect", QStringLiteral("Daddy: Bank A"), 241, fatherBanks, &SndMut::chooseFatherBank);

    LayLab = new QLabel(client);
    LayLab->setObjectName(QStringLiteral("LayLab"));
    LayLab->setGeometry(501, 32, 96, 15);
    LayLab->setFont(systemFont(11, true));

    auto buttonRow = [this](const char *name, int left, int top, const QStringList &captions,
                            std::array<QToolButton *, 4> &row, auto handler) {
        for (int i = 0; i < 4; ++i) {
            auto *button = new QToolButton(client);
            button->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(i));
            button->setText(captions[i]);
            button->setCheckable(true);
            button->setGeometry(left + 30 * i, top, 26, 18);
            button->setFont(systemFont(11));
            connect(button, &QToolButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
            row[static_cast<size_t>(i)] = button;
        }
        row[2]->hide();
        row[3]->hide();
    };
    const QStringList captions = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("4")};
    buttonRow("ButL", 609, 31, captions, ButL, &SndMut::ButL_Click);
    buttonRow("ButM", 104, 52, captions, ButM, &SndMut::ButM_Click);
    buttonRow("ButD", 337, 52, captions, ButD, &SndMut::ButD_Click);
    ButM[0]->setChecked(true);
    ButD[0]->setChecked(true);

    ResetC = new QPushButton(QStringLiteral("Reset"), client);
    ResetC->setObjectName(QStringLiteral("ResetC"));
    ResetC->setGeometry(811, 43, 60, 20);
    connect(ResetC, &QPushButton::clicked, this, [this] { ResetC_Action(); });

    auto parentLabel = [this](const char *name, int left) {
        auto *label = new QLabel(QStringLiteral("Layer:"), client);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(left, 52, 50, 20);
        label->setFont(systemFont(11, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    MomV = parentLabel("MomV", 47);
    DadV = parentLabel("DadV", 281);

    Label1 = new QLabel(QStringLiteral("Exclude Parameters:"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(501, 75, 147, 15);
    Label1->setFont(systemFont(11, true));

    // Boxes 11, 12 and 15 lie beyond the right edge: their offsets are never
    // bred anyway.
    int shown = 0;
    for (int g = 0; g < Genetics::GroupCount; ++g) {
        auto *box = new QCheckBox(SndGroup[static_cast<size_t>(g)], client);
        box->setObjectName(QStringLiteral("EXCL%1").arg(g));
        box->setFont(systemFont(11));
        if (g == 11)
            box->setGeometry(934, 21, 140, 15);
        else if (g == 12)
            box->setGeometry(934, 41, 140, 15);
        else if (g == 15)
            box->setGeometry(933, 101, 140, 15);
        else
            box->setGeometry(501, 92 + 22 * shown++, 140, 15);
        connect(box, &QCheckBox::toggled, this, [this, g](bool on) { EXCL_Action(g, on); });
        EXCL[static_cast<size_t>(g)] = box;
    }

    BevT = new QPushButton(QStringLiteral("<"), client);
    BevT->setObjectName(QStringLiteral("BevT"));
    BevT->setGeometry(214, 200, 18, 272);
    BevT->setToolTip(QStringLiteral("Add Selected Kid to Top Offspring"));
    BevT->hide();
    connect(BevT, &QPushButton::clicked, this, [this] { BevT_Action(); });
}

void SndMut::buildLists()
{
    for (int n = 0; n < 2; ++n) {
        auto *list = new GeneticsList({38, 0}, {}, client);
        list->setObjectName(QStringLiteral("PrList%1").arg(n));
        list->setGeometry(7 + 234 * n, 72, 225, 114);
        list->setToolTip(n == 0 ? QStringLiteral("Source 1") : QStringLiteral("Source 2"));
        list->textColours = {QColor(0xD8, 0xCA, 0x18), QColor(0x00, 0xFF, 0xFF)};
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(list, &QTableWidget::cellClicked, this, [this, n](int row, int) { PrList_CellClick(n, row); });
        PrList[static_cast<size_t>(n)] = list;
    }

    PPGrid = new GeneticsList({30, 16, 0}, {QStringLiteral("No."), QStringLiteral("E"), QStringLiteral("Parameter")},
                              client);
    PPGrid->setObjectName(QStringLiteral("PPGrid"));
    PPGrid->setGeometry(653, 72, 216, 417);
    PPGrid->ground = QColor(0x31, 0x21, 0x11);
    PPGrid->textColours = {QColor(0xD7, 0xD7, 0xD7), QColor(255, 255, 255), QColor(255, 255, 255)};
    PPGrid->setShowGrid(true);
    PPGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(PPGrid, &QTableWidget::cellChanged, this, [this](int row, int column) { gridChanged(row, column); });
    connect(PPGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { gridClicked(row, column); });

    auto offspringList = [this](const char *name, const QString &heading, QRect place, QColor nameColour) {
        // The name column takes the width that the scroll bar leaves.
        auto *list = new GeneticsList({45, 0}, {QStringLiteral("No."), heading}, client);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(place);
        list->textColours = {QColor(0xD8, 0xCA, 0x18), nameColour};
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        connect(list, &GeneticsList::headingPressed, this, [this, list](int column) { headingPressed(list, column); });
        return list;
    };
    const QColor kidName(0xCD, 0x87, 0xF8);
    const QColor topName(0xB9, 0xC7, 0xEC);
    TopPList = offspringList("TopPList", QStringLiteral("Top Offspring"), {7, 193, 200, 18}, topName);
    TopCList = offspringList("TopCList", QStringLiteral("Top Offspring"), {6, 196, 200, 18}, topName);
    KidP = offspringList("KidP", QStringLiteral("The Kids"), {241, 193, 225, 18}, kidName);
    KidC = offspringList("KidC", QStringLiteral("The Kids"), {242, 196, 224, 18}, kidName);
    TopCList->hide();

    for (const bool combo : {false, true}) {
        GeneticsList *list = combo ? KidC : KidP;
        connect(list, &QTableWidget::itemSelectionChanged, this, [this, combo] { kidChanged(combo); });
        list->dragRow = [this, combo](int row) { return dragKid(combo, row); };
    }
    for (const bool combo : {false, true}) {
        GeneticsList *list = combo ? TopCList : TopPList;
        connect(list, &QTableWidget::itemSelectionChanged, this, [this, combo] { topChanged(combo); });
        list->dragRow = [this, combo](int row) { return dragTop(combo, row); };
        list->acceptedType = combo ? SoundDrags::ComboType : SoundDrags::ProgramType;
        list->dropped = [this, combo](const QMimeData *data) { dropOnTop(combo, data); };
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDropIndicatorShown(false);
    }
    connect(TopCList, &GeneticsList::pressed, this, [] { Program_Module::drag_prg_count = 0; });
}

// ------------------------------------------------------------- presenting

void SndMut::ShowMe()
{
    switch (Program_Module::Layer_ID) {
    case 0:
    case 0x200:
        LayerNo = 0;
        break;
    case 200:
    case 0x300:
        LayerNo = 1;
        break;
    case 0x400:
        LayerNo = 2;
        break;
    case 0x500:
        LayerNo = 3;
        break;
    default:
        break;
    }
    const int layer = Program_Module::Layer_ID;
    const bool programLayer = layer == 0 || layer == 200;
    const bool comboVoice = layer == 0x200 || layer == 0x300 || layer == 0x400 || layer == 0x500;
    if (programLayer || comboVoice) {
        for (GeneticsList *list : {TopCList, KidC, TopPList, KidP})
            list->hide();
        LayLab->setText(programLayer ? QStringLiteral("Work on Layer:") : QStringLiteral("Work on Voice:"));
        showDown(ButL, LayerNo);
        ButL[0]->setText(programLayer ? QStringLiteral("A") : QStringLiteral("1"));
        ButL[1]->setText(programLayer ? QStringLiteral("B") : QStringLiteral("2"));
        ButL[2]->setText(QStringLiteral("3"));
        ButL[3]->setText(QStringLiteral("4"));
        ButL[2]->setVisible(comboVoice);
        ButL[3]->setVisible(comboVoice);
    }
    showInFront(*this);
}

void SndMut::showDown(std::array<QToolButton *, 4> &buttons, int index)
{
    for (int j = 0; j < 4; ++j)
        buttons[static_cast<size_t>(j)]->setChecked(j == index);
}

void SndMut::presentLayerButtons(std::array<QToolButton *, 4> &buttons, QLabel *label, int bank)
{
    const bool combo = bank == Genetics::ComboBank;
    buttons[0]->setText(combo ? QStringLiteral("1") : QStringLiteral("A"));
    buttons[1]->setText(combo ? QStringLiteral("2") : QStringLiteral("B"));
    buttons[2]->setVisible(combo);
    buttons[3]->setVisible(combo);
    label->setText(combo ? QStringLiteral("Voice:") : QStringLiteral("Layer:"));
}

void SndMut::fillParentList(int n, int bank)
{
    GeneticsList *list = PrList[static_cast<size_t>(n)];
    const QSignalBlocker blocker(list);
    list->setRowCount(0);
    if (bank < 0 || bank > Genetics::ComboBank)
        return;
    for (int k = 0; k < BankSlots; ++k) {
        QByteArray name;
        if (isProgramBank(bank)) {
            if (const ProgramRef &program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(k)])
                name = program->Name();
        } else if (const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(k)]) {
            name = combo->Name();
        }
        list->addRow({Genetics::rowNumber(k), QString::fromLatin1(name)});
    }
    presentLayerButtons(n == 0 ? ButM : ButD, n == 0 ? MomV : DadV, bank);
}

void SndMut::showBankName(int bank, int row, const QByteArray &name)
{
    for (int n = 0; n < 2; ++n) {
        if ((n == 0 ? GemBankM : GemBankD) != bank)
            continue;
        if (QTableWidgetItem *cell = PrList[static_cast<size_t>(n)]->item(row, 1))
            cell->setText(QString::fromLatin1(name));
    }
}

void SndMut::BnkM_Click(int bank)
{
    GemBankM = bank;
    fillParentList(0, bank);
}

void SndMut::BnkD_Click(int bank)
{
    GemBankD = bank;
    fillParentList(1, bank);
}

void SndMut::chooseMotherBank(int row)
{
    if (row < 0 || row > Genetics::ComboBank)
        return;
    BnkM_Click(row);
    MBSelect->setText(QStringLiteral("MOMMY: ") + QString::fromLatin1(motherBanks[row]));
}

void SndMut::chooseFatherBank(int row)
{
    if (row < 0 || row > Genetics::ComboBank)
        return;
    BnkD_Click(row);
    DBSelect->setText(QStringLiteral("DADDY: ") + QString::fromLatin1(fatherBanks[row]));
}

// ---------------------------------------------------------------- parents

void SndMut::PrList_CellClick(int list, int row)
{
    if (row < 0)
        return;
    if (list == 0)
        SelMom(row);
    else
        SelDad(row);
    Generate();
}

SndMut::Parent SndMut::parent(int n)
{
    if (n == 0)
        return {GemBankM, GemProgM, MLay, MOMDATA, ButM};
    return {GemBankD, GemProgD, DLay, DADDATA, ButD};
}

void SndMut::SelMom(int row)
{
    selectParent(0, row);
}

void SndMut::SelDad(int row)
{
    selectParent(1, row);
}

void SndMut::selectParent(int n, int row)
{
    if (row < 0)
        return;
    Parent p = parent(n);
    p.slot = row;
    if (isProgramBank(p.bank)) {
        if (AutoA->isChecked() && programMode() && row < BankSlots) {
            if (const ProgramRef program = EVL_PROG[static_cast<size_t>(p.bank)][static_cast<size_t>(row)])
                auditionProgram(*program);
        }
        // A voice left from a combo parent becomes layer A.
        if (p.base > 200)
            chooseParentLayer(n, 0);
    } else if (p.bank == Genetics::ComboBank) {
        if (AutoA->isChecked() && comboMode() && row < BankSlots) {
            if (const ComboRef combo = TRT_COMB[0][static_cast<size_t>(row)])
                auditionCombo(*combo);
        }
        // A layer left from a program parent becomes voice 1.
        if (p.base < 0x200)
            chooseParentLayer(n, 0);
    }
    p.data = Genetics::Set_Data(p.bank, p.slot, p.base);
}

void SndMut::SetMomBut(int index)
{
    chooseParentLayer(0, index);
}

void SndMut::SetDadBut(int index)
{
    chooseParentLayer(1, index);
}

void SndMut::chooseParentLayer(int n, int index)
{
    Parent p = parent(n);
    p.base = Genetics::parentBase(p.bank, index, p.base);
    showDown(p.buttons, index);
    p.data = Genetics::Set_Data(p.bank, p.slot, p.base);
}

void SndMut::ButM_Click(int index)
{
    SetMomBut(index);
    Generate();
}

void SndMut::ButD_Click(int index)
{
    SetDadBut(index);
    Generate();
}

void SndMut::ButL_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    LayerNo = index;
    showDown(ButL, index);
    const QString caption = ButL[static_cast<size_t>(index)]->text();
    if (caption == QLatin1String("A") || caption == QLatin1String("B"))
        Commands::run(900, caption == QLatin1String("A") ? 0 : 1, 0);
    else if (caption.size() == 1 && caption.at(0) >= QLatin1Char('1') && caption.at(0) <= QLatin1Char('4'))
        Commands::run(901, caption.at(0).unicode() - '1', 0);
    showInFront(*this);
    Generate();
}

// --------------------------------------------------------------- breeding

void SndMut::GenR_Click(int index)
{
    if (programMode())
        GenTypeP = index;
    else if (comboMode())
        GenTypeC = index;
    else
        return;
    Generate();
}

bool SndMut::bothParentsChosen() const
{
    return PrList[0]->selectedRow() >= 0 && PrList[1]->selectedRow() >= 0;
}

void SndMut::Generate()
{
    if (!bothParentsChosen())
        return;
    if (programMode())
        GenerateP(GenTypeP);
    else if (comboMode())
        GenerateC(GenTypeC);
}

void SndMut::GenerateP(int method)
{
    breed(false, method);
}

void SndMut::GenerateC(int method)
{
    breed(true, method);
}

void SndMut::breed(bool combo, int method)
{
    Genetics::Generator generator = makeGenerator();
    Genetics::setFixedExclusions(ExcFPar);
    if (!bothParentsChosen())
        return;
    const auto run = combo ? Genetics::GenerateC : Genetics::GenerateP;
    if (!run(method, MOMDATA, DADDATA, ExcFPar, LayerNo, generator, [this](int k) { PBar->SetValue(k); }))
        return;
    fillKidList(combo);
}

void SndMut::fillKidList(bool combo)
{
    GeneticsList *list = combo ? KidC : KidP;
    {
        // Rows replaced by the program are no choice of the user's.
        const QSignalBlocker blocker(list);
        list->setRowCount(0);
        for (int k = 0; k < Genetics::KidCount; ++k) {
            QByteArray name;
            if (combo) {
                if (const ComboRef &kid = MW_KidC[static_cast<size_t>(k)])
                    name = kid->Name();
            } else if (const ProgramRef &kid = MW_KidP[static_cast<size_t>(k)]) {
                name = kid->Name();
            }
            list->addRow({Genetics::rowNumber(k), QString::fromLatin1(name)});
        }
    }
    PBar->Reset();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->resize(list->width(), KidListHeight);
    list->show();
    BevT->show();
    BevT->raise();
    list->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------ exclusions

void SndMut::setGridFlag(int offset, bool on)
{
    ExcFPar[static_cast<size_t>(offset)] = on;
    if (QTableWidgetItem *box = PPGrid->item(offset, 1)) {
        const QSignalBlocker blocker(PPGrid);
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        PPGrid->viewport()->update();
    }
}

void SndMut::EXCL_Action(int group, bool checked)
{
    for (int i : Genetics::groupOffsets(group))
        setGridFlag(i, checked);
}

void SndMut::ResetC_Action()
{
    for (int i = 0; i < Genetics::ParentDataSize; ++i)
        setGridFlag(i, false);
    for (QCheckBox *box : EXCL) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
}

void SndMut::gridChanged(int row, int column)
{
    if (column != 1 || row < 0 || row >= Genetics::ParentDataSize)
        return;
    if (const QTableWidgetItem *box = PPGrid->item(row, 1))
        ExcFPar[static_cast<size_t>(row)] = box->checkState() == Qt::Checked;
}

void SndMut::gridClicked(int row, int column)
{
    if (column == 1 || row < 0 || row >= Genetics::ParentDataSize)
        return;
    setGridFlag(row, !ExcFPar[static_cast<size_t>(row)]);
}

// ------------------------------------------------------- offspring lists

void SndMut::kidChanged(bool combo)
{
    // A change made while the program shows something (a sort) is no choice.
    if (Declarations::GONOT)
        return;
    GeneticsList *list = combo ? KidC : KidP;
    const int row = list->selectedRow();
    if (row < 0)
        return;
    const int kid = list->rowNumber(row) - 1;
    if (kid < 0 || kid >= Genetics::KidCount)
        return;
    (combo ? KdrowC : KdrowP) = kid;
    if (!AutoA->isChecked())
        return;
    if (combo) {
        if (const ComboRef record = MW_KidC[static_cast<size_t>(kid)]; record && record->OK())
            auditionCombo(*record);
    } else if (const ProgramRef record = MW_KidP[static_cast<size_t>(kid)]; record && record->OK()) {
        auditionProgram(*record);
    }
}

void SndMut::topChanged(bool combo)
{
    if (Declarations::GONOT)
        return;
    GeneticsList *list = combo ? TopCList : TopPList;
    const int row = list->selectedRow();
    if (row < 0)
        return;
    const int entry = list->rowNumber(row) - 1;
    if (entry < 0)
        return;
    torow = entry;
    if (!AutoA->isChecked())
        return;
    if (combo) {
        if (const ComboRef record = entryAt(TopCKids, TopCKidsCount, entry); record && record->OK())
            auditionCombo(*record);
    } else if (const ProgramRef record = entryAt(TopPKids, TopPKidsCount, entry); record && record->OK()) {
        auditionProgram(*record);
    }
}

void SndMut::headingPressed(GeneticsList *list, int column)
{
    // Whatever the sort does to the selection is not a choice; once sorted,
    // the next choice is the user's again.
    const Declarations::ShowingGuard showing;
    list->sortBy(column);
}

QMimeData *SndMut::dragKid(bool combo, int row)
{
    GeneticsList *list = combo ? KidC : KidP;
    const int kid = list->rowNumber(row) - 1;
    const bool inBrood = kid >= 0 && kid < Genetics::KidCount;
    if (combo) {
        CMB_Lib_Module::drag_Cmb_count = 0;
        if (!inBrood || !CMB_Lib_Module::DragCombo(MW_KidC[static_cast<size_t>(kid)].get()))
            return nullptr;
    } else {
        Program_Module::drag_prg_count = 0;
        if (!inBrood || !PRG_Lib_Module::DragProgram(MW_KidP[static_cast<size_t>(kid)].get()))
            return nullptr;
    }
    return SoundDrags::make(combo ? SoundDrags::Kind::Combo : SoundDrags::Kind::Program, SoundDrags::Kid);
}

QMimeData *SndMut::dragTop(bool combo, int row)
{
    // The entry whose number stands in the dragged row.
    GeneticsList *list = combo ? TopCList : TopPList;
    const int entry = list->rowNumber(row) - 1;
    if (combo) {
        CMB_Lib_Module::drag_Cmb_count = 0;
        if (!CMB_Lib_Module::DragCombo(entryAt(TopCKids, TopCKidsCount, entry).get()))
            return nullptr;
    } else {
        Program_Module::drag_prg_count = 0;
        if (!PRG_Lib_Module::DragProgram(entryAt(TopPKids, TopPKidsCount, entry).get()))
            return nullptr;
    }
    return SoundDrags::make(combo ? SoundDrags::Kind::Combo : SoundDrags::Kind::Program, SoundDrags::TopOffspring);
}

void SndMut::dropOnTop(bool combo, const QMimeData *data)
{
    // Nothing at all before a sound of this kind was ever dragged.
    if (combo ? CMB_Lib_Module::drag_Cmb.empty() : PRG_Lib_Module::drag_prg.empty())
        return;
    int &count = combo ? CMB_Lib_Module::drag_Cmb_count : Program_Module::drag_prg_count;
    const QString tag = QString::fromLatin1(data->data(combo ? SoundDrags::ComboType : SoundDrags::ProgramType));
    if (tag == SoundDrags::BankPreset || tag == SoundDrags::Kid || tag == SoundDrags::LibraryPanel) {
        for (int i = 0; i < count; ++i) {
            // A full list stops the drop where it is; the buffer stays.
            if ((combo ? TopCKidsCount : TopPKidsCount) >= TopKidsLimit) {
                if (tell)
                    tell(Genetics::topFullMessage());
                return;
            }
            if (combo) {
                if (const ComboRef record = entryAt(CMB_Lib_Module::drag_Cmb, count, i))
                    AddToTopOfC(*record);
            } else if (const ProgramRef record = entryAt(PRG_Lib_Module::drag_prg, count, i)) {
                AddToTopOfP(*record);
            }
        }
    }
    count = 0;
}

void SndMut::addTopRow(GeneticsList *list, const QByteArray &name)
{
    list->addRow({Genetics::rowNumber(list->rowCount()), QString::fromLatin1(name)});
    const int h = list->rowCount() * ListRowHeight + 22;
    if (h < 292) {
        list->resize(list->width(), h);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        list->resize(list->width(), KidListHeight);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    list->show();
}

void SndMut::showTopAppend(Genetics::TopAppend result, GeneticsList *list, const QByteArray &name)
{
    if (result == Genetics::TopAppend::Appended)
        addTopRow(list, name);
    else if (result == Genetics::TopAppend::Full && tell)
        tell(Genetics::topFullMessage());
}

void SndMut::AddToTopOfP(Rodev_program &program)
{
    showTopAppend(Genetics::AddToTopOfP(program), TopPList, program.Name());
}

void SndMut::AddToTopOfC(Rodev_Combo &combo)
{
    showTopAppend(Genetics::AddToTopOfC(combo), TopCList, combo.Name());
}

void SndMut::BevT_Action()
{
    if (programMode()) {
        if (KdrowP >= 0 && KdrowP < Genetics::KidCount) {
            if (const ProgramRef kid = MW_KidP[static_cast<size_t>(KdrowP)]; kid && kid->OK())
                AddToTopOfP(*kid);
        }
    } else if (comboMode()) {
        if (KdrowC >= 0 && KdrowC < Genetics::KidCount) {
            if (const ComboRef kid = MW_KidC[static_cast<size_t>(KdrowC)]; kid && kid->OK())
                AddToTopOfC(*kid);
        }
    }
}

void SndMut::PushButton1_Action()
{
    Module_Conf::Switch_Edit();
}

void SndMut::PushButton2_Action()
{
    if (programMode())
        Commands::run(701, 0, 0);
    else if (comboMode())
        Commands::run(700, 0, 0);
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
    GeneticsList *list = programMode() ? TopPList : comboMode() ? TopCList : nullptr;
    if (!list)
        return true;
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
    Program_Module::drag_prg_count = 0;
    QWidget::mousePressEvent(event);
}
