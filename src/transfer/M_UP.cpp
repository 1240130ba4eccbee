/*
 * Runs an operating-system update as a chain of timers in one modal window. Start arms a short
 * delay, the loaded bytes are checked and cut into messages, SendTimer sends them one by one, and
 * WaitTimer counts the seconds down before the settling time, the device inquiry and the closing.
 * next_ is both the index of the next message and the count of those that left. While busy_ is
 * set, the window refuses to close. A message held by a MIDI service still opening pauses the
 * chain until a callback or OpeningTimer decides, and a failed send ends it with the window left
 * open.
 */
#include "transfer/M_UP.h"

#include "controls/PacedProgressBar.h"
#include "files/FileDialogs.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiSenders.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "transfer/BulkTexts.h"
#include "transfer/OsUpdate.h"
#include "transfer/StatusText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <utility>

namespace {

SingleWindow<M_UP> instance;

// A monotonic clock in whole seconds: the wait counts whole seconds, as a
// tick counter divided by 60 with the fraction dropped does.
qint64 wholeSecondsNow()
{
    using namespace std::chrono;
    // The fraction is dropped from each reading, not from the difference: readings at 10.9 s and
    // 11.1 s count as one second apart.
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

QTimer *makeOneShot(QObject *parent, int ms)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace

void M_UP::run()
{
    // The QPointer turns null if the window is destroyed while exec() runs its event loop, and
    // deleting null does nothing, so the window is not deleted twice.
    const QPointer<M_UP> window(new M_UP);
    if (window->Event_Open())
        window->exec();
    delete window.data();
}

M_UP *M_UP::current()
{
    return instance;
}

M_UP::M_UP()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint)
{
    instance = this;
    setWindowTitle(QStringLiteral("Rodev '08 OS Update"));
    setFixedSize(481, 182);
    setModal(true);

    // Why a send stopped can take more than the line: it grows for it.
    Stat = new StatusText(this);
    Stat->setText(QStringLiteral("-"));
    Stat->setGeometry(31, 14, 430, 15);
    Stat->setFont(Skin::font(QStringLiteral("System"), 12));
    Stat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setGeometry(277, 38, 75, 24);
    PushButton1->setFont(Skin::font(QStringLiteral("System"), 12));
    PushButton1->setAutoDefault(false);
    StartCom = new QPushButton(QStringLiteral("Start"), this);
    StartCom->setGeometry(364, 38, 75, 24);
    StartCom->setFont(Skin::font(QStringLiteral("System"), 12));
    StartCom->setAutoDefault(false);
    StartCom->setDefault(true);
    // The messages sent so far.
    PBar = new PacedProgressBar(this);
    PBar->setGeometry(31, 80, 430, 20);
    PBar->setRange(0, 1);
    PBar->setValue(0);
    // Must follow the geometry of the label and of the controls below it: it records their
    // positions, from which the layout is later moved. PBar has to stand at its place by now.
    Stat->keepLayout();

    Timer1 = makeOneShot(this, StartDelayMs);
    TimerE = makeOneShot(this, SettleMs);
    SendTimer = new QTimer(this);
    SendTimer->setInterval(0);
    WaitTimer = new QTimer(this);
    WaitTimer->setInterval(1000);
    // The wait counts whole seconds: ticks that drift would lengthen it.
    WaitTimer->setTimerType(Qt::PreciseTimer);
    OpeningTimer = makeOneShot(this, LongestOpeningWaitMs);

    connect(StartCom, &QPushButton::clicked, this, &M_UP::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, this, &M_UP::PushButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &M_UP::Timer1_Action);
    connect(TimerE, &QTimer::timeout, this, &M_UP::TimerE_Action);
    connect(SendTimer, &QTimer::timeout, this, &M_UP::sendNext);
    connect(WaitTimer, &QTimer::timeout, this, &M_UP::waitTick);
    connect(OpeningTimer, &QTimer::timeout, this, &M_UP::openingWaitEnded);
}

M_UP::~M_UP()
{
    // A message still held for the MIDI service does not leave after the window.
    if (held_)
        MIDI_OSX_Module::withdrawHeldSend(*std::exchange(held_, std::nullopt));
    // Covers a window destroyed in the middle of a send: the windows it disabled would otherwise
    // stay disabled. After a normal end the list is already empty and this does nothing.
    setOtherWindowsEnabled(true);
    if (instance == this)
        instance = nullptr;
}

bool M_UP::Event_Open()
{
    if (MIDI_Module::SYSEXSTR.isEmpty()) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing loaded..."));
        return false;
    }
    Stat->setText(QStringLiteral("-"));
    return true;
}

void M_UP::StartCom_Action()
{
    // A second click would arm the delay again. busy_ is still false during these 500 ms, so the
    // window can be closed by its title bar, and closeEvent then stops Timer1 before anything is
    // sent.
    StartCom->setEnabled(false);
    PushButton1->hide();
    Stat->setText(QStringLiteral("Transmitting OS... DO NOT TURN OFF POWER! "));
    Timer1->start();
}

void M_UP::PushButton1_Action()
{
    close();
}

void M_UP::Timer1_Action()
{
    SendOS();
}

void M_UP::SendOS()
{
    startSecond_ = wholeSecondsNow();
    // The limit holds for the very bytes that go out.
    if (MIDI_Module::SYSEXSTR.size() > MIDI_Module::MaxOsUpdateBytes) {
        FileDialogCalls::showMessage(MIDI_Module::osUpdateTooLargeText(MIDI_Module::SYSEXSTR.size()));
        close();
        return;
    }
    messages_ = MIDI_Module::splitOsUpdate(MIDI_Module::SYSEXSTR);
    if (messages_.isEmpty()) {
        FileDialogCalls::showMessage(MIDI_Module::osUpdateRefusalText());
        close();
        return;
    }
    next_ = 0;
    // The casts to int hold because of the limits checked above: 4194304 bytes in messages of at
    // least 5 bytes make at most 838860 messages.
    PBar->setRange(0, static_cast<int>(messages_.size()));
    PBar->setValue(0);
    // Set after both refusals have returned, since closeEvent ignores their close() once busy_ is
    // true.
    busy_ = true;
    setOtherWindowsEnabled(false);
    SendTimer->start();
}

