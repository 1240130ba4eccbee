/*
 * Edits the 16 steps of one track in a window of its own, by slider, on-screen keyboard, received
 * notes or transposing. Every such change ends in ChangeStepVal, which updates the stored value,
 * the lit key, the step's button, number and slider, selects the step and writes it to the
 * sequence. ShowMe loads a track through the same method with GO_NOT set, which turns off both the
 * limit and the write. Cur_Pos is the step that keys and notes go to, and transp the octave at
 * which the on-screen keyboard begins.
 */
#include "SeqEdit.h"

#include "DrawnText.h"
#include "LittleArrows.h"

#include "controls/GrandPiano_Class.h"
#include "core/Catalogue.h"
#include "core/SequencerSteps.h"
#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <memory>

namespace {

using DrawnText::rgb;

SingleWindow<SeqEdit> instance;

// The steps stand in groups of four: 45 pixels from one to the next, 52 between groups.
constexpr int Lefts[16] = {67, 112, 157, 202, 254, 299, 344, 389, 441, 486, 531, 576, 628, 673, 718, 763};
// The full scale of a step byte, wider than the plain values so that reset and rest fit as well.
// It is not Seq_Module::HighestValue.
constexpr int HighestValue = 127;
constexpr int Background = 0x2E3335;

// A drawn part of the window: it paints through `paint` and hands presses
// and releases to its handlers.
class DrawnCanvas : public QWidget
{
public:
    using Paint = std::function<void(QPainter &, const QWidget &)>;
    using Mouse = std::function<void()>;

    DrawnCanvas(QWidget *parent, QRect at, Paint paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setGeometry(at);
    }
    Mouse pressed;
    Mouse released;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Called without a test, so a canvas must be given a paint function; the two mouse
        // handlers may stay empty.
        m_paint(p, *this);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (pressed && event->button() == Qt::LeftButton)
            pressed();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, so a sunk bar is raised again.
        if (released)
            released();
    }

private:
    Paint m_paint;
};

// The bar beside the keyboard: four lines, raised or (pressed) sunk.
void bevelledBar(QPainter &p, int w, int h, bool sunk)
{
    const QColor light(128, 128, 128);
    const QColor dark(0, 0, 0);
    p.setPen(sunk ? dark : light);
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, 0, 0, h);
    p.setPen(sunk ? light : dark);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w, h - 1);
}

} // namespace

// Read once, in the constructor, so it must be set before the window is made. Left empty, the
// window shows a plain rectangle in the keyboard's place.
std::function<SeqEdit::HostedKeyboard(SeqEdit &)> SeqEdit::makeKeyboard;

SeqEdit::HostedKeyboard SeqEdit::pianoKeyboard(SeqEdit &window)
{
    // Made without a parent; the constructor gives it the window as parent, which then owns it.
    // The returned function keeps the bare pointer, so it must not be called after the window is
    // gone.
    auto *keys = new GrandPiano_Class;
    keys->setObjectName(QStringLiteral("GrandP"));
    keys->DragMe = false;
    keys->Backcolor = QColor(41, 41, 41);
    QObject::connect(keys, &GrandPiano_Class::Key_ON, &window, &SeqEdit::GrandP_Key_ON);
    QObject::connect(keys, &GrandPiano_Class::Key_OFF, &window, &SeqEdit::GrandP_Key_OFF);
    return {keys, [keys](int key, bool lit) {
                if (lit)
                    keys->PaintKeyDN(key);
                else
                    keys->PaintKeyUP(key);
            }};
}

void SeqEdit::hostPianoKeyboard()
{
    makeKeyboard = pianoKeyboard;
}

SeqEdit *SeqEdit::accessor()
{
    return instance.get([] { return new SeqEdit; }, [](SeqEdit &window) { window.show(); });
}

SeqEdit *SeqEdit::current()
{
    return instance;
}

