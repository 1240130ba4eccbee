/*
 * Runs a piano window whose mouse presses become MIDI notes and whose keys can also be lit from
 * outside. A press travels from GrandP through GrandP_Key_ON to FirePiano, and the note and
 * channel sent are kept in m_sent so that GrandP_Key_OFF can end that same note. NoteON and
 * NoteOFF only paint keys. Two strips send pitch bend and modulation, while a single slider edits
 * either velocity or octave, as Adj selects. Velocity and channel are kept outside the window, so
 * its labels are refreshed on activation. Closing hides the window unless the application is
 * quitting.
 */
#include "piano/VPiano.h"

#include "controls/GrandPiano_Class.h"
#include "controls/NoteKeys.h"
#include "controls/ParameterP.h"
#include "core/Catalogue.h"
#include "core/ViewRegistry.h"
#include "dialogs/TransWin.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiSenders.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QSlider>

using Key_Piano_Module::ControlChangeStatus;
using Key_Piano_Module::HighestNote;
using Key_Piano_Module::NoteOffStatus;
using Key_Piano_Module::NoteOnStatus;
using Key_Piano_Module::PitchBendStatus;

namespace {

SingleWindow<VPiano> instance;
bool quitting = false;

constexpr int Modulation = 1;
constexpr int BendCentre = 64;
constexpr int TransparencySlot = 9;

ParameterP *strip(QWidget *parent, const QRect &place, int kind)
{
    auto *control = new ParameterP(parent);
    control->setGeometry(place);
    control->Value = 0;
    control->Min = 0;
    control->Max = 127;
    control->CntType = kind;
    control->Event_Open(); // takes the strip picture's size
    return control;
}

QLabel *valueLabel(QWidget *parent, const QRect &place, const QString &help)
{
    auto *label = new QLabel(QStringLiteral("Ch"), parent);
    label->setGeometry(place);
    label->setFont(Skin::font(QStringLiteral("System"), 12));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(166, 166, 255));
    label->setPalette(colours);
    if (!help.isEmpty())
        label->setToolTip(help);
    return label;
}

} // namespace

VPiano *VPiano::accessor()
{
    return instance.get([] { return new VPiano; }, [](VPiano &window) { window.show(); });
}

VPiano *VPiano::current()
{
    return instance;
}

// Clears only the minimized bit, so other window states, such as maximized, survive, then brings
// the window forward.
void VPiano::showWindow()
{
    VPiano *window = accessor();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    showInFront(*window);
}

// Tests the instance rather than calling accessor(), so that releasing notes never creates or
// shows the window.
void VPiano::releaseMouseNotes()
{
    if (instance)
        instance->GrandP->endPress();
}

// Needs the application object to exist already, since it connects to its quit signal. Without
// that connection closeEvent() would go on hiding the window during shutdown.
void VPiano::install()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

VPiano::VPiano()
    : QWidget(nullptr, Qt::Tool)
{
    NoteKeys::playIn(this);
    setObjectName(QStringLiteral("VPiano"));
    setWindowTitle(QStringLiteral("V-Piano"));
    // Minimum and maximum height are equal, so only the width can change; ResizeMe() relies on
    // this and moves controls sideways only.
    setMinimumSize(200, 120);
    setMaximumSize(1480, 120);
    resize(900, 120);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(41, 41, 41));
    setPalette(colours);
    setFocusPolicy(Qt::StrongFocus);

    GrandP = new GrandPiano_Class(this);
    GrandP->setObjectName(QStringLiteral("GrandP"));
    GrandP->setGeometry(70, 11, 744, 108);
    GrandP->DragMe = true;
    // The mouse ends its own notes only: a key lit by a computer key or by a
    // received note ends with that note.
    GrandP->MouseEndsLitKeys = false;
    GrandP->Backcolor = QColor(41, 41, 41);
    connect(GrandP, &GrandPiano_Class::Key_ON, this, &VPiano::GrandP_Key_ON);
    connect(GrandP, &GrandPiano_Class::Key_OFF, this, &VPiano::GrandP_Key_OFF);

    WheelC11 = strip(this, QRect(11, 13, 18, 90), ParameterP::CentredStripKind);
    WheelC11->setObjectName(QStringLiteral("WheelC11"));
    connect(WheelC11, &ParameterP::ValueChanged, this, [this] { WheelC11_ValueChanged(WheelC11->Value); });
    connect(WheelC11, &ParameterP::MouseUp, this, &VPiano::WheelC11_MouseUp);
    ModC11 = strip(this, QRect(39, 13, 19, 90), ParameterP::StripKind);
    ModC11->setObjectName(QStringLiteral("ModC11"));
    connect(ModC11, &ParameterP::ValueChanged, this, [this] { ModC11_ValueChanged(ModC11->Value); });

    MIDIbox = valueLabel(this, QRect(822, 40, 51, 13), QStringLiteral("MIDI Channel"));
    LabVol = valueLabel(this, QRect(822, 64, 53, 13), QStringLiteral("Piano Note Velocity"));
    LabOct = valueLabel(this, QRect(822, 85, 53, 13), QString());
    MIDIbox->installEventFilter(this);
    LabVol->installEventFilter(this);
    LabOct->installEventFilter(this);

    // A click area that draws nothing.
    CTrans = new QWidget(this);
    CTrans->setGeometry(856, 8, 17, 18);
    CTrans->setToolTip(QStringLiteral("Window Transparency"));
    CTrans->installEventFilter(this);

    Slid = new QSlider(Qt::Vertical, this);
    Slid->setGeometry(878, 29, 30, 82);
    Slid->setRange(0, 100);
    Slid->setValue(0);
    Slid->setSingleStep(1);
    Slid->setPageStep(20);
    Slid->setTracking(true);
    Slid->hide();
    Slid->installEventFilter(this);
    connect(Slid, &QSlider::valueChanged, this, &VPiano::Slid_ValueChanged);

    // The open event.
    Transp = 36;
    // Transp counts semitones, 12 to the octave: 36 is shown as "Oct + 3", and the leftmost key,
    // key 0, plays note 36.
    LabOct->setText(QStringLiteral(" Oct + %1").arg(Transp / 12));
    Key_Piano_Module::VPiano_Win = 1;
    // Registered after the controls are built, because whoever reaches the window this way may use
    // GrandP at once.
    m_keysRegistration.reset(this);
}

