/*
 * Runs the sequencer page: four tracks of 16 steps, their buttons, the template list and the
 * status line. The constructor makes little; buildPage(), reached from InitializeMe() or
 * RestoreMe(), makes the widgets, and until then control values and list rows wait in
 * m_controlValues and m_listBeforeBuilt. Incoming values pass through Display_Voice(), which drops
 * those of another layer and hands the rest to the controls, the tracks or the step store. User
 * edits go the other way, through Seq_Module::writeStep() for the layer in
 * Program_Module::Layer_ID. The page itself paints the drawn controls and passes the mouse to
 * them.
 */
#include "SeqAE.h"

#include "DrawnText.h"

#include "ComboWin.h"
#include "SeqClass.h"
#include "SeqEdit.h"
#include "SeqFn.h"

#include "controls/ButtonClass.h"
#include "controls/LedClass.h"
#include "controls/PanelBackground.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "core/SequencerSteps.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/FilesModule.h"
#include "platform/SkinFonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

using DrawnText::rgb;

// A QPointer becomes null when the page is deleted, for instance by its parent, so current() does
// not return a dead page.
QPointer<SeqAE> instance;

constexpr int ButtonText = 0xE8BC39;
constexpr int TrackLeft = 137;
constexpr int TrackTops[4] = {4, 170, 336, 502};
constexpr int ResetTops[4] = {80, 248, 416, 578};
constexpr int FunctionTops[4] = {102, 270, 438, 600};
constexpr int EditTops[4] = {124, 292, 460, 622};
constexpr int BarLefts[4] = {831, 896, 961, 1026};
constexpr int LedLefts[4] = {871, 936, 1001, 1066};
constexpr QRect StatusArea{830, 145, 230, 13};
constexpr int StatusBack = 0x2E3335;
constexpr int StatusText = 0xCEFDFD;
// Controls are numbered 101 to 110, and the arrays m_controls and m_controlValues are indexed by
// number - 101: control 107 is at index 6.
constexpr int FirstControl = 101;
constexpr int LastControl = 110;
// The drawn controls paint in this order.
constexpr int PaintOrder[] = {101, 102, 105, 106, 107, 108, 109, 110};
// Layer numbers: 0 is layer A, 200 is layer B, and the voices start at 0x200 (512) and lie 0x100
// (256) apart, so voice 3 is 1024.
constexpr int LayerBBase = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;

ButtonClass *button(QWidget *parent, const QString &caption, QRect at, int textSize = 11, int offset = 0)
{
    auto *b = new ButtonClass(parent);
    b->setGeometry(at);
    b->Caption(caption);
    b->TextColor = ButtonText;
    b->altTextColor = ButtonText;
    b->TextSize = textSize;
    b->Offset = offset;
    return b;
}

QLabel *label(QWidget *parent, const QString &text, QRect at, int colour, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, rgb(colour));
    l->setPalette(palette);
    return l;
}

// The page's background and its four titled track plates, drawn once.
QImage backdrop()
{
    QImage image(SeqAE::PageWidth, SeqAE::PageHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    Par_Module::MakeCircles(p, SeqAE::PageWidth, SeqAE::PageHeight, 1.0f);
    struct Plate
    {
        const char *title;
        int width, x, y;
    };
    const Plate plates[] = {
        {"Sequencer 1", 800, 8, 3}, {"Sequencer 2", 610, 8, 168}, {"Sequencer 3", 610, 8, 335}, {"Sequencer 4", 610, 8, 501}};
    for (const Plate &plate : plates)
        p.drawImage(plate.x, plate.y, Par_Module::PunchSkinX(QLatin1String(plate.title), plate.width, 153));
    return image;
}

} // namespace

SeqAE *SeqAE::current()
{
    return instance;
}

// The caller gets a page that is not built yet; as a child widget it is deleted with its parent.
HostedSequencerPage *SeqAE::make(QWidget *parent)
{
    return new SeqAE(parent);
}

