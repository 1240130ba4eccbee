/*
 * Builds the editor window, then turns keys, panel actions, synth port changes and close events
 * into calls on the shared mode and command code. The constructor makes the client area and status
 * line, then the voice panels, the optional sequencer page and the toolbar, and registers the
 * window's view interfaces only after that. The first mode switch comes later, from Event_Open.
 * The current mode, layer and page are read from globals at each call, so the window keeps no copy
 * of them. Closing runs through closeEvent, which may ask first and then ends the event loop.
 */
#include "EditX.h"

#include "EditorCommands.h"
#include "EditorSwitching.h"
#include "KvrCon.h"
#include "Par_Module.h"
#include "SequencerPageKnob.h"
#include "SplitW.h"
#include "VoicePanels.h"
#include "Voice_Class.h"

#include "controls/ButtonClass.h"
#include "controls/CategoryMenu.h"
#include "controls/LedClass.h"
#include "platform/NameCells.h"
#include "controls/NoteKeys.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/SoundPlaces.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/ExitQuestion.h"
#include "midi/EditBufferRequest.h"
#include "midi/PortLayer.h"
#include "midi/VPianoView.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

SingleWindow<EditX> instance;
// Set by aboutToQuit and read by closeEvent, so that a close arriving while the application ends
// does not put up the exit question.
bool quitting = false;

constexpr int KeyHome = 1;
constexpr int KeyEnd = 4;
constexpr int KeyPageUp = 11;
constexpr int KeyPageDown = 12;

// The sequencer page's small voice panel as the page sees it.
struct SequencerVoicePanel : SequencerMiniPanel
{
    explicit SequencerVoicePanel(Voice_Class &shown)
        : panel(shown)
    {
    }
    void Disp_Param(int number, int value, int part) override { panel.Disp_Param(number, value, part); }
    void LCD_M_Set_Cat(const QString &category) override { panel.LCD_M_Set_Cat(category); }
    void LCD_M_Set_Prg(const QByteArray &name) override { panel.LCD_M_Set_Prg(RecordNames::shown(name)); }
    void SetMe(int index, int layerBase) override { panel.SetMe(index, layerBase, false); }

    // Not owned. The adapter sits in m_miniPanel, declared after m_panels, so it is destroyed
    // before the object that made the panel.
    Voice_Class &panel;
};

// The sequencer page's status line for the control of a row at an offset:
// its caption and its value text; empty where no control with a caption
// stands. The page's own controls come before the voice panel's.
QString controlStatus(int row, int offset)
{
    const KvrCon *control = Par_Module::sequencerControl(row, offset);
    // A control without a caption counts as none here, so the voice panel gets its turn for the
    // same row and offset.
    if (!control || control->Caption.isEmpty())
        control = Par_Module::panelControl(row, offset);
    if (!control || control->Caption.isEmpty())
        return {};
    return control->Caption + QStringLiteral(":   ") + control->ValueLabel;
}

} // namespace

std::function<HostedSequencerPage *(QWidget *)> EditX::makeSequencerPage;

EditX *EditX::accessor()
{
    // The mode switch runs from the second callback, on a window that is fully constructed and
    // registered.
    return instance.get([] { return new EditX; }, [](EditX &window) { window.Event_Open(); });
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
    // Becoming active leads through changeEvent to Event_Activate, so bringing the window up also
    // arms the edit buffer request.
    window->activateWindow();
}