VPiano::~VPiano() = default;

// Takes a MIDI note and lights the key it has under the present octave: with Transp 36, note 60 is
// key 24. Nothing is sent from here.
void VPiano::NoteON(int note)
{
    GrandP->PaintKeyDN(note - Transp);
}

void VPiano::NoteOFF(int note)
{
    GrandP->PaintKeyUP(note - Transp);
}

// The channel, 0 to 15, is added to the status to form the first MIDI byte. Notes from 128 up do
// not fit a 7-bit data byte and are dropped.
void VPiano::FirePiano(int note, int velocity)
{
    if (note < 128)
        MIDI_Module::Send_CC(true, NoteOnStatus + MIDI_Module::currentPartChannel(), note, velocity);
}

// Key numbers count from the left end of the drawn keyboard, so key 24 with Transp 36 plays note
// 60. A note above HighestNote returns before anything is sent or stored, which leaves its release
// with nothing to end. The channel is shown one higher than it is sent.
void VPiano::GrandP_Key_ON(int key)
{
    const int note = key + Transp;
    if (note > HighestNote)
        return;
    const int channel = MIDI_Module::currentPartChannel();
    FirePiano(note, Key_Piano_Module::MIDIVolume);
    if (key >= 0 && key < static_cast<int>(m_sent.size()))
        m_sent[static_cast<size_t>(key)] = SentNote{note, channel};
    GrandP->SetParamerStat(QStringLiteral("Play Chn: %1 Key: %2 Vel: %3")
                               .arg(channel + 1)
                               .arg(Key_Piano_Module::noteName(note))
                               .arg(Key_Piano_Module::MIDIVolume));
}

void VPiano::GrandP_Key_OFF(int key)
{
    // The note-off goes where the key's note-on went. A key the mouse did not
    // start (a note played elsewhere) is that note's to end: nothing is sent.
    if (key < 0 || key >= static_cast<int>(m_sent.size()))
        return;
    // Taking the entry out also empties it, so a second release sends nothing. The stored note
    // matters when the octave changes under a held key: key 0 pressed at Transp 36 is ended as
    // note 36, though at Transp 48 the key would now mean note 48.
    const std::optional<SentNote> sent = std::exchange(m_sent[static_cast<size_t>(key)], std::nullopt);
    if (sent && sent->note <= HighestNote)
        MIDI_Module::Send_CC(true, NoteOffStatus + sent->channel, sent->note, 0);
}

void VPiano::ModC11_ValueChanged(int value)
{
    GrandP->SetParamerStat(QStringLiteral("Modul: %1").arg(value));
    MIDI_Module::Send_CC(true, ControlChangeStatus + MIDI_Module::currentPartChannel(), Modulation, value);
}