SeqEdit::SeqEdit()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    // Closing destroys the window, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Edit"));
    setFixedSize(870, 433);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, rgb(Background));
    setPalette(palette);
    setAutoFillBackground(true);

    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<size_t>(i);
        auto *slider = new QSlider(Qt::Vertical, this);
        slider->setGeometry(Lefts[i], 21, 32, 153);
        // The slider holds the step's value: the highest value stands at the
        // top (its position 0).
        slider->setRange(0, HighestValue);
        slider->setValue(0);
        slider->setTracking(true);
        slider->setPageStep(24);
        slider->setSingleStep(1);
        connect(slider, &QSlider::valueChanged, this, [this, i](int value) { slid_ValueChanged(i, value); });
        // Qt raises this after the slider's position has moved but before its value follows, which
        // lets slid_ActionTriggered still change where the slider lands.
        connect(slider, &QSlider::actionTriggered, this, [this, i](int action) { slid_ActionTriggered(i, action); });
        Slid[k] = slider;

        auto *button = new DrawnCanvas(this, {Lefts[i], 186, 40, 19},
                                       [this, i](QPainter &p, const QWidget &) { drawStepButton(p, i); });
        // Pressing a step's button only selects the step; its value stays as it is.
        button->pressed = [this, i] { ChangeStepNo(i); };
        ButS[k] = button;
        ButN[k] = new DrawnCanvas(this, {Lefts[i], 206, 40, 19}, [this, i](QPainter &p, const QWidget &) {
            DrawnText::draw(p, 10, 14, 10, 0xFFFFFF, QString::number(StepVal[static_cast<size_t>(i)]));
        });
    }

    auto octaveLabels = [this](bool names) {
        return [this, names](QPainter &p, const QWidget &) {
            for (int i = 0; i < 7; ++i) {
                // One label per octave. With transp 2 they read 24, 36 and so on up to 96. transp
                // is read at each paint, so a repaint is all that a shift needs.
                const int note = 12 * (transp + i);
                DrawnText::draw(p, 20 + 125 * i, 10, 12, 0xFFFFFF, names ? Key_Piano_Module::noteName(note) : QString::number(note));
            }
        };
    };
    KBar = new DrawnCanvas(this, {33, 234, 802, 16}, octaveLabels(true));
    NBar = new DrawnCanvas(this, {33, 343, 802, 16}, octaveLabels(false));

    const QRect keyboardPlace{57, 250, 754, 92};
    HostedKeyboard keyboard = makeKeyboard ? makeKeyboard(*this) : HostedKeyboard{};
    if (keyboard.widget) {
        keyboard.widget->setParent(this);
        keyboard.widget->setGeometry(keyboardPlace);
        GrandP = keyboard.widget;
        m_lightKey = std::move(keyboard.light);
    } else {
        GrandP = new DrawnCanvas(this, keyboardPlace,
                                 [](QPainter &p, const QWidget &w) { p.fillRect(w.rect(), QColor(41, 41, 41)); });
    }

    for (int i = 0; i < 2; ++i) {
        // The bar's look follows its pressed state.
        auto sunk = std::make_shared<bool>(false);
        // The flag is shared by the bar's paint, press and release functions and lives as long as
        // they do. The left bar shifts the keyboard an octave down, the right one up.
        auto *bar = new DrawnCanvas(this, {i == 0 ? 33 : 815, 252, 20, 90},
                                    [sunk](QPainter &p, const QWidget &w) { bevelledBar(p, w.width(), w.height(), *sunk); });
        bar->pressed = [this, bar, sunk, i] {
            *sunk = true;
            bar->update();
            ChangeTrans(i == 0 ? -1 : 1);
        };
        bar->released = [bar, sunk] {
            *sunk = false;
            bar->update();
        };
        ButO[static_cast<size_t>(i)] = bar;
    }

    TransS = new LittleArrows(this);
    TransS->setGeometry(814, 115, 13, 23);
    TransO = new LittleArrows(this);
    TransO->setGeometry(833, 115, 13, 23);
    connect(TransS, &LittleArrows::Up, this, [this] { transpose(1); });
    connect(TransS, &LittleArrows::Down, this, [this] { transpose(-1); });
    connect(TransO, &LittleArrows::Up, this, [this] { transpose(12); });
    connect(TransO, &LittleArrows::Down, this, [this] { transpose(-12); });

    auto *offsetLabel = new DrawnCanvas(this, {33, 369, 66, 20}, [](QPainter &p, const QWidget &) {
        DrawnText::draw(p, 0, 14, 11, 0xC0C0C0, QStringLiteral("Key offset:"));
    });
    offsetLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    OfsKey = new QComboBox(this);
    OfsKey->setGeometry(99, 368, 72, 20);
    OfsKey->setFont(Skin::font(QString(), 11));
    OfsKey->addItems({QStringLiteral("-4 Oct"), QStringLiteral("-3 Oct"), QStringLiteral("-2 Oct"), QStringLiteral("-1 Oct"),
                      QStringLiteral("NONE"), QStringLiteral("+1 Oct"), QStringLiteral("+2 Oct"), QStringLiteral("+3 Oct"),
                      QStringLiteral("+4 Oct")});
    // Index 4, "NONE", is offset 0: "-4 Oct" at index 0 gives -4 and "+2 Oct" at index 6 gives 2.
    OfsKey->setCurrentIndex(KeyOffset + 4);
    connect(OfsKey, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            KeyOffset = index - 4;
    });

    AutoI = new QCheckBox(this);
    AutoI->setGeometry(42, 403, 11, 11);
    AutoI->setChecked(true);
    AutoI->setToolTip(QStringLiteral("Auto Increment"));

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(755, 397, 80, 20);
    PushButton1->setFont(Skin::font(QString(), 11));
    connect(PushButton1, &QPushButton::clicked, this, &QWidget::close);

    // Open: received notes come here until the window closes.
    m_stepEntry.reset(this);
}

