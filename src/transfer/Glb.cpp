/*
 * Builds a fixed-size modal dialog whose sliders, pop-ups and check boxes sit in arrays under
 * their parameter index, so one handler per kind of control serves them all. A user's change runs
 * through VS_ValueChanged, qSc_Change or qSk_Action into PGlobals_Module, which sends it. Values
 * come back through the GlobalSettingsView setters, while the shared flag GONOT makes the handlers
 * return early so that nothing shown is sent again. Event_Open registers the window and sets
 * Win_Main before it has the stored values shown, and Event_Close undoes both when the window
 * closes.
 */
#include "transfer/Glb.h"

#include "controls/NoteKeys.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "transfer/GlobalParameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>


namespace {

SingleWindow<Glb> instance;

QFont systemFont(int size)
{
    return Skin::font(QStringLiteral("System"), size);
}

// The number subtracted turns a raw value, which starts at 0, into the signed one shown: slider 0
// at 15 reads 3, slider 1 at 50 reads 0, a balance at 0 reads -14. GlobalParameters.cpp has the
// same table for the values it shows; change both together, or a dragged slider and a received
// value read differently.
int readoutOffset(int index)
{
    switch (index) {
    case 0:
        return 12;
    case 1:
        return 50;
    default:
        return 14;
    }
}

} // namespace

Glb *Glb::accessor()
{
    // The controls are filled before the window comes to the front; becoming active then asks the
    // synth for its current values through changeEvent.
    return instance.get([] { return new Glb; }, [](Glb &window) {
        window.Event_Open();
        showInFront(window);
    });
}

Glb *Glb::current()
{
    return instance;
}

// Asks the caption function for positions 0, 1, 2 and so on until it returns an empty text, so a
// caption list has to end in one. An index without a caption function gives an empty list.
QStringList Glb::popUpItems(int index)
{
    QStringList items;
    if (const PGlobals_Module::CaptionList caption = PGlobals_Module::popUpCaptions(index)) {
        for (int value = 0; !caption(value).isEmpty(); ++value)
            items << caption(value);
    }
    return items;
}

