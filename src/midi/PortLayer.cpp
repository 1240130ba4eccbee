#include "midi/PortLayer.h"

#include "core/ViewRegistry.h"
#include "midi/InputPorts.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/SendFailures.h"
#include "platform/SystemMidiBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace MIDI_OSX_Module {

const QString VirtualSourceName = QStringLiteral("Rodev V-Output Port");
const QString VirtualDestinationName = QStringLiteral("Rodev V-Input Port");

QList<QString> realSources;
QList<QString> realDestinations;
QString currentDest;
QString currentSource;
QString currentSourceKBD;
std::unique_ptr<MIDIInVirtual> outportVIR;

namespace {

// How often sends of unknown delivery are looked at.
constexpr int DeliveryCheckMs = 20;

using MidiPlatform::Input;
using MidiPlatform::Output;

BackendFactory &factory()
{
    static BackendFactory f;
    return f;
}

std::unique_ptr<MidiPlatform::MidiBackend> &currentBackend()
{
    static std::unique_ptr<MidiPlatform::MidiBackend> b;
    return b;
}

void route(Input input, const QByteArray &message)
{
    switch (input) {
    case Input::Synth:
        MIDIInPortInClass::Event_Read(message);
        break;
    case Input::Keyboard:
        MIDIInPortKbdClass::Event_Read(message);
        break;
    case Input::VirtualDestination:
        if (outportVIR)
            outportVIR->Event_Read(message);
        break;
    }
}

// Fills a name list and an endpoint list from one listing.
void takeListing(const QList<MidiPlatform::Endpoint> &endpoints, int &count,
                 std::array<QString, MIDI_Module::MaxListedPorts + 1> &names, QList<QString> &ids)
{
    ids.clear();
    count = 0;
    for (const auto &endpoint : endpoints) {
        if (count >= MIDI_Module::MaxListedPorts)
            break;
        ++count;
        names[static_cast<size_t>(count)] = endpoint.name;
        ids.append(endpoint.id);
    }
}

// The number of the last listed port with that name, or -1.
int lastMatch(const QString &saved, int count, const std::array<QString, MIDI_Module::MaxListedPorts + 1> &names)
{
    int number = -1;
    for (int k = 0; k < count; ++k) {
        if (saved == names[static_cast<size_t>(k + 1)])
            number = k;
    }
    return number;
}

// One activation: port, endpoint list, number, current endpoint, name variable, name list.
// An endpoint that cannot be connected (gone since the listing) is treated
// as a number past the list.
template <typename Connect>
void activate(int &number, const QList<QString> &endpoints, QString &current, QString &name,
              const std::array<QString, MIDI_Module::MaxListedPorts + 1> &names, Connect connect)
{
    if (number < 0) {
        current.clear();
        name.clear();
        return;
    }
    if (number >= endpoints.size() || !connect(endpoints[number])) {
        current.clear();
        number = -1;
        return;
    }
    current = endpoints[number];
    name = names[static_cast<size_t>(number + 1)];
}

// A chosen port after a fresh listing: left as it is while still connected
// to the endpoint of its name, connected again by name when that endpoint is
// listed, otherwise disconnected with number -1 and its name kept.
template <typename Connected, typename Activate, typename Deactivate>
void follow(int &number, const QString &name, int count, const std::array<QString, MIDI_Module::MaxListedPorts + 1> &names,
            const QList<QString> &endpoints, const QString &current, Connected connected, Activate activate,
            Deactivate deactivate)
{
    if (name.isEmpty())
        return;
    const int listed = lastMatch(name, count, names);
    if (listed < 0) {
        deactivate();
        number = -1;
        return;
    }
    const bool same = listed < endpoints.size() && endpoints[listed] == current;
    number = listed;
    if (!same || !connected())
        activate();
}

void disconnectOutput()
{
    if (auto *midi = currentBackend().get())
        midi->disconnectDestination();
}

void tellOutputState()
{
    const bool open = synthOutputOpen();
    Views::notify<SynthOutputView>([open](SynthOutputView &view) { view.synthOutputChanged(open); });
}

void tellOutputNote(const QString &text)
{
    Views::notify<SynthOutputView>([&text](SynthOutputView &view) { view.synthOutputNote(text); });
}

using NameList = std::array<QString, MIDI_Module::MaxListedPorts + 1>;

QStringList listedNames(int count, const NameList &names)
{
    QStringList list;
    for (int k = 1; k <= count; ++k)
        list.append(names[static_cast<size_t>(k)]);
    return list;
}

// Connects each chosen port (a saved name) whose endpoint is listed, by
// name; the others are left unconnected with number -1.
void connectSavedPorts()
{
    using namespace MIDI_Module;
    MIDI_IN_NUMBER = lastMatch(MIDI_IN_STRING, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    MIDI_KBD_NUMBER = lastMatch(MIDI_KBD_STRING, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    MIDI_OUT_NUMBER = lastMatch(MIDI_OUT_STRING, MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME);
    if (MIDI_OUT_NUMBER >= 0)
        MIDI_OUT_OSX_ACTIVATE();
    if (MIDI_IN_NUMBER >= 0)
        MIDI_IN_OSX_ACTIVATE();
    if (MIDI_KBD_NUMBER >= 0)
        MIDI_KBD_OSX_ACTIVATE();
}

// One chosen port after the ports changed: disconnected with number -1 when
// its endpoint is not listed; connected again by name when it is listed and
// not connected, unless another program cut that connection while its
// endpoint stayed (the cut stays). Where the MIDI service cannot tell which,
// a port listed at the listing before counts as cut. True when it was
// connected again.
template <typename Connected, typename Why, typename Activate, typename Deactivate>
bool followChosen(int &number, const QString &name, const QStringList &before, int count, const NameList &names,
                  Connected connected, Why why, Activate activate, Deactivate deactivate)
{
    if (name.isEmpty())
        return false;
    const int listed = lastMatch(name, count, names);
    if (listed < 0) {
        if (number >= 0 || connected())
            deactivate();
        number = -1;
        return false;
    }
    if (connected()) {
        number = listed;
        return false;
    }
    const MidiPlatform::Unconnected unconnected = why();
    const bool toMake = unconnected == MidiPlatform::Unconnected::ToMake
        || (unconnected == MidiPlatform::Unconnected::Unknown && !before.contains(name));
    if (!toMake) {
        number = -1;
        return false;
    }
    number = listed;
    activate();
    return connected();
}

// The ports named in the last "connected again" note, while it shows: a port
// that comes back a moment after another (the two ports of one program) is
// named with it.
constexpr qint64 AgainNoteMs = 8000;

QStringList &portsBackLately()
{
    static QStringList ports;
    return ports;
}

QElapsedTimer &portsBackClock()
{
    static QElapsedTimer clock;
    return clock;
}

void tellPortsBack(const QStringList &back)
{
    QStringList &named = portsBackLately();
    if (!portsBackClock().isValid() || portsBackClock().elapsed() > AgainNoteMs)
        named.clear();
    for (const QString &port : back) {
        if (!named.contains(port))
            named.append(port);
    }
    portsBackClock().start();
    tellOutputNote(QStringLiteral("Connected again to %1: the port is back.").arg(named.join(QStringLiteral(", "))));
}

void refreshMidiSetup()
{
    Views::notify<MidiSetupPortsView>([](MidiSetupPortsView &view) { view.portsChanged(); });
}

// Ports of other programs came or went.
void followPorts()
{
    using namespace MIDI_Module;
    MidiPlatform::MidiBackend *midi = backend();
    if (!midi)
        return;
    const QStringList destinationsBefore = listedNames(MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME);
    const QStringList sourcesBefore = listedNames(MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    GetDeviceNamesOSX();
    QStringList back;
    if (followChosen(MIDI_OUT_NUMBER, MIDI_OUT_STRING, destinationsBefore, MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME,
                     [midi] { return midi->destinationConnected(); }, [midi] { return midi->destinationUnconnected(); },
                     MIDI_OUT_OSX_ACTIVATE, MIDI_OUT_OSX_DEACTIVATE))
        back.append(MIDI_OUT_STRING);
    if (followChosen(MIDI_IN_NUMBER, MIDI_IN_STRING, sourcesBefore, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME,
                     [midi] { return midi->sourceConnected(Input::Synth); },
                     [midi] { return midi->sourceUnconnected(Input::Synth); }, MIDI_IN_OSX_ACTIVATE,
                     MIDI_IN_OSX_DEACTIVATE))
        back.append(MIDI_IN_STRING);
    if (followChosen(MIDI_KBD_NUMBER, MIDI_KBD_STRING, sourcesBefore, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME,
                     [midi] { return midi->sourceConnected(Input::Keyboard); },
                     [midi] { return midi->sourceUnconnected(Input::Keyboard); }, MIDI_KBD_OSX_ACTIVATE,
                     MIDI_KBD_OSX_DEACTIVATE))
        back.append(MIDI_KBD_STRING);
    tellOutputState();
    if (!back.isEmpty())
        tellPortsBack(back);
    refreshMidiSetup();
}

// Connections changed (made here, or by another program): each chosen
// port's number says again whether it is connected.
void followConnections()
{
    using namespace MIDI_Module;
    MidiPlatform::MidiBackend *midi = backend();
    if (!midi)
        return;
    if (MIDI_OUT_NUMBER >= 0 && midi->destinationLink() == MidiPlatform::Link::NotConnected)
        MIDI_OUT_NUMBER = -1;
    if (MIDI_IN_NUMBER >= 0 && !midi->sourceConnected(Input::Synth))
        MIDI_IN_NUMBER = -1;
    if (MIDI_KBD_NUMBER >= 0 && !midi->sourceConnected(Input::Keyboard))
        MIDI_KBD_NUMBER = -1;
    tellOutputState();
    refreshMidiSetup();
}

// While the MIDI service is off: what the user was told of it, the cause
// that the status line names too.
QString &serviceOffText()
{
    static QString text;
    return text;
}

// The MIDI service answers again (a new client): its ports are listed and
// the chosen ones connected by name.
void reconnectAfterReturn(const QString &news)
{
    serviceOffText().clear();
    if (MidiPlatform::MidiBackend *midi = backend()) {
        midi->createVirtualSource(VirtualSourceName);
        midi->createVirtualDestination(VirtualDestinationName);
    }
    MIDI_OSX_Module::GetDeviceNamesOSX();
    connectSavedPorts();
    tellOutputState();
    QString text = news;
    if (!synthOutputOpen())
        text += QStringLiteral(" The synth's port is not there yet: it is connected when it comes.");
    tellOutputNote(text);
    refreshMidiSetup();
}

// While the MIDI service opens without the GUI thread waiting for it:
// the messages for the synth handed over meanwhile, in order. They leave
// once it has opened and the saved ports are connected, and are dropped
// when it does not open (its message is their report).
bool &serviceOpening()
{
    static bool opening = false;
    return opening;
}

QList<QByteArray> &heldWhileOpening()
{
    static QList<QByteArray> held;
    return held;
}

bool sendToSynth(MidiPlatform::MidiBackend *midi, const QByteArray &message);

// The opening ended: what waited for it leaves, or is dropped.
void endOpening(bool opened)
{
    serviceOpening() = false;
    const QList<QByteArray> held = std::exchange(heldWhileOpening(), {});
    if (!opened)
        return;
    for (const QByteArray &message : held)
        sendToSynth(backend(), message);
}

// The MIDI service did not open: the user is told why, once.
void tellOpenFailure(MidiPlatform::MidiBackend *midi)
{
    const QString text = openFailureText(midi->openFailure());
    serviceOffText() = text;
    Views::notify<MidiUserNotice>([&text](MidiUserNotice &notice) { notice.showMessage(text); });
    // That message is the report of every send that fails meanwhile.
    MIDI_Module::countAsReported();
}

// The backend opened (or did not): the virtual ports, the listing, and the
// saved ports connected by name. Where it did not open, the lists are empty
// and every chosen port's number is -1.
void connectOpened(MidiPlatform::MidiBackend *midi)
{
    midi->createVirtualSource(VirtualSourceName);
    midi->createVirtualDestination(VirtualDestinationName);
    GetDeviceNamesOSX();
    // Of several ports with the saved name, the one listed last is taken.
    connectSavedPorts();
}

void takeNews(MidiPlatform::ServiceNews news)
{
    using MidiPlatform::ServiceNews;
    switch (news) {
    case ServiceNews::PortsChanged:
        followPorts();
        break;
    case ServiceNews::ConnectionsChanged:
        followConnections();
        break;
    case ServiceNews::ServiceLost:
        MIDI_Module::MIDI_OUT_NUMBER = -1;
        MIDI_Module::MIDI_IN_NUMBER = -1;
        MIDI_Module::MIDI_KBD_NUMBER = -1;
        serviceOffText() = serverStoppedText();
        tellOutputState();
        refreshMidiSetup();
        // The message is the report of every send that fails meanwhile.
        MIDI_Module::countAsReported();
        MIDI_Module::tellUserLater(serverStoppedText());
        break;
    case ServiceNews::ServiceBack:
        reconnectAfterReturn(QStringLiteral("The JACK server is back: MIDI is on again."));
        break;
    case ServiceNews::Opened:
        if (MidiPlatform::MidiBackend *midi = backend())
            connectOpened(midi);
        tellOutputState();
        endOpening(true);
        refreshMidiSetup();
        break;
    case ServiceNews::OpenFailed:
        if (MidiPlatform::MidiBackend *midi = backend())
            tellOpenFailure(midi);
        endOpening(false);
        tellOutputState();
        refreshMidiSetup();
        break;
    }
}

} // namespace

QString serverStoppedText()
{
    return QStringLiteral("The JACK server has stopped: MIDI is off. Start the server again; "
                          "the program reconnects when it is back.");
}

QString serverNotAnsweringText()
{
    return QStringLiteral("The JACK server does not answer: MIDI is off. The program reconnects when it answers again.");
}

QString noJackServerText()
{
    return QStringLiteral("Couldn't create a MIDI Client: no JACK server is running, so MIDI is off. Start the JACK "
                          "server; the program connects by itself once it runs.");
}

QString openFailureText(MidiPlatform::OpenFailure failure)
{
    switch (failure) {
    case MidiPlatform::OpenFailure::NotAnswering:
        return serverNotAnsweringText();
    case MidiPlatform::OpenFailure::NoServer:
        return noJackServerText();
    default:
        return QStringLiteral("Couldn't create a MIDI Client...");
    }
}

QString synthNotConnectedText()
{
    using namespace MIDI_Module;
    const MidiPlatform::MidiBackend *midi = backend();
    if (serviceOpening())
        return QStringLiteral("The MIDI service is opening: the synth's ports are connected as soon as it is open.");
    // The cause is the MIDI service, as the message about it said.
    if (!midi || !midi->isOpen())
        return serviceOffText().isEmpty() ? QStringLiteral("MIDI is off: nothing played or edited here reaches the synth.")
                                          : serviceOffText();
    if (MIDI_OUT_STRING.isEmpty())
        return QStringLiteral("The synth is not connected: no synth port is chosen. Rodev sends to the port chosen in "
                              "MIDI Setup (MIDI menu, Ctrl+M); connections made elsewhere are not the synth.");
    return QStringLiteral("The synth is not connected: nothing played or edited here reaches it. "
                          "Choose its ports in MIDI Setup (MIDI menu, Ctrl+M).");
}

bool synthOutputOpen()
{
    // Where the MIDI service cannot tell, an open port counts as open.
    MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->destinationLink() != MidiPlatform::Link::NotConnected;
}

void setBackendFactory(BackendFactory f)
{
    factory() = std::move(f);
}

MidiPlatform::MidiBackend *backend()
{
    return currentBackend().get();
}

void releaseBackend()
{
    endOpening(false);
    currentBackend().reset();
    portsBackLately().clear();
    serviceOffText().clear();
    MidiPlatform::SystemMidiBackend::discardOpenedAhead();
    outportVIR.reset();
    realSources.clear();
    realDestinations.clear();
    currentDest.clear();
    currentSource.clear();
    currentSourceKBD.clear();
    tellOutputState();
}

namespace {

// The MIDI settings read, and a new backend in place of the last one (whose
// virtual destination goes with it), not yet open.
MidiPlatform::MidiBackend *newBackend()
{
    using namespace MIDI_Module;
    ReadWriteMIDI(QStringLiteral("R"));
    outportVIR = std::make_unique<MIDIInVirtual>();
    currentBackend().reset();
    portsBackLately().clear();
    currentBackend() = factory() ? factory()() : std::make_unique<MidiPlatform::SystemMidiBackend>();
    MidiPlatform::MidiBackend *midi = currentBackend().get();
    midi->setInputHandler(route);
    midi->setNewsHandler(takeNews);
    serviceOffText().clear();
    endOpening(false);
    return midi;
}

} // namespace

void Initialize_MIDI_OSX()
{
    MidiPlatform::MidiBackend *midi = newBackend();
    if (!midi->open())
        tellOpenFailure(midi);
    connectOpened(midi);
}

void openMidiWithoutWaiting(std::chrono::milliseconds after)
{
    MidiPlatform::MidiBackend *midi = newBackend();
    if (!midi->openWithoutWaiting(after)) {
        if (!midi->open())
            tellOpenFailure(midi);
        connectOpened(midi);
        return;
    }
    // Nothing is connected until the service reports (takeNews): no chosen
    // port counts as connected meanwhile, and what is sent to the synth
    // waits.
    serviceOpening() = true;
    GetDeviceNamesOSX();
    connectSavedPorts();
    tellOutputState();
}

bool reviveMidiService()
{
    MidiPlatform::MidiBackend *midi = backend();
    if (!midi || midi->isOpen())
        return false;
    // Where the service opens by itself (JACK), it tries now off the GUI
    // thread; what opens is told as news and reconnected there.
    if (midi->reopenInBackground())
        return false;
    if (!midi->open()) {
        if (midi->openFailure() == MidiPlatform::OpenFailure::NotAnswering) {
            serviceOffText() = serverNotAnsweringText();
            MIDI_Module::tellUserLater(serverNotAnsweringText());
        }
        return false;
    }
    reconnectAfterReturn(QStringLiteral("MIDI is on again."));
    return true;
}

void KillMIDI_OSX()
{
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    closePorts();
}

void closePorts()
{
    endOpening(false);
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->close();
    MIDI_OUT_OSX_DEACTIVATE();
    MIDI_IN_OSX_DEACTIVATE();
    MIDI_KBD_OSX_DEACTIVATE();
}

void GetDeviceNamesOSX()
{
    MSBSetupDestinations();
    MSBSetupSources();
}

void MSBSetupDestinations()
{
    MidiPlatform::MidiBackend *midi = backend();
    takeListing(midi ? midi->destinations() : QList<MidiPlatform::Endpoint>(), MIDI_Module::MIDIPORT_OUT_COUNT,
                MIDI_Module::MIDIPORT_OUT_NAME, realDestinations);
}

void MSBSetupSources()
{
    MidiPlatform::MidiBackend *midi = backend();
    takeListing(midi ? midi->sources() : QList<MidiPlatform::Endpoint>(), MIDI_Module::MIDIPORT_IN_COUNT,
                MIDI_Module::MIDIPORT_IN_NAME, realSources);
}

void MIDI_OUT_OSX_ACTIVATE()
{
    MIDI_Module::forgetReportedSendFailure();
    disconnectOutput();
    activate(MIDI_Module::MIDI_OUT_NUMBER, realDestinations, currentDest, MIDI_Module::MIDI_OUT_STRING,
             MIDI_Module::MIDIPORT_OUT_NAME, [](const QString &id) {
                 auto *midi = backend();
                 return midi && midi->connectDestination(id);
             });
    tellOutputState();
}

void MIDI_IN_OSX_ACTIVATE()
{
    MIDI_IN_OSX_DEACTIVATE();
    activate(MIDI_Module::MIDI_IN_NUMBER, realSources, currentSource, MIDI_Module::MIDI_IN_STRING,
             MIDI_Module::MIDIPORT_IN_NAME, [](const QString &id) {
                 auto *midi = backend();
                 return midi && midi->connectSource(Input::Synth, id);
             });
}

void MIDI_KBD_OSX_ACTIVATE()
{
    MIDI_KBD_OSX_DEACTIVATE();
    activate(MIDI_Module::MIDI_KBD_NUMBER, realSources, currentSourceKBD, MIDI_Module::MIDI_KBD_STRING,
             MIDI_Module::MIDIPORT_IN_NAME, [](const QString &id) {
                 auto *midi = backend();
                 return midi && midi->connectSource(Input::Keyboard, id);
             });
}

void ReconnectChosenPorts()
{
    using namespace MIDI_Module;
    MidiPlatform::MidiBackend *midi = backend();
    if (!midi)
        return;
    follow(MIDI_OUT_NUMBER, MIDI_OUT_STRING, MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME, realDestinations, currentDest,
           [midi] { return midi->destinationConnected(); }, MIDI_OUT_OSX_ACTIVATE, MIDI_OUT_OSX_DEACTIVATE);
    follow(MIDI_IN_NUMBER, MIDI_IN_STRING, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME, realSources, currentSource,
           [midi] { return midi->sourceConnected(Input::Synth); }, MIDI_IN_OSX_ACTIVATE, MIDI_IN_OSX_DEACTIVATE);
    follow(MIDI_KBD_NUMBER, MIDI_KBD_STRING, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME, realSources, currentSourceKBD,
           [midi] { return midi->sourceConnected(Input::Keyboard); }, MIDI_KBD_OSX_ACTIVATE, MIDI_KBD_OSX_DEACTIVATE);
}

void MIDI_OUT_OSX_DEACTIVATE()
{
    disconnectOutput();
    tellOutputState();
}

void MIDI_IN_OSX_DEACTIVATE()
{
    if (auto *midi = backend())
        midi->disconnectSource(Input::Synth);
}

void MIDI_KBD_OSX_DEACTIVATE()
{
    if (auto *midi = backend())
        midi->disconnectSource(Input::Keyboard);
}

namespace {

// Hands the message to the synth output and accounts for it.
// The due time that a SendsDueAt in force gives what is sent now.
std::optional<MidiPlatform::MidiClock::time_point> &sendsDue()
{
    static std::optional<MidiPlatform::MidiClock::time_point> due;
    return due;
}

// Hands the message to the output, at its due time where one is in force
// and the backend can keep it.
MidiPlatform::SendResult handOver(MidiPlatform::MidiBackend *midi, Output output, const QByteArray &message)
{
    if (!midi)
        return MidiPlatform::SendResult::NoPort;
    if (sendsDue() && midi->timesSends())
        return midi->sendAt(output, message, *sendsDue());
    return midi->send(output, message);
}

bool sendToSynth(MidiPlatform::MidiBackend *midi, const QByteArray &message)
{
    // What start-up sends before the service has opened (the editor window
    // asking for the synth's edit buffer) waits for it.
    if (serviceOpening()) {
        heldWhileOpening().append(message);
        return true;
    }
    const MidiPlatform::SendResult result = handOver(midi, Output::Synth, message);
    QString why;
    // A port chosen but not connected (gone, or cut by another program) is
    // named; with none chosen, no port is open.
    if (result == MidiPlatform::SendResult::NoPort)
        why = MIDI_Module::MIDI_OUT_STRING.isEmpty() ? MIDI_Module::noOutputPortReason()
                                                     : MIDI_Module::notConnectedReason(MIDI_Module::MIDI_OUT_STRING);
    else if (result == MidiPlatform::SendResult::Failed)
        why = MIDI_Module::refusedReason(midi->lastSendError());
    MIDI_Module::noteSendToSynth(message, result == MidiPlatform::SendResult::Sent, why);
    return result == MidiPlatform::SendResult::Sent;
}

} // namespace

SendsDueAt::SendsDueAt(MidiPlatform::MidiClock::time_point due)
    : m_outer(sendsDue())
{
    sendsDue() = due;
}

SendsDueAt::~SendsDueAt()
{
    sendsDue() = m_outer;
}

bool timesSends()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->timesSends();
}

void withdrawTimedSends()
{
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->withdrawTimedSends();
}

bool armsRequests()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->armsRequests();
}

bool armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                std::chrono::nanoseconds pause)
{
    MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->armsRequests()
        && midi->armRequest(request, replyHead, replyLength, pause) == MidiPlatform::SendResult::Sent;
}

