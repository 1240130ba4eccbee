/*
 * Lays out, paints and updates one voice panel, either in full or as a strip. ConstructorX fills
 * every slot of the part arrays once; SetMe later turns the panel to another row or layer and lays
 * it out again. Record bytes and single parameters change the state of controls, envelopes, labels
 * and LEDs, which ask for a repaint through repaintArea, and the drawing itself happens in
 * PaintMe. What does not change with the sound is kept as a picture shared between panels that
 * look alike, so a small repaint copies a piece of it and draws only the parts it touches.
 */
#include "Voice_Class.h"

#include "ButtonClass_V.h"
#include "EditBufferBytes.h"
#include "EnvClassV.h"
#include "KvrCon.h"
#include "LabelClass_V.h"
#include "LedClass_V.h"
#include "PanelLayouts.h"
#include "Par_Module.h"
#include "ParaLedClass_V.h"
#include "VoicePanelBackground.h"
#include "VoicePanelParts.h"
#include "ZoneKeyClass_V.h"

#include "controls/DrawnScale.h"
#include "controls/LCDClass_V.h"
#include "core/Catalogue.h"
#include "core/ParameterRoads.h"
#include "core/RecordNames.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/PanelSkins.h"
#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <map>

using namespace VoicePanelParts;

namespace {

constexpr int Amber = 0xE8BC39;
constexpr int PaleAmber = 0xF3DE9E;
constexpr int LetterColour = 0xDCBA45;
constexpr int White = 0xFFFFFF;
constexpr int Grey = 96;
constexpr int LayerB = 200;
constexpr int LayerMode = 100;
constexpr int Category = 117;
constexpr int ParkedPanelLeft = -10000;
// The envelope editors' places in the full panel and in the strip.
constexpr std::array<QPoint, 3> EnvelopesFull{{{348, 181}, {348, 346}, {348, 510}}};
constexpr std::array<QPoint, 3> EnvelopesStrip{{{1481, 17}, {2054, 19}, {2627, 20}}};
constexpr std::array<int, 4> VoiceButtonLefts{606, 671, 736, 801};
constexpr std::array<int, 4> VoiceLedLefts{625, 691, 755, 821};

// The one grey value fills three arguments of the button's Constructor. The funct number is what
// tells the buttons' actions apart.
std::shared_ptr<ButtonClass_V> button(int left, int top, int width, int height, const QString &caption, int textSize,
                                      int altColour, int grey, int funct, bool visible)
{
    auto made = std::make_shared<ButtonClass_V>();
    made->Constructor(left, top, width, height, caption, textSize, Amber, altColour, grey, grey, grey, funct, visible);
    return made;
}

// The width of the widest of the texts in a label's font.
int widestText(const QStringList &texts, int textSize, bool bold)
{
    // Measured at the unscaled text size, so the result is in panel units like the other label
    // sizes.
    const QFontMetrics metrics(Skin::font(QStringLiteral("Arial"), textSize, bold));
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// A label at least as wide as its caption: a repaint of its area clears and
// draws the whole text.
std::shared_ptr<LabelClass_V> label(int left, int top, int width, int height, const QString &caption, int textSize,
                                    int colour, bool bold, bool visible)
{
    auto made = std::make_shared<LabelClass_V>();
    width = std::max(width, widestText({caption}, textSize, bold));
    made->Constructor(left, top, width, height, caption, textSize, colour, White, false, bold, visible);
    return made;
}

// The split point's note label: as wide as the widest note it can show.
std::shared_ptr<LabelClass_V> splitNoteLabel()
{
    constexpr int TextSize = 12;
    QStringList notes;
    // The stored split value runs from 0 to 127 and is shown 24 notes higher: value 36 is named as
    // note 60.
    for (int value = 0; value < 128; ++value)
        notes << Key_Piano_Module::noteName(value + 24);
    return label(821, 107, widestText(notes, TextSize, true), 14, QStringLiteral("C#2"), TextSize, White, true, true);
}

std::shared_ptr<LedClass_V> led(int left, int top, int width, int height, bool visible)
{
    auto made = std::make_shared<LedClass_V>();
    made->Constructor(left, top, width, height, visible);
    return made;
}

// Turns a voice base into its number: 512 gives (512 - 256) / 256 = 1, so "V-1", and 1280 gives
// "V-4".
QString voiceCaption(int layerID)
{
    return QStringLiteral("V-") + QString::number((layerID - 256) / 256);
}

} // namespace

Voice_Class::Voice_Class(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the widget before a paint, so PaintMe has to cover the whole dirty area
    // itself. The static layer or the black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Voice_Class::~Voice_Class() = default;

// A value outside 0 to 23 gives an empty caption instead of reading past the label table.
QString Voice_Class::categoryCaption(int value)
{
    return value >= 0 && value < 24 ? RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(value)]) : QString();
}

