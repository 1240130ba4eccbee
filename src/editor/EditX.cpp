#include "EditX.h"

#include "ButtonClass.h"
#include "EditorCommands.h"
#include "EditorSwitching.h"
#include "KvrCon.h"
#include "LedClass.h"
#include "Par_Module.h"
#include "SequencerPageKnob.h"
#include "SplitW.h"

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/ExitQuestion.h"
#include "midi/VPianoView.h"
#include "sequencer/SeqAE.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QPointer<EditX> instance;
bool quitting = false;

constexpr int KeyHome = 1;
constexpr int KeyEnd = 4;
constexpr int KeyPageUp = 11;
constexpr int KeyPageDown = 12;

// The layer or voice base that a parameter number belongs to.
int programLayerOf(int number)
{
    return number >= 200 ? 200 : 0;
}

int comboVoiceOf(int number)
{
    return 0x200 + ((number - 0x200) / 0x100) * 0x100;
}

// The sequencer page's status line for the control of a row at an offset:
// its caption and its value text; empty where no control with a caption
// stands. The page's own controls come before the voice panel's.
QString controlStatus(int row, int offset)
{
    const KvrCon *control = Par_Module::sequencerControl(row, offset);
    if (!control || control->Caption.isEmpty())
        control = Par_Module::panelControl(row, offset);
    if (!control || control->Caption.isEmpty())
        return {};
    return control->Caption + QStringLiteral(":   ") + control->ValueLabel;
}

} // namespace

EditX *EditX::accessor()
{
    if (!instance) {
        instance = new EditX;
        instance->Event_Open();
    }
    return instance;
}

EditX *EditX::current()
{
    return instance;
}

void EditX::showWindow()
{
    EditX *window = accessor();
    window->show();
    window->raise();
    window->activateWindow();
}

EditX::EditX()
{
    setObjectName(QStringLiteral("EditX"));
    setWindowTitle(QStringLiteral("Rodev"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0x2E3335));
    setPalette(shade);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(ClientWidth, ClientHeight);
    m_layout->addWidget(client);
    resize(ClientWidth, ClientHeight);

    auto panel = [this](const char *name, int index, int left, int top, bool multi = false) {
        auto *p = new VoicePanelSlot(client);
        p->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index));
        p->setGeometry(left, top, 54, 63);
        p->multi = multi;
        return p;
    };
    // In the order of creation, which is also the stacking order.
    PEA[0] = panel("PEA", 0, 0, 23);
    CEA[1] = panel("CEA", 1, -59, 169);
    CEA[0] = panel("CEA", 0, -59, 134);
    PEA[1] = panel("PEA", 1, -59, 67);
    SQQ = new SeqAE(client);
    SQQ->setObjectName(QStringLiteral("SQQ"));
    SQQ->move(97, -126);
    SeqAE::Host page;
    page.command = [](int code, int arg) { EditorCommands::run(code, arg); };
    page.showPanels = [] { Module_Conf::Switch_Panels(0); };
    page.controlStatus = controlStatus;
    SQQ->setHost(std::move(page));
    for (int offset : SequencerPageKnob::Offsets) {
        m_pageKnobs.push_back(std::make_unique<SequencerPageKnob>(*SQQ, offset));
        SQQ->setControl(offset, m_pageKnobs.back().get());
    }
    ToolBarC = new ToolBarClass(client);
    ToolBarC->setGeometry(0, 0, ToolBarClass::BarWidth, ToolBarClass::BarHeight);
    CEA[2] = panel("CEA", 2, -59, 219);
    CEA[3] = panel("CEA", 3, -59, 265);
    for (int i = 0; i < 4; ++i)
        MEA[static_cast<size_t>(i)] = panel("MEA", i, 428 + 66 * i, -101, true);
    for (auto *p : {CEA[0], CEA[1], CEA[2], CEA[3], PEA[1], MEA[0], MEA[1], MEA[2], MEA[3]})
        p->hide();
    SQQ->hide();

    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [] { quitting = true; });

    m_modeRegistration.reset(this);
    m_layerRegistration.reset(this);
    m_panelsRegistration.reset(this);
    m_displayRegistration.reset(this);
    m_pageCommandsRegistration.reset(this);
    SplitW::install();
}