EditX::EditX()
{
    NoteKeys::playIn(this);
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
    // Made without a parent because setWidget below hands it to the scroll area, which owns it
    // from then on.
    client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(ClientWidth, ClientHeight);
    // On a screen too small for the whole window the window is made smaller
    // and the panels scroll; otherwise the area shows them as they are.
    auto *clientArea = new QScrollArea(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->setFrameShape(QFrame::NoFrame);
    clientArea->setFocusPolicy(Qt::NoFocus);
    // The client grows with the viewport but never shrinks below its minimum size; from that point
    // on the area scrolls.
    clientArea->setWidgetResizable(true);
    clientArea->setWidget(client);
    clientArea->viewport()->setAutoFillBackground(false);
    m_layout->addWidget(clientArea);
    // Made shorter than its panels, the window keeps them their whole width:
    // it widens by the scroll bar where the screen has room.
    QScrollBar *scrollBar = clientArea->verticalScrollBar();
    connect(scrollBar, &QScrollBar::rangeChanged, this, [this, scrollBar](int, int maximum) {
        const int wider = ClientWidth + scrollBar->sizeHint().width();
        // The width test also ends the cycle: the resize below can change the range again, and by
        // then the window is wide enough.
        if (maximum <= 0 || width() >= wider || isMaximized() || isFullScreen() || !screen())
            return;
        // Frame width less window width is the border. With a 15 pixel scroll bar and 16 pixels of
        // border, 1148 + 15 + 16 = 1179 must fit the screen.
        if (frameGeometry().width() - width() + wider > screen()->availableGeometry().width())
            return;
        resize(wider, height());
        WindowPlacement::keepOnScreen(this);
    });
    // It names ports, whose names other programs choose: on one line, cut
    // with "…" where too narrow.
    SynthStatus = new NameCells::Line(notConnectedText(), this);
    SynthStatus->setObjectName(QStringLiteral("SynthStatus"));
    // Plain text shows a port name that contains angle brackets literally instead of taking it for
    // markup.
    SynthStatus->setTextFormat(Qt::PlainText);
    SynthStatus->setContentsMargins(8, 3, 8, 3);
    SynthStatus->setFont(Skin::font(QStringLiteral("System"), 12));
    QPalette warning = SynthStatus->palette();
    warning.setColor(QPalette::WindowText, QColor(0xE8BC39));
    SynthStatus->setPalette(warning);
    // Fixed only after margins and font are set, as both enter the size hint. The window is later
    // grown and shrunk by exactly this height.
    SynthStatus->setFixedHeight(SynthStatus->sizeHint().height());
    SynthStatus->setVisible(!MIDI_OSX_Module::synthOutputOpen());
    m_layout->addWidget(SynthStatus);
    // isVisibleTo tells whether the line would show along with the window; isVisible would be
    // false here, since the window itself is still hidden.
    resize(ClientWidth, ClientHeight + (SynthStatus->isVisibleTo(this) ? SynthStatus->height() : 0));

    // The panels are built (at 1148 x 670, scale 1) before the page and the
    // toolbar, which so stand above them.
    m_panels = std::make_unique<VoicePanels>(client);
    PEA = m_panels->PEA;
    CEA = m_panels->CEA;
    MEA = m_panels->MEA;
    auto place = [](Voice_Class *p, const char *name, int index, int left, int top) {
        p->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index));
        p->move(left, top);
    };
    place(PEA[0], "PEA", 0, 0, 23);
    place(PEA[1], "PEA", 1, -59, 67);
    place(CEA[0], "CEA", 0, -59, 134);
    place(CEA[1], "CEA", 1, -59, 169);
    place(CEA[2], "CEA", 2, -59, 219);
    place(CEA[3], "CEA", 3, -59, 265);
    for (int i = 0; i < 4; ++i)
        place(MEA[static_cast<size_t>(i)], "MEA", i, 428 + 66 * i, -101);
    // Without a factory, or when it returns null, SQQ stays null, and the later uses in the
    // constructor and destructor test for that.
    if (makeSequencerPage)
        SQQ = makeSequencerPage(client);
    if (SQQ)
        hostSequencerPage();
    ToolBarC = new ToolBarClass(client);
    ToolBarC->setGeometry(0, 0, ToolBarClass::BarWidth, ToolBarClass::BarHeight);
    // PEA[0] is the one panel of the ten left out, so it stays unhidden until the mode switch.
    for (auto *p : {CEA[0], CEA[1], CEA[2], CEA[3], PEA[1], MEA[0], MEA[1], MEA[2], MEA[3]})
        p->hide();
    if (SQQ)
        SQQ->pageWidget()->hide();

    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [] { quitting = true; });

    // Registered last because the handlers use ToolBarC and the panels without null tests.
    m_modeRegistration.reset(this);
    m_layerRegistration.reset(this);
    m_pageCommandsRegistration.reset(this);
    m_actionsRegistration.reset(this);
    m_outputRegistration.reset(this);
    SplitW::install();
}

EditX::~EditX()
{
    // The page outlives the controls it was handed: take them back first.
    if (SQQ) {
        for (int offset : SequencerPageKnob::Offsets)
            SQQ->setControl(offset, nullptr);
        SQQ->setMiniPanel(nullptr);
    }
    // The callback captures this window and uses SQQ, so it is dropped before the members are
    // destroyed.
    m_panels->sequencerPageShown = nullptr;
}