SeqEdit::~SeqEdit()
{
    // Another window may hold the slot by the time this one is destroyed; its entry must stay.
    if (instance == this)
        instance = nullptr;
}

void SeqEdit::closeEvent(QCloseEvent *event)
{
    // Qt deletes a closed window only later, from the event loop, so the received notes are given
    // up here and not left to the destructor.
    m_stepEntry.reset();
    QWidget::closeEvent(event);
}

int SeqEdit::stepTop(int step) const
{
    // From a step of the shown track to its place among all 64: step 5 of track 2 is 37.
    return Seq_Module::stepTop(16 * SeqN + step);
}

void SeqEdit::ShowMe(int base, int track)
{
    // While this is set, ChangeStepVal takes stored values as they are and writes nothing back. It
    // must be cleared again before the user can edit.
    GO_NOT = true;
    L_ID = base;
    SeqN = std::clamp(track, 0, 3);
    for (int i = 0; i < 16; ++i) {
        // A track's slider reaches its highest value only.
        QSlider *slider = Slid[static_cast<size_t>(i)];
        // Lowering the maximum can push the slider's value down, and that must not come back as a
        // change of the step.
        const QSignalBlocker quiet(slider);
        slider->setMaximum(stepTop(i));
    }
    // With any other base no step is loaded and the values shown before remain. A negative stored
    // value likewise leaves its step as it was.
    if (Seq_Module::isLayerBase(base)) {
        for (int i = 0; i < 16; ++i) {
            const int value = Seq_Module::storedStep(base, 16 * SeqN + i);
            if (value >= 0)
                ChangeStepVal(i, value);
        }
    }
    // Loading selects each step in turn, so the selection is brought back to the first one.
    ChangeStepNo(0);
    GO_NOT = false;
    showInFront(*this);
}

void SeqEdit::lightKey(int value, bool on)
{
    // Two neighbouring values share a key. With transp 3, values 120 and 121 both give 60 - 36 =
    // key 24. A value whose key lies outside the visible range lights nothing.
    const int key = value / 2 - 12 * transp;
    if (value < 0 || value > HighestValue || key < 0 || key >= KeyboardKeys)
        return;
    setKeyLight(key, on);
}

void SeqEdit::setKeyLight(int key, bool on)
{
    // The window keeps its own record, so keyLit and ChangeTrans work without asking the keyboard,
    // also when the plain rectangle stands in for it.
    m_lit[static_cast<size_t>(key)] = on;
    if (m_lightKey)
        m_lightKey(key, on);
    GrandP->update();
}

bool SeqEdit::keyLit(int key) const
{
    return key >= 0 && key < KeyboardKeys && m_lit[static_cast<size_t>(key)];
}