// The lookup uses the row alone, not the layer, so panels built on the same row, such as PEA 0,
// CEA 0 and MEA 0, work on the same controls. The result can be null and callers check it.
KvrCon *Voice_Class::control(int offset) const
{
    return Par_Module::panelControl(VoiceNo, offset);
}

// ------------------------------------------------------------ construction

void Voice_Class::makeCommonButtons()
{
    TBarL[4] = button(918, 53, 67, 18, QStringLiteral("Sequencer"), 11, PaleAmber, Grey, SwitchPage, true);
    TBarL[5] = button(1028, 329, 95, 18, QStringLiteral("Assign Params"), 11, Amber, Grey, PushItOff, true);
}

// The button offers the layer that is not shown, while the big letter names the one that is. After
// a SetMe the letter sits at 50 instead of 48.
void Voice_Class::makeLayerHead(bool afterConstruction)
{
    const bool a = L_ID == 0;
    TBarL[0] = button(606, 83, 60, 18, a ? QStringLiteral("Layer B") : QStringLiteral("Layer A"), 11, 0, Grey,
                      a ? SelectLayerB : SelectLayerA, true);
    StatT[0] = label(631, afterConstruction ? 50 : 48, 40, 35, a ? QStringLiteral("A") : QStringLiteral("B"), 22,
                     LetterColour, true, true);
}

void Voice_Class::makeVoiceLabels()
{
    StatT[0] = label(631, 60, 40, 35, QString(), 22, LetterColour, true, true);
    // Set after the label is made, so the caption is not measured and the label keeps its width of
    // 40.
    StatT[0]->Caption = voiceCaption(L_ID);
    StatT[1] = label(615, 132, 52, 13, QStringLiteral("Sync Adjust:"), 11, White, false, true);
}