SeqAE::SeqAE(QWidget *parent)
    : QWidget(parent)
{
    instance = this;
    setFixedSize(PageWidth, PageHeight);
    // -1 means that no value has arrived yet; buildPage() leaves a track's Assoc alone when its
    // destination is still -1.
    m_controlValues.fill(-1);
    ScaleWN = 1.0f;
    StepWidth = SeqClass::DefaultWidth / 16;

    // The small voice panel's place, which the host fills before the page
    // is built.
    EAsm = new QWidget(this);
    EAsm->setGeometry(653, 165, 459, 268);
    // Until setMiniPanel() puts a real panel here, this empty widget must not swallow clicks meant
    // for the page below it.
    EAsm->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Makes the page's widgets once, then catches up with what arrived earlier. The catching up has to
// come last, because it writes into the tracks, LEDs and list made above it.
void SeqAE::buildPage()
{
    // InitializeMe() and RestoreMe() both call this, in either order and repeatedly; a second run
    // would double every widget and connection.
    if (m_built)
        return;
    m_built = true;

    buildTemplateArea();

    for (int t = 0; t < 4; ++t) {
        const auto i = static_cast<size_t>(t);
        auto *track = new SeqClass(t, this);
        track->move(TrackLeft, TrackTops[t]);
        // The track reports only its own step 0-15, so the connection adds the track number.
        connect(track, &SeqClass::Label_Click, this,
                [this, t](int step, int x, int y) { SeqC_Label_Click(t, step, x, y); });
        connect(track, &SeqClass::ValueChanged, this, &SeqAE::SeqC_ValueChanged);
        SeqC[i] = track;
        ButR[i] = button(this, QStringLiteral("Reset"), {38, ResetTops[t], 60, 18});
        ButF[i] = button(this, QStringLiteral("Functions"), {38, FunctionTops[t], 60, 18}, 11, 4);
        connect(ButR[i], &ButtonClass::Click, this, [this, t] { ButR_Click(t); });
        connect(ButF[i], &ButtonClass::Click, this, [this, t] { ButF_Click(t); });
    }
    TBarS = button(this, QStringLiteral("Program Parameters"), {831, 112, 125, 18});
    connect(TBarS, &ButtonClass::Click, this, &SeqAE::TBarS_Click);

    const QString barCaptions[4] = {QStringLiteral("Layer B"), QStringLiteral("Voice 2"), QStringLiteral("Voice 3"),
                                    QStringLiteral("Voice 4")};
    // Button 0 switches between layers, or back to voice 1, and buttons 1-3 go to voices 2-4.
    // InitializeMe() changes the caption of button 0 to suit the layer shown.
    for (int i = 0; i < 4; ++i) {
        TBarL[static_cast<size_t>(i)] = button(this, barCaptions[i], {BarLefts[i], 69, 60, 18});
        TBarL[static_cast<size_t>(i)]->altTextColor = 0x000000;
        connect(TBarL[static_cast<size_t>(i)], &ButtonClass::Click, this, [this, i] { TBarL_Click(i); });
        if (i == 0)
            LayT = label(this, QStringLiteral("A"), {835, 29, 53, 29}, 0xDCBA45, Skin::font(QStringLiteral("System"), 30, true));
    }
    for (int i = 0; i < 4; ++i) {
        auto *led = new LedClass(this);
        led->setGeometry(LedLefts[i], 93, 20, 11);
        led->setToolTip(QStringLiteral("Voice 1 Sync. Adjust"));
        // The same link as the panels' LED of this layer or voice.
        connect(led, &LedClass::ChangeValue, this, [i](bool on) { Program_Module::setLink(i, on); });
        SLed[static_cast<size_t>(i)] = led;
    }
    SyncA = label(this, QStringLiteral("Sync Adj."), {814, 93, 52, 13}, 0xFFFFFF, Skin::font(QStringLiteral("Arial"), 10));
    ButG = button(this, QStringLiteral("Draw Mode"), {615, 6, 60, 18}, 10, 2);
    connect(ButG, &ButtonClass::Click, this, &SeqAE::ButG_Click);
    for (int t = 0; t < 4; ++t) {
        const auto i = static_cast<size_t>(t);
        ButE[i] = button(this, QStringLiteral("Edit"), {38, EditTops[t], 60, 18}, 11, 20);
        ButE[i]->NotCentered = true;
        connect(ButE[i], &ButtonClass::Click, this, [this, t] { ButE_Click(t); });
    }
    // Replaces the constructor's estimate with the width that a real track uses.
    StepWidth = SeqC[0]->StepWidth;

    // What reached the page before it was built: the tracks' destinations,
    // the steps in the mirror, the links and the template list.
    for (int t = 0; t < 4; ++t) {
        // Track t has its destination in control 107 + t: track 0 reads index 6 and track 3 reads
        // index 9.
        const int destination = m_controlValues[static_cast<size_t>(107 + t - FirstControl)];
        if (destination >= 0)
            SeqC[static_cast<size_t>(t)]->Assoc = Seq_Module::isPitchDestination(destination) ? 1 : 0;
        // Done even without a known destination, since steps may have been loaded before the
        // tracks existed.
        SeqC[static_cast<size_t>(t)]->SetAllSliders();
    }
    linkFlagsChanged();
    // The kept list is moved out and the member emptied first. LBGrid exists by now, so addRow()
    // and the two setters below write into the widget instead of keeping the values again.
    const ListBeforeBuilt list = std::move(m_listBeforeBuilt);
    m_listBeforeBuilt = {};
    for (const auto &[number, name] : list.rows)
        addRow(number, name);
    // Height and visibility are applied only if someone set them; otherwise the list keeps the
    // geometry from buildTemplateArea().
    if (list.height)
        setListHeight(*list.height);
    if (list.visible)
        setListVisible(*list.visible);
    // The small voice panel stands above the rest.
    EAsm->raise();
}

SeqAE::~SeqAE()
{
    // If a newer page has already taken the place, its pointer must stay.
    if (instance == this)
        instance = nullptr;
}

// Once LBGrid is set here, clearRows(), addRow(), setListVisible() and setListHeight() stop
// keeping their values for later and act on the list directly.
void SeqAE::buildTemplateArea()
{
    LBGrid = new QTreeWidget(this);
    LBGrid->setGeometry(653, 480, 218, 183);
    LBGrid->setColumnCount(3);
    LBGrid->setHeaderLabels({QStringLiteral("No."), QStringLiteral("4 x Sequence"), QStringLiteral("Send")});
    LBGrid->setFont(Skin::font(QStringLiteral("Helvetica"), 11));
    LBGrid->setRootIsDecorated(false);
    LBGrid->setUniformRowHeights(true);
    LBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LBGrid->setDragEnabled(false);
    LBGrid->setSortingEnabled(false);
    LBGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBGrid->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = LBGrid->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The number and send columns keep 30 and 40 pixels and the name column takes what is left, so
    // the columns fill the width and no horizontal scroll bar is needed.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(0, 30);
    header->resizeSection(2, 40);
    // The heading and the list's frame take the 20 pixels that the list's
    // height keeps beside its rows.
    header->setFixedHeight(18);
    // Rows 15 pixels high (14 and a grid line) on 282828 with dotted grid lines; the text cyan,
    // black on the selected row.
    LBGrid->setStyleSheet(QStringLiteral(
        "QTreeWidget { background: #282828; color: #00FFFF; outline: none; border: 1px solid #000000; }"
        "QTreeWidget::item { height: 14px; border-bottom: 1px dotted #606060; border-right: 1px dotted #606060; }"
        "QTreeWidget::item:selected { color: #000000; background: #B4CDE6; }"
        "QHeaderView::section { background: #D8D8D8; color: #000000; padding: 0 2px; border: 1px solid #A0A0A0; }"));
    // The row number in the list is what sendTemplate() later receives, so rows must stay in the
    // order in which they were added; sorting is off for the same reason.
    connect(LBGrid, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int column) { LBGrid_CellClick(LBGrid->indexOfTopLevelItem(item), column); });

    LabPro = label(this, QStringLiteral("Sequence Templates"), {653, 439, 218, 16}, 0xEBEBEB,
                   Skin::font(QStringLiteral("System"), 14, true));

    BevelB = new QPushButton(QStringLiteral("Load From..."), this);
    BevelB->setGeometry(696, 458, 133, 18);
    auto *menu = new QMenu(BevelB);
    const QString items[] = {QStringLiteral("From Bank A"), QStringLiteral("From Bank B"), QStringLiteral("From Bank C"),
                             QStringLiteral("From Bank D"), QStringLiteral("From File..."), QStringLiteral("Clear")};
    // BevelB_Action() goes by the position in this array: 0-3 are the banks, 4 the file, 5
    // clearing. Reordering the captions means changing it too.
    for (int i = 0; i < 6; ++i)
        menu->addAction(items[i], this, [this, i] { BevelB_Action(i); });
    BevelB->setMenu(menu);
    BevelButton2 = new QPushButton(QStringLiteral("Save"), this);
    BevelButton2->setGeometry(831, 458, 40, 18);
    BevelButton3 = new QPushButton(QStringLiteral("Add"), this);
    BevelButton3->setGeometry(653, 458, 40, 18);
    // Without keyboard focus, a click on these buttons leaves the focus where it was.
    for (QPushButton *b : {BevelB, BevelButton2, BevelButton3}) {
        b->setFont(Skin::font(QStringLiteral("System"), 12));
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(BevelButton2, &QPushButton::clicked, this, &SeqAE::BevelButton2_Action);
    connect(BevelButton3, &QPushButton::clicked, this, &SeqAE::BevelButton3_Action);
}

// Building, showing and hiding.

void SeqAE::InitializeMe()
{
    // The lines below use the layer buttons, LayT and the LEDs without a null check, so the page
    // must be built first.
    buildPage();
    const int layer = Program_Module::Layer_ID;
    const bool programLayer = layer == 0 || layer == LayerBBase;
    if (programLayer) {
        // The caption names the layer to switch to, not the one shown, and TBarL_Click() looks it
        // up as text; it has to match an entry there exactly.
        TBarL[0]->Caption(layer == 0 ? QStringLiteral("Layer B") : QStringLiteral("Layer A"));
        LayT->setText(layer == 0 ? QStringLiteral("A") : QStringLiteral("B"));
    } else {
        TBarL[0]->Caption(QStringLiteral("Voice 1"));
        // Voices count from 1 here: 512 gives (512 - 256) / 256 = 1, so "V-1", and 1280 gives
        // "V-4".
        LayT->setText(QStringLiteral("V-") + QString::number((layer - 256) / 256));
    }
    TBarL[0]->update();
    for (int i = 1; i < 4; ++i)
        TBarL[static_cast<size_t>(i)]->setVisible(!programLayer);
    // A program layer has one link only, so just the first LED stays visible; all four link flags
    // are cleared in either case.
    for (int i = 0; i < 4; ++i) {
        const bool shown = !programLayer || i == 0;
        SLed[static_cast<size_t>(i)]->setVisible(shown);
        SLed[static_cast<size_t>(i)]->setEnabled(true);
        Program_Module::SyncV[static_cast<size_t>(i)] = false;
    }
    // Called once after the loop, when all four flags already have their new state.
    Program_Module::linksChanged();
    // The functions window writes to the layer or voice shown.
    if (Declaration_Module::SeqFun_Win > 0)
        if (SeqFn *functions = SeqFn::current())
            functions->followLayer(layer);
    Display_Sequencer();
}

// Loads the shown layer's steps and moves all 64 sliders to them. When loading fails, the sliders
// stay as they were.
void SeqAE::Display_Sequencer()
{
    if (!Seq_Module::loadSteps(Program_Module::Layer_ID))
        return;
    for (int i = 0; i < Seq_Module::Steps; ++i)
        Set_SeqSlider(i);
}

// Also undoes HideMe(), which leaves the page far off to the left.
void SeqAE::RestoreMe()
{
    buildPage();
    setGeometry(0, 23, PageWidth, PageHeight);
    setVisible(true);
}

void SeqAE::HideMe()
{
    setVisible(false);
    move(-3000, y());
}

void SeqAE::CloseMe()
{
    // The track pointers are null when the page closes without ever having been built.
    for (SeqClass *track : SeqC)
        if (track)
            track->SelectSliders(0, 15, false);
    if (Declaration_Module::SeqFun_Win > 0)
        if (SeqFn *functions = SeqFn::current())
            functions->hide();
}

QPoint SeqAE::miniPanelPlace() const
{
    return EAsm->pos();
}

// Takes over the panel that stands in for EAsm. Without a widget, or with the one already in
// place, only the interface pointer changes.
void SeqAE::setMiniPanel(SequencerMiniPanel *panel, QWidget *widget)
{
    m_miniPanel = panel;
    if (!widget || widget == EAsm)
        return;
    // QWidget::setParent() hides the widget, which is why it is shown again below. The position is
    // read from EAsm before that is deleted.
    widget->setParent(this);
    widget->move(EAsm->pos());
    widget->setVisible(true);
    delete EAsm;
    // From here EAsm is the panel itself, so miniPanelPlace() and the raise() in buildPage() keep
    // working on the right widget.
    EAsm = widget;
}

// Turns a layer number into the panel's row: 0 gives row 0, 200 row 1, 512 row 0 and 1024 row
// (1024 - 512) / 256 = 2. For a number that is no layer, the panel is not told.
void SeqAE::placeMiniPanel(int layerBase)
{
    m_panelLayer = layerBase;
    if (layerBase == 0 || layerBase == LayerBBase)
        m_panelRow = layerBase == 0 ? 0 : 1;
    else if (Seq_Module::isLayerBase(layerBase))
        m_panelRow = (layerBase - ComboBase) / VoiceSpan;
    else
        return;
    if (m_miniPanel)
        m_miniPanel->SetMe(m_panelRow, layerBase);
}

// Shows the stored bytes of the current layer again, the 64 steps first and then the controls.
// Each goes through Display_Voice(), the same way as an arriving value.
void SeqAE::displayShownRecord()
{
    const int base = Program_Module::Layer_ID;
    if (!Seq_Module::isLayerBase(base))
        return;
    // Marks the changes below as showing, not as choices of the user, for as long as this object
    // lives.
    const Declarations::ShowingGuard showing;
    auto show = [&](int p) {
        const int value = Seq_Module::layerByte(base, p);
        // A negative result is no value, so what is on display for that parameter stays.
        if (value >= 0)
            Display_Voice(p, value, base);
    };
    for (int p = Seq_Module::FirstStepOffset; p < Seq_Module::FirstStepOffset + Seq_Module::Steps; ++p)
        show(p);
    for (int p : {101, 102, 105, 106, 107, 108, 109, 110})
        show(p);
}

// Mirroring the road.

void SeqAE::Display_Voice(int offset, int value, int base)
{
    // Values of other layers may arrive here too; only those of the layer on the page are shown.
    if (base != Program_Module::Layer_ID)
        return;
    switch (offset) {
    case 101:
    case 102:
    case 105:
    case 106:
        ParV_SetValue(offset, value);
        return;
    case 107:
    case 108:
    case 109:
    case 110: {
        SeqClass *track = SeqC[static_cast<size_t>(offset - 107)];
        // Assoc 1 marks a track that drives a pitch; SeqC_Label_Click() then has the pop-up list
        // note names instead of numbers.
        const int assoc = Seq_Module::isPitchDestination(value) ? 1 : 0;
        // Before the page is built its value is kept (ParV_SetValue) and
        // the track takes it when built.
        if (track && track->Assoc != assoc) {
            // All 16 sliders are set again only when the kind changes, say from a pitch to another
            // destination, not for a change between two pitches.
            track->Assoc = assoc;
            track->SetAllSliders();
        }
        ParV_SetValue(offset, value);
        return;
    }
    default:
        break;
    }
    // Step bytes are turned into step numbers 0-63 by taking off the offset of the first one.
    if (offset >= Seq_Module::FirstStepOffset && offset < Seq_Module::FirstStepOffset + Seq_Module::Steps)
        Program_Module::SEQ_Parameter(base, offset - Seq_Module::FirstStepOffset, value);
}

// The 64 steps are spread over the tracks by 16: step 37 is slider 5 of track 2, both counted from
// 0. Before the page is built there is no track and nothing happens.
void SeqAE::Set_SeqSlider(int step)
{
    SeqClass *track = step >= 0 && step < Seq_Module::Steps ? SeqC[static_cast<size_t>(step / 16)] : nullptr;
    if (!track)
        return;
    track->SetSlider(step % 16, Seq_Module::SEQ_PARM[static_cast<size_t>(step)]);
}

// The value is kept even if no control is set for the number, so that controlValue() and
// buildPage() can read it later. Only a control that reports a change is redrawn, and only within
// its bounds.
void SeqAE::ParV_SetValue(int p, int value)
{
    if (p < FirstControl || p > LastControl)
        return;
    m_controlValues[static_cast<size_t>(p - FirstControl)] = value;
    if (SequencerPageControl *c = control(p))
        if (c->setValue(value))
            update(c->bounds());
}

// Null is allowed: the number then counts as having no control, and painting and hit testing skip
// it.
void SeqAE::setControl(int p, SequencerPageControl *control)
{
    if (p < FirstControl || p > LastControl)
        return;
    m_controls[static_cast<size_t>(p - FirstControl)] = control;
    update();
}

SequencerPageControl *SeqAE::control(int p) const
{
    if (p < FirstControl || p > LastControl)
        return nullptr;
    return m_controls[static_cast<size_t>(p - FirstControl)];
}

int SeqAE::FindControl(int x, int y) const
{
    for (int p = FirstControl; p <= LastControl; ++p) {
        const SequencerPageControl *c = control(p);
        if (!c || !c->isVisible())
            continue;
        const QRect r = c->bounds();
        // All four edges are exclusive: a control at left 100 with width 20 is hit from x 101 to
        // 119. Where controls overlap, the lowest number wins.
        if (r.left() < x && x < r.left() + r.width() && r.top() < y && y < r.top() + r.height())
            return p;
    }
    return -1;
}

void SeqAE::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int p = FindControl(at.x(), at.y());
    // Cleared before anything else, so that a press beside the controls or with another button
    // ends a drag.
    m_dragging = false;
    if (p < 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Cur_Cnt = p;
    SequencerPageControl *c = control(p);
    const QRect r = c->bounds();
    // Controls receive points relative to their own top-left corner. The control decides by its
    // answer whether the following moves go to it as a drag.
    m_dragging = c->mouseDown(Program_Module::Layer_ID, at.x() - r.left(), at.y() - r.top());
    event->accept();
}

void SeqAE::mouseMoveEvent(QMouseEvent *event)
{
    // The drag stays with the control that was pressed, even when the pointer leaves its bounds;
    // the relative point can then be negative or beyond its size.
    SequencerPageControl *c = m_dragging ? control(Cur_Cnt) : nullptr;
    if (!c)
        return;
    const QPoint at = event->position().toPoint();
    const QRect r = c->bounds();
    c->mouseDrag(at.x() - r.left(), at.y() - r.top());
}

void SeqAE::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void SeqAE::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int p = FindControl(at.x(), at.y());
    if (p < 0) {
        event->ignore();
        return;
    }
    // Only the direction of a turn counts, not its size: a vertical angle of 120 gives -1 and -120
    // gives 1. The horizontal sign is reversed below, so there 120 gives 1.
    auto turn = [](int angle) { return angle < 0 ? 1 : angle > 0 ? -1 : 0; };
    SequencerPageControl *c = control(p);
    const QRect r = c->bounds();
    const bool taken = c->mouseWheel(Program_Module::Layer_ID, at.x() - r.left(), at.y() - r.top(),
                                     -turn(event->angleDelta().x()), turn(event->angleDelta().y()));
    // A turn that the control does not take is left unaccepted, so Qt can offer it to the parent
    // widget.
    event->setAccepted(taken);
}