void SeqEdit::ChangeStepVal(int step, int value)
{
    if (step < 0 || step > 15 || value < 0)
        return;
    // What the user enters stays within the track's limits; a track is loaded
    // as it is stored, also a byte that no step should hold (a sound from the
    // synth or a file), rather than keep the value shown before.
    if (!GO_NOT && value > stepTop(step))
        return;
    const auto k = static_cast<size_t>(step);
    // The old key goes dark before the new one is lit and before StepVal is overwritten. The other
    // way round, a change from 60 to 61, both on one key, would leave that key dark.
    lightKey(StepVal[k], false);
    lightKey(value, true);
    StepVal[k] = value;
    ButS[k]->update();
    ButN[k]->update();
    {
        // Without this the slider would call back into this method. A stored value above the
        // slider's maximum is also cut off by the slider, and the signal would replace the true
        // value in StepVal with the cut one.
        const QSignalBlocker quiet(Slid[k]);
        Slid[k]->setValue(value);
    }
    ChangeStepNo(step);
    if (!GO_NOT)
        Seq_Module::writeStep(L_ID, 16 * SeqN + step, value);
}

void SeqEdit::ChangeStepNo(int step)
{
    if (step < 0 || step > 15 || step == Cur_Pos)
        return;
    const int previous = Cur_Pos;
    // Both buttons are repainted, as drawStepButton takes the pressed look from Cur_Pos: the old
    // one has to lose it.
    Cur_Pos = step;
    ButS[static_cast<size_t>(previous)]->update();
    ButS[static_cast<size_t>(step)]->update();
}

void SeqEdit::IncrementSteps()
{
    if (!AutoI->isChecked())
        return;
    // After the last step, entry goes on at the first.
    ChangeStepNo(Cur_Pos == 15 ? 0 : Cur_Pos + 1);
}

void SeqEdit::ChangeByKey(int note)
{
    // A step value is twice the note number: note 48 with an offset of +1 octave gives 2 * 60 =
    // 120. ChangeStepVal drops a result below 0 or above the step's top; the selection moves on in
    // either case when Auto Increment is checked.
    ChangeStepVal(Cur_Pos, 2 * (note + 12 * KeyOffset));
    IncrementSteps();
}

void SeqEdit::GrandP_Key_ON(int key)
{
    // The key counts from the left end of the visible keyboard: key 10 with transp 2 is note 34,
    // stored as 68. KeyOffset applies to received notes only.
    const int note = key + 12 * transp;
    if (note > HighestValue)
        return;
    ChangeStepVal(Cur_Pos, 2 * note);
    IncrementSteps();
}

void SeqEdit::GrandP_Key_OFF(int key)
{
    // The keyboard's release clears every lit key and enters nothing.
    if (key >= 0 && key < KeyboardKeys)
        m_lit[static_cast<size_t>(key)] = false;
}

void SeqEdit::slid_ValueChanged(int step, int value)
{
    // Selected first, so touching a slider selects its step even if ChangeStepVal then refuses the
    // value.
    ChangeStepNo(step);
    ChangeStepVal(step, value);
}

void SeqEdit::slid_ActionTriggered(int step, int action)
{
    // A step holding more than its track's highest value (stored from the
    // synth or a file) shows its slider at the top, where a step upwards
    // would change nothing: a step of the slider from there (a key, the
    // wheel, a click beside the handle), either way, moves into the range,
    // by as much as it asks from the value held, and sends what it lands on.
    // A drag goes where the pointer is, Home to 0.
    const auto k = static_cast<size_t>(step);
    QSlider *slider = Slid[k];
    const int top = stepTop(step);
    if (GO_NOT || slider->isSliderDown() || action == QAbstractSlider::SliderToMinimum || StepVal[k] <= top)
        return;
    // The difference between position and value is the move just asked for. With 127 held and a
    // top of 125, a page down of 24 lands on 103; a single step down gives 126, which is cut to
    // 125. That is where the slider already stands, so the value is sent by hand below.
    const int next = std::clamp(StepVal[k] + (slider->sliderPosition() - slider->value()), 0, top);
    slider->setSliderPosition(next);
    // The slider sends no value it already shows.
    if (next == slider->value())
        slid_ValueChanged(step, next);
}