// The two unnamed numbers are ignored: the panel stays where the widget already is. Painting and
// Initialize_V use the parts without null checks, so a kind of panel that has no use for a slot
// still gets an invisible object there.
void Voice_Class::ConstructorX(int index, float scale, int layerID, int, int, int width, int height)
{
    VoiceNo = index;
    ScaleWN = scale;
    L_ID = layerID;
    for (int i = 0; i < 3; ++i) {
        auto envelope = std::make_unique<EnvClassV>();
        envelope->E_Open();
        envelope->TypeX = i;
        envelope->LayerID = L_ID;
        EnvC[static_cast<size_t>(i)] = std::move(envelope);
    }
    makeCommonButtons();
    TBarL[6] = button(606, 63, 18, 18, QString(), 0, 0, Grey, ToggleView, true);
    StatT[4] = label(1017, 176, 60, 16, QStringLiteral("PUSH IT!"), 12, White, true, true);
    if (layerPanel()) {
        LCD_M = std::make_unique<LCDClass_V>(674, 60, 188, 41, 0, true);
        Zones = std::make_shared<ZoneKeyClass_V>();
        Zones->Constructor(599, 141, 269, 28, true);
        makeLayerHead(false);
        for (int i = 1; i <= 3; ++i)
            TBarL[static_cast<size_t>(i)] = button(0, 0, 1, 1, QString(), 0, 0, 0, 0, false);
        StatT[1] = label(599, 106, 52, 13, QStringLiteral("Sync Adj."), 11, White, false, true);
        StatT[2] = splitNoteLabel();
        StatT[3] = label(599, 127, 52, 13, QStringLiteral("Split Point:"), 11, White, false, true);
        SLed[0] = led(656, 107, 20, 11, true);
        for (size_t i = 1; i < 4; ++i)
            SLed[i] = led(0, 0, 0, 0, false);
        ParS = std::make_shared<ParaLedClass_V>();
        ParS->Constructor(732, 107, 85, 36, true);
    } else {
        // Only the voice 1 panel gets the tall display with room for the combo's names. SetMe does
        // not make the display again, so CEA 0 keeps it when turned to another voice.
        if (layerID == Voice1)
            LCD_M = std::make_unique<LCDClass_V>(674, 60, 188, 41, 0, true);
        else
            LCD_M = std::make_unique<LCDClass_V>(674, 72, 188, 19, 1, true);
        for (size_t i = 0; i < 4; ++i)
            TBarL[i] = button(VoiceButtonLefts[i], 110, 60, 18, QStringLiteral("Voice %1").arg(i + 1), 11, 0, Grey,
                              SelectVoice1 + static_cast<int>(i), true);
        StatT[0] = label(631, 60, 40, 35, QString(), 22, LetterColour, true, true);
        StatT[0]->Caption = voiceCaption(L_ID);
        // Voice panels carry the view button 10 units lower than the place it was made at above.
        TBarL[6]->TOP = 73;
        for (size_t i = 0; i < 4; ++i)
            SLed[i] = led(VoiceLedLefts[i], 147, 20, 11, true);
        StatT[1] = label(615, 132, 52, 13, QStringLiteral("Sync Adjust:"), 11, White, false, true);
        StatT[2] = label(0, 0, 0, 0, QString(), 0, White, false, false);
        StatT[3] = label(0, 0, 0, 0, QString(), 0, White, false, false);
        ParS = std::make_shared<ParaLedClass_V>();
        ParS->Constructor(0, 0, 0, 0, false);
        Zones = std::make_shared<ZoneKeyClass_V>();
        Zones->Constructor(0, 0, 0, 0, false);
    }
    // The size given is the unscaled one; setBounds applies the scale. At 0.4 a width of 1148
    // becomes about 459.
    setBounds(x(), y(), width, height);
    Initialize_V();
}

// Only the common buttons, the big letter and, on voice panels, the sync label are made anew. The
// display, LEDs and zone keys stay as ConstructorX made them, so a layer panel must stay a layer
// panel and a voice panel a voice panel. No record is shown here; the new layer's values need a
// Disp_Voice call.
void Voice_Class::SetMe(int index, int layerID, bool compact)
{
    VoiceNo = index;
    L_ID = layerID;
    for (auto &envelope : EnvC)
        envelope->LayerID = L_ID;
    // Replacing a button that a click is being handled on is safe: the mouse
    // handling holds its own reference until the handler is done.
    makeCommonButtons();
    if (layerPanel())
        makeLayerHead(true);
    else
        makeVoiceLabels();
    Change_VH(compact);
}

// Scales the size only; left and top are taken as parent coordinates.
void Voice_Class::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, DrawnScale::scaled(width, ScaleWN), DrawnScale::scaled(height, ScaleWN));
}

void Voice_Class::HideMe()
{
    setVisible(false);
    move(ParkedPanelLeft, y());
    // A hidden panel keeps no picture.
    staticLayer_.reset();
}

// ------------------------------------------------------------ layouts

void Voice_Class::Change_VH(bool compact)
{
    // Set before the layout runs, since the painting and the static layer's key depend on it.
    H_O_R = compact;
    // Keeps paintEvent from drawing a half finished layout, as the resize below can bring a paint.
    // It is cleared before the final update, which then draws the whole panel.
    DoNot = true;
    if (!compact) {
        setBounds(x(), y(), Par_Module::FullPanelSize.width(), Par_Module::FullPanelSize.height());
        Initialize_V();
    } else {
        setBounds(x(), y(), Par_Module::StripSize.width(), Par_Module::StripSize.height());
        Initialize_H();
    }
    applyVisibility(compact);
    DoNot = false;
    update();
}