// -1 stands both for a number outside 101-110 and for a control that has had no value yet.
int SeqAE::controlValue(int p) const
{
    if (p < FirstControl || p > LastControl)
        return -1;
    return m_controlValues[static_cast<size_t>(p - FirstControl)];
}

void SeqAE::PS_Parameter(int part, int number, int value)
{
    Program_Module::PS_Parameter(*this, part, number, value);
}

void SeqAE::CS_Parameter(int part, int number, int value)
{
    Program_Module::CS_Parameter(*this, part, number, value);
}

void SeqAE::MS_Parameter(int part, int number, int value)
{
    Program_Module::MS_Parameter(*this, part, number, value);
}

void SeqAE::Disp_Param(int number, int value, int part)
{
    if (m_miniPanel)
        m_miniPanel->Disp_Param(number, value, part);
}

void SeqAE::LCD_M_Set_Cat(const QString &category)
{
    if (m_miniPanel)
        m_miniPanel->LCD_M_Set_Cat(category);
}

void SeqAE::LCD_M_Set_Prg(const QByteArray &name)
{
    if (m_miniPanel)
        m_miniPanel->LCD_M_Set_Prg(name);
}

// Keeps where the text comes from rather than the text, so statusText() asks the host afresh at
// each painting. If the host has no text for this place, the present status stays.
void SeqAE::statusFrom(int row, int offset)
{
    if (!m_host.controlStatus || m_host.controlStatus(row, offset).isEmpty())
        return;
    m_statusRow = row;
    m_statusOffset = offset;
    update(StatusArea);
}

