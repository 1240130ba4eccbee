#include "transfer/M_TRN.h"

#include "controls/PacedProgressBar.h"
#include "core/BankLists.h"
#include "core/Selection.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "files/ReplaceMarked.h"
#include "midi/MidiSenders.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "transfer/BulkTexts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

SingleWindow<M_TRN> instance;

QLabel *makeLabel(QWidget *parent, QRect geometry, const QFont &font, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(Skin::font(QStringLiteral("System"), 11));
    button->setAutoDefault(false);
    return button;
}

} // namespace

M_TRN *M_TRN::accessor()
{
    return instance.get([] { return new M_TRN; });
}

M_TRN *M_TRN::current()
{
    return instance;
}

void M_TRN::Show()
{
    showInFront(*this);
}

M_TRN::M_TRN()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Transmit"));
    setFixedSize(425, 107);
    setModal(true);

    SType = makeLabel(this, QRect(15, 4, 395, 22), Skin::font(QStringLiteral("System"), 12, true), Qt::AlignHCenter);
    PBar = new PacedProgressBar(this);
    PBar->setGeometry(15, 32, 395, 20);
    PBar->setRange(0, 128);
    PBar->setValue(0);
    Stat = new StatusText(this);
    Stat->setGeometry(QRect(15, 52, 395, 17));
    Stat->setFont(Skin::font(QStringLiteral("Helvetica"), 12));
    Stat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PushButton1 = makeButton(this, QStringLiteral("Close"), QRect(215, 79, 86, 20));
    StartCom = makeButton(this, QStringLiteral("Start"), QRect(315, 79, 86, 20));
    StartCom->setDefault(true);
    Stat->keepLayout();

    Timer1 = new QTimer(this);
    Timer1->setInterval(TickMs);
    // One message per tick is the transfer's speed: tick on the millisecond.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(ClosingStepMs);

    connect(StartCom, &QPushButton::clicked, this, &M_TRN::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, this, &M_TRN::PushButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &M_TRN::Timer1_Action);
    connect(Timer2, &QTimer::timeout, this, &M_TRN::Timer2_Action);
}

void M_TRN::Event_Activate()
{
    const QString heading = BulkTexts::transmitHeading(MIDI_Module::Receive_TYPE);
    if (!heading.isEmpty())
        SType->setText(heading);
}

void M_TRN::StartCom_Action()
{
    StartCom_Click();
}

void M_TRN::StartCom_Click()
{
    // A closing step still pending from the end of the last transmit would
    // close the window in the middle of this one.
    Timer2->stop();
    // A queue that puts other sounds into marked slots (a phantom bank's
    // dump) replaces what only the computer holds: only when the user says so.
    if (!ReplaceMarked::mayReplace(ReplaceMarked::transmittedBanks())) {
        Stat->setText(QStringLiteral("Nothing sent: the marked slots were kept."));
        return;
    }
    Program_Module::Receive_ON = true;
    TRNINcR = 1;
    // An item of the last run that has not left yet does not leave behind
    // this run's.
    withdrawInFlight();
    lastSent_.reset();
    sureSent_ = 0;
    interrupted_ = false;
    interruptionsAtStart_ = MIDI_OSX_Module::interruptions();
    Stat->setText(QStringLiteral("Check MIDI Communication"));
    PBar->setMaximum(static_cast<int>(ZAD_Format::Q_BANK_Q.size()) + 1);
    PBar->setValue(0);
    Timer1->start();
    StartCom->setEnabled(false);
}

void M_TRN::Timer1_Action()
{
    Fire_Sysex();
}

void M_TRN::Fire_Sysex()
{
    const int type = MIDI_Module::Receive_TYPE;
    if (!BulkTexts::isTransferKind(type))
        return;
    const auto &queue = ZAD_Format::Q_BANK_Q;
    const int total = static_cast<int>(queue.size());
    // The item handed over last counts once it has left; until then nothing
    // more goes out.
    if (inFlight_ && !confirmInFlight(total))
        return;
    if (TRNINcR >= 1 && TRNINcR <= queue.size()) {
        const QByteArray item = queue[TRNINcR - 1];
        if (const std::optional<BulkTexts::TransmitItem> shown = BulkTexts::transmitItem(type, item)) {
            Stat->setPacedText(shown->status);
            if (shown->combo)
                Program_Module::CmbBankList(shown->bank, shown->slot);
            else
                Program_Module::PrgBankList(shown->bank, shown->slot);
        }
        const MIDI_Module::SendWatch watch;
        {
            // Due now: where the MIDI service keeps it (a JACK server that
            // hangs), a stop can still take it back.
            const MIDI_OSX_Module::SendsDueAt due(MidiPlatform::MidiClock::now());
            MIDI_Module::Send_sysex(true, item);
        }
        if (!watch.allSent()) {
            settleLastSent();
            // Nothing more goes out, and nothing says "Sent".
            stopTransmit(BulkTexts::notSentText(watch.failure(), sureSent_, total));
            return;
        }
        // One held while the MIDI service opens that then never leaves stops
        // the transmit, whose status line says why: no other report of it.
        MIDI_OSX_Module::senderSaysIfLastHeldNeverLeaves();
        inFlight_ = InFlight{TRNINcR - 1, MIDI_OSX_Module::lastSendNumber(), MIDI_OSX_Module::interruptions(), 0};
        ++TRNINcR;
        // Where the MIDI service sends at once, the item counts now.
        if (MIDI_OSX_Module::delivery(inFlight_->number) != MidiPlatform::Delivery::Pending)
            confirmInFlight(total);
        if (!Program_Module::Receive_ON) {
            Timer1->stop();
            StartCom->setEnabled(true);
            // Stopped: an item still waiting for the MIDI service to open
            // does not leave; one the service took leaves as the current
            // message.
            if (inFlight_ && MIDI_OSX_Module::withdrawHeldSend(inFlight_->number))
                inFlight_.reset();
        }
        return;
    }
    Timer1->stop();
    StartCom->setEnabled(true);
    settleLastSent();
    // What the program cannot know, it says: an interrupted server may have
    // lost some of what it was given.
    const quint64 interruptions = MIDI_OSX_Module::interruptions() - interruptionsAtStart_;
    interrupted_ = interruptions > 0;
    Stat->setText(interrupted_ ? BulkTexts::interruptionsText(interruptions) : BulkTexts::transmitEndText(type));
    PBar->setValue(0);
    Timer2->start();
}

