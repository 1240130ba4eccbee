#include "transfer/M_REC.h"

#include "controls/PacedProgressBar.h"
#include "core/DumpReceivers.h"
#include "core/PendingRequests.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "files/ReplaceMarked.h"
#include "midi/DumpRequests.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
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

#include <algorithm>
#include <chrono>

namespace {

SingleWindow<M_REC> instance;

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

QTimer *makeOneShot(QObject *parent, int ms)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    // The pacing is the transfer's speed: fire on the millisecond.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

M_REC *M_REC::accessor()
{
    return instance.get([] { return new M_REC; });
}

M_REC *M_REC::current()
{
    return instance;
}

void M_REC::Show()
{
    showInFront(*this);
}

M_REC::M_REC()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Receive"));
    setFixedSize(423, 106);
    setModal(true);

    SType = makeLabel(this, QRect(8, 2, 405, 20), Skin::font(QStringLiteral("System"), 12, true), Qt::AlignHCenter);
    PBar = new PacedProgressBar(this);
    PBar->setGeometry(13, 28, 395, 20);
    PBar->setRange(0, 128);
    PBar->setValue(0);
    Stat = new StatusText(this);
    Stat->setGeometry(QRect(16, 46, 390, 20));
    Stat->setFont(Skin::font(QStringLiteral("Helvetica"), 12));
    Stat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PushButton1 = makeButton(this, QStringLiteral("Close"), QRect(217, 75, 86, 20));
    StartCom = makeButton(this, QStringLiteral("Start"), QRect(315, 75, 86, 20));
    StartCom->setDefault(true);
    Stat->keepLayout();

    Timer1 = makeOneShot(this, PacingMs);
    TimerREC = makeOneShot(this, ReplyTimeoutMs);

    connect(StartCom, &QPushButton::clicked, this, &M_REC::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, this, &M_REC::PushButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &M_REC::Timer1_Action);
    connect(TimerREC, &QTimer::timeout, this, &M_REC::TimerREC_Action);

    registration_.reset(this);
}

M_REC::~M_REC() = default;

void M_REC::Fire_Req(int kind, int hi, int lo)
{
    TimerREC->stop();
    noteReply();
    received_ = Received{Item{FireReq, FireHH, FireLL}, std::exchange(itemAsked_, {}), lastReply_};
    FireReq = kind;
    FireHH = hi;
    FireLL = lo;
    requestsAgainLeft_ = AutomaticRequests;
    if (asking_) {
        // The reply to the request asked about came after all: the question is
        // moot, and the transfer goes on once it has closed.
        replyWhileAsking_ = true;
        ZZZZZ::withdrawQuestion(TimeOutQuestion);
        return;
    }
    const std::optional<Clock::time_point> setOff = MIDI_OSX_Module::armedRequestSetOff();
    if (armedAhead() && setOff) {
        const Item &armed = chain_[chainGone_];
        if (armed.kind == kind && armed.hi == hi && armed.lo == lo) {
            // This reply set the next request off: it is on its way already.
            // Noted as it is set off; taken out again where a withdrawal
            // keeps it from leaving (withdrawArmed).
            chain_[chainGone_++].ticket = noteAsked(kind, hi, lo);
            ZAD_MIDI_Module::armedSlotRequestLeft(kind, hi, lo);
            awaitReply(*setOff);
            armNext();
            return;
        }
    }
    withdrawArmed();
    // Armed too late for this reply (the GUI thread was held up): the MIDI
    // service still sends it by the reply's frame, where it arms requests.
    if (MIDI_OSX_Module::armsRequests()
        && ZAD_MIDI_Module::sendSlotRequestAfterReply(kind, hi, lo, std::chrono::milliseconds(PacingMs))) {
        // The first of the chain, set off already (chain_ is empty here).
        chain_.push_back(Item{kind, hi, lo, noteAsked(kind, hi, lo)});
        chainGone_ = chain_.size();
        ZAD_MIDI_Module::armedSlotRequestLeft(kind, hi, lo);
        awaitReply(std::max(lastReply_ + std::chrono::milliseconds(PacingMs), Clock::now()));
        armNext();
        return;
    }
    sendNextAfterPause();
}

void M_REC::noteReply()
{
    lastReply_ = MIDI_OSX_Module::arrivalOfCurrentInput().value_or(Clock::now());
    if (requestLeaves_ != Clock::time_point())
        slowestReply_ = std::max(slowestReply_, lastReply_ - requestLeaves_);
}