void SeqAE::StatAE_Caption(const QString &text)
{
    m_status = text;
    // Row -1 switches statusText() from the host's text back to the fixed one.
    m_statusRow = -1;
    m_statusOffset = -1;
    update(StatusArea);
}

QString SeqAE::statusText() const
{
    if (m_statusRow >= 0 && m_host.controlStatus)
        return m_host.controlStatus(m_statusRow, m_statusOffset);
    return m_status;
}

// The template list.

void SeqAE::clearRows()
{
    if (!LBGrid) {
        m_listBeforeBuilt.rows.clear();
        return;
    }
    LBGrid->clear();
}

void SeqAE::addRow(const QString &number, const QByteArray &name)
{
    // Until the list exists, rows are collected in order with the name as raw bytes; buildPage()
    // sends them through here again, and only then is the name turned into readable text.
    if (!LBGrid) {
        m_listBeforeBuilt.rows.emplace_back(number, name);
        return;
    }
    auto *item = new QTreeWidgetItem(LBGrid);
    item->setText(0, number);
    item->setText(1, RecordNames::shown(name));
    item->setText(2, QStringLiteral("->"));
}

void SeqAE::setListVisible(bool visible)
{
    if (!LBGrid) {
        m_listBeforeBuilt.visible = visible;
        return;
    }
    LBGrid->setVisible(visible);
}