void Voice_Class::Initialize_V()
{
    Par_Module::InitializeParametersT4V(VoiceNo);
    TBarL[6]->Set_Picture(Skin::ButArrBlueDn());
    for (size_t i = 0; i < 3; ++i) {
        EnvC[i]->Left = EnvelopesFull[i].x();
        EnvC[i]->Top = EnvelopesFull[i].y();
    }
    TBarL[5]->Visible = true;
    StatT[4]->Visible = true;
    StatT[4]->Caption = QStringLiteral("PUSH IT!");
    TBarL_Caption(5, QStringLiteral("Assign Params"));
    // The full view starts in the push-it state: offsets 111 to 114 are off the panel, as after
    // PushItMode(true).
    for (int offset = 111; offset <= 114; ++offset)
        if (KvrCon *c = control(offset))
            Par_Module::park(*c);
    // The layer B panel has no assign button, so it cannot leave the push-it state by a click on
    // it.
    if (L_ID == 0)
        TBarL[5]->Visible = true;
    else if (L_ID == LayerB)
        TBarL[5]->Visible = false;
}

void Voice_Class::Initialize_H()
{
    Par_Module::InitializeParametersT4H(VoiceNo);
    TBarL[6]->Set_Picture(Skin::ButArrBlueRt());
    for (size_t i = 0; i < 3; ++i) {
        EnvC[i]->Left = EnvelopesStrip[i].x();
        EnvC[i]->Top = EnvelopesStrip[i].y();
    }
    // In the strip, only layer B has offsets 111 to 114 parked here.
    if (L_ID == LayerB)
        for (int offset = 111; offset <= 114; ++offset)
            if (KvrCon *c = control(offset))
                Par_Module::park(*c);
}

// In the full view, everything touched here is shown. In the strip, the layer A and voice 1 panels
// keep the view button, and the others lose the parts named for their kind. An L_ID that is not 0,
// layer B or voice 1 counts as V24.
void Voice_Class::applyVisibility(bool compact)
{
    enum Kind { A, B, V1, V24 };
    const Kind kind = L_ID == 0 ? A : L_ID == LayerB ? B : L_ID == Voice1 ? V1 : V24;
    const bool shown = !compact;
    TBarL[6]->Visible = shown || kind == A || kind == V1;
    TBarL[0]->Visible = shown;
    if (kind == V1 || kind == V24)
        for (size_t i = 1; i <= 3; ++i)
            TBarL[i]->Visible = shown;
    if (kind == B) {
        LCD_M->Visible = shown;
        ParS->Visible = shown;
        StatT[2]->Visible = shown;
    }
    if (kind == B || kind == V24)
        SLed[0]->Visible = shown;
    if (kind == V24)
        for (size_t i = 1; i <= 3; ++i)
            SLed[i]->Visible = shown;
    if (kind != A)
        StatT[1]->Visible = shown || kind == V1;
}

// An index outside 0 to 3 is ignored. PaintMe copies SyncV into the LEDs at each paint, so a state
// that is not also in SyncV lasts only until the next one.
void Voice_Class::SyncLed(int index, bool on)
{
    if (index < 0 || index > 3)
        return;
    SLed[static_cast<size_t>(index)]->SetValue(on, *this);
}

// ------------------------------------------------------------ push-it and assign

void Voice_Class::PushItMode(bool on)
{
    // Controls brought home return to their own bounds, the others are parked off the panel.
    // Offsets 111 to 114 and 96 to 98 take turns: with on true the second group is home, with on
    // false the first.
    const auto place = [this](int first, int last, bool home) {
        for (int offset = first; offset <= last; ++offset)
            if (KvrCon *c = control(offset)) {
                if (home)
                    c->ChBoundsR();
                else
                    Par_Module::park(*c);
            }
    };
    place(111, 114, !on);
    place(96, 98, on);
    StatT[4]->Caption = on ? QStringLiteral("PUSH IT!") : QStringLiteral("ASSIGN");
    TBarL_Caption(5, on ? QStringLiteral("Assign Params") : QStringLiteral("PUSH IT!"));
    // The button's action is always the opposite of the current state, so each click swaps the two
    // groups back.
    TBarL[5]->FUNCT = on ? PushItOff : PushItOn;
    repaintArea(PushItBox);
}

