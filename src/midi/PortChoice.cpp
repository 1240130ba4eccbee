// The ports: the listings, and the synth output, synth input and keyboard
// input chosen in MIDI Setup, connected by name and followed as ports and
// connections of other programs come and go.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/SendFailures.h"

#include <QElapsedTimer>

namespace MIDI_OSX_Module {

QList<QString> realSources;
QList<QString> realDestinations;
QString currentDest;
QString currentSource;
QString currentSourceKBD;

namespace {

using MidiPlatform::Input;
using NameList = std::array<QString, MIDI_Module::MaxListedPorts + 1>;

// Fills a name list and an endpoint list from one listing.
void takeListing(const QList<MidiPlatform::Endpoint> &endpoints, int &count, NameList &names, QList<QString> &ids)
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
int lastMatch(const QString &saved, int count, const NameList &names)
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
void activate(int &number, const QList<QString> &endpoints, QString &current, QString &name, const NameList &names,
              Connect connect)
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
void follow(int &number, const QString &name, int count, const NameList &names, const QList<QString> &endpoints,
            const QString &current, Connected connected, Activate activate, Deactivate deactivate)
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
    if (auto *midi = backend())
        midi->disconnectDestination();
}

QStringList listedNames(int count, const NameList &names)
{
    QStringList list;
    for (int k = 1; k <= count; ++k)
        list.append(names[static_cast<size_t>(k)]);
    return list;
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

} // namespace

void tellOutputState()
{
    const bool open = synthOutputOpen();
    Views::notify<SynthOutputView>([open](SynthOutputView &view) { view.synthOutputChanged(open); });
}

void tellOutputNote(const QString &text)
{
    Views::notify<SynthOutputView>([&text](SynthOutputView &view) { view.synthOutputNote(text); });
}

void refreshMidiSetup()
{
    Views::notify<MidiSetupPortsView>([](MidiSetupPortsView &view) { view.portsChanged(); });
}

void forgetPortsBack()
{
    portsBackLately().clear();
}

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

bool synthOutputOpen()
{
    // Where the MIDI service cannot tell, an open port counts as open.
    MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->destinationLink() != MidiPlatform::Link::NotConnected;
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

} // namespace MIDI_OSX_Module
