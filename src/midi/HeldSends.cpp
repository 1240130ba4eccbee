// What is sent to the synth while the MIDI service opens without the GUI
// thread waiting for it. A held message is pending, not sent: it counts as
// sent only once it has left for the synth's port, and one that never
// leaves is said.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "midi/SendFailures.h"
#include "platform/Logging.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace MIDI_OSX_Module {

namespace {

// Held messages are numbered from here on, apart from the numbers that
// backends give the messages they take.
constexpr quint64 FirstHeldNumber = quint64(1) << 62;

struct Held
{
    QByteArray message;
    quint64 number;
    // The due time it was handed over with, if any.
    std::optional<MidiPlatform::MidiClock::time_point> due;
    // The slot it writes, and what to do once it is known whether it
    // reached the synth; empty where nobody follows it.
    QString slot;
    std::function<void(bool)> settled;
    // What to do once it has left for the synth's port, and where it never
    // leaves; empty where nobody follows that.
    QList<std::function<void()>> left;
    QList<std::function<void()>> neverLeft;
    // Whoever sent it says itself that it was not sent, where it could not
    // be as the service opened: no other report is made of it.
    bool senderSays = false;

    void tellNeverLeft() const
    {
        for (const auto &then : neverLeft)
            then();
    }
};

// What became of a held message: handed to that backend, which knows it by
// that number (0: it left at once), or not sent and why.
struct Outcome
{
    const MidiPlatform::MidiBackend *backend = nullptr;
    quint64 number = 0;
    QString why;
};

// The messages for the synth handed over while the service opens, in order.
QList<Held> &heldWhileOpening()
{
    static QList<Held> held;
    return held;
}

QHash<quint64, Outcome> &outcomes()
{
    static QHash<quint64, Outcome> known;
    return known;
}

quint64 &nextNumber()
{
    static quint64 number = FirstHeldNumber;
    return number;
}

} // namespace

bool &serviceOpening()
{
    static bool opening = false;
    return opening;
}

quint64 holdWhileOpening(const QByteArray &message, std::optional<MidiPlatform::MidiClock::time_point> due)
{
    // What is sent before the service has opened (start-up's request for the
    // synth's edit buffer, a write in the first seconds) waits for it.
    if (!serviceOpening())
        return 0;
    const quint64 number = nextNumber()++;
    heldWhileOpening().append({message, number, due, {}, {}, {}, {}, false});
    return number;
}

bool isHeldNumber(quint64 number)
{
    return number >= FirstHeldNumber;
}

MidiPlatform::Delivery heldDelivery(quint64 number)
{
    for (const Held &held : heldWhileOpening()) {
        if (held.number == number)
            return MidiPlatform::Delivery::Pending;
    }
    const auto known = outcomes().constFind(number);
    // A backend that has been replaced took what it had not sent with it.
    const MidiPlatform::MidiBackend *midi = backend();
    if (known == outcomes().cend() || !known->why.isEmpty() || !midi || known->backend != midi)
        return MidiPlatform::Delivery::Lost;
    return known->number == 0 ? MidiPlatform::Delivery::Delivered : midi->delivery(known->number);
}

QString heldLostReason(quint64 number)
{
    const auto known = outcomes().constFind(number);
    return known != outcomes().cend() && !known->why.isEmpty() ? known->why : MIDI_Module::lostOnTheWayReason();
}

void followHeld(quint64 number, const QString &slot, std::function<void(bool reached)> settled)
{
    for (Held &held : heldWhileOpening()) {
        if (held.number == number) {
            held.slot = slot;
            held.settled = std::move(settled);
            return;
        }
    }
}

