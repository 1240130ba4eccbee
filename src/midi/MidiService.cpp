// The MIDI service: which backend, opening it (with the GUI thread waiting or
// not), opening it again after it stopped, closing it, and the news it tells.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "core/ViewRegistry.h"
#include "midi/InputPorts.h"
#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/SendFailures.h"
#include "platform/Logging.h"
#include "platform/SystemMidiBackend.h"

#include <utility>

namespace MIDI_OSX_Module {

const QString VirtualSourceName = QStringLiteral("Rodev V-Output Port");
const QString VirtualDestinationName = QStringLiteral("Rodev V-Input Port");

std::unique_ptr<MIDIInVirtual> outportVIR;

namespace {

using MidiPlatform::Input;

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

} // namespace

QString &serviceOffText()
{
    static QString text;
    return text;
}

namespace {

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

// The MIDI service did not open: the user is told why, once, and which
// slots' dumps that waited for it were not sent.
void tellOpenFailure(MidiPlatform::MidiBackend *midi, const QStringList &unsent = {})
{
    const QString text = openFailureText(midi->openFailure());
    serviceOffText() = text;
    QString shown = text;
    if (!unsent.isEmpty())
        shown += QStringLiteral("\n\n") + MIDI_Module::heldNotSentText(unsent, MIDI_Module::notOpenedReason());
    Views::notify<MidiUserNotice>([&shown](MidiUserNotice &notice) { notice.showMessage(shown); });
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
        sendHeldSends();
        refreshMidiSetup();
        break;
    case ServiceNews::OpenFailed: {
        const QStringList unsent = dropHeldSends(MIDI_Module::notOpenedReason());
        if (MidiPlatform::MidiBackend *midi = backend())
            tellOpenFailure(midi, unsent);
        tellOutputState();
        refreshMidiSetup();
        break;
    }
    }
}

void logWhatTheClosedServiceKept()
{
    const QString kept = settleWhatTheClosedServiceKept(MIDI_Module::closedBeforeSentReason());
    if (!kept.isEmpty())
        qCWarning(lcMidi).noquote() << kept;
}

// The MIDI settings read, and a new backend in place of the last one (whose
// virtual destination goes with it), not yet open.
MidiPlatform::MidiBackend *newBackend()
{
    using namespace MIDI_Module;
    ReadWriteMIDI(QStringLiteral("R"));
    // What waited for the backend that goes does not leave: said.
    dropHeldSendsSaying(closedBeforeOpenedReason(), true);
    // Nor what it had taken and not sent: settled with it (a Reset has said
    // it already), so that the next backend is never asked about it.
    logWhatTheClosedServiceKept();
    outportVIR = std::make_unique<MIDIInVirtual>();
    currentBackend().reset();
    forgetPortsBack();
    currentBackend() = factory() ? factory()() : std::make_unique<MidiPlatform::SystemMidiBackend>();
    MidiPlatform::MidiBackend *midi = currentBackend().get();
    midi->setInputHandler(route);
    midi->setNewsHandler(takeNews);
    midi->setSentHandler(MIDI_Module::keptSysexLeft);
    serviceOffText().clear();
    return midi;
}

} // namespace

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
    // The end of the run: only the log can say it.
    dropHeldSendsSaying(MIDI_Module::closedBeforeOpenedReason(), false);
    logWhatTheClosedServiceKept();
    currentBackend().reset();
    forgetPortsBack();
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
    dropHeldSendsSaying(MIDI_Module::closedBeforeOpenedReason(), true);
    if (MidiPlatform::MidiBackend *midi = backend())
        midi->close();
    MIDI_OUT_OSX_DEACTIVATE();
    MIDI_IN_OSX_DEACTIVATE();
    MIDI_KBD_OSX_DEACTIVATE();
}

std::optional<MidiPlatform::MidiClock::time_point> arrivalOfCurrentInput()
{
    const MidiPlatform::MidiBackend *midi = backend();
    return midi ? midi->arrivalOfDelivered() : std::nullopt;
}

} // namespace MIDI_OSX_Module
