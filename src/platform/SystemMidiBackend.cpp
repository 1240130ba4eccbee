/*
 * Puts one MIDI backend object behind a fixed interface: it picks a service, makes the backend for
 * it, opens it and passes later calls on. Two members carry the state: m_backend owns the backend,
 * and m_api names its service only once it has opened. Most calls test m_api and give a neutral
 * answer while it is None; a few test m_backend instead, because they also concern a backend that
 * has not opened. Input, sent messages and news come back through handlers set on the backend, and
 * the news handler can turn m_api on long after a failed open().
 */
#include "platform/SystemMidiBackend.h"

#include "platform/RtMidiBackend.h"

#ifdef RODEV_HAVE_JACK
#include "platform/JackMidiBackend.h"
#endif

namespace MidiPlatform {

SystemMidiBackend::SystemMidiBackend()
    : m_api(MidiApi::None)
{
}

SystemMidiBackend::~SystemMidiBackend() = default;

// Does nothing in a build without the JACK backend.
void SystemMidiBackend::discardOpenedAhead()
{
#ifdef RODEV_HAVE_JACK
    JackMidiBackend::discardOpenedAhead();
#endif
}

// Still names the service after close(), since only makeBackend() sets it back to None.
MidiApi SystemMidiBackend::api() const
{
    return m_api;
}

MidiBackend *SystemMidiBackend::makeBackend(MidiApi api)
{
    // The old backend is destroyed before the next is made, so the two never exist side by side.
    // Clearing m_api with it keeps the rule that a service other than None means m_backend is not
    // null.
    m_backend.reset();
    m_api = MidiApi::None;
    if (api == MidiApi::None)
        return nullptr;
#ifdef RODEV_HAVE_JACK
    if (api == MidiApi::Jack)
        m_backend = std::make_unique<JackMidiBackend>();
#endif
    // Takes every service but JACK, and JACK too in a build without its own backend.
    if (!m_backend)
        m_backend = std::make_unique<RtMidiBackend>(api);
    MidiBackend *inner = m_backend.get();
    // The handlers are stored in the backend they point to, so inner needs no ownership here. A
    // message with a known arrival time is passed on with that time and the armed-request flag;
    // others go without.
    inner->setInputHandler([this, inner](Input input, const QByteArray &message) {
        if (const std::optional<MidiClock::time_point> arrived = inner->arrivalOfDelivered())
            deliver(input, message, *arrived, inner->armedRequestSetOff());
        else
            deliver(input, message);
    });
    inner->setSentHandler([this](const QByteArray &message) { tellSent(message); });
    // State is brought up to date before the news is passed on, so a listener that calls api() or
    // openFailure() from its handler sees the new values.
    inner->setNewsHandler([this, api, inner](ServiceNews news) {
        // A backend that did not open at first and opened by itself serves now.
        if (news == ServiceNews::ServiceBack || news == ServiceNews::Opened) {
            m_api = api;
            m_failure = OpenFailure::None;
        }
        if (news == ServiceNews::OpenFailed)
            m_failure = failureOn(api, inner->openFailure());
        tell(news);
    });
    return inner;
}

// For example, NoService from JACK becomes NoServer, while NoService from ALSA and NotAnswering
// from JACK stay as they are.
OpenFailure SystemMidiBackend::failureOn(MidiApi api, OpenFailure failure)
{
    // JACK finds no service where no server runs: said as such.
    return api == MidiApi::Jack && failure == OpenFailure::NoService ? OpenFailure::NoServer : failure;
}

// On failure the backend is kept with m_api still None: ordinary calls stay neutral, but
// reopenInBackground() can still reach it.
bool SystemMidiBackend::openOn(MidiApi api)
{
    MidiBackend *inner = makeBackend(api);
    if (!inner)
        return false;
    if (!inner->open()) {
        m_failure = failureOn(api, inner->openFailure());
        return false;
    }
    m_api = api;
    m_failure = OpenFailure::None;
    return true;
}

// m_api stays None here whatever the result; the Opened or ServiceBack news sets it. A later
// open() makes a new backend and destroys this one.
bool SystemMidiBackend::openWithoutWaiting(std::chrono::milliseconds after)
{
    // Only JACK opens off the GUI thread; ALSA and the others open at once.
    if (chooseMidiApi() != MidiApi::Jack)
        return false;
    MidiBackend *inner = makeBackend(MidiApi::Jack);
    m_failure = OpenFailure::None;
    return inner && inner->openWithoutWaiting(after);
}

bool SystemMidiBackend::open()
{
    // This value stands when the chosen service is None, as openOn() then returns without setting
    // a failure.
    m_failure = OpenFailure::NoService;
    const MidiApi api = chooseMidiApi();
    if (openOn(api))
        return true;
    // A server that does not answer is said as such, and not tried again now.
    if (m_failure == OpenFailure::NotAnswering)
        return false;
    // ALSA was there but would not open: JACK, if a server runs.
    const bool chosenByUser = !qgetenv("RODEV_MIDI_API").trimmed().isEmpty();
    // A variable holding only blanks counts as unset. If JACK fails too, its failure replaces
    // ALSA's, so a missing server is reported as NoServer, and the JACK backend is the one kept.
    if (!chosenByUser && api == MidiApi::Alsa && openOn(MidiApi::Jack))
        return true;
    // Every later call is harmless on the backend that did not open.
    return false;
}

// Testing m_api first also guards the pointer, which is null before the first makeBackend(). The
// backend is still asked, because m_api does not change when it closes.
bool SystemMidiBackend::isOpen() const
{
    return m_api != MidiApi::None && m_backend->isOpen();
}

OpenFailure SystemMidiBackend::openFailure() const
{
    return m_failure;
}

// Tests the pointer and not m_api, so that a backend still opening, or one that failed to open, is
// closed as well.
void SystemMidiBackend::close()
{
    if (m_backend)
        m_backend->close();
}

bool SystemMidiBackend::createVirtualSource(const QString &name)
{
    return m_api != MidiApi::None && m_backend->createVirtualSource(name);
}

bool SystemMidiBackend::createVirtualDestination(const QString &name)
{
    return m_api != MidiApi::None && m_backend->createVirtualDestination(name);
}

QList<Endpoint> SystemMidiBackend::sources()
{
    return m_api != MidiApi::None ? m_backend->sources() : QList<Endpoint>();
}

QList<Endpoint> SystemMidiBackend::destinations()
{
    return m_api != MidiApi::None ? m_backend->destinations() : QList<Endpoint>();
}

bool SystemMidiBackend::connectSource(Input input, const QString &id)
{
    return m_api != MidiApi::None && m_backend->connectSource(input, id);
}

void SystemMidiBackend::disconnectSource(Input input)
{
    if (m_api != MidiApi::None)
        m_backend->disconnectSource(input);
}

bool SystemMidiBackend::connectDestination(const QString &id)
{
    return m_api != MidiApi::None && m_backend->connectDestination(id);
}

void SystemMidiBackend::disconnectDestination()
{
    if (m_api != MidiApi::None)
        m_backend->disconnectDestination();
}

bool SystemMidiBackend::sourceConnected(Input input)
{
    return m_api != MidiApi::None && m_backend->sourceConnected(input);
}

bool SystemMidiBackend::destinationConnected()
{
    return m_api != MidiApi::None && m_backend->destinationConnected();
}

Link SystemMidiBackend::destinationLink()
{
    return m_api != MidiApi::None ? m_backend->destinationLink() : Link::NotConnected;
}

Unconnected SystemMidiBackend::sourceUnconnected(Input input) const
{
    return m_api != MidiApi::None ? m_backend->sourceUnconnected(input) : Unconnected::Unknown;
}

Unconnected SystemMidiBackend::destinationUnconnected() const
{
    return m_api != MidiApi::None ? m_backend->destinationUnconnected() : Unconnected::Unknown;
}

bool SystemMidiBackend::reopenInBackground()
{
    // Also where the service opened and stopped since: the same backend goes on.
    return m_backend && m_backend->reopenInBackground();
}

// An empty message counts as sent even with no service open, and does not reach the backend.
SendResult SystemMidiBackend::send(Output output, const QByteArray &message)
{
    if (message.isEmpty())
        return SendResult::Sent;
    return m_api != MidiApi::None ? m_backend->send(output, message) : SendResult::NoPort;
}

// Asks the backend even when it is not open, so its error text stays readable then.
QString SystemMidiBackend::lastSendError() const
{
    return m_backend ? m_backend->lastSendError() : QString();
}

bool SystemMidiBackend::timesSends() const
{
    return m_api != MidiApi::None && m_backend->timesSends();
}

// Follows the same order as send(): the empty message first, then NoPort without a service.
SendResult SystemMidiBackend::sendAt(Output output, const QByteArray &message, MidiClock::time_point due)
{
    if (message.isEmpty())
        return SendResult::Sent;
    return m_api != MidiApi::None ? m_backend->sendAt(output, message, due) : SendResult::NoPort;
}

void SystemMidiBackend::withdrawTimedSends()
{
    if (m_api != MidiApi::None)
        m_backend->withdrawTimedSends();
}

bool SystemMidiBackend::tellsKeptSendsLeaving() const
{
    return m_api != MidiApi::None && m_backend->tellsKeptSendsLeaving();
}

bool SystemMidiBackend::armsRequests() const
{
    return m_api != MidiApi::None && m_backend->armsRequests();
}

SendResult SystemMidiBackend::armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                                         std::chrono::nanoseconds pause)
{
    return m_api != MidiApi::None ? m_backend->armRequest(request, replyHead, replyLength, pause) : SendResult::NoPort;
}

void SystemMidiBackend::disarmRequest()
{
    if (m_api != MidiApi::None)
        m_backend->disarmRequest();
}

int SystemMidiBackend::withdrawArmedRequests()
{
    return m_api != MidiApi::None ? m_backend->withdrawArmedRequests() : 0;
}

quint64 SystemMidiBackend::lastSendNumber() const
{
    return m_api != MidiApi::None ? m_backend->lastSendNumber() : 0;
}

// With no service every number counts as delivered, so a caller waiting on one is not held up.
Delivery SystemMidiBackend::delivery(quint64 number) const
{
    return m_api != MidiApi::None ? m_backend->delivery(number) : Delivery::Delivered;
}

quint64 SystemMidiBackend::interruptions() const
{
    return m_api != MidiApi::None ? m_backend->interruptions() : 0;
}

} // namespace MidiPlatform
