// What the user is told of the MIDI service and of the synth's port.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include "midi/MidiState.h"

namespace MIDI_OSX_Module {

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

// Only two causes have a text of their own. Every other failure gets the short general text, which
// names no cause.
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

// The checks run from the service down to the port, and the first that applies decides the text.
// Nothing here tests whether the synth is connected, so call it only when it is not: the last text
// comes back even with a working port.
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
    // Tests the name, not MIDI_OUT_NUMBER, because a chosen port that disappears gets number -1
    // but keeps its name. That case falls through to the last text; only an empty name means that
    // no port was chosen.
    if (MIDI_OUT_STRING.isEmpty())
        return QStringLiteral("The synth is not connected: no synth port is chosen. Rodev sends to the port chosen in "
                              "MIDI Setup (MIDI menu, Ctrl+M); connections made elsewhere are not the synth.");
    return QStringLiteral("The synth is not connected: nothing played or edited here reaches it. "
                          "Choose its ports in MIDI Setup (MIDI menu, Ctrl+M).");
}

} // namespace MIDI_OSX_Module
