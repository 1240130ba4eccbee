/*
 * Connects the program to a MIDI service through RtMidi. Incoming bytes arrive on RtMidi's thread,
 * are copied by post and reach deliver through the queue of the relay object's thread. Outgoing
 * messages go through send, which learns of a refusal from the error callback. On ALSA a sequencer
 * runs beside RtMidi and tells whether the links really exist, because an open RtMidi port alone
 * does not prove it. A successful open must come before ports are listed, connected or made, and
 * the backend remembers the endpoint names so that a lost link can be explained later.
 */
#include "platform/RtMidiBackend.h"

#include "platform/Logging.h"

#include <RtMidi.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace MidiPlatform {

// The user data of an input's callback: it tells onMessage which input the bytes came from. RtMidi
// keeps the raw pointer, so the object must stay at its address for as long as the port listens.
struct RtMidiBackend::Receiver
{
    RtMidiBackend *backend;
    Input input;
};

namespace {

// These names are given to RtMidi when a client or port is made and are used again to find the
// program's own ports in the sequencer, so both uses must agree.
const char *const OutputClient = "Rodev";
const char *const InputClient = "Rodev In";
const char *const KeyboardClient = "Rodev Keyboard";
const char *const OutputPortName = "outport";
const char *const InputPortName = "inport";

// The backend's own connection ports: not endpoints of the MIDI service.
const QSet<QString> &ownConnectionPorts()
{
    // Each entry is a client name and a port name from the constants above, joined by a colon. A
    // renamed client or port must be changed here too, or the program would list its own port as
    // an endpoint.
    static const QSet<QString> ports{
        QStringLiteral("Rodev:outport"),
        QStringLiteral("Rodev In:inport"),
        QStringLiteral("Rodev Keyboard:inport"),
    };
    return ports;
}

// What an RtMidi object's errors are about, for the log.
const char *const SynthInputPort = "synth input";
const char *const KeyboardInputPort = "keyboard input";
const char *const VirtualDestinationPort = "virtual destination";

// RtMidi reports an input's errors here instead of throwing them.
void logError(RtMidiError::Type type, const std::string &text, void *port)
{
    logServiceError(type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING,
                    static_cast<const char *>(port), QString::fromStdString(text));
}

void logFailure(const char *doing, const RtMidiError &error)
{
    qCWarning(lcMidi).noquote() << doing << "failed:" << QString::fromStdString(error.getMessage());
}

// The display name of a virtual port made under that name: its client and
// its port both carry the name.
QString virtualPortName(const QString &name)
{
    return name + QLatin1Char(':') + name;
}

// The outputs' errors: noted for the send that raised them.
void noteSendError(RtMidiError::Type, const std::string &text, void *userData)
{
    // With a callback set, RtMidi reports here instead of throwing. The type is not looked at, so
    // a warning marks the send as failed just as an error does.
    auto *error = static_cast<RtMidiBackend::SendError *>(userData);
    error->raised = true;
    error->text = text;
}

// Tells whether the RtMidi library in use was built with that service; it says nothing about
// whether the service is running.
bool compiled(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

bool jackBackendBuilt()
{
#ifdef RODEV_HAVE_JACK
    return true;
#else
    return false;
#endif
}

// Looks only at the device file and its permissions, so the sequencer is not opened just to make
// the choice.
bool alsaSequencerPresent()
{
    const QFileInfo seq(QStringLiteral("/dev/snd/seq"));
    return seq.exists() && seq.isReadable() && seq.isWritable();
}

// Platform ends in the default case, where RtMidi picks the service itself. None would too, so
// callers turn it away before they ask.
RtMidi::Api rtApi(MidiApi api)
{
    switch (api) {
    case MidiApi::Alsa:
        return RtMidi::LINUX_ALSA;
    case MidiApi::Jack:
        return RtMidi::UNIX_JACK;
    default:
        return RtMidi::UNSPECIFIED;
    }
}

// Runs on RtMidi's thread, so it does no more than hand the bytes to post. RtMidi's time stamp is
// dropped.
void onMessage(double, std::vector<unsigned char> *message, void *userData)
{
    if (!message || !userData)
        return;
    auto *receiver = static_cast<RtMidiBackend::Receiver *>(userData);
    receiver->backend->post(receiver->input, message->data(), message->size());
}

// Every message type, each one to the receiver; the port's errors go to the
// log under its name.
void listenOn(RtMidiIn &port, RtMidiBackend::Receiver *receiver, const char *portName)
{
    // RtMidi keeps this pointer as user data and logError only reads it. The name must outlive the
    // port, as the string constants do.
    port.setErrorCallback(logError, const_cast<char *>(portName));
    // By default RtMidi drops SysEx, timing and active sensing messages; the three false values
    // let them through.
    port.ignoreTypes(false, false, false);
    port.setCallback(onMessage, receiver);
}

} // namespace

void logServiceError(bool warningOnly, const char *port, const QString &text)
{
    const QString where = QStringLiteral("on the %1 port").arg(QString::fromLatin1(port ? port : "MIDI service's"));
    if (warningOnly)
        qCDebug(lcMidi).noquote() << "MIDI service warning" << where + QLatin1Char(':') << text;
    else
        qCWarning(lcMidi).noquote() << "MIDI service error" << where + QLatin1Char(':') << text;
}

// Only numbers at the very end are dropped: "Rodev:outport 128:0" becomes "Rodev:outport", the
// form in which the program's own ports are recognised. A name without such numbers stays as it
// is.
QString displayNameOf(const QString &portName)
{
    static const QRegularExpression alsaNumbers(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = portName;
    name.remove(alsaNumbers);
    return name;
}

// A forced choice never falls back: "alsa" without ALSA compiled in gives None, even if JACK could
// serve. Case and surrounding blanks do not matter, and any other value is ignored. The device
// file is checked only for the automatic choice.
MidiApi chooseMidiApi()
{
    const QByteArray wanted = qgetenv("RODEV_MIDI_API").trimmed().toLower();
    if (wanted == "alsa")
        return compiled(RtMidi::LINUX_ALSA) ? MidiApi::Alsa : MidiApi::None;
    if (wanted == "jack")
        return jackBackendBuilt() ? MidiApi::Jack : MidiApi::None;
#if defined(__linux__)
    if (compiled(RtMidi::LINUX_ALSA) && alsaSequencerPresent())
        return MidiApi::Alsa;
    return jackBackendBuilt() ? MidiApi::Jack : MidiApi::None;
#else
    return MidiApi::Platform;
#endif
}

// The relay belongs to the thread that runs this constructor, and that decides where input is
// delivered. The receivers and the error record are made once and outlive reopening, since RtMidi
// objects hold plain pointers to them.
RtMidiBackend::RtMidiBackend(MidiApi api)
    : m_relay(std::make_unique<QObject>())
    , m_wanted(api)
    , m_synthReceiver(std::make_unique<Receiver>(Receiver{this, Input::Synth}))
    , m_keyboardReceiver(std::make_unique<Receiver>(Receiver{this, Input::Keyboard}))
    , m_virtualReceiver(std::make_unique<Receiver>(Receiver{this, Input::VirtualDestination}))
    , m_sendError(std::make_unique<SendError>())
{
}

RtMidiBackend::~RtMidiBackend()
{
    // The RtMidi objects stop their threads as they go; the relay and the
    // deliveries still pending on it go after them.
    m_virtualDestination.reset();
    close();
}

// RtMidi's buffer is valid only during the callback, so the bytes are copied before queueing. The
// size is passed on, so zero bytes inside a message survive. Nothing is delivered until the
// relay's thread runs its event loop.
void RtMidiBackend::post(Input input, const unsigned char *bytes, size_t size)
{
    QByteArray message(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    QMetaObject::invokeMethod(
        m_relay.get(), [this, input, message]() { deliver(input, message); }, Qt::QueuedConnection);
}

// Both clients are built in local variables and moved into the members only when both exist, so a
// failure leaves neither behind and the api at None.
bool RtMidiBackend::open()
{
    close();
    if (m_wanted == MidiApi::None)
        return false;
    try {
        const RtMidi::Api rt = rtApi(m_wanted);
        // The keyboard's client is opened only when a keyboard port is
        // connected.
        auto out = std::make_unique<RtMidiOut>(rt, OutputClient);
        auto in = std::make_unique<RtMidiIn>(rt, InputClient);
        // The callback writes into this one object, which is why send clears its contents in place
        // and never replaces it.
        out->setErrorCallback(noteSendError, m_sendError.get());
        listenOn(*in, m_synthReceiver.get(), SynthInputPort);
        m_out = std::move(out);
        m_in = std::move(in);
        m_api = m_wanted;
        if (m_api == MidiApi::Alsa) {
            // Stays null on the other services; the code that asks the sequencer checks for that
            // first.
            m_sequencer = AlsaSequencer::open([this](bool portsChanged, bool) {
                tell(portsChanged ? ServiceNews::PortsChanged : ServiceNews::ConnectionsChanged);
            });
        }
        return true;
    } catch (const RtMidiError &error) {
        logFailure("Opening the MIDI service", error);
        m_api = MidiApi::None;
        return false;
    }
}

// Drops everything but the virtual destination, which survives a close and the close at the start
// of open. While it exists, m_api keeps its value. The destructor resets it beforehand, so there
// the api ends at None.
void RtMidiBackend::close()
{
    m_sequencer.reset();
    m_ownOutput.reset();
    m_ownInput.reset();
    m_ownKeyboard.reset();
    m_out.reset();
    m_in.reset();
    m_keyboard.reset();
    m_synthSource.clear();
    m_keyboardSource.clear();
    m_destination.clear();
    m_virtualSource.reset();
    if (!m_virtualDestination)
        m_api = MidiApi::None;
}

// The client and the port both get the name, so "A" shows up as "A:A"; that form is remembered to
// keep it out of the listings, and it stays remembered after the port is gone. A failure that
// throws also drops a source made earlier.
bool RtMidiBackend::createVirtualSource(const QString &name)
{
    if (m_api == MidiApi::None)
        return false;
    try {
        const QByteArray utf8 = name.toUtf8();
        auto source = std::make_unique<RtMidiOut>(rtApi(m_api), utf8.toStdString());
        source->setErrorCallback(noteSendError, m_sendError.get());
        source->openVirtualPort(utf8.toStdString());
        m_virtualSource = std::move(source);
        m_ownVirtualPorts.insert(virtualPortName(name));
        return true;
    } catch (const RtMidiError &error) {
        logFailure(qPrintable(QStringLiteral("Creating the virtual source \"%1\"").arg(name)), error);
        m_virtualSource.reset();
        return false;
    }
}

bool RtMidiBackend::createVirtualDestination(const QString &name)
{
    if (m_api == MidiApi::None)
        return false;
    try {
        const QByteArray utf8 = name.toUtf8();
        auto destination = std::make_unique<RtMidiIn>(rtApi(m_api), utf8.toStdString());
        // Listening starts before the port opens; messages arriving without a callback would wait
        // in RtMidi's own queue, which nothing here reads.
        listenOn(*destination, m_virtualReceiver.get(), VirtualDestinationPort);
        destination->openVirtualPort(utf8.toStdString());
        m_virtualDestination = std::move(destination);
        m_ownVirtualPorts.insert(virtualPortName(name));
        return true;
    } catch (const RtMidiError &error) {
        logFailure(qPrintable(QStringLiteral("Creating the virtual destination \"%1\"").arg(name)), error);
        m_virtualDestination.reset();
        return false;
    }
}

namespace {

// The id keeps RtMidi's full name, numbers included, because connecting looks for exactly that
// text; the display name serves for showing and for leaving out the program's own ports. An error
// part of the way through keeps the endpoints found so far.
template <typename Port>
QList<Endpoint> listEndpoints(Port *port, const QSet<QString> &ownVirtualPorts)
{
    QList<Endpoint> endpoints;
    if (!port)
        return endpoints;
    try {
        const unsigned int count = port->getPortCount();
        for (unsigned int i = 0; i < count; ++i) {
            const QString id = QString::fromStdString(port->getPortName(i));
            const QString name = displayNameOf(id);
            // A port that goes between the count and this query can come back with an empty name.
            if (id.isEmpty() || ownConnectionPorts().contains(name) || ownVirtualPorts.contains(name))
                continue;
            endpoints.append({id, name});
        }
    } catch (const RtMidiError &error) {
        logFailure("Listing the MIDI ports", error);
    }
    return endpoints;
}

// Index of the port with that RtMidi name now, or -1.
template <typename Port>
int indexOf(Port *port, const QString &id)
{
    const std::string wanted = id.toStdString();
    const unsigned int count = port->getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
        if (port->getPortName(i) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

QList<Endpoint> RtMidiBackend::sources()
{
    return listEndpoints(m_in.get(), m_ownVirtualPorts);
}

QList<Endpoint> RtMidiBackend::destinations()
{
    return listEndpoints(m_out.get(), m_ownVirtualPorts);
}

// The virtual destination gives null as well: others connect to it, so there is no chosen source
// to open or to test.
RtMidiIn *RtMidiBackend::inputFor(Input input) const
{
    switch (input) {
    case Input::Synth:
        return m_in.get();
    case Input::Keyboard:
        return m_keyboard.get();
    default:
        return nullptr;
    }
}

// m_out stands for an open service here, since open sets it and close clears it. An input made
// earlier is used again; a failure leaves null, which connectSource reports as false.
RtMidiIn *RtMidiBackend::openKeyboardInput()
{
    if (!m_keyboard && m_out) {
        try {
            auto keyboard = std::make_unique<RtMidiIn>(rtApi(m_api), KeyboardClient);
            listenOn(*keyboard, m_keyboardReceiver.get(), KeyboardInputPort);
            m_keyboard = std::move(keyboard);
        } catch (const RtMidiError &) {
        }
    }
    return m_keyboard.get();
}

bool RtMidiBackend::connectSource(Input input, const QString &id)
{
    RtMidiIn *port = input == Input::Keyboard ? openKeyboardInput() : inputFor(input);
    if (!port)
        return false;
    // The remembered name is cleared before anything is tried, so a failed attempt cannot leave
    // the previous source looking connected.
    QString &connected = input == Input::Keyboard ? m_keyboardSource : m_synthSource;
    connected.clear();
    try {
        port->closePort();
        // RtMidi opens ports by index, and indexes shift as ports come and go, so the name is
        // looked up right before opening. An id that is no longer there gives -1 and nothing is
        // opened.
        const int index = indexOf(port, id);
        if (index >= 0)
            port->openPort(static_cast<unsigned int>(index), InputPortName);
    } catch (const RtMidiError &error) {
        logFailure(qPrintable(QStringLiteral("Connecting the source \"%1\"").arg(id)), error);
    }
    // RtMidi's errors go to the log callback instead of being thrown, so reaching this point
    // proves nothing; only the port's state tells whether it opened. A keyboard client without a
    // port is dropped again.
    if (port->isPortOpen())
        connected = id;
    else if (input == Input::Keyboard)
        m_keyboard.reset();
    if (m_sequencer) {
        // The program's own address is looked up after every attempt, because the port may only
        // now have come into being. The sequencer is told the new endpoint too, so that it stops
        // following the previous one.
        const bool keyboard = input == Input::Keyboard;
        (keyboard ? m_ownKeyboard : m_ownInput) = m_sequencer->ownPort(
            QString::fromLatin1(keyboard ? KeyboardClient : InputClient), QString::fromLatin1(InputPortName));
        m_sequencer->watch(keyboard ? AlsaSequencer::Watched::KeyboardSource : AlsaSequencer::Watched::SynthSource,
                           sequencerAddressOf(connected));
    }
    return !connected.isEmpty();
}

void RtMidiBackend::disconnectSource(Input input)
{
    if (input == Input::Keyboard) {
        // With no port to serve, the keyboard's client goes.
        m_keyboard.reset();
        m_keyboardSource.clear();
        return;
    }
    // The synth input's client stays, unlike the keyboard's, because sources() lists the ports
    // through it.
    m_synthSource.clear();
    if (RtMidiIn *port = inputFor(input)) {
        try {
            port->closePort();
        } catch (const RtMidiError &error) {
            logFailure("Disconnecting a source", error);
        }
    }
}

// Works as connectSource does: the old link is closed first, the index is looked up anew, and a
// missing id leaves the output unconnected and gives false.
bool RtMidiBackend::connectDestination(const QString &id)
{
    m_destination.clear();
    if (!m_out)
        return false;
    try {
        m_out->closePort();
        const int index = indexOf(m_out.get(), id);
        if (index >= 0)
            m_out->openPort(static_cast<unsigned int>(index), OutputPortName);
    } catch (const RtMidiError &error) {
        logFailure(qPrintable(QStringLiteral("Connecting the destination \"%1\"").arg(id)), error);
    }
    // The output's error callback swallows a failed opening, so the port's state decides here too.
    if (m_out->isPortOpen())
        m_destination = id;
    if (m_sequencer) {
        m_ownOutput = m_sequencer->ownPort(QString::fromLatin1(OutputClient), QString::fromLatin1(OutputPortName));
        m_sequencer->watch(AlsaSequencer::Watched::Destination, sequencerAddressOf(m_destination));
    }
    return !m_destination.isEmpty();
}

void RtMidiBackend::disconnectDestination()
{
    m_destination.clear();
    if (!m_out)
        return;
    try {
        m_out->closePort();
    } catch (const RtMidiError &error) {
        logFailure("Disconnecting the destination", error);
    }
}

// The sequencer is asked with the sender first: for a source the endpoint sends to the program's
// port, for the destination the program's port sends to the endpoint. An address that is not known
// counts as no link.
bool RtMidiBackend::linked(std::optional<SequencerAddress> own, const QString &endpoint, bool endpointSends) const
{
    const std::optional<SequencerAddress> there = sequencerAddressOf(endpoint);
    if (!m_sequencer || !own || !there)
        return false;
    return endpointSends ? m_sequencer->connected(*there, *own) : m_sequencer->connected(*own, *there);
}

bool RtMidiBackend::sourceConnected(Input input)
{
    RtMidiIn *port = inputFor(input);
    if (!port || !port->isPortOpen())
        return false;
    if (input == Input::Keyboard)
        return linked(m_ownKeyboard, m_keyboardSource, true);
    return input == Input::Synth && linked(m_ownInput, m_synthSource, true);
}

bool RtMidiBackend::destinationConnected()
{
    // RtMidi's own flag stays set when another program cuts the connection, so the sequencer must
    // confirm it.
    return m_out && m_out->isPortOpen() && linked(m_ownOutput, m_destination, false);
}

// Without a sequencer destinationConnected would answer false for a working port, so that case is
// told apart as Unknown before it is asked.
Link RtMidiBackend::destinationLink()
{
    if (!m_out || !m_out->isPortOpen())
        return Link::NotConnected;
    if (!m_sequencer)
        return Link::Unknown;
    return destinationConnected() ? Link::Connected : Link::NotConnected;
}

Unconnected RtMidiBackend::whyUnconnected(AlsaSequencer::Watched which, const QString &endpoint) const
{
    if (!m_sequencer)
        return Unconnected::Unknown;
    // A connection to a port that is still there, and did not go meanwhile,
    // was cut by another program; any other is to be made.
    const std::optional<SequencerAddress> there = sequencerAddressOf(endpoint);
    // A port that went and came back exists again, yet its connection was lost by going and not
    // cut on purpose; went() catches that case, so it is still to be made.
    if (endpoint.isEmpty() || !there || !m_sequencer->exists(*there) || m_sequencer->went(which))
        return Unconnected::ToMake;
    return Unconnected::Cut;
}

Unconnected RtMidiBackend::sourceUnconnected(Input input) const
{
    if (input == Input::Keyboard)
        return whyUnconnected(AlsaSequencer::Watched::KeyboardSource, m_keyboardSource);
    return whyUnconnected(AlsaSequencer::Watched::SynthSource, m_synthSource);
}

Unconnected RtMidiBackend::destinationUnconnected() const
{
    return whyUnconnected(AlsaSequencer::Watched::Destination, m_destination);
}

// An empty message counts as sent, even with no port. Otherwise the port is checked first, then
// the error record is cleared, and only then does RtMidi get the bytes.
SendResult RtMidiBackend::send(Output output, const QByteArray &message)
{
    if (message.isEmpty())
        return SendResult::Sent;
    RtMidiOut *port = output == Output::Synth ? m_out.get() : m_virtualSource.get();
    // The open check is for the synth output only: RtMidi's isPortOpen covers ports opened with
    // openPort and does not count virtual ones.
    if (!port || (output == Output::Synth && !port->isPortOpen()))
        return SendResult::NoPort;
    // ALSA takes a message for a port that went, or whose connection was
    // cut, and loses it: it is not sent.
    if (output == Output::Synth && m_sequencer && !destinationConnected())
        return SendResult::NoPort;
    *m_sendError = {};
    try {
        port->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<size_t>(message.size()));
    } catch (const RtMidiError &error) {
        *m_sendError = {true, error.getMessage()};
    }
    // The flag is set by the error callback or by the catch above, so both ways of refusing a
    // message end as Failed.
    return m_sendError->raised ? SendResult::Failed : SendResult::Sent;
}

// Empty after a send that went through. A send turned away earlier, with NoPort or an empty
// message, does not clear it, so the text is meaningful only right after Failed.
QString RtMidiBackend::lastSendError() const
{
    return QString::fromStdString(m_sendError->text);
}

} // namespace MidiPlatform