// Needs SQQ and m_panels, so the constructor calls it after both are set. The page receives raw
// pointers to the small panel and the knobs; this window owns those objects, and its destructor
// takes the pointers back.
void EditX::hostSequencerPage()
{
    QWidget *page = SQQ->pageWidget();
    page->setObjectName(QStringLiteral("SQQ"));
    page->move(97, -126);
    HostedSequencerPage::Host host;
    host.command = [](int code, int arg) { EditorCommands::run(code, arg); };
    host.showPanels = [] { Module_Conf::Switch_Panels(0); };
    host.controlStatus = controlStatus;
    SQQ->setHost(std::move(host));
    Voice_Class *mini = m_panels->makeSequencerPanel(page, SQQ->miniPanelPlace());
    mini->setObjectName(QStringLiteral("EAsm"));
    m_miniPanel = std::make_unique<SequencerVoicePanel>(*mini);
    SQQ->setMiniPanel(m_miniPanel.get(), mini);
    m_panels->sequencerPageShown = [this] { SQQ->displayShownRecord(); };
    for (int offset : SequencerPageKnob::Offsets) {
        // Each knob has its own heap allocation, so the pointer given to the page stays valid when
        // the vector grows.
        m_pageKnobs.push_back(std::make_unique<SequencerPageKnob>(*SQQ, offset));
        SQQ->setControl(offset, m_pageKnobs.back().get());
    }
}

void EditX::Event_Open()
{
    // The panels were built with the window (VoicePanels).
    Views::notify<ModeSwitchHandler>(
        [](ModeSwitchHandler &modes) { modes.Switch_Mode(Program_Module::ModeProgram, true); });
}

std::vector<Voice_Class *> EditX::modePanels() const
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

Voice_Class *EditX::firstPanel() const
{
    const std::vector<Voice_Class *> panels = modePanels();
    // Null in a mode without voice panels, so a caller must test the result.
    return panels.empty() ? nullptr : panels.front();
}

void EditX::installBar(QMenuBar *bar)
{
    if (m_bar == bar)
        return;
    // The former bar is hidden, not deleted, and can be installed again when its mode returns.
    if (m_bar)
        m_bar->hide();
    m_bar = bar;
    m_layout->setMenuBar(bar);
    if (bar)
        bar->show();
    // The window holds its whole client area under the bar, as at its opening.
    const int barHeight = bar ? bar->sizeHint().height() : 0;
    const int statusHeight = SynthStatus->isVisibleTo(this) ? SynthStatus->height() : 0;
    // Only a window not yet shown is resized, so a later change of bar leaves the user's size
    // alone. A 22 pixel bar and no status line give 711 + 22 = 733.
    if (!isVisible())
        resize(ClientWidth, ClientHeight + barHeight + statusHeight);
}

QString EditX::notConnectedText()
{
    return MIDI_OSX_Module::synthNotConnectedText();
}

void EditX::synthOutputChanged(bool open)
{
    // A note being shown keeps the line until its time is up.
    if (m_noteEnd && m_noteEnd->isActive())
        return;
    SynthStatus->setText(notConnectedText());
    showStatusLine(!open);
}

void EditX::synthOutputNote(const QString &text)
{
    if (!m_noteEnd) {
        m_noteEnd = new QTimer(this);
        m_noteEnd->setSingleShot(true);
        connect(m_noteEnd, &QTimer::timeout, this, [this] {
            SynthStatus->setText(notConnectedText());
            // Reads the port state at the end of the note, which may differ from the state when
            // the note began.
            showStatusLine(!MIDI_OSX_Module::synthOutputOpen());
        });
    }
    SynthStatus->setText(RecordNames::shown(text));
    showStatusLine(true);
    // Starting a running timer restarts it: a second note after 5 seconds stays its full 8
    // seconds, until second 13.
    m_noteEnd->start(StatusNoteMs);
}