void SeqAE::linkFlagsChanged()
{
    // Also called while the LEDs are not there yet; buildPage() calls it once more when they are.
    for (size_t i = 0; i < SLed.size(); ++i)
        if (SLed[i])
            SLed[i]->SetValue(Program_Module::SyncV[i]);
}

void SeqAE::setListHeight(int height)
{
    if (!LBGrid) {
        m_listBeforeBuilt.height = height;
        return;
    }
    LBGrid->resize(LBGrid->width(), height);
}

// Handlers.

void SeqAE::SeqC_Label_Click(int track, int step, int x, int y)
{
    // The step counted over all tracks: step 5 of track 2 is 2 * 16 + 5 = 37.
    const int index = track * 16 + step;
    const QString kind = SeqC[static_cast<size_t>(track)]->Assoc == 0 ? QStringLiteral("S") : QStringLiteral("K");
    const QPoint at = mapToGlobal(QPoint(x, y));
    ComboWin::accessor()->ShowMe(kind, index, at.x(), at.y(), Program_Module::Layer_ID);
}

void SeqAE::SeqC_ValueChanged(int index, int value)
{
    // No track number is added here, unlike for a label click, so the index must already count
    // over all 64 steps.
    Seq_Module::writeStep(Program_Module::Layer_ID, index, value);
}

