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

// Sends whose delivery is not known yet, with what to do if they are lost.
struct DeliveryWatch
{
    const MidiPlatform::MidiBackend *backend;
    quint64 number;
    std::function<void()> lost;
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
    QList<std::function<void()>> lost;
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
            lost.append(watches[i].lost);
        watches.removeAt(i);
    }
    if (watches.isEmpty())
        deliveryTimer().stop();
    if (lost.isEmpty())
        return;
    for (const auto &then : lost)
        then();
    MIDI_Module::reportSendFailure(QStringLiteral("Not sent to the synth: %1.").arg(MIDI_Module::lostOnTheWayReason()));
}

} // namespace

quint64 lastSendNumber()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->lastSendNumber() : 0;
}

MidiPlatform::Delivery delivery(quint64 number)
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->delivery(number) : MidiPlatform::Delivery::Lost;
}

quint64 interruptions()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->interruptions() : 0;
}

void whenLastSendLost(std::function<void()> lost)
{
    const MidiPlatform::MidiBackend *midi = backend();
    if (!midi || !QCoreApplication::instance())
        return;
    const quint64 number = midi->lastSendNumber();
    if (number == 0 || midi->delivery(number) == MidiPlatform::Delivery::Delivered)
        return;
    deliveryWatches().append({midi, number, std::move(lost)});
    if (!deliveryTimer().isActive())
        deliveryTimer().start();
}

} // namespace MIDI_OSX_Module