EditX::~EditX()
{
    // The page outlives the controls it was handed: take them back first.
    for (int offset : SequencerPageKnob::Offsets)
        SQQ->setControl(offset, nullptr);
}

void EditX::Event_Open()
{
    PEA[0]->ConstructorX(0, 1.0f, 0, 0, 0, 1148, 670);
    PEA[1]->ConstructorX(1, 1.0f, 200, 0, 0, 1148, 670);
    for (int i = 0; i < 4; ++i)
        CEA[static_cast<size_t>(i)]->ConstructorX(i, 1.0f, 0x200 + 0x100 * i, 0, 0, 1148, 670);
    for (int i = 0; i < 4; ++i)
        MEA[static_cast<size_t>(i)]->ConstructorX(i, 1.0f, 0, 0, 0, 1148, 670);
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, true);
}

std::vector<VoicePanelSlot *> EditX::modePanels() const
{
    switch (Program_Module::Rodev_Mode) {
    case Program_Module::ModeProgram:
        return {PEA.begin(), PEA.end()};
    case Program_Module::ModeCombo:
        return {CEA.begin(), CEA.end()};
    case Program_Module::ModeMulti:
        return {MEA.begin(), MEA.end()};
    default:
        return {};
    }
}

VoicePanelSlot *EditX::firstPanel() const
{
    const std::vector<VoicePanelSlot *> panels = modePanels();
    return panels.empty() ? nullptr : panels.front();
}

void EditX::installBar(QMenuBar *bar)
{
    if (m_bar == bar)
        return;
    if (m_bar)
        m_bar->hide();
    m_bar = bar;
    m_layout->setMenuBar(bar);
    if (bar)
        bar->show();
    // The window holds its whole client area under the bar, as at its opening.
    const int barHeight = bar ? bar->sizeHint().height() : 0;
    if (!isVisible())
        resize(ClientWidth, ClientHeight + barHeight);
}

void EditX::SwitchPanels()
{
    Module_Conf::Switch_Panels(Declarations::Panel_Mode == 1 ? 0 : 1);
}

void EditX::TBarArr_Click()
{
    ToolBarC->TBarArr_Click();
}

void EditX::SyncMode(int index, bool on)
{
    if (index < 0 || index > 3)
        return;
    Program_Module::SyncV[static_cast<size_t>(index)] = on;
    if (VoicePanelSlot *first = firstPanel())
        first->SyncLed(index, on);
    SQQ->SLed[static_cast<size_t>(index)]->SetValue(on);
}

QString EditX::keyText(int qtKey, const QString &typed)
{
    switch (qtKey) {
    case Qt::Key_Home:
        return QString(QChar(KeyHome));
    case Qt::Key_End:
        return QString(QChar(KeyEnd));
    case Qt::Key_PageUp:
        return QString(QChar(KeyPageUp));
    case Qt::Key_PageDown:
        return QString(QChar(KeyPageDown));
    default:
        return typed;
    }
}

bool EditX::Event_KeyDown(const QString &key)
{
    if (key.isEmpty())
        return false;
    const int c = key.at(0).unicode();
    switch (c) {
    case KeyHome:
        SwitchPanels();
        return false;
    case KeyEnd:
        ToolBarC->TBarArr_Click();
        return false;
    case KeyPageUp:
        return pageKey(true);
    case KeyPageDown:
        return pageKey(false);
    default:
        Views::notify<ComputerKeyNotesView>([c](ComputerKeyNotesView &notes) { notes.PlayNoteON(c); });
        return false;
    }
}