Glb::Glb()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    NoteKeys::playIn(this);
    // Closing deletes the object, which is why closeEvent has to clear the instance pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Global Settings"));
    setFixedSize(590, 356);
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);

    auto label = [this](int index, const char *caption, QRect geometry) {
        auto *l = new QLabel(QString::fromLatin1(caption), this);
        l->setGeometry(geometry);
        l->setFont(systemFont(12));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SText[static_cast<size_t>(index)] = l;
    };
    // The slider and its readout share one index across VS and Qsp. The text 0 only stands in
    // until Event_Open has the number for the stored value written.
    auto slider = [this](int index, QRect geometry, int maximum, int initial, QRect readout) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setGeometry(geometry);
        s->setRange(0, maximum);
        s->setValue(initial);
        s->setSingleStep(1);
        s->setPageStep(20);
        // With tracking on, valueChanged fires during a drag, so the positions passed on the way
        // are sent too, not just the final one.
        s->setTracking(true);
        VS[static_cast<size_t>(index)] = s;
        auto *q = new QLabel(QStringLiteral("0"), this);
        q->setGeometry(readout);
        q->setFont(systemFont(12));
        q->setAlignment(Qt::AlignCenter);
        Qsp[static_cast<size_t>(index)] = q;
    };
    auto popUp = [this](int index, QRect geometry) {
        auto *c = new QComboBox(this);
        c->setGeometry(geometry);
        c->setFont(systemFont(12));
        // Stored before qSc_Open runs, because that method finds the box by its index and does
        // nothing while the entry is null.
        qSc[static_cast<size_t>(index)] = c;
        qSc_Open(index);
    };
    auto checkBox = [this](int index, const char *caption, QRect geometry) {
        auto *c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setGeometry(geometry);
        c->setFont(systemFont(12));
        c->setChecked(false);
        qSk[static_cast<size_t>(index)] = c;
    };

    label(0, "Master Transpose", QRect(10, 6, 112, 20));
    // Raw range 0 to 24 with 12 in the middle, so the readout runs from -12 to 12.
    slider(0, QRect(134, 6, 148, 23), 24, 12, QRect(295, 6, 59, 20));
    label(1, "Master Fine Tune", QRect(10, 36, 112, 20));
    slider(1, QRect(134, 36, 148, 23), 100, 0, QRect(295, 36, 59, 20));
    checkBox(23, "Multi Mode On/Off", QRect(410, 30, 136, 18));
    label(6, "MIDI Channel", QRect(18, 66, 77, 20));
    popUp(2, QRect(125, 65, 150, 16));
    label(13, "Audio Out", QRect(295, 68, 79, 20));
    popUp(16, QRect(407, 65, 149, 16));
    label(12, "Poly Chain", QRect(18, 94, 113, 20));
    popUp(3, QRect(125, 93, 150, 16));
    label(14, "Pot Mode", QRect(295, 98, 113, 20));
    popUp(20, QRect(407, 93, 149, 16));
    label(5, "MIDI Clock Select", QRect(18, 123, 100, 20));
    popUp(4, QRect(125, 122, 150, 16));
    label(7, "MIDI Out Select: ", QRect(292, 125, 106, 20));
    popUp(22, QRect(407, 122, 149, 16));
    checkBox(5, "Local Control", QRect(16, 152, 258, 18));
    label(9, "Parameter Send:", QRect(10, 181, 100, 20));
    popUp(6, QRect(125, 180, 150, 16));
    checkBox(10, "MIDI Controller Send/Receive Off/On", QRect(306, 184, 258, 18));
    label(8, "Parameter Receive:", QRect(10, 214, 119, 20));
    popUp(7, QRect(124, 213, 150, 16));
    checkBox(11, "MIDI Sysex Send/Receive Off/On", QRect(306, 211, 258, 18));
    label(2, "Balance Voice 1", QRect(10, 248, 100, 20));
    // Raw range 0 to 28, which the readout shows as -14 to 14.
    slider(30, QRect(124, 248, 148, 23), 28, 0, QRect(292, 248, 40, 20));
    label(3, "Balance Voice 2", QRect(10, 276, 100, 20));
    slider(31, QRect(124, 276, 148, 23), 28, 0, QRect(292, 276, 40, 20));
    label(4, "Balance Voice 3", QRect(10, 304, 100, 20));
    slider(32, QRect(124, 304, 148, 23), 28, 0, QRect(292, 304, 40, 20));
    label(10, "Balance Voice 4", QRect(10, 332, 100, 20));
    slider(33, QRect(124, 332, 148, 23), 28, 0, QRect(292, 332, 40, 20));

    PushButton2 = new QPushButton(QStringLiteral("Get"), this);
    PushButton2->setGeometry(386, 310, 80, 20);
    PushButton2->setFont(systemFont(11));
    PushButton2->setToolTip(QStringLiteral("Request Global Settings"));
    // A push button in a dialog is auto-default unless told otherwise; left so, Get would take the
    // Return key whenever it has the focus.
    PushButton2->setAutoDefault(false);
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(476, 310, 80, 20);
    PushButton1->setFont(systemFont(11));
    PushButton1->setAutoDefault(false);
    // Return presses "OK".
    PushButton1->setDefault(true);
    NothingReceived = new QLabel(QStringLiteral("Nothing received from the Rodev yet: these are not its settings, "
                                                "and they change nothing until you move a control."),
                                 this);
    NothingReceived->setGeometry(350, 240, 220, 60);
    NothingReceived->setFont(systemFont(11));
    NothingReceived->setWordWrap(true);
    NothingReceived->setTextFormat(Qt::PlainText);
    NothingReceived->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Connected only now, after the initial values and items are in, so that building the window
    // calls no handler and sends nothing. Entries without a control are null and are skipped.
    for (int index = 0; index < Controls; ++index) {
        if (QSlider *s = VS[static_cast<size_t>(index)])
            connect(s, &QSlider::valueChanged, this, [this, index] { VS_ValueChanged(index); });
        if (QComboBox *c = qSc[static_cast<size_t>(index)])
            connect(c, &QComboBox::currentIndexChanged, this, [this, index] { qSc_Change(index); });
        // setChecked does not emit clicked, so a tick set through setTicked does not reach
        // qSk_Action.
        if (QCheckBox *c = qSk[static_cast<size_t>(index)])
            connect(c, &QCheckBox::clicked, this, [this, index] { qSk_Action(index); });
    }
    connect(PushButton1, &QPushButton::clicked, this, &Glb::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Glb::PushButton2_Action);
}

Glb::~Glb() = default;

void Glb::qSc_Open(int index)
{
    QComboBox *box = qSc[static_cast<size_t>(index)];
    if (!box)
        return;
    box->addItems(popUpItems(index));
    box->setCurrentIndex(0);
}

void Glb::Event_Open()
{
    // Display_Main reaches the window through this registration and returns at once while Win_Main
    // is 0 or GONOT is clear, so all three steps have to come before it.
    registration_.reset(this);
    Declaration_Module::Win_Main = 1;
    const Declarations::ShowingGuard showing;
    PGlobals_Module::Display_Main();
}

void Glb::Event_Activate()
{
    setFocus(Qt::ActiveWindowFocusReason);
    PGlobals_Module::requestGlobals();
}