// Pitch bend carries two 7-bit data bytes, low part first. The low one stays 0 and the strip
// supplies the high one, so 64 gives 64 x 128 = 8192, the centre of the range.
void VPiano::WheelC11_ValueChanged(int value)
{
    GrandP->SetParamerStat(QStringLiteral("Pitch: %1").arg(value));
    MIDI_Module::Send_CC(true, PitchBendStatus + MIDI_Module::currentPartChannel(), 0, value);
}

// Letting go of the wheel springs it back to the centre. The message is sent explicitly, so the
// bend is ended whether or not SetValue() reports a change.
void VPiano::WheelC11_MouseUp()
{
    WheelC11->SetValue(BendCentre);
    MIDI_Module::Send_CC(true, PitchBendStatus + MIDI_Module::currentPartChannel(), 0, BendCentre);
}

// Adj is 0 while the slider is set up, because setRange() and setValue() can emit valueChanged.
// Were Adj still 3 from an octave edit, setting velocity 100 would be taken as octave 100 and make
// Transp 1200. Adj becomes 2 only once the slider shows the current velocity.
void VPiano::LabVol_MouseUp()
{
    Adj = 0;
    Slid->setRange(0, 127);
    Slid->setValue(Key_Piano_Module::MIDIVolume);
    Adj = 2;
    Slid->show();
}

void VPiano::LabOct_MouseUp()
{
    // Here the new range itself can move the slider: a velocity of 100 left in it is clamped to 6,
    // which with Adj still 2 would overwrite the velocity.
    Adj = 0;
    Slid->setRange(0, 6);
    Slid->setValue(Transp / 12);
    Adj = 3;
    Slid->show();
}

// Adj decides what the value means: 2 is velocity, 3 is octaves, and with 0 the change is ignored.
// Octaves 0 to 6 give Transp 0 to 72.
void VPiano::Slid_ValueChanged(int value)
{
    if (Adj == 2) {
        Key_Piano_Module::MIDIVolume = value;
        LabVol->setText(QStringLiteral("Vel.%1").arg(value));
    } else if (Adj == 3) {
        Transp = 12 * value;
        LabOct->setText(QStringLiteral(" Oct + %1").arg(value));
    }
}

// The slider serves as a pop-up that goes when the pointer leaves it. Focus then returns to the
// window itself, so that typed keys reach it and not the hidden slider.
void VPiano::Slid_MouseExit()
{
    Slid->hide();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void VPiano::CTrans_MouseDown()
{
    TransWin::accessor()->ShowMe(this, TransparencySlot);
}

// Places everything right of the piano from the piano's own right edge, so the piano must be
// resized first. At width 1000 it gets 854, its edge falls at 70 + 854 = 924, and the labels go to
// 930, CTrans to 974 and the slider to 978.
void VPiano::ResizeMe()
{
    GrandP->resize(width() - 146, GrandP->height());
    const int right = GrandP->x() + GrandP->width();
    CTrans->move(right + 50, CTrans->y());
    for (QLabel *label : {MIDIbox, LabOct, LabVol})
        label->move(right + 6, label->y());
    Slid->move(right + 54, Slid->y());
}

void VPiano::showChannelAndVelocity()
{
    LabVol->setText(QStringLiteral("Vel.%1").arg(Key_Piano_Module::MIDIVolume));
    MIDIbox->setText(QStringLiteral("Chn. %1").arg(MIDI_Module::currentPartChannel() + 1));
}

// Ignoring the event keeps the window object alive, and with it the chosen octave, for the next
// time it is shown.
void VPiano::closeEvent(QCloseEvent *event)
{
    if (quitting) {
        event->accept();
        return;
    }
    hide();
    event->ignore();
}

void VPiano::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on both gaining and losing activation; only gaining it matters. Channel and
    // velocity may have changed elsewhere meanwhile, so the labels are read afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        showChannelAndVelocity();
        setFocus(Qt::ActiveWindowFocusReason);
    }
}

void VPiano::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The designed layout stands until the window is first resized.
    if (event->oldSize().isValid())
        ResizeMe();
}

// Turns raw events of the labels, CTrans and the slider into the handlers above. Clicks on MIDIbox
// are consumed without effect. The slider's leave event is still passed on, so that the slider
// gets it too.
bool VPiano::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == LabVol || watched == LabOct || watched == MIDIbox) {
        // A press is taken, so that its release comes back to the label
        // wherever the pointer then is.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            if (watched == LabVol)
                LabVol_MouseUp();
            else if (watched == LabOct)
                LabOct_MouseUp();
            return true;
        }
    } else if (watched == CTrans && type == QEvent::MouseButtonPress) {
        CTrans_MouseDown();
        return true;
    } else if (watched == Slid && type == QEvent::Leave) {
        Slid_MouseExit();
    }
    return QWidget::eventFilter(watched, event);
}