void SeqEdit::ChangeTrans(int delta)
{
    // From here on key numbers mean other notes, so the old lights are cleared by key and not by
    // value, and only then is the selected step's value lit at its new place.
    transp = std::clamp(transp + delta, 0, 5);
    // The lit keys follow the shift: the selected step's value stays lit.
    for (int key = 0; key < KeyboardKeys; ++key)
        if (m_lit[static_cast<size_t>(key)])
            setKeyLight(key, false);
    lightKey(StepVal[static_cast<size_t>(Cur_Pos)], true);
    KBar->update();
    NBar->update();
}

void SeqEdit::transpose(int shift)
{
    // The whole track is judged before anything moves, so the steps shift together or not at all.
    // A single step at 125 or above blocks every upward shift, and one at 0 every downward shift.
    const auto [lowest, highest] = std::minmax_element(StepVal.begin(), StepVal.end());
    bool allowed = false;
    switch (shift) {
    case 1:
        allowed = *highest < 125;
        break;
    case -1:
        allowed = *lowest > 0;
        break;
    case 12:
        allowed = *highest + 12 < 125;
        break;
    case -12:
        allowed = *lowest > 12;
        break;
    default:
        break;
    }
    if (!allowed)
        return;
    // Each step is written on its own and becomes the selected one in passing, so the last step is
    // selected afterwards.
    for (int i = 0; i < 16; ++i)
        ChangeStepVal(i, StepVal[static_cast<size_t>(i)] + shift);
}

QString SeqEdit::stepButtonText(int step) const
{
    if (step < 0 || step > 15)
        return {};
    // Captions here are always asked for as note names, while the number below the button shows
    // the raw value.
    return Seq_Module::stepCaption(StepVal[static_cast<size_t>(step)], true);
}

void SeqEdit::drawStepButton(QPainter &g, int step) const
{
    const QWidget *button = ButS[static_cast<size_t>(step)];
    const int w = button->width();
    const int h = button->height();
    // The pressed look marks the selected step, not a held mouse button. Swapping the two edge
    // colours makes the face look sunk, and the caption moves a pixel right and down with it.
    const bool down = step == Cur_Pos;
    const QColor a = down ? rgb(0x0E4D91) : rgb(0x3D91ED);
    const QColor b = down ? rgb(0x3D91ED) : rgb(0x0E4D91);
    g.setPen(Qt::black);
    g.drawRect(0, 0, w - 2, h - 2);
    g.setPen(a);
    g.drawLine(1, 1, w - 2, 1);
    g.drawLine(1, 1, 1, h - 3);
    g.setPen(b);
    g.drawLine(w - 3, 1, w - 3, h - 3);
    g.drawLine(1, h - 3, w - 3, h - 3);
    g.fillRect(2, 2, w - 5, h - 5, down ? rgb(0x041A31) : rgb(0x07274B));
    const QString name = stepButtonText(step);
    if (down)
        DrawnText::draw(g, 10, 14, 11, 0xFFFFFF, name);
    else
        DrawnText::draw(g, 9, 13, 11, 0x04C8A6, name);
}

void SeqEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), rgb(Background));
    DrawnText::draw(p, 210, 382, 12, 0xCC941E,
         QStringLiteral("To change Sequencer Step values select a step and press keys on your keyboard controller."));
    // Numbers 10 to 16 start three pixels further left, so that two digits stand centred like one.
    for (int i = 0; i < 16; ++i)
        DrawnText::draw(p, Lefts[i] + (i < 9 ? 7 : 4), 20, 12, 0xFFFFFF, QString::number(i + 1) + QLatin1Char('.'));
    DrawnText::draw(p, 813, 105, 10, 0xFFFFFF, QStringLiteral("Xpose:"));
    // The check box has no text of its own; the caption is placed from its position, so it follows
    // if the box is moved.
    DrawnText::draw(p, AutoI->x() + 18, AutoI->y() + 8, 10, 0xFFFFFF, QStringLiteral("Auto Increment"));
}
