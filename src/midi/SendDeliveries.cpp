// What became of a message for the synth after the MIDI service took it:
// where messages leave later (JACK: in the next period), whether it left for
// the synth's connected port or was lost on the way.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "midi/SendFailures.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace MIDI_OSX_Module {

namespace {

// How often sends of unknown delivery are looked at.
constexpr int DeliveryCheckMs = 20;

// Sends whose delivery is not known yet, with what to do once it is: called
// with false when it is lost, and with true when it left where that is to
// be told (a held message; the others counted as sent when they were taken).
struct DeliveryWatch
{
    const MidiPlatform::MidiBackend *backend;
    quint64 number;
    std::function<void(bool)> settled;
    bool tellsArrival;
    // The slot the message writes, where it writes one.
    QString slot;
};

QList<DeliveryWatch> &deliveryWatches()
{
    static QList<DeliveryWatch> watches;
    return watches;
}

void checkDeliveries();

QTimer &deliveryTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setInterval(DeliveryCheckMs);
        QObject::connect(t, &QTimer::timeout, checkDeliveries);
        return t;
    }();
    return *timer;
}

void checkDeliveries()
{
    QList<std::function<void(bool)>> left;
    QList<std::function<void(bool)>> lost;
    QList<DeliveryWatch> &watches = deliveryWatches();
    const MidiPlatform::MidiBackend *midi = backend();
    for (qsizetype i = 0; i < watches.size();) {
        // A backend that has been replaced took what it had not sent with it.
        const MidiPlatform::Delivery state = watches[i].backend != midi ? MidiPlatform::Delivery::Lost
                                                                        : midi->delivery(watches[i].number);
        if (state == MidiPlatform::Delivery::Pending) {
            ++i;
            continue;
        }
        if (state == MidiPlatform::Delivery::Lost)
            lost.append(watches[i].settled);
        else if (watches[i].tellsArrival)
            left.append(watches[i].settled);
        watches.removeAt(i);
    }
    if (watches.isEmpty())
        deliveryTimer().stop();
    for (const auto &then : left)
        then(true);
    if (lost.isEmpty())
        return;
    for (const auto &then : lost)
        then(false);
    MIDI_Module::reportSendFailure(QStringLiteral("Not sent to the synth: %1.").arg(MIDI_Module::lostOnTheWayReason()));
}

// Follows the message of that number, which the backend took.
void watch(const MidiPlatform::MidiBackend *midi, quint64 number, std::function<void(bool)> settled, bool tellsArrival,
           const QString &slot)
{
    deliveryWatches().append({midi, number, std::move(settled), tellsArrival, slot});
    if (!deliveryTimer().isActive())
        deliveryTimer().start();
}

} // namespace

quint64 lastSendNumber()
{
    if (const quint64 held = lastHeldNumber())
        return held;
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->lastSendNumber() : 0;
}

MidiPlatform::Delivery delivery(quint64 number)
{
    if (isHeldNumber(number))
        return heldDelivery(number);
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->delivery(number) : MidiPlatform::Delivery::Lost;
}

QString lostReason(quint64 number)
{
    return isHeldNumber(number) ? heldLostReason(number) : MIDI_Module::lostOnTheWayReason();
}

quint64 interruptions()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->interruptions() : 0;
}

bool lastSendHeld()
{
    return lastHeldNumber() != 0;
}

void followLastSend(const QString &slot, std::function<void(bool reached)> settled)
{
    if (const quint64 held = lastHeldNumber()) {
        followHeld(held, slot, std::move(settled));
        return;
    }
    const MidiPlatform::MidiBackend *midi = backend();
    if (!midi || !QCoreApplication::instance())
        return;
    const quint64 number = midi->lastSendNumber();
    if (number == 0 || midi->delivery(number) == MidiPlatform::Delivery::Delivered)
        return;
    watch(midi, number, std::move(settled), false, slot);
}

void followHandedOver(const QString &slot, std::function<void(bool reached)> settled)
{
    const MidiPlatform::MidiBackend *midi = backend();
    if (!midi)
        return;
    const quint64 number = midi->lastSendNumber();
    if (number == 0 || midi->delivery(number) == MidiPlatform::Delivery::Delivered) {
        settled(true);
        return;
    }
    // Without an event loop nothing follows it: its slot stays marked.
    if (QCoreApplication::instance())
        watch(midi, number, std::move(settled), true, slot);
}

QStringList markWhatStillWaits()
{
    const MidiPlatform::MidiBackend *midi = backend();
    QList<std::function<void(bool)>> waiting;
    QStringList slots;
    for (DeliveryWatch &watched : deliveryWatches()) {
        if (watched.slot.isEmpty())
            continue;
        // One that has left is settled by the next look.
        if (midi && watched.backend == midi && midi->delivery(watched.number) == MidiPlatform::Delivery::Delivered)
            continue;
        waiting.append(watched.settled);
        // Once it leaves after all, its slot's mark goes again.
        watched.tellsArrival = true;
        slots.append(watched.slot);
    }
    for (const auto &then : waiting)
        then(false);
    return slots;
}

QString settleWhatTheClosedServiceKept(const QString &why)
{
    // Asked now, of the backend that took them: the one that replaces it
    // may come at its address and know other messages by their numbers.
    const MidiPlatform::MidiBackend *midi = backend();
    QList<std::function<void(bool)>> left;
    QList<std::function<void(bool)>> lost;
    QStringList slots;
    for (const DeliveryWatch &watched : std::exchange(deliveryWatches(), {})) {
        const bool delivered = midi && watched.backend == midi
            && midi->delivery(watched.number) == MidiPlatform::Delivery::Delivered;
        if (delivered) {
            if (watched.tellsArrival)
                left.append(watched.settled);
            continue;
        }
        lost.append(watched.settled);
        if (!watched.slot.isEmpty())
            slots.append(watched.slot);
    }
    deliveryTimer().stop();
    for (const auto &then : left)
        then(true);
    for (const auto &then : lost)
        then(false);
    return slots.isEmpty() ? QString() : MIDI_Module::heldNotSentText(slots, why);
}

} // namespace MIDI_OSX_Module