void SeqAE::ButR_Click(int track)
{
    ResetTrack(track);
}

// Works as a toggle: if any step of the track is above 0, all 16 go to 0; if none is, each goes to
// its top value. Two presses in a row therefore lead from any pattern to the tops.
void SeqAE::ResetTrack(int track)
{
    if (track < 0 || track > 3)
        return;
    const int first = track * 16;
    bool anyAboveZero = false;
    // The whole track is looked at before the first write, so the choice is the same for all 16
    // steps and cannot turn halfway.
    for (int s = 0; s < 16; ++s)
        anyAboveZero = anyAboveZero || Seq_Module::SEQ_PARM[static_cast<size_t>(first + s)] > 0;
    for (int s = 0; s < 16; ++s)
        Seq_Module::writeStep(Program_Module::Layer_ID, first + s, anyAboveZero ? 0 : Seq_Module::stepTop(first + s));
}

void SeqAE::ButF_Click(int track)
{
    // Set before the window is shown, so that it opens with the track whose button was pressed.
    Seq_Module::SeqFunSeq = track;
    if (Declaration_Module::SeqFun_Win > 0)
        if (SeqFn *functions = SeqFn::current())
            functions->hide();
    SeqFn::accessor()->ShowMe(window(), Program_Module::Layer_ID);
}