int M_REC::replyWaitMs() const
{
    const auto slowest = std::chrono::duration_cast<std::chrono::milliseconds>(slowestReply_).count();
    return static_cast<int>(std::clamp<long long>(slowest + slowest / 2, ReplyTimeoutMs, LongestReplyWaitMs));
}

void M_REC::sendNextAfterPause()
{
    if (MIDI_OSX_Module::timesSends())
        sendPending(lastReply_ + std::chrono::milliseconds(PacingMs));
    else
        Timer1->start(PacingMs);
}

void M_REC::setProgress(int value)
{
    PBar->setValue(value);
}

void M_REC::setStatus(const QString &text)
{
    Stat->setPacedText(text);
}

void M_REC::closeWindow()
{
    // Every item came whole as the reply to its own request, whatever the
    // MIDI service lost on the way (that was asked for again): a receive
    // that the service interrupted closes as any other, and says so to the
    // MIDI monitor.
    const quint64 interruptions = MIDI_OSX_Module::interruptions() - interruptionsAtStart_;
    if (interruptions > 0) {
        const QString text = BulkTexts::receivedAcrossInterruptionsText(interruptions);
        Stat->setText(text);
        if (Declarations::DebugOn)
            Views::notify<MidiMonitorView>([&](MidiMonitorView &monitor) { monitor.PrintNote(text); });
    }
    finished_ = true;
    close();
}

void M_REC::askAgain()
{
    // While the time-out question is open, it asks about the item itself.
    if (!Program_Module::Receive_ON || asking_ || !Program_Module::isRequestInFlight())
        return;
    withdrawArmed();
    sendPending();
}

void M_REC::duplicateCame(int kind, int hi, int lo)
{
    if (!Program_Module::Receive_ON || !received_)
        return;
    const Item &item = received_->item;
    if (item.kind != kind || item.lo != lo || (kind != 0x21 && item.hi != hi))
        return;
    const size_t duplicates = ++received_->duplicates;
    if (duplicates >= received_->asked.size())
        return;
    const Clock::duration took = received_->reply - received_->asked[received_->asked.size() - 1 - duplicates];
    if (took <= slowestReply_)
        return;
    slowestReply_ = took;
    // The request in flight is waited for as long, from when it left.
    if (TimerREC->isActive() && requestLeaves_ != Clock::time_point()) {
        const auto until = std::chrono::ceil<std::chrono::milliseconds>(
            requestLeaves_ + std::chrono::milliseconds(replyWaitMs()) - Clock::now());
        TimerREC->start(static_cast<int>(std::max<long long>(0, until.count())));
    }
}

void M_REC::Event_Activate()
{
    const QString heading = BulkTexts::receiveHeading(MIDI_Module::Receive_TYPE);
    if (!heading.isEmpty())
        SType->setText(heading);
}

void M_REC::StartCom_Action()
{
    // A receive already running ends here, before anything is asked, and
    // starts again from its first request: the replies still to come to what
    // it asked for change nothing, also those that come while the question
    // below is open (and Cancel there leaves it ended).
    stopReceive(Program_Module::RunEnd::StartedAgain);
    // Sounds that only the computer holds are replaced only when the user says so.
    if (!ReplaceMarked::mayReplace(ReplaceMarked::receivedBanks(MIDI_Module::Receive_TYPE))) {
        Stat->setText(QStringLiteral("Nothing received: the marked slots were kept."));
        return;
    }
    Stat->setText(QStringLiteral("Check MIDI Communication"));
    Program_Module::Receive_ON = true;
    Program_Module::receiveRunBegins();
    slowestReply_ = {};
    itemAsked_.clear();
    received_.reset();
    requestsAgainLeft_ = AutomaticRequests;
    interruptionsAtStart_ = MIDI_OSX_Module::interruptions();
    const std::optional<BulkTexts::FirstRequest> first = BulkTexts::firstRequest(MIDI_Module::Receive_TYPE);
    if (!first)
        return;
    PBar->setMaximum(128);
    Stat->setText(first->status);
    FireReq = first->kind;
    FireHH = first->bank;
    FireLL = first->number;
    for (int i = 0; i < first->sends && Program_Module::Receive_ON; ++i)
        sendPending();
}

void M_REC::PushButton1_Action()
{
    close();
}

void M_REC::Timer1_Action()
{
    sendPending();
}