void EditX::showStatusLine(bool visible)
{
    // Without this return, a second call with the same state would change the window's height
    // again.
    if (SynthStatus->isVisibleTo(this) == visible)
        return;
    SynthStatus->setVisible(visible);
    // The window grows by the line and gives it back, so that the panels
    // keep their whole area.
    const int change = visible ? SynthStatus->height() : -SynthStatus->height();
    // A maximized or full-screen window keeps its size, and the layout takes the line's height
    // from the scroll area instead.
    if (!isMaximized() && !isFullScreen()) {
        resize(width(), height() + change);
        if (isVisible())
            WindowPlacement::keepOnScreen(this);
    }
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
    Program_Module::setLink(index, on);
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
    // Only the first UTF-16 unit of the typed text counts; the rest is dropped.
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
    // In multi mode this is null, so the scrolling branch is passed over.
    const Voice_Class *first = Rodev_Mode == ModeProgram ? PEA[0] : Rodev_Mode == ModeCombo ? CEA[0] : nullptr;
    if (first && first->H_O_R) {
        QScrollBar *seeMore = ToolBarC->SeeMore;
        if (up && seeMore->value() > 0)
            seeMore->setValue(seeMore->value() - 1);
        else if (!up && seeMore->value() < seeMore->maximum())
            seeMore->setValue(seeMore->value() + 1);
        // True even at either end of the range, where nothing moves: in this view the page keys do
        // not go on to switch layers or voices.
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
        // Adding 3 modulo 4 steps back by one without going negative. From 0x400, voice 2, PageUp
        // gives 3 and PageDown 5 % 4 = 1; from voice 0 PageDown gives 3.
        EditorCommands::run(901, (voice + (up ? 1 : 3)) % 4);
    }
    return false;
}

void EditX::Event_Activate()
{
    if (Declaration_Module::Win_split == 1)
        SplitW::closePicker();
    Module_Conf::armEditBufferRequest();
    // Puts the focus on the window itself, so that keys reach its keyPressEvent.
    setFocus(Qt::ActiveWindowFocusReason);
}

bool EditX::Event_CancelClose(bool appQuitting)
{
    // Tested before the question, so a quit already under way is not held up by a dialog.
    if (appQuitting)
        return false;
    return !ExitQuestion::confirmed(this);
}

void EditX::Event_Close()
{
    // Ends the event loop, so the program quits with this window even if others are still open.
    QCoreApplication::exit(0);
}

void EditX::setModeButtons(int lit)
{
    // A value outside 0 to 2 matches no button and leaves all three off.
    for (int i = 0; i < 3; ++i)
        ToolBarC->ButtM[static_cast<size_t>(i)]->SetValue(i == lit);
}

void EditX::hidePanelsForMode(int mode)
{
    // Generic because PEA holds two panels and CEA and MEA four, which are different array types.
    auto hide = [](auto &panels) {
        for (Voice_Class *p : panels)
            p->HideMe();
    };
    if (mode != Program_Module::ModeProgram)
        hide(PEA);
    if (mode != Program_Module::ModeCombo)
        hide(CEA);
    if (mode != Program_Module::ModeMulti)
        hide(MEA);
    // The switch cleared every link: the LEDs follow.
    Program_Module::linksChanged();
    if (mode == Program_Module::ModeMulti)
        m_panels->displayMultiPanels();
}

void EditX::Switch_Panels(int page)
{
    Module_Conf::Switch_Panels(page);
}

void EditX::Switch_Layers(int layerId)
{
    Module_Conf::Switch_Layers(layerId);
}

void EditX::Access(int code, int arg, int)
{
    EditorCommands::run(code, arg);
}

void EditX::Switch_View(bool compact)
{
    // The sequencer page's small panel has the view arrow too: the page
    // stays, as with the toolbar's arrow.
    if (Declarations::Panel_Mode == 1)
        return;
    Module_Conf::Switch_View(compact);
}

void EditX::Set_RenameP(int part)
{
    // Must come before the lookup, which has no bounds check of its own.
    if (part < 0 || part > 3)
        return;
    const ProgramRef program = Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
    if (!program)
        return;
    Views::notify<RenameDialogView>(
        [&program](RenameDialogView &dialog) { dialog.Set_RenameP(program, 0, 0, QStringLiteral("ED")); });
}

void EditX::Set_RenameC()
{
    const ComboRef combo = Declaration_Module::T4_CMBE;
    // With no combo in the edit buffer there is nothing to rename, and no dialog opens.
    if (!combo)
        return;
    Views::notify<RenameDialogView>(
        [&combo](RenameDialogView &dialog) { dialog.Set_RenameC(combo, 0, 0, QStringLiteral("CD")); });
}

void EditX::CategoryPop(const QString &tag)
{
    Program_Module::CategoryPop(tag, 0, 0);
}

void EditX::closeEvent(QCloseEvent *event)
{
    // Refusing must return before Event_Close, or the program would quit although the window stays
    // open.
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
    // ActivationChange arrives on losing activation too; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void EditX::keyPressEvent(QKeyEvent *event)
{
    const QString key = keyText(event->key(), event->text());
    // A key that types nothing, such as Shift alone, goes to the base class. Home, End and the
    // page keys got a code from keyText, so they do not end up here.
    if (key.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Event_KeyDown(key);
}
