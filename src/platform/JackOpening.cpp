// Opening, closing and reopening the JACK backend's client: a client opens
// on a thread of its own (a server that does not answer holds that thread,
// never the GUI thread for long), is taken by open(), and is opened anew
// once a second after its server stopped.
#include "platform/JackEngine.h"
#include "platform/JackMidiBackend.h"
#include "platform/JackOpeningTurn.h"

#include "platform/Logging.h"

#include <QSocketNotifier>
#include <QTimer>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace MidiPlatform {

using namespace Jack;

namespace {

const char *const ClientName = "Rodev";
const char *const SynthOutPort = "outport";
const char *const SynthInPort = "inport";

// How long after the server went away its client is closed.
constexpr int DeadClientCloseMs = 200;
// How often an opening that nothing waits for is looked at.
constexpr std::chrono::milliseconds OpeningLook{2};

// Whether the library is JACK2's, which answers jack_port_connected_to on
// the real-time thread from the running cycle's graph without a lock (see
// Engine::graphInProcess). PipeWire's says "... (using PipeWire ...)".
bool answersGraphInProcess(const char *version)
{
    return version && std::strncmp(version, "1.9.", 4) == 0 && !std::strstr(version, "PipeWire");
}

// The client with its synth output and input, active, and the virtual
// ports named; null when no server answers.
std::unique_ptr<Engine> openEngine(const QString &virtualSource, const QString &virtualDestination)
{
    installReporting();
    auto engine = std::make_unique<Engine>();
    if (!engine->makeRings(JackMidiBackend::InputRingBytes, JackMidiBackend::OutputRingBytes))
        return nullptr;

    // No server is started, and one that is not there is not complained about.
    jack_status_t status;
    {
        const QuietHere quiet;
        engine->client = openClientInTurn(ClientName, JackNoStartServer, &status);
    }
    if (!engine->client) {
        qCDebug(lcMidi) << "No JACK server answers; status" << Qt::hex << static_cast<int>(status);
        return nullptr;
    }
    engine->installCallbacks();
    engine->graphInProcess = answersGraphInProcess(jack_get_version_string());
    if (!engine->registerPort(Slot::SynthOut, QLatin1String(SynthOutPort), true)
        || !engine->registerPort(Slot::SynthIn, QLatin1String(SynthInPort), false)
        || jack_activate(engine->client) != 0) {
        qCWarning(lcMidi) << "Opening the JACK client failed";
        return nullptr;
    }
    if (!virtualSource.isEmpty())
        engine->registerVirtual(Slot::VirtualOut, virtualSource);
    if (!virtualDestination.isEmpty())
        engine->registerVirtual(Slot::VirtualIn, virtualDestination);
    // The first listing touches the server's port table, which takes a while
    // the first time: done here, beside what the GUI thread does meanwhile.
    engine->sourcesAhead = engine->list(JackPortIsOutput);
    engine->destinationsAhead = engine->list(JackPortIsInput);
    return engine;
}

// A client being opened on a thread of its own, or opened and not yet
// taken. One at a time: while one is under way (a server that does not
// answer can hold it for long), no other is begun.
struct Opening
{
    QString virtualSource;
    QString virtualDestination;
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    // Nobody will take it: the thread closes what it opened.
    bool abandoned = false;
    std::unique_ptr<Engine> engine;
};

std::mutex openingMutex;
std::shared_ptr<Opening> currentOpening;


std::shared_ptr<Opening> beginOpening(const QString &virtualSource, const QString &virtualDestination)
{
    const std::lock_guard lock(openingMutex);
    if (!currentOpening) {
        auto opening = std::make_shared<Opening>();
        opening->virtualSource = virtualSource;
        opening->virtualDestination = virtualDestination;
        currentOpening = opening;
        std::thread([opening] {
            std::unique_ptr<Engine> engine =
                openEngine(opening->virtualSource, opening->virtualDestination);
            std::unique_lock lock(opening->mutex);
            if (opening->abandoned) {
                lock.unlock();
                return; // closed here, as nobody takes it
            }
            opening->engine = std::move(engine);
            opening->finished = true;
            opening->finishedSignal.notify_all();
        }).detach();
    }
    return currentOpening;
}

} // namespace

void JackMidiBackend::openAhead(const QString &virtualSource, const QString &virtualDestination)
{
    beginOpening(virtualSource, virtualDestination);
}

namespace {

bool openingUnderWay()
{
    const std::lock_guard lock(openingMutex);
    return currentOpening != nullptr;
}

} // namespace

