#include "midi/PortLayer.h"

#include "core/ViewRegistry.h"
#include "midi/InputPorts.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/SendFailures.h"
#include "platform/SystemMidiBackend.h"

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

} // namespace

bool synthOutputOpen()
{
    MidiPlatform::MidiBackend *midi = backend();
    return midi && midi->destinationConnected();
}

void setBackendFactory(BackendFactory f)
{
    factory() = std::move(f);
}

MidiPlatform::MidiBackend *backend()
{
    return currentBackend().get();
}

void openMidiServiceAhead()
{
    if (!factory())
        MidiPlatform::SystemMidiBackend::openAhead(VirtualSourceName, VirtualDestinationName);
}

void releaseBackend()
{
    currentBackend().reset();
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
    using namespace MIDI_Module;
    ReadWriteMIDI(QStringLiteral("R"));
    outportVIR = std::make_unique<MIDIInVirtual>();

    // The new backend replaces the last one, whose virtual destination goes with it.
    currentBackend().reset();
    currentBackend() = factory() ? factory()() : std::make_unique<MidiPlatform::SystemMidiBackend>();
    MidiPlatform::MidiBackend *midi = currentBackend().get();
    midi->setInputHandler(route);
    if (!midi->open()) {
        Views::notify<MidiUserNotice>(
            [](MidiUserNotice &notice) { notice.showMessage(QStringLiteral("Couldn't create a MIDI Client...")); });
    }
    midi->createVirtualSource(VirtualSourceName);
    midi->createVirtualDestination(VirtualDestinationName);

    GetDeviceNamesOSX();
    MIDI_IN_NUMBER = -1;
    MIDI_OUT_NUMBER = -1;
    MIDI_KBD_NUMBER = -1;
    // Of several ports with the saved name, the one listed last is taken.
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

void KillMIDI_OSX()
{
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    closePorts();
}

void closePorts()
{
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
    const MidiPlatform::SendResult result = handOver(midi, Output::Synth, message);
    QString why;
    if (result == MidiPlatform::SendResult::NoPort)
        why = MIDI_Module::noOutputPortReason();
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