void SeqAE::ButE_Click(int track)
{
    // Has to be asked before accessor(), after which a window exists in any case. Only a new one
    // is placed; one already open stays where the user moved it.
    const bool opening = !SeqEdit::current();
    SeqEdit *entry = SeqEdit::accessor();
    // As a sheet of the editor window: centred under its top edge.
    if (opening) {
        const QRect editor = window()->frameGeometry();
        // With the editor's centre at x 800 and an entry window 300 wide, its left edge goes to
        // 650.
        entry->move(editor.center().x() - entry->width() / 2, editor.top() + 40);
    }
    entry->ShowMe(Program_Module::Layer_ID, track);
}

void SeqAE::TBarL_Click(int index)
{
    if (index < 0 || index > 3 || !TBarL[static_cast<size_t>(index)])
        return;
    // Chosen by caption and not by index, because button 0 changes its meaning with the layer
    // shown: "Layer A", "Layer B" or "Voice 1". An unknown caption does nothing.
    const QString caption = TBarL[static_cast<size_t>(index)]->Caption();
    struct Switch
    {
        const char *caption;
        int code, arg;
    };
    static const Switch switches[] = {{"Voice 1", 901, 0}, {"Voice 2", 901, 1}, {"Voice 3", 901, 2},
                                      {"Voice 4", 901, 3}, {"Layer A", 900, 0}, {"Layer B", 900, 1}};
    for (const Switch &s : switches) {
        if (caption == QLatin1String(s.caption)) {
            if (m_host.command)
                m_host.command(s.code, s.arg);
            return;
        }
    }
}