void Voice_Class::TBarL_Caption(int index, const QString &caption)
{
    ButtonClass_V &b = *TBarL[static_cast<size_t>(index)];
    b.Caption(caption);
    TBarL_Paint(index);
}

// ------------------------------------------------------------ painting

void Voice_Class::repaintArea(const QRect &unscaledArea)
{
    // While Disp_Voice sets a whole record, the single requests are dropped; its one update at the
    // end covers them.
    if (composing_)
        return;
    // One extra pixel on each side takes in edges that scaling moves across a pixel border.
    update(DrawnScale::scaledRect(unscaledArea, ScaleWN).adjusted(-1, -1, 1, 1));
}

void Voice_Class::TBarL_Paint(int index)
{
    const ButtonClass_V &b = *TBarL[static_cast<size_t>(index)];
    if (b.Visible)
        repaintArea(buttonArea(b));
}

void Voice_Class::ClearBackG(int, int, int, int)
{
    // Every repaint draws the background under a label first, so the old
    // caption is gone with it.
}

void Voice_Class::paintEvent(QPaintEvent *event)
{
    // Until ConstructorX has run there are no parts to draw, which the empty first envelope shows.
    if (isHidden() || DoNot || !EnvC[0])
        return;
    QPainter g(this);
    PaintMe(g, event->rect());
}

void Voice_Class::PaintMe(QPainter &g)
{
    PaintMe(g, rect());
}

namespace {

// The labels whose texts stand still for a layout: they are drawn into the
// static layer. The big letter and the split note are drawn at each paint.
constexpr std::array<size_t, 3> FixedLabels{1, 3, 4};

// The static layers in use or made last, by their key. The ones no panel
// holds go first when there are more than a few.
std::map<size_t, std::shared_ptr<const QImage>> &staticLayers()
{
    // One store for all panels, so two panels with the same look use the same picture.
    static std::map<size_t, std::shared_ptr<const QImage>> layers;
    return layers;
}

// A soft limit: pictures still held by a panel are not dropped, so there can be more than this
// many.
constexpr size_t KeptStaticLayers = 4;

} // namespace

// The key must take in whatever changes the output of paintStatic. A new dependency there has to
// be added here too, or panels go on showing an outdated picture. The scale enters in thousandths,
// 0.4 as 400.
size_t Voice_Class::staticLayerKey() const
{
    size_t key = qHashMulti(0, H_O_R, width(), height(), qRound(ScaleWN * 1000.0f), !H_O_R || L_ID == 0 || L_ID == Voice1);
    key = qHashMulti(key, ParS->Visible, ParS->Left, ParS->Top);
    for (const size_t i : FixedLabels) {
        const LabelClass_V &l = *StatT[i];
        if (l.Visible)
            key = qHashMulti(key, i, l.Left, l.Top, l.Width, l.Height, l.Caption, l.TextSize, l.TextColor, l.Bold);
    }
    for (int i = 0; i < ControlCount; ++i) {
        const KvrCon *c = control(i);
        // Parked controls stay out, so a push-it switch gives another key and with it another
        // picture.
        if (c && c->Visible && !Par_Module::isParked(*c))
            key = qHashMulti(key, i, c->Left, c->Top, c->width, c->Height, c->Caption, c->CapLeft, c->CntType);
    }
    return key;
}