void M_REC::awaitReply(Clock::time_point leaves)
{
    requestLeaves_ = leaves;
    itemAsked_.push_back(leaves);
    const auto untilItLeaves = std::chrono::ceil<std::chrono::milliseconds>(leaves - Clock::now()).count();
    TimerREC->start(replyWaitMs() + static_cast<int>(std::max<long long>(0, untilItLeaves)));
    Program_Module::setRequestInFlight(FireReq, FireHH, FireLL);
}

void M_REC::armNext()
{
    if (!MIDI_OSX_Module::armsRequests())
        return;
    while (chain_.size() - chainGone_ < ArmedAhead) {
        // Each on the reply to the last one armed, the first on the reply to
        // the one in flight; none on a reply that would answer an older
        // request (of a receive stopped or started again, or the editor's):
        // that reply is not this receive's, and must not set it off.
        const Item after = armedAhead() ? chain_.back() : Item{FireReq, FireHH, FireLL};
        const bool combo = after.kind == 0x21;
        if (!Program_Module::receiveMayArmOn(combo ? Program_Module::EditBuffer::Combo : Program_Module::EditBuffer::Program,
                                             combo ? 0 : after.hi, after.lo))
            return;
        const std::optional<BulkTexts::Request> next =
            BulkTexts::requestAfter(MIDI_Module::Receive_TYPE, after.kind, after.hi, after.lo);
        if (!next
            || !ZAD_MIDI_Module::armSlotRequest(next->kind, next->bank, next->number, after.kind, after.hi, after.lo,
                                                std::chrono::milliseconds(PacingMs)))
            return;
        chain_.push_back(Item{next->kind, next->bank, next->number});
    }
}

void M_REC::withdrawArmed()
{
    const std::vector<Item> chain = std::exchange(chain_, {});
    const size_t seenLeaving = std::exchange(chainGone_, 0);
    if (chain.empty())
        return;
    // The armed requests may have left already, set off one by one by the
    // replies since the one in flight: the MIDI service lets go of them and
    // says how many left. Those seen set off left only where it counts them:
    // one set off and withdrawn before its time never leaves, and no reply
    // to it can come.
    const size_t left = static_cast<size_t>(std::max(0, MIDI_OSX_Module::withdrawArmedRequests()));
    for (size_t i = seenLeaving; i < std::min(chain.size(), left); ++i)
        noteAsked(chain[i].kind, chain[i].hi, chain[i].lo);
    for (size_t i = left; i < seenLeaving; ++i)
        Program_Module::requestWithdrawn(chain[i].kind == 0x21 ? Program_Module::EditBuffer::Combo
                                                               : Program_Module::EditBuffer::Program,
                                         chain[i].ticket);
}

void M_REC::withdrawHeld()
{
    // Each one withdrawn is no longer noted as asked (see sendPending).
    for (const quint64 number : std::exchange(held_, {}))
        MIDI_OSX_Module::withdrawHeldSend(number);
}

bool M_REC::takeHeld(quint64 number)
{
    const auto it = std::find(held_.begin(), held_.end(), number);
    if (it == held_.end())
        return false;
    held_.erase(it);
    return true;
}

Program_Module::Ticket M_REC::noteAsked(int kind, int hi, int lo)
{
    using Program_Module::EditBuffer;
    if (kind == 0x21)
        return Program_Module::receiveAsked(EditBuffer::Combo, 0, lo);
    return Program_Module::receiveAsked(EditBuffer::Program, hi, lo);
}