void JackMidiBackend::discardOpenedAhead()
{
    std::shared_ptr<Opening> opening;
    {
        const std::lock_guard lock(openingMutex);
        opening = std::move(currentOpening);
    }
    if (!opening)
        return;
    std::unique_ptr<Engine> engine;
    {
        // An opening about to end is waited for, so that its client is gone
        // on return; one that a server holds up is left to close itself.
        std::unique_lock lock(opening->mutex);
        if (opening->finishedSignal.wait_for(lock, OpenWait, [&] { return opening->finished; }))
            engine = std::move(opening->engine);
        else
            opening->abandoned = true;
    }
}

namespace {

// The client of the opening under way (begun now if none is), once it has
// opened: waits at most `wait`. Nothing when it has not finished by then
// (`finished` false) or when no server answered.
std::unique_ptr<Engine> takeOpened(const QString &virtualSource, const QString &virtualDestination,
                                                    std::chrono::milliseconds wait, bool &finished)
{
    const std::shared_ptr<Opening> opening = beginOpening(virtualSource, virtualDestination);
    std::unique_ptr<Engine> engine;
    {
        std::unique_lock lock(opening->mutex);
        finished = opening->finishedSignal.wait_for(lock, wait, [&] { return opening->finished; });
        if (!finished)
            return nullptr;
        engine = std::move(opening->engine);
    }
    const std::lock_guard lock(openingMutex);
    if (currentOpening == opening)
        currentOpening.reset();
    return engine;
}

} // namespace

bool JackMidiBackend::open()
{
    close();
    closeClient();
    m_reopen.reset();
    bool finished = false;
    std::unique_ptr<Engine> engine = takeOpened(m_virtualSourceName, m_virtualDestinationName, OpenWait, finished);
    if (!finished || !engine) {
        m_openFailure = finished ? OpenFailure::NoService : OpenFailure::NotAnswering;
        if (!finished)
            qCWarning(lcMidi) << "The JACK server does not answer: MIDI is off";
        // MIDI is off until a server answers: the client opens by itself then.
        startReopening();
        return false;
    }
    takeEngine(std::move(engine));
    return true;
}

bool JackMidiBackend::openWithoutWaiting(std::chrono::milliseconds after)
{
    close();
    closeClient();
    m_reopen.reset();
    m_openFailure = OpenFailure::None;
    // One begun ahead is under way already.
    m_openingBegun = openingUnderWay();
    m_openingFrom = std::chrono::steady_clock::now() + (m_openingBegun ? std::chrono::milliseconds(0) : after);
    m_opening = std::make_unique<QTimer>();
    m_opening->setInterval(OpeningLook);
    QObject::connect(m_opening.get(), &QTimer::timeout, m_opening.get(), [this] { takeOpening(); });
    m_opening->start();
    return true;
}

void JackMidiBackend::takeOpening()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_openingBegun) {
        if (now < m_openingFrom)
            return;
        m_openingBegun = true;
        m_openingFrom = now;
    }
    bool finished = false;
    std::unique_ptr<Engine> engine =
        takeOpened(m_virtualSourceName, m_virtualDestinationName, std::chrono::milliseconds(0), finished);
    if (!finished) {
        if (now - m_openingFrom < OpenWait)
            return;
        // Taken by the retry once it opens.
        m_openFailure = OpenFailure::NotAnswering;
        qCWarning(lcMidi) << "The JACK server does not answer: MIDI is off";
    } else if (!engine) {
        m_openFailure = OpenFailure::NoService;
    }
    stopOpening();
    if (engine) {
        takeEngine(std::move(engine));
        tell(ServiceNews::Opened);
        return;
    }
    // MIDI is off until a server answers: the client opens by itself then.
    startReopening();
    tell(ServiceNews::OpenFailed);
}

void JackMidiBackend::stopOpening()
{
    // Called from the timer's own signal: it goes once that has returned.
    if (m_opening) {
        m_opening->stop();
        m_opening.release()->deleteLater();
    }
}

bool JackMidiBackend::reopenInBackground()
{
    // An opening under way is told when it ends.
    if (m_opening)
        return true;
    if (isOpen())
        return false;
    startReopening();
    // A client whose server went away is closed first, a moment after the
    // news (see serverStopped()): until then the timer's next tick tries.
    if (!m_engine)
        tryReopen();
    return true;
}

void JackMidiBackend::takeEngine(std::unique_ptr<Engine> engine)
{
    m_wake.reset();
    retireEngine();
    m_engine = std::move(engine);
    m_openFailure = OpenFailure::None;
    m_shutDownTold = false;
    m_stalled = {};
    m_settling.reset();
    resetAssemblies();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_wake = std::make_unique<QSocketNotifier>(m_engine->wakeRead, QSocketNotifier::Read);
    QObject::connect(m_wake.get(), &QSocketNotifier::activated, m_wake.get(), [this] { takeInput(); });
}

