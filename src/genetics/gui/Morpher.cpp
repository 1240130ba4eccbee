/*
 * Runs the window that morphs a base sound towards a target from the banks. The base is a copy of
 * the edit buffer, the target a row of PrGrid, and recompute fills the table of steps from both,
 * using the exclusion filter and, for combos, the enabled voices. The slider position indexes that
 * table, and qSv_Change sends the step found there. TMC selects programs or combos throughout and
 * is set when the window is shown. Much of the state lives in MorpherModule, so it outlasts a
 * hidden window.
 */
#include "Morpher.h"

#include "controls/LedClass.h"
#include "platform/NameCells.h"
#include "core/BankLists.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/ViewRegistry.h"
#include "core/Stores.h"
#include "dialogs/Commands.h"
#include "files/Libraries.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

using namespace Declaration_Module;
using namespace MorpherModule;

constexpr int WindowWidth = 527;

SingleWindow<Morpher> instance;
bool quitting = false;

QFont textFont(int size)
{
    return Skin::font(QStringLiteral("System"), size);
}

// Three digits are a minimum: 7 gives "007".
QString three(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace

// Passes changes of bank slots on to the window, so that the target list follows them while it is
// open.
struct Morpher::BankRows : BankSlotView
{
    explicit BankRows(Morpher &window)
        : window_(window)
    {
    }
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &) override
    {
        window_.showBankName(false, bank, row, name);
    }
    void setComboRow(int bank, int row, const QByteArray &name, const QString &) override
    {
        window_.showBankName(true, bank, row, name);
    }

    // Declared before registration_, so the reference is set by the time this object is
    // registered, and the registration ends first on destruction.
    Morpher &window_;
    Views::Registration<BankSlotView> registration_{this};
};

Morpher *Morpher::accessor()
{
    return instance.get([] { return new Morpher; });
}

// Defined here because BankRows is complete only in this source, and destroying bankRows_ needs
// the complete type.
Morpher::~Morpher() = default;

Morpher *Morpher::current()
{
    return instance;
}