void SeqAE::TBarS_Click()
{
    if (m_host.showPanels)
        m_host.showPanels();
}

void SeqAE::ButG_Click()
{
    QMenu menu;
    QAction *sliders = menu.addAction(QStringLiteral("Sliders"));
    QAction *pen = menu.addAction(QStringLiteral("Pen"));
    // exec() waits for the user and returns null when the menu is closed without a choice; the
    // mode then stays as it is.
    const QAction *chosen = menu.exec(ButG->mapToGlobal(QPoint(0, ButG->height())));
    if (chosen == sliders)
        SelectPenMode(0);
    else if (chosen == pen)
        SelectPenMode(1);
}

void SeqAE::SelectPenMode(int mode)
{
    // The mode is shared by all tracks and stored outside the page; the cross cursor over the
    // tracks shows that the pen is on.
    Declaration_Module::GrMode = mode;
    for (SeqClass *track : SeqC) {
        if (!track)
            continue;
        if (mode == 1)
            track->setCursor(Qt::CrossCursor);
        else
            track->unsetCursor();
    }
}

void SeqAE::BevelB_Action(int item)
{
    if (item >= 0 && item <= 3)
        Seq_Module::loadTemplatesFromBank(item);
    else if (item == 4)
        Files_Module::F_LOAD(Files_Module::Kind::SequenceTemplates, QString(), 0);
    else if (item == 5)
        Seq_Module::clearTemplates();
}

void SeqAE::BevelButton2_Action()
{
    Files_Module::F_SAVE(Files_Module::Kind::SequenceTemplates, QString(), 0, QByteArray());
}

void SeqAE::BevelButton3_Action()
{
    Seq_Module::addCurrentTemplate();
}

void SeqAE::LBGrid_CellClick(int row, int column)
{
    // Only the "->" cell in the third column sends; a click on the number or name just selects the
    // row.
    if (column != 2 || row < 0 || !LBGrid)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LBGrid->setCurrentItem(LBGrid->topLevelItem(row));
    Seq_Module::sendTemplate(row, Program_Module::Layer_ID);
    // repaint() draws at once, where update() would wait for the event loop, so the page is up to
    // date before the wait cursor goes.
    repaint();
    QApplication::restoreOverrideCursor();
}

void SeqAE::paintEvent(QPaintEvent *)
{
    // Drawn when the page is first shown: the editor opens on its panels.
    if (m_backdrop.isNull())
        m_backdrop = backdrop();
    QPainter p(this);
    p.drawImage(0, 0, m_backdrop);
    // Drawn over the backdrop in a fixed order, so a later control covers an earlier one where
    // they overlap.
    for (int n : PaintOrder)
        if (const SequencerPageControl *c = control(n); c && c->isVisible())
            c->paint(p, ScaleWN);
    p.fillRect(StatusArea, rgb(StatusBack));
    if (const QString status = statusText(); !status.isEmpty()) {
        p.setPen(rgb(StatusText));
        p.setFont(Skin::font(QStringLiteral("Arial"), 11));
        // drawText() takes the baseline: 145 + 13 - 11 / 4, with the division rounding down to 2,
        // puts it at y 156, two pixels above the lower end of the area.
        p.drawText(StatusArea.left(), StatusArea.top() + StatusArea.height() - 11 / 4, status);
    }
}