// Detaches the window from the global-parameter code: with Win_Main 0 and no registration, values
// that arrive later are stored but not shown here. closed_ keeps a second close event from running
// this again.
void Glb::Event_Close()
{
    closed_ = true;
    Declaration_Module::Win_Main = 0;
    registration_.reset();
}

void Glb::VS_ValueChanged(int index)
{
    // With GONOT set the value comes from the store, and the code that moved the slider writes the
    // readout as well.
    if (Declarations::GONOT)
        return;
    const int value = VS[static_cast<size_t>(index)]->value();
    // MAIN_Parameter does not touch the window when it sends, so the readout is written here. The
    // raw value goes out, not the shown one: slider 0 at 15 reads 3 and sends 15.
    setReadout(index, value - readoutOffset(index));
    PGlobals_Module::MAIN_Parameter(index, value);
}

void Glb::qSc_Change(int index)
{
    if (Declarations::GONOT)
        return;
    const int selected = qSc[static_cast<size_t>(index)]->currentIndex();
    // A combo box reports -1 when nothing is selected, which is no parameter value.
    if (selected < 0)
        return;
    // The channel needs its own message sequence and new part channels; MAIN_Parameter would send
    // a single NRPN and leave the part channels as they were.
    if (index == PGlobals_Module::ChannelIndex)
        PGlobals_Module::SetMidiChan(selected);
    else
        PGlobals_Module::MAIN_Parameter(index, selected);
}

void Glb::qSk_Action(int index)
{
    if (Declarations::GONOT)
        return;
    QCheckBox *box = qSk[static_cast<size_t>(index)];
    // The click has already changed the tick, so an unticked box here means that the user is
    // switching it off. Only 10 and 11 ask first; switching them on goes straight to the send.
    if ((index == 10 || index == 11) && !box->isChecked()) {
        QMessageBox question(QMessageBox::NoIcon, QString(),
                             QStringLiteral("If ") + box->text()
                                 + QStringLiteral(" is set to OFF - the editor will not communicate with the Rodev!"),
                             QMessageBox::Ok | QMessageBox::Cancel, this);
        question.setDefaultButton(QMessageBox::Ok);
        const QPointer<QCheckBox> guard(box);
        const int answer = question.exec();
        if (!guard)
            return;
        // OK puts the tick back and sends nothing, so the stored value is untouched; Cancel goes
        // on to the send below with 0.
        if (answer == QMessageBox::Ok) {
            const Declarations::ShowingGuard showing;
            box->setChecked(true);
            return;
        }
    }
    PGlobals_Module::MAIN_Parameter(index, box->isChecked() ? 1 : 0);
}

void Glb::PushButton1_Action()
{
    close();
}

void Glb::PushButton2_Action()
{
    PGlobals_Module::requestGlobals();
}

// Callers have GONOT set, so the valueChanged that setValue may emit stops at the top of
// VS_ValueChanged; the readout therefore has to be set separately. An index outside the array, or
// one without a slider, is ignored.
void Glb::setSlider(int index, int value)
{
    if (index < 0 || index >= Controls)
        return;
    if (QSlider *s = VS[static_cast<size_t>(index)])
        s->setValue(value);
}

// Takes the number to display, with the offset already subtracted, not the raw value.
void Glb::setReadout(int index, int shown)
{
    if (index < 0 || index >= Controls)
        return;
    if (QLabel *q = Qsp[static_cast<size_t>(index)])
        q->setText(QString::number(shown));
}

// A new selection still emits the change signal; qSc_Change drops it while GONOT is set.
void Glb::selectItem(int index, int item)
{
    if (index < 0 || index >= Controls)
        return;
    QComboBox *box = qSc[static_cast<size_t>(index)];
    // An item beyond the list selects nothing new.
    if (box && item >= 0 && item < box->count())
        box->setCurrentIndex(item);
}

void Glb::setTicked(int index, bool ticked)
{
    if (index < 0 || index >= Controls)
        return;
    if (QCheckBox *c = qSk[static_cast<size_t>(index)])
        c->setChecked(ticked);
}

void Glb::showReceived(bool received)
{
    NothingReceived->setVisible(!received);
}

void Glb::changeEvent(QEvent *event)
{
    // The event also comes when the window loses activation, hence the second test. Returning from
    // the message box of qSk_Action can activate the window again and so ask for another dump.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    QDialog::changeEvent(event);
}

void Glb::closeEvent(QCloseEvent *event)
{
    if (!closed_)
        Event_Close();
    // Cleared so that current() returns null and accessor() builds a new window instead of handing
    // out one about to be deleted. The comparison leaves the pointer alone if it already names
    // another window.
    if (instance == this)
        instance = nullptr;
    // Accepted as a plain window does; the dialog's own handling would reject() again.
    QWidget::closeEvent(event);
}

void Glb::reject()
{
    // Escape closes the window as its close box does.
    close();
}