// The background goes first, as the rest is drawn over it. The logo's condition is the same one
// the key uses; both must change together.
void Voice_Class::paintStatic(QPainter &g) const
{
    Par_Module::paintPanelBackground(g, H_O_R, ScaleWN);
    if (!H_O_R || L_ID == 0 || L_ID == Voice1)
        g.drawImage(LogoPlace, Skin::Rodev());
    for (int i = 0; i < ControlCount; ++i)
        if (const KvrCon *c = control(i); c && !Par_Module::isParked(*c))
            c->ImageCaption(g, ScaleWN);
    for (const size_t i : FixedLabels)
        StatT[i]->Paint(g, ScaleWN);
    ParS->Caption(g, ScaleWN);
}

QImage Voice_Class::makeStaticLayer() const
{
    // The widget's size is already scaled, so the picture matches the screen pixel for pixel and
    // is copied without stretching.
    QImage layer(size(), QImage::Format_RGB32);
    layer.fill(Qt::black);
    QPainter g(&layer);
    paintStatic(g);
    return layer;
}

// Finds a picture but never makes one, and returns null when there is none. The key is worked out
// afresh each time, so a changed caption or layout needs no separate reset of the old picture.
const QImage *Voice_Class::madeStaticLayer()
{
    const size_t key = staticLayerKey();
    if (staticLayer_ && key == staticLayerKey_)
        return staticLayer_.get();
    auto &layers = staticLayers();
    auto found = layers.find(key);
    if (found == layers.end())
        return nullptr;
    staticLayer_ = found->second;
    staticLayerKey_ = key;
    return staticLayer_.get();
}

const QImage &Voice_Class::staticLayer()
{
    if (const QImage *made = madeStaticLayer())
        return *made;
    const size_t key = staticLayerKey();
    auto &layers = staticLayers();
    // A use count of 1 means that only the store holds the picture. Such pictures go until fewer
    // than four remain; if all four are held by panels, none goes and the store grows to five.
    // This panel's previous picture still counts as held here.
    for (auto it = layers.begin(); it != layers.end() && layers.size() >= KeptStaticLayers;)
        it = it->second.use_count() == 1 ? layers.erase(it) : std::next(it);
    staticLayer_ = layers.emplace(key, std::make_shared<const QImage>(makeStaticLayer())).first->second;
    staticLayerKey_ = key;
    return *staticLayer_;
}

void Voice_Class::PaintMe(QPainter &g, const QRect &dirty)
{
    // Only what meets the area to repaint is drawn: one control's refresh
    // repaints that control over its piece of the static layer. A control may
    // draw a pixel or two past its bounds.
    const auto meets = [&](const QRect &unscaled) {
        // Grown by three pixels on each side, more than the overdraw named above, so a neighbour
        // that reaches into the dirty area is redrawn as well.
        return DrawnScale::scaledRect(unscaled, ScaleWN).adjusted(-3, -3, 3, 3).intersects(dirty);
    };

    // The link LEDs show the link flags as they are now, whatever changed
    // them (a click, the editor's link command, a mode switch clearing them).
    for (size_t i = 0; i < SLed.size(); ++i)
        SLed[i]->mValue = Program_Module::SyncV[i];

    // The background, the logo, the captions and the fixed texts, then what
    // changes with the sound. A whole paint with no picture of them at hand
    // (the first paint of a look) draws them straight, so that it touches no
    // more memory than the window shows; their picture, which later repaints
    // of single controls copy from, is made once the paint is on the screen.
    const QRect whole(QPoint(0, 0), size());
    if (!madeStaticLayer() && dirty.contains(whole)) {
        g.fillRect(whole, Qt::black);
        paintStatic(g);
        // The flag keeps several whole paints in a row from queueing the work more than once. The
        // timer is bound to this panel and does not fire after its deletion, and a panel hidden in
        // the meantime makes no picture.
        if (!staticLayerDue_) {
            staticLayerDue_ = true;
            QTimer::singleShot(0, this, [this] {
                staticLayerDue_ = false;
                if (!isHidden())
                    staticLayer();
            });
        }
    } else {
        // A partial repaint needs the picture now, so it is made on the spot if it is not there
        // yet.
        const QImage &layer = staticLayer();
        const QRect layerPart = dirty.intersected(layer.rect());
        if (!layerPart.isEmpty())
            g.drawImage(layerPart.topLeft(), layer, layerPart);
    }
    if (meets({LCD_M->Left, LCD_M->Top, LCD_M->Width, LCD_M->Height}))
        LCD_M->Paint(g, ScaleWN);
    // Painter changes made while the control values are drawn end at the restore and do not reach
    // the envelopes and buttons.
    g.save();
    for (int i = 0; i < ControlCount; ++i)
        if (const KvrCon *c = control(i); c && meets(c->bounds()))
            c->ImageValue(g, ScaleWN);
    g.restore();
    for (const auto &envelope : EnvC)
        if (meets(envelope->area().united({envelope->Left, envelope->Top, EnvClassV::HitWidth, EnvClassV::HitHeight})))
            envelope->ParEnvel(g, ScaleWN);
    for (size_t i = 0; i < TBarL.size(); ++i) {
        ButtonClass_V &b = *TBarL[i];
        if (!meets(buttonArea(b)))
            continue;
        // The pressed look comes from pressedButton_ at paint time, so a press or release needs a
        // repaint of the button to show.
        if (static_cast<int>(i) == pressedButton_ && b.Visible)
            b.PicDn(g, ScaleWN);
        else
            b.Paint(g, ScaleWN);
    }
    // The big letter and the split note, the two labels left out of the static layer.
    for (const size_t i : {size_t{0}, size_t{2}})
        if (meets(StatT[i]->area()))
            StatT[i]->Paint(g, ScaleWN);
    for (const auto &l : SLed)
        if (meets(l->drawnArea()))
            l->Paint(g, ScaleWN);
    if (meets(Zones->area()))
        Zones->Paint(g, ScaleWN);
    if (ParS->Visible && meets(ParS->ledsArea()))
        ParS->Leds(g, ScaleWN);
}