bool M_TRN::confirmInFlight(int total)
{
    const MidiPlatform::Delivery state = MIDI_OSX_Module::delivery(inFlight_->number);
    if (state == MidiPlatform::Delivery::Pending) {
        if (++inFlight_->waitedTicks < LongestDeliveryWaitTicks)
            return false;
        settleLastSent();
        // What the window says it stopped does not leave afterwards: an item
        // that waits for the MIDI service to open is withdrawn.
        const bool held = MIDI_OSX_Module::withdrawHeldSend(inFlight_->number);
        stopTransmit(BulkTexts::notSentText(held ? BulkTexts::notOpenedReason() : BulkTexts::notLeftReason(),
                                            sureSent_, total));
        return false;
    }
    // The item before has its answer now that this one has left, or was lost.
    settleLastSent();
    if (state == MidiPlatform::Delivery::Lost) {
        // The item did not reach the synth (its port went away after the item
        // was handed over, or the MIDI service it waited for did not open):
        // it and what follows stay the computer's alone.
        stopTransmit(BulkTexts::notSentText(MIDI_OSX_Module::lostReason(inFlight_->number), sureSent_, total));
        return false;
    }
    // An item that left while the server was interrupted may not have
    // arrived: its slot stays marked, and it is not counted as sent.
    const bool sure = MIDI_OSX_Module::interruptions() == inFlight_->interruptionsAt;
    ZAD_Format::Item_Sent(inFlight_->index, sure);
    if (sure) {
        ++sureSent_;
        lastSent_ = std::pair{inFlight_->index, inFlight_->interruptionsAt};
    }
    PBar->setValue(PBar->value() + 1);
    inFlight_.reset();
    return true;
}

void M_TRN::settleLastSent()
{
    if (!lastSent_)
        return;
    if (MIDI_OSX_Module::interruptions() != lastSent_->second) {
        ZAD_Format::Item_Sent(lastSent_->first, false);
        --sureSent_;
    }
    lastSent_.reset();
}

void M_TRN::withdrawInFlight()
{
    // What has not left does not leave: held while the MIDI service opens,
    // or kept by the service, whose sends with a due time are this
    // transmit's alone while its window (modal) is open.
    if (inFlight_ && MIDI_OSX_Module::delivery(inFlight_->number) == MidiPlatform::Delivery::Pending
        && !MIDI_OSX_Module::withdrawHeldSend(inFlight_->number))
        MIDI_OSX_Module::withdrawTimedSends();
    inFlight_.reset();
}

void M_TRN::stopTransmit(const QString &text)
{
    withdrawInFlight();
    Timer1->stop();
    StartCom->setEnabled(true);
    // Interruptions of the MIDI service meanwhile are said too: what left
    // across one may not have arrived, and its slot stays marked.
    const quint64 interruptions = MIDI_OSX_Module::interruptions() - interruptionsAtStart_;
    Stat->setText(interruptions > 0 ? text + QStringLiteral(". ") + BulkTexts::interruptionsText(interruptions)
                                    : text);
}

void M_TRN::Timer2_Action()
{
    using namespace Program_Module;
    // The transmit is over: what is asked below is the editor's own request,
    // noted as such, so that its reply does not undo a change the user makes
    // before it comes.
    Receive_ON = false;
    // The synth now holds what was sent: one answer is all there is to ask.
    if (Rodev_Mode == ModeProgram)
        SelectPrg(Cur_SBn, Cur_SPr, Requests::Once);
    else if (Rodev_Mode == ModeCombo)
        SelectCmb(Cur_CBn, Cur_CPr);
    // A transfer the server interrupted stays open with what it says.
    if (!interrupted_)
        close();
}

void M_TRN::PushButton1_Action()
{
    close();
}

void M_TRN::Event_Close()
{
    closed_ = true;
    // The item on its way when the window closes counts if it has left.
    settleLastSent();
    if (inFlight_ && MIDI_OSX_Module::delivery(inFlight_->number) == MidiPlatform::Delivery::Delivered)
        ZAD_Format::Item_Sent(inFlight_->index, MIDI_OSX_Module::interruptions() == inFlight_->interruptionsAt);
    // One that has not left does not leave: the transmit closed before it.
    withdrawInFlight();
    Timer1->stop();
    Timer2->stop();
    Program_Module::Receive_ON = false;
    MIDI_Module::Receive_TYPE = 0;
}

void M_TRN::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    QDialog::changeEvent(event);
}

void M_TRN::showEvent(QShowEvent *event)
{
    Event_Activate();
    QDialog::showEvent(event);
}

void M_TRN::closeEvent(QCloseEvent *event)
{
    if (!closed_)
        Event_Close();
    if (instance == this)
        instance = nullptr;
    // Accepted as a plain window does; the dialog's own handling would reject() again.
    QWidget::closeEvent(event);
}

void M_TRN::reject()
{
    // Escape closes the window as its close box does.
    close();
}