bool EditX::pageKey(bool up)
{
    using namespace Program_Module;
    const VoicePanelSlot *first = Rodev_Mode == ModeProgram ? PEA[0] : Rodev_Mode == ModeCombo ? CEA[0] : nullptr;
    if (first && first->H_O_R) {
        QScrollBar *seeMore = ToolBarC->SeeMore;
        if (up && seeMore->value() > 0)
            seeMore->setValue(seeMore->value() - 1);
        else if (!up && seeMore->value() < seeMore->maximum())
            seeMore->setValue(seeMore->value() + 1);
        return true;
    }
    // One step from the layer or voice being edited: the layers toggle,
    // PageUp counts the voices upward and PageDown downward, both wrapping.
    if (Layer_ID == 0)
        EditorCommands::run(900, 1);
    else if (Layer_ID == 200)
        EditorCommands::run(900, 0);
    else if (Layer_ID == 0x200 || Layer_ID == 0x300 || Layer_ID == 0x400 || Layer_ID == 0x500) {
        const int voice = (Layer_ID - 0x200) / 0x100;
        EditorCommands::run(901, (voice + (up ? 1 : 3)) % 4);
    }
    return false;
}

void EditX::Event_Activate()
{
    if (Declaration_Module::Win_split == 1)
        SplitW::closePicker();
    Module_Conf::armEditBufferRequest();
    setFocus(Qt::ActiveWindowFocusReason);
}

bool EditX::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    return !ExitQuestion::confirmed(this);
}

void EditX::Event_Close()
{
    QCoreApplication::exit(0);
}

void EditX::setModeButtons(int lit)
{
    for (int i = 0; i < 3; ++i)
        ToolBarC->ButtM[static_cast<size_t>(i)]->SetValue(i == lit);
}

void EditX::hidePanelsForMode(int mode)
{
    auto hide = [](auto &panels) {
        for (VoicePanelSlot *p : panels)
            p->HideMe();
    };
    if (mode != Program_Module::ModeProgram)
        hide(PEA);
    if (mode != Program_Module::ModeCombo)
        hide(CEA);
    if (mode != Program_Module::ModeMulti)
        hide(MEA);
}

void EditX::Switch_Panels(int page)
{
    Module_Conf::Switch_Panels(page);
}

void EditX::Switch_Layers(int layerId)
{
    Module_Conf::Switch_Layers(layerId);
}

void EditX::P_Parameter(int part, int number, int value)
{
    const int base = programLayerOf(number);
    for (VoicePanelSlot *p : PEA) {
        if (p->LayerID == base)
            p->Disp_Param(number, value, part);
    }
}

void EditX::C_Parameter(int part, int number, int value)
{
    if (number < 0x200)
        return;
    const int base = comboVoiceOf(number);
    for (VoicePanelSlot *p : CEA) {
        if (p->LayerID == base)
            p->Disp_Param(number, value, part);
    }
}

void EditX::M_Parameter(int part, int number, int value)
{
    if (part >= 0 && part < 4)
        MEA[static_cast<size_t>(part)]->Disp_Param(number, value, part);
}

void EditX::displayProgramPanels(Rodev_program &program)
{
    if (Declarations::Panel_Mode == 1) {
        SQQ->displayShownRecord();
        return;
    }
    for (VoicePanelSlot *p : PEA) {
        if (!p->isHidden())
            p->Disp_Voice(Program_Module::CUR_CHANNEL, program.GetLayer(p->LayerID));
    }
}

void EditX::displayComboPanels(Rodev_Combo &combo)
{
    if (Declarations::Panel_Mode == 1) {
        SQQ->displayShownRecord();
        return;
    }
    for (VoicePanelSlot *p : CEA) {
        if (!p->isHidden())
            p->Disp_Voice(Program_Module::CUR_CHANNEL, combo.GetVoice(p->LayerID));
    }
}

void EditX::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose(quitting)) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

void EditX::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void EditX::keyPressEvent(QKeyEvent *event)
{
    const QString key = keyText(event->key(), event->text());
    if (key.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Event_KeyDown(key);
}