void disarmRequest()
{
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->disarmRequest();
}

std::optional<MidiPlatform::MidiClock::time_point> armedRequestSetOff()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->armedRequestSetOff() : std::nullopt;
}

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

namespace {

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

std::optional<MidiPlatform::MidiClock::time_point> arrivalOfCurrentInput()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->arrivalOfDelivered() : std::nullopt;
}

bool MSBMIDIActionOutSYX(bool echo, const QByteArray &data)
{
    MidiPlatform::MidiBackend *midi = backend();
    const bool sent = sendToSynth(midi, data);
    if (midi && echo && MIDI_Module::VsysexOn)
        handOver(midi, Output::VirtualSource, data);
    return sent;
}

void echoToVirtualSource(const QByteArray &data)
{
    MidiPlatform::MidiBackend *midi = backend();
    if (midi && MIDI_Module::VsysexOn)
        handOver(midi, Output::VirtualSource, data);
}

QByteArray shortMessage(int status, int data1, int data2)
{
    auto dataByte = [](int v) { return v >= 0 && v <= 0x7F; };
    int dataBytes = 0;
    if ((status >= 0x80 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF) || status == 0xF2)
        dataBytes = 2;
    else if ((status >= 0xC0 && status <= 0xDF) || status == 0xF1 || status == 0xF3)
        dataBytes = 1;
    else if (status == 0xF6 || (status >= 0xF8 && status <= 0xFF && status != 0xF9 && status != 0xFD))
        dataBytes = 0;
    else
        return {}; // not the status of a short message
    if ((dataBytes >= 1 && !dataByte(data1)) || (dataBytes == 2 && !dataByte(data2)))
        return {};
    QByteArray message;
    message.reserve(3);
    message.append(static_cast<char>(status));
    if (dataBytes >= 1)
        message.append(static_cast<char>(data1));
    if (dataBytes == 2)
        message.append(static_cast<char>(data2));
    return message;
}

bool MSBMIDIActionOutCC(bool echo, int b0, int b1, int b2)
{
    const QByteArray message = shortMessage(b0, b1, b2);
    if (message.isEmpty())
        return false;
    MidiPlatform::MidiBackend *midi = backend();
    const bool sent = sendToSynth(midi, message);
    if (midi && echo)
        handOver(midi, Output::VirtualSource, message);
    return sent;
}

} // namespace MIDI_OSX_Module