bool JackMidiBackend::isOpen() const
{
    return m_engine && m_engine->client && !m_engine->shutDown.load();
}

void JackMidiBackend::retireEngine()
{
    if (!m_engine)
        return;
    const quint64 done = m_engine->synthDoneUpTo.load();
    quint64 lost = std::max(m_retiredLostUpTo, m_engine->synthLostUpTo.load());
    // What had not left when the client went never will.
    if (m_lastSynthNumber > done)
        lost = m_lastSynthNumber;
    m_retiredLostUpTo = lost;
    m_retiredUpTo = m_lastSequence;
    m_retiredInterruptions += m_engine->xruns.load();
    m_engine.reset();
}

void JackMidiBackend::closeClient()
{
    m_wake.reset();
    retireEngine();
    resetAssemblies();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
}

void JackMidiBackend::close()
{
    // Closed on purpose: MIDI stays off.
    stopReopening();
    stopOpening();
    if (!m_engine || !m_engine->client)
        return;
    drainAndCount();
    for (Slot slot : {Slot::SynthOut, Slot::SynthIn, Slot::KeyboardIn, Slot::VirtualOut})
        unregisterPort(slot);
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_assembly[0].reset();
    m_assembly[1].reset();
    if (!m_engine->port(Slot::VirtualIn))
        closeClient();
}

bool JackMidiBackend::registerPort(Slot slot, const QString &name, bool output)
{
    return m_engine && m_engine->registerPort(slot, name, output);
}

void JackMidiBackend::unregisterPort(Slot slot)
{
    if (!m_engine || !m_engine->client)
        return;
    if (jack_port_t *port = m_engine->retire(slot))
        jack_port_unregister(m_engine->client, port);
}

bool JackMidiBackend::createVirtual(Slot slot, const QString &name)
{
    (slot == Slot::VirtualOut ? m_virtualSourceName : m_virtualDestinationName) = name;
    if (!m_engine)
        return false;
    // One opened ahead under that name is taken as it is.
    if (jack_port_t *port = m_engine->port(slot)) {
        if (QString::fromUtf8(jack_port_short_name(port)) == name)
            return true;
        unregisterPort(slot);
    }
    return m_engine->registerVirtual(slot, name);
}

bool JackMidiBackend::createVirtualSource(const QString &name)
{
    return createVirtual(Slot::VirtualOut, name);
}

bool JackMidiBackend::createVirtualDestination(const QString &name)
{
    return createVirtual(Slot::VirtualIn, name);
}

QString JackMidiBackend::clientName() const
{
    return m_engine && m_engine->client ? QString::fromUtf8(jack_get_client_name(m_engine->client)) : QString();
}

void JackMidiBackend::closeDeadClient()
{
    if (m_engine && m_engine->shutDown.load())
        retireEngine();
}

void JackMidiBackend::startReopening()
{
    if (m_reopen)
        return;
    m_reopen = std::make_unique<QTimer>();
    m_reopen->setInterval(ReopenInterval);
    QObject::connect(m_reopen.get(), &QTimer::timeout, m_reopen.get(), [this] { tryReopen(); });
    m_reopen->start();
}

void JackMidiBackend::stopReopening()
{
    // Called from the timer's own signal: it goes once that has returned.
    if (m_reopen) {
        m_reopen->stop();
        m_reopen.release()->deleteLater();
    }
}

void JackMidiBackend::tryReopen()
{
    if (isOpen()) {
        stopReopening();
        return;
    }
    closeDeadClient();
    bool finished = false;
    std::unique_ptr<Engine> engine =
        takeOpened(m_virtualSourceName, m_virtualDestinationName, std::chrono::milliseconds(0), finished);
    if (!finished || !engine)
        return; // still under way, or no server yet: the next tick tries again
    stopReopening();
    takeEngine(std::move(engine));
    qCInfo(lcMidi) << "The JACK server answers again: a new client opened";
    tell(ServiceNews::ServiceBack);
}

void JackMidiBackend::serverStopped()
{
    if (m_shutDownTold)
        return;
    m_shutDownTold = true;
    qCWarning(lcMidi) << "The JACK server has shut down: MIDI stops until it answers again";
    // The wake-up goes once this call returns. The client the server
    // left behind is closed a moment later, once libjack's own
    // threads are done with the shutdown, and before any other client
    // of this process opens: libjack keeps one server's state per
    // process, and closing an old client after a new one opened
    // breaks it.
    m_wake->setEnabled(false);
    m_wake.release()->deleteLater();
    startReopening();
    QTimer::singleShot(DeadClientCloseMs, m_reopen.get(), [this] { closeDeadClient(); });
    tell(ServiceNews::ServiceLost);
}

} // namespace MidiPlatform