void sendHeldSends()
{
    serviceOpening() = false;
    const QList<Held> held = std::exchange(heldWhileOpening(), {});
    // Where a held write fails, what fails is said once, below, with the
    // slots it leaves marked; otherwise as any send's failure.
    const bool followed = std::any_of(held.cbegin(), held.cend(), [](const Held &h) { return bool(h.settled); });
    QStringList unsent;
    QString why;
    QString otherFailure;
    for (const Held &message : held) {
        MidiPlatform::MidiBackend *midi = backend();
        QString failure;
        {
            // A failure is not said here where its sender says it (a transmit,
            // a receive), or where it is said below.
            std::optional<MIDI_Module::SendWatch> watch;
            if (followed || message.senderSays)
                watch.emplace();
            // A transfer's message leaves as timed, as it was handed over: a
            // transfer that stops before it left (a JACK server that hangs
            // keeps it) takes it back.
            std::optional<SendsDueAt> timing;
            if (message.due)
                timing.emplace(*message.due);
            failure = sendToSynthNow(midi, message.message);
        }
        outcomes().insert(message.number, {midi, failure.isEmpty() && midi ? midi->lastSendNumber() : 0, failure});
        if (failure.isEmpty()) {
            for (const auto &then : message.left)
                then();
        } else {
            message.tellNeverLeft();
        }
        if (!message.settled) {
            if (!failure.isEmpty() && !message.senderSays && otherFailure.isEmpty())
                otherFailure = failure;
            continue;
        }
        if (failure.isEmpty()) {
            followHandedOver(message.slot, message.settled);
            continue;
        }
        message.settled(false);
        unsent.append(message.slot);
        if (why.isEmpty())
            why = failure;
    }
    if (!unsent.isEmpty())
        MIDI_Module::tellUserLater(MIDI_Module::heldNotSentText(unsent, why));
    else if (followed && !otherFailure.isEmpty())
        MIDI_Module::tellUserLater(MIDI_Module::notSentText(otherFailure));
}

QStringList dropHeldSends(const QString &why)
{
    serviceOpening() = false;
    const QList<Held> held = std::exchange(heldWhileOpening(), {});
    QStringList unsent;
    for (const Held &message : held) {
        outcomes().insert(message.number, {nullptr, 0, why});
        message.tellNeverLeft();
        if (!message.settled)
            continue;
        message.settled(false);
        unsent.append(message.slot);
    }
    return unsent;
}

QString withdrawHeldSends(const QString &why)
{
    const QStringList unsent = dropHeldSends(why);
    return unsent.isEmpty() ? QString() : MIDI_Module::heldNotSentText(unsent, why);
}

void dropHeldSendsSaying(const QString &why, bool tellUser)
{
    const QString text = withdrawHeldSends(why);
    if (text.isEmpty())
        return;
    qCWarning(lcMidi).noquote() << text;
    if (tellUser)
        MIDI_Module::tellUserLater(text);
}

bool withdrawHeldSend(quint64 number)
{
    if (!isHeldNumber(number))
        return false;
    QList<Held> &held = heldWhileOpening();
    const auto it = std::find_if(held.begin(), held.end(), [number](const Held &h) { return h.number == number; });
    if (it == held.end())
        return false;
    const Held withdrawn = *it;
    held.erase(it);
    outcomes().insert(number, {nullptr, 0, MIDI_Module::withdrawnReason()});
    withdrawn.tellNeverLeft();
    if (withdrawn.settled)
        withdrawn.settled(false);
    return true;
}

namespace {

// The last message for the synth, where it is held while the MIDI service
// opens; null otherwise.
Held *lastHeldMessage()
{
    const quint64 number = lastHeldNumber();
    if (number == 0)
        return nullptr;
    for (Held &held : heldWhileOpening()) {
        if (held.number == number)
            return &held;
    }
    return nullptr;
}

} // namespace

void whenLastHeldNeverLeaves(std::function<void()> neverLeft)
{
    if (Held *held = lastHeldMessage())
        held->neverLeft.append(std::move(neverLeft));
}

void whenLastHeldLeaves(std::function<void()> left)
{
    if (Held *held = lastHeldMessage())
        held->left.append(std::move(left));
}

void senderSaysIfLastHeldNeverLeaves()
{
    if (Held *held = lastHeldMessage())
        held->senderSays = true;
}

} // namespace MIDI_OSX_Module