void M_REC::sendPending(std::optional<Clock::time_point> due)
{
    const Clock::time_point now = Clock::now();
    awaitReply(due ? std::max(*due, now) : now);
    const MIDI_Module::SendWatch watch;
    {
        // Due now where no pause is asked for: where the MIDI service keeps
        // it (a JACK server that hangs), a run that ends can take it back.
        const MIDI_OSX_Module::SendsDueAt timing(due.value_or(now));
        ZAD_MIDI_Module::Dump_Reqest(FireReq, FireHH, FireLL);
    }
    if (!watch.allSent()) {
        // No reply can come: no time-out question, the receive stops here.
        Program_Module::clearRequestInFlight();
        stopReceive(Program_Module::RunEnd::Stopped);
        Stat->setText(QStringLiteral("Request not sent: ") + watch.failure());
        return;
    }
    const Program_Module::Ticket ticket = noteAsked(FireReq, FireHH, FireLL);
    if (MIDI_OSX_Module::lastSendHeld()) {
        // Held while the MIDI service opens: its reply is waited for from
        // when it leaves. One that never leaves waits for no reply, and
        // stops the receive as a request that cannot be sent does; the
        // status line is then the one report of it.
        const quint64 number = MIDI_OSX_Module::lastSendNumber();
        held_.push_back(number);
        TimerREC->stop();
        requestLeaves_ = {};
        // It is noted as asked once it leaves.
        itemAsked_.pop_back();
        const QPointer<M_REC> self(this);
        const auto which = FireReq == 0x21 ? Program_Module::EditBuffer::Combo : Program_Module::EditBuffer::Program;
        MIDI_OSX_Module::senderSaysIfLastHeldNeverLeaves();
        MIDI_OSX_Module::whenLastHeldLeaves([self, number] {
            if (self && self->takeHeld(number) && Program_Module::Receive_ON)
                self->awaitReply(Clock::now());
        });
        MIDI_OSX_Module::whenLastHeldNeverLeaves([self, number, which, ticket] {
            Program_Module::requestWithdrawn(which, ticket);
            if (!self || !self->takeHeld(number) || !Program_Module::Receive_ON)
                return;
            self->stopReceive(Program_Module::RunEnd::Stopped);
            self->Stat->setText(QStringLiteral("Request not sent: ") + MIDI_OSX_Module::lostReason(number));
        });
    }
    armNext();
}

void M_REC::TimerREC_Action()
{
    TimerREC->stop();
    // A time-out while the question is open is answered by that question.
    if (asking_)
        return;
    // The request after this one waits for this one's reply: it is armed
    // again when this one goes out again.
    withdrawArmed();
    if (requestsAgainLeft_ > 0) {
        // Lost on the way (an xrun of the server, a busy synth): asked again
        // unasked, after the reply's wait, as often as AutomaticRequests.
        --requestsAgainLeft_;
        sendPending();
        return;
    }
    // The question is about the request in flight; nothing else is sent while
    // it is open.
    const int kind = FireReq;
    const int hi = FireHH;
    const int lo = FireLL;
    asking_ = true;
    replyWhileAsking_ = false;
    const QPointer<M_REC> self(this);
    ZZZZZ::MqBOX(TimeOutQuestion);
    if (!self || closed_)
        return;
    asking_ = false;
    if (replyWhileAsking_) {
        sendNextAfterPause();
        return;
    }
    if (Declaration_Module::OKSelect == 1) {
        FireReq = kind;
        FireHH = hi;
        FireLL = lo;
        requestsAgainLeft_ = AutomaticRequests;
        sendPending();
    } else {
        stopReceive(Program_Module::RunEnd::Stopped);
        Stat->setText(BulkTexts::receiveStoppedText(kind, hi, lo));
    }
}

void M_REC::stopReceive(Program_Module::RunEnd how)
{
    Timer1->stop();
    TimerREC->stop();
    // The armed requests first, before any other withdrawal: the MIDI
    // service says how many of them left. A request handed over that has
    // not left stays unsent: one waiting for the service to open, and one
    // the service keeps (it may have left meanwhile on a running server, so
    // it stays noted as asked).
    withdrawArmed();
    withdrawHeld();
    MIDI_OSX_Module::withdrawTimedSends();
    Program_Module::clearRequestInFlight();
    Program_Module::Receive_ON = false;
    Program_Module::receiveRunEnds(how);
}

void M_REC::Event_Close()
{
    closed_ = true;
    // The last reply, or the user, ends the transfer under an open question.
    if (asking_)
        ZZZZZ::withdrawQuestion(TimeOutQuestion);
    stopReceive(finished_ ? Program_Module::RunEnd::Finished : Program_Module::RunEnd::Stopped);
    MIDI_Module::Receive_TYPE = 0;
}

void M_REC::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    QDialog::changeEvent(event);
}

void M_REC::showEvent(QShowEvent *event)
{
    Event_Activate();
    QDialog::showEvent(event);
}

void M_REC::closeEvent(QCloseEvent *event)
{
    if (!closed_)
        Event_Close();
    registration_.reset();
    if (instance == this)
        instance = nullptr;
    // Accepted as a plain window does; the dialog's own handling would reject() again.
    QWidget::closeEvent(event);
}

void M_REC::reject()
{
    // Escape closes the window as its close box does.
    close();
}