// Goes around the checks of paintEvent, so it also draws a hidden panel, but ConstructorX must
// have run first.
QImage Voice_Class::rendered()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter g(&image);
    PaintMe(g);
    return image;
}

// ------------------------------------------------------------ record display

void Voice_Class::Disp_Voice(int chanx, const QByteArray &data)
{
    // The part is stored even for a hidden panel, so that Disp_Param then accepts that part's
    // changes.
    CHANX = chanx;
    for (auto &envelope : EnvC)
        envelope->VoiceX = chanx;
    // The controls belong to the row, so a hidden panel's bytes would overwrite what a visible
    // panel on the same row shows.
    if (isHidden())
        return;
    composing_ = true;
    // Shorter data sets only the offsets it has; the remaining controls keep their values.
    const int count = std::min<int>(ControlCount, static_cast<int>(data.size()));
    for (int offset = 0; offset < count; ++offset)
        Layer_Disp(offset, static_cast<unsigned char>(data.at(offset)), L_ID);
    composing_ = false;
    update();
}

void Voice_Class::ParV_SetValue(int offset, int value)
{
    KvrCon *c = control(offset);
    // Repaints only when the control's SetValue returns true.
    if (c && c->SetValue(value))
        repaintArea(c->bounds());
}

// Returns false for the split point, the mode and offsets outside the controls, which leaves them
// to the caller. Otherwise it returns true, even if the row has no control at that offset.
bool Voice_Class::showControlOrEnvelope(int offset, int value)
{
    if (offset == SplitPoint || offset == LayerMode || offset < 0 || offset >= ControlCount)
        return false;
    ParV_SetValue(offset, value);
    for (auto &envelope : EnvC)
        if (envelope->showsOffset(offset))
            envelope->DrawEnvSnd(offset, *this);
    return true;
}