void M_UP::sendNext()
{
    if (next_ < messages_.size()) {
        // The watch is made before the send, so that its verdict takes in this message.
        const MIDI_Module::SendWatch watch;
        MIDI_Module::Send_sysex_OS(true, messages_[next_]);
        if (!watch.allSent()) {
            stopSending(watch.failure());
            return;
        }
        if (MIDI_OSX_Module::lastSendHeld()) {
            // The MIDI service is still opening: what follows waits until this
            // one has left, and the window says itself if it never does.
            const quint64 number = MIDI_OSX_Module::lastSendNumber();
            // The callbacks may run after this window is gone. The QPointer tells them so, and the
            // number tells them which message they speak of.
            const QPointer<M_UP> self(this);
            MIDI_OSX_Module::senderSaysIfLastHeldNeverLeaves();
            MIDI_OSX_Module::whenLastHeldLeaves([self, number] {
                if (self)
                    self->heldLeft(number);
            });
            MIDI_OSX_Module::whenLastHeldNeverLeaves([self, number] {
                if (self)
                    self->heldNeverLeft(number);
            });
            // next_ stays where it is, as the message has not left yet. With SendTimer stopped,
            // sending goes on from heldLeft; heldNeverLeft and openingWaitEnded end it instead.
            held_ = number;
            SendTimer->stop();
            OpeningTimer->start();
            return;
        }
        ++next_;
        PBar->setValue(next_);
    }
    // The last message falls through to the wait in the same turn of the event loop.
    if (next_ < messages_.size())
        return;
    SendTimer->stop();
    const qint64 elapsed = wholeSecondsNow() - startSecond_;
    // For 1000000 bytes the whole wait is 352 s; if the send took 40 s, 312 s are left to count
    // down. A send that lasted as long as the wait goes straight to waitEnded().
    const int delay = MIDI_Module::osUpdateDelaySeconds(MIDI_Module::SYSEXSTR.size(), elapsed);
    if (delay > 0) {
        waitLeft_ = delay;
        Stat->setText(MIDI_Module::osUpdateWaitText(waitLeft_));
        WaitTimer->start();
        return;
    }
    waitEnded();
}

void M_UP::heldLeft(quint64 number)
{
    // A notice for a message no longer waited for is ignored, for instance one that comes after
    // openingWaitEnded() has emptied held_.
    if (held_ != number)
        return;
    held_.reset();
    OpeningTimer->stop();
    // The update's time is counted from its first message that left.
    if (next_ == 0)
        startSecond_ = wholeSecondsNow();
    ++next_;
    PBar->setValue(next_);
    SendTimer->start();
}

void M_UP::heldNeverLeft(quint64 number)
{
    if (held_ != number)
        return;
    held_.reset();
    OpeningTimer->stop();
    stopSending(MIDI_OSX_Module::lostReason(number));
}

void M_UP::openingWaitEnded()
{
    if (!held_)
        return;
    // What the window says it stopped does not leave once the service opens.
    const quint64 number = *std::exchange(held_, std::nullopt);
    MIDI_OSX_Module::withdrawHeldSend(number);
    stopSending(BulkTexts::notOpenedReason());
}

void M_UP::waitTick()
{
    // With 3 s to wait, the first tick shows 2, the second shows 1 and the third ends the wait
    // without showing 0.
    --waitLeft_;
    if (waitLeft_ > 0) {
        Stat->setText(MIDI_Module::osUpdateWaitText(waitLeft_));
        return;
    }
    WaitTimer->stop();
    waitEnded();
}

void M_UP::stopSending(const QString &why)
{
    // No wait and no device inquiry follow: the synth did not get the update.
    SendTimer->stop();
    busy_ = false;
    setOtherWindowsEnabled(true);
    // next_ was not advanced for the message that failed, so a failure at index 4 of 10 tells of 4
    // sent. Start stays disabled, so this window can't send again.
    Stat->setText(BulkTexts::notSentText(why, next_, static_cast<int>(messages_.size())));
    PushButton1->setText(QStringLiteral("Close"));
    PushButton1->show();
}

void M_UP::waitEnded()
{
    // busy_ must be false before TimerE fires, or its close() would be ignored. The user may close
    // the window during the settling time too, and then no inquiry is sent.
    busy_ = false;
    setOtherWindowsEnabled(true);
    TimerE->start();
}

void M_UP::TimerE_Action()
{
    MIDI_Module::Poll();
    close();
}

void M_UP::setOtherWindowsEnabled(bool enabled)
{
    if (!enabled) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Windows that were already disabled are left out of the list, so that the end of the
            // update does not enable what something else had disabled.
            if (window != this && window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.append(window);
            }
        }
        return;
    }
    for (const QPointer<QWidget> &window : std::as_const(disabled_)) {
        if (window)
            window->setEnabled(true);
    }
    disabled_.clear();
}

void M_UP::closeEvent(QCloseEvent *event)
{
    // The send and the wait after it run to their end.
    if (busy_) {
        event->ignore();
        return;
    }
    Timer1->stop();
    TimerE->stop();
    QDialog::closeEvent(event);
}

void M_UP::reject()
{
    if (!busy_)
        QDialog::reject();
}