// Needs the application object to exist, since qApp is the sender of the quit signal.
void Morpher::install()
{
    Access_Module::setWindowOpener(Access_Module::Window::Morpher, [] { Morpher::accessor()->ShowMe(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

void Morpher::setQuitting(bool value)
{
    quitting = value;
}

Morpher::Morpher()
{
    // Lets current() find the window however it was constructed.
    instance = this;
    setObjectName(QStringLiteral("Morpher"));
    setWindowTitle(QStringLiteral("Morpher"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto label = [this](const char *name, const QString &text, QRect place, int size) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
        l->setFont(textFont(size));
        return l;
    };
    auto button = [this](const QString &caption, QRect place) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(place);
        b->setFont(textFont(11));
        return b;
    };

    // The heading names two sounds: it stays on one line, cut with "…".
    MorphLabel = new NameCells::Line(QStringLiteral("Morph"), this);
    MorphLabel->setObjectName(QStringLiteral("MorphLabel"));
    MorphLabel->setGeometry(10, 3, 240, 15);
    MorphLabel->setFont(textFont(11));
    MorphLabel->setTextFormat(Qt::PlainText); // it names sounds
    QPalette navy = MorphLabel->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    MorphLabel->setPalette(navy);
    LabBn = label("LabBn", QStringLiteral("Bank:"), {259, 8, 40, 14}, 12);
    LabVc = label("LabVc", QStringLiteral("Voices:"), {259, 7, 40, 14}, 12);
    LabVc->hide();

    // The bank buttons and the voice LEDs share the same place; ShowMe shows one set and hides the
    // other, as it does with the two labels.
    static const int bankLefts[4] = {320, 363, 406, 451};
    static const int ledLefts[4] = {317, 360, 403, 447};
    for (int i = 0; i < 4; ++i) {
        QPushButton *bank = button(QString(QChar(char16_t(u'A' + i))), {bankLefts[i], 3, 34, 18});
        bank->setObjectName(QStringLiteral("BankX%1").arg(i));
        connect(bank, &QPushButton::clicked, this, [this, i] { BankX_Click(i); });
        BankX[static_cast<size_t>(i)] = bank;
        auto *led = new LedClass(this);
        led->setObjectName(QStringLiteral("LedC%1").arg(i));
        led->setGeometry(ledLefts[i], 10, 20, 11);
        led->hide();
        connect(led, &LedClass::ChangeValue, this, [this, i](bool on) { LedC_Change(i, on); });
        LedC[static_cast<size_t>(i)] = led;
    }

    struct ButtonSpec
    {
        const char *caption;
        QRect place;
    };
    const ButtonSpec buttons[5] = {
        {"Close", {449, 59, 60, 18}}, {"More", {381, 59, 60, 18}}, {"Hide", {447, 204, 60, 11}},
        {"Get", {7, 33, 40, 18}},     {"Add to Lib", {259, 59, 111, 18}},
    };
    for (int i = 0; i < 5; ++i) {
        QPushButton *b = button(QString::fromLatin1(buttons[i].caption), buttons[i].place);
        b->setObjectName(QStringLiteral("Command2%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        Command2[static_cast<size_t>(i)] = b;
    }
    Command2[0]->setDefault(true);

    qSv = new QSlider(Qt::Horizontal, this);
    qSv->setObjectName(QStringLiteral("qSv"));
    qSv->setGeometry(53, 33, 146, 30);
    qSv->setRange(0, 100);
    // Range and value are set before the connection: qSv_Change uses PerLab and CB1, which are
    // created further down.
    qSv->setValue(0);
    qSv->setSingleStep(1);
    qSv->setPageStep(20);
    qSv->setTracking(true);
    connect(qSv, &QSlider::valueChanged, this, [this] { qSv_Change(); });
    PerLab = label("PerLab", QStringLiteral("0 %"), {209, 36, 41, 18}, 12);
    LabPr = label("LabPr", QStringLiteral("Program:"), {258, 37, 58, 14}, 12);
    PrGrid = new NameCells::Choice(this);
    PrGrid->setObjectName(QStringLiteral("PrGrid"));
    PrGrid->setGeometry(317, 33, 191, 19);
    PrGrid->setFont(textFont(12));
    connect(PrGrid, &QComboBox::currentIndexChanged, this, [this] { PrGrid_Change(); });
    CB1 = new QCheckBox(QStringLiteral("Live Scroll"), this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setGeometry(10, 64, 80, 14);
    CB1->setFont(textFont(12));

    struct BoxSpec
    {
        int index;
        const char *caption;
        QRect place;
    };
    const BoxSpec boxes[] = {
        {7, "Use Controller", {209, 116, 107, 25}},
        {0, "Preserve base Sequencer", {15, 118, 180, 20}},
        {6, "Preserve Freq/Tune", {15, 140, 180, 20}},
        {3, "Preserve base Oscillators", {15, 162, 180, 20}},
        {1, "Preserve base Mod Sources/Dest", {15, 184, 220, 20}},
        {4, "Preserve base Controls Setting", {15, 206, 211, 20}},
    };
    for (const BoxSpec &spec : boxes) {
        auto *box = new QCheckBox(QString::fromLatin1(spec.caption), this);
        box->setObjectName(QStringLiteral("Q_A%1").arg(spec.index));
        box->setGeometry(spec.place);
        box->setFont(textFont(12));
        const int index = spec.index;
        // Uses clicked, not toggled, because showBoxes ticks boxes from code and must not flip the
        // stored states.
        connect(box, &QCheckBox::clicked, this, [this, index] { Q_A_Click(index); });
        Q_A[static_cast<size_t>(index)] = box;
    }
    CntNo = new QComboBox(this);
    CntNo->setObjectName(QStringLiteral("CntNo"));
    CntNo->setGeometry(317, 117, 109, 19);
    CntNo->setFont(textFont(12));
    ChNo = new QComboBox(this);
    ChNo->setObjectName(QStringLiteral("ChNo"));
    ChNo->setGeometry(433, 117, 74, 20);
    ChNo->setFont(textFont(12));

    // The window's creation.
    CheckVal = {false, true};
    // The row is the controller number, so the entries must stay in order and complete.
    for (int c = 0; c < 128; ++c)
        CntNo->addItem(CCCol[static_cast<size_t>(c)]);
    for (int c = 1; c <= 16; ++c)
        ChNo->addItem(QStringLiteral("Chn. ") + QString::number(c));
    VEn = {true, true, true, true};
    // A stored 0 counts as not chosen yet and becomes 30.
    if (Morph_Cnt == 0)
        Morph_Cnt = 30;
    CntNo->setCurrentIndex(Morph_Cnt);
    // Morph_CHn counts from 0: the value 0 selects the row "Chn. 1".
    ChNo->setCurrentIndex(Morph_CHn);
    // Connected after the lists are filled. The first item added to an empty combo box becomes
    // current, which would have stored row 0 over the saved choice.
    connect(CntNo, &QComboBox::currentIndexChanged, this, [](int row) {
        if (row >= 0)
            Morph_Cnt = row;
    });
    connect(ChNo, &QComboBox::currentIndexChanged, this, [](int row) {
        if (row >= 0)
            Morph_CHn = row;
    });
    takeHeight(CompactHeight);
    // Comes last because a slot change reported from now on reads PrGrid.
    bankRows_ = std::make_unique<BankRows>(*this);
}

void Morpher::takeHeight(int height)
{
    setFixedSize(WindowWidth, height);
}

bool Morpher::expanded() const
{
    // The height itself is the state, so each change between the two sizes must go through
    // takeHeight.
    return height() == ExpandedHeight;
}

void Morpher::ShowMe()
{
    // In any other mode TMC and the caption stay as they were at the last opening.
    if (Program_Module::Rodev_Mode == Program_Module::ModeProgram) {
        TMC = false;
        LabPr->setText(QStringLiteral("Program:"));
    } else if (Program_Module::Rodev_Mode == Program_Module::ModeCombo) {
        TMC = true;
        LabPr->setText(QStringLiteral("Combo:"));
    }
    LabBn->setVisible(!TMC);
    LabVc->setVisible(TMC);
    for (int i = 0; i < 4; ++i) {
        BankX[static_cast<size_t>(i)]->setVisible(!TMC);
        LedC[static_cast<size_t>(i)]->setVisible(TMC);
        LedC[static_cast<size_t>(i)]->SetValue(VEn[static_cast<size_t>(i)]);
    }
    {
        // The target list's first row, without a choice of its own.
        const Declarations::ShowingGuard filling;
        BankX_Click(0);
    }
    // Set by hand because the list was filled under the guard, where PrGrid_Change is meant to
    // stop before it stores the row.
    MphPr = 0;
    takeHeight(CompactHeight);
    // The same as pressing Get: each opening takes a fresh base from the edit buffer.
    Command2_Click(3);
    // "Preserve base Sequencer" is on from the first opening of the run; the
    // later openings leave the boxes as the user set them.
    if (!opened_)
        UseCurMph[0] = 1;
    opened_ = true;
    // The Get above computed its steps with the previous filter. The filter is now set for this
    // mode and the boxes, so the steps are computed again.
    SetFilt(ExcFPar, TMC);
    recompute();
    showBoxes();
    showInFront(*this);
}

// Reads TMC and MphBn, which must be up to date before the call. Row 0 of bank 1 gives "B001  "
// and the name; a combo row has no letter.
QString Morpher::targetRow(int row, const QByteArray &name) const
{
    // Programs carry their bank letter: "A001  " and the name.
    const QString letter = TMC ? QString() : QString(QChar(char16_t(u'A' + MphBn)));
    return letter + three(row + 1) + QStringLiteral("  ") + RecordNames::shown(name);
}

void Morpher::showBankName(bool combo, int bank, int row, const QByteArray &name)
{
    // Changes of the other kind of sound, of a bank not on show or of a row not in the list are
    // ignored. For combos MphBn is 0, so only their bank 0 matches.
    if (combo != TMC || bank != MphBn || row < 0 || row >= PrGrid->count())
        return;
    PrGrid->setItemText(row, targetRow(row, name));
    // The heading contains the text of the chosen row, so a rename of that row must reach it too.
    if (row == PrGrid->currentIndex())
        rebuildHeading();
}

void Morpher::BankX_Click(int bank)
{
    if (bank < 0 || bank > 3)
        return;
    {
        // Clearing and filling would otherwise fire PrGrid_Change along the way, as the first row
        // added becomes current. The blocker ends with this block, and the one call below does the
        // work once.
        const QSignalBlocker blocker(PrGrid);
        PrGrid->clear();
        // Set before the rows are added, because targetRow takes the bank letter from it.
        MphBn = TMC ? 0 : bank;
        for (int r = 0; r < BankSlots; ++r) {
            QByteArray name;
            if (TMC) {
                if (const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(r)])
                    name = combo->Name();
            } else if (const ProgramRef &program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(r)]) {
                name = program->Name();
            }
            // Empty slots get a row too, so that the row number is the slot number.
            PrGrid->addItem(targetRow(r, name));
        }
        PrGrid->setCurrentIndex(0);
    }
    PrGrid_Change();
}

void Morpher::PrGrid_Change()
{
    const int row = PrGrid->currentIndex();
    // The row is -1 while the list is empty. GONOT is set while windows are being filled, when a
    // change is not the user's choice.
    if (row < 0 || Declarations::GONOT)
        return;
    MphPr = row;
    rebuildHeading();
    // Has to come before the slider part, which sends a step out of the newly computed table.
    recompute();
    // The new target's step 100 is heard, also when the slider already
    // stood there.
    SlidTag = -1;
    {
        // A slider already at 100 gives no signal, so qSv_Change is called by hand below; with the
        // signal blocked, a slider that does move takes the same path.
        const QSignalBlocker blocker(qSv);
        qSv->setValue(100);
    }
    qSv_Change();
}

void Morpher::qSv_Change()
{
    const int v = qSv->value();
    // SlidTag holds the value last handled, so a repeated value sends nothing. PrGrid_Change sets
    // it to -1, which the slider never reaches, to force a send.
    if (v == SlidTag)
        return;
    PerLab->setText(QString::number(v) + QStringLiteral(" %"));
    if (TMC) {
        // The value runs from 0 to 100 and is used directly as the index, so the table needs 101
        // entries. The local reference keeps the step alive while it is being sent.
        if (const ComboRef step = MorphersC[static_cast<size_t>(v)])
            SendComboStep(*step, CB1->isChecked());
    } else if (const ProgramRef step = MorphersP[static_cast<size_t>(v)]) {
        SendProgramStep(*step, CB1->isChecked());
    }
    // Stored even when the step was null, so an empty step is not tried again until the slider
    // moves.
    SlidTag = v;
}

void Morpher::Command2_Click(int index)
{
    switch (index) {
    case 0:
        // Back to the compact size before hiding, as in closeEvent.
        takeHeight(CompactHeight);
        hide();
        break;
    case 1:
        takeHeight(expanded() ? CompactHeight : ExpandedHeight);
        break;
    case 2:
        takeHeight(CompactHeight);
        break;
    case 3:
        // The order matters: the heading and the steps both use the base taken here.
        takeBase();
        rebuildHeading();
        recompute();
        break;
    case 4: {
        // The first time, the bank manager opens on the library it went to.
        const bool added = TMC ? CMB_Lib_Module::Libra_AddCurrent() : PRG_Lib_Module::Libra_AddCurrent();
        // The flag is read for the kind of sound just added, and the command runs only after a
        // successful add.
        if (added && (TMC ? Declaration_Module::Win_LibC : Declaration_Module::Win_Lib) == 0)
            Commands::run(501);
        break;
    }
    default:
        break;
    }
}

// Copies the edit buffer, so later edits leave the base alone until the next Get. The old base is
// replaced by a new object, not overwritten. Without an edit buffer the base is a newly
// constructed record.
void Morpher::takeBase()
{
    if (TMC) {
        auto base = std::make_shared<Rodev_Combo>();
        if (T4_CMBE)
            base->CopyFrom(*T4_CMBE);
        MRHC = std::move(base);
        return;
    }
    const int part = Program_Module::CUR_CHANNEL;
    auto base = std::make_shared<Rodev_program>();
    // The current part may lie outside the list or have no program; both cases keep the new
    // record.
    if (part >= 0 && part < static_cast<int>(T4_PRGE.size()) && T4_PRGE[static_cast<size_t>(part)])
        base->CopyFrom(*T4_PRGE[static_cast<size_t>(part)]);
    MRHP = std::move(base);
}

void Morpher::Q_A_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(Q_A.size()))
        return;
    int &state = UseCurMph[static_cast<size_t>(index)];
    // The stored state is what counts, not the tick: 0 becomes 1 and any other value becomes 0.
    state = state == 0 ? 1 : 0;
    // Box 7 has no part in the filter, so it returns before the steps are computed again.
    if (index == 7) {
        if (QCheckBox *box = Q_A[7])
            box->setChecked(CheckVal[static_cast<size_t>(state)]);
        return;
    }
    SetFilt(ExcFPar, TMC);
    // The slider is not touched here, so the window sends one of the new steps only when the
    // slider next moves or a target is chosen.
    recompute();
}

void Morpher::LedC_Change(int voice, bool on)
{
    if (voice < 0 || voice > 3)
        return;
    // Stored before recompute, which passes VEn to the combo morph; the program morph does not
    // take it.
    VEn[static_cast<size_t>(voice)] = on;
    recompute();
}

// Fills the step table from the current base, target and filter. Whoever changes one of these must
// call it afterwards, or the slider goes on sending steps of the old morph.
void Morpher::recompute()
{
    if (TMC)
        MorphFunC(ExcFPar, VEn, MphPr);
    else
        MorphFunP(ExcFPar, MphBn, MphPr);
}

void Morpher::rebuildHeading()
{
    QByteArray base;
    if (TMC && MRHC)
        base = MRHC->Name();
    else if (!TMC && MRHP)
        base = MRHP->Name();
    // With the base "Pad" and the row "A001  Bell" this reads "Pad to -> A001  Bell". Without a
    // base the first part is empty.
    MorphLabel->setText(RecordNames::shown(base).trimmed() + QStringLiteral(" to -> ") + PrGrid->currentText().trimmed());
}

void Morpher::showBoxes()
{
    for (size_t i = 0; i < Q_A.size(); ++i) {
        // Entries 2 and 5 get no box in the constructor, so the pointer is tested before use.
        if (QCheckBox *box = Q_A[i])
            box->setChecked(UseCurMph[i] == 1);
    }
}

void Morpher::closeEvent(QCloseEvent *event)
{
    // During a quit the close must go through; at other times it only hides the window, which
    // keeps its contents for the next opening.
    if (quitting) {
        event->accept();
        return;
    }
    takeHeight(CompactHeight);
    hide();
    event->ignore();
}

void Morpher::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Names and stored states can change while another window is active, so both are shown afresh
    // when this one becomes active again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        rebuildHeading();
        showBoxes();
    }
}