void Voice_Class::Layer_Disp(int offset, int value, int layerID)
{
    showControlOrEnvelope(offset, value);
    // On a combo voice, offsets 99 and 100 have no display, so they end here.
    if (layerID != 0 && layerID != LayerB)
        return;
    if (offset != SplitPoint && offset != LayerMode)
        return;
    // The split point and the A/B mode belong to the whole program and are
    // kept in layer A: the layer-B panel shows layer A's bytes too.
    if (layerID == LayerB) {
        const int stored = EditBufferBytes::storedByte(CHANX, 0, offset);
        // A negative result means there is no stored byte; the value passed in is then kept.
        if (stored >= 0)
            value = stored;
    }
    if (offset == SplitPoint) {
        // Layer A's zone runs from 0 up to the split value and layer B's from there to 127. A
        // value of 36 gives 0 to 36 and 36 to 127, so both include the split key.
        StatT_Caption(2, Key_Piano_Module::noteName(value + 24));
        if (layerID == 0)
            Zones->Set_KeyZone(0, value, *this);
        else
            Zones->Set_KeyZone(value, 127, *this);
    } else {
        ParS->SetValue(value, *this);
    }
}

void Voice_Class::StatT_Caption(int index, const QString &caption)
{
    LabelClass_V &l = *StatT[static_cast<size_t>(index)];
    l.Caption = caption;
    if (l.Visible) {
        ClearBackG(l.Left, l.Top, l.Width, l.Height);
        repaintArea(l.area());
    }
}

// Takes a full parameter number and shows it only if it belongs to this panel's part and layer.
// For voice 2, with base 768, the numbers 768 to 1023 pass, and 773 becomes offset 5.
void Voice_Class::Disp_Param(int parameter, int value, int chanx)
{
    if (chanx != CHANX)
        return;
    if (L_ID == 0) {
        // Layer B's numbers start at 200, inside the 255 span tested further down. Without this
        // limit number 205 would count as offset 205 of layer A.
        if (parameter > 199)
            return;
    } else if (L_ID == LayerB) {
        if (parameter > 399)
            return;
        if (parameter < LayerB) {
            // Layer A's program-wide bytes, which the layer-B panel shows too.
            if (parameter == SplitPoint) {
                StatT_Caption(2, Key_Piano_Module::noteName(value + 24));
                Zones->Set_KeyZone(value, 127, *this);
            } else if (parameter == LayerMode) {
                ParS->SetValue(value, *this);
            }
            return;
        }
        // Layer B's own bytes 299 and 300 are not shown, since the panel shows layer A's split
        // point and mode instead.
        if (parameter == LayerB + SplitPoint || parameter == LayerB + LayerMode)
            return;
    }
    if (parameter < L_ID || parameter > L_ID + 255)
        return;
    const int offset = parameter - L_ID;
    if (showControlOrEnvelope(offset, value))
        return;
    // Reached only for offsets that showControlOrEnvelope refused. On a voice panel the split
    // point and mode change nothing.
    if (offset == SplitPoint) {
        if (L_ID == 0) {
            StatT_Caption(2, Key_Piano_Module::noteName(value + 24));
            Zones->Set_KeyZone(0, value, *this);
        }
    } else if (offset == LayerMode) {
        if (L_ID == 0)
            ParS->SetValue(value, *this);
    } else if (offset == Category) {
        // Only layer A and voice 1 show a category; the same offset on another layer or voice is
        // ignored.
        if (L_ID == 0 || L_ID == Voice1)
            LCD_M_Set_Names(QStringLiteral("*"), QStringLiteral("*"), categoryCaption(value));
    }
}

// The three setters change the display's text first and then ask for its area, so the paint that
// follows draws the new text.
void Voice_Class::LCD_M_Set_Cat(const QString &category)
{
    LCD_M->Set_Cat(category);
    repaintArea({LCD_M->Left, LCD_M->Top, LCD_M->Width, LCD_M->Height});
}

void Voice_Class::LCD_M_Set_Prg(const QString &name)
{
    LCD_M->Set_Prg(name);
    repaintArea({LCD_M->Left, LCD_M->Top, LCD_M->Width, LCD_M->Height});
}

void Voice_Class::LCD_M_Set_Names(const QString &bankAndNumber, const QString &name, const QString &category)
{
    LCD_M->Set_Names(bankAndNumber, name, category);
    repaintArea({LCD_M->Left, LCD_M->Top, LCD_M->Width, LCD_M->Height});
}
