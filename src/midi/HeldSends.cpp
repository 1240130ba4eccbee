// What is sent to the synth while the MIDI service opens without the GUI
// thread waiting for it.

#include "midi/PortLayer.h"
#include "midi/PortLayerShared.h"

#include <QList>

#include <utility>

namespace MIDI_OSX_Module {

namespace {

// The messages for the synth handed over while the service opens, in order.
// They leave once it has opened and the saved ports are connected, and are
// dropped when it does not open (its message is their report).
QList<QByteArray> &heldWhileOpening()
{
    static QList<QByteArray> held;
    return held;
}

} // namespace

bool &serviceOpening()
{
    static bool opening = false;
    return opening;
}

bool holdWhileOpening(const QByteArray &message)
{
    // What start-up sends before the service has opened (the editor window
    // asking for the synth's edit buffer) waits for it.
    if (!serviceOpening())
        return false;
    heldWhileOpening().append(message);
    return true;
}

void endOpening(bool opened)
{
    serviceOpening() = false;
    const QList<QByteArray> held = std::exchange(heldWhileOpening(), {});
    if (!opened)
        return;
    for (const QByteArray &message : held)
        sendToSynth(backend(), message);
}

} // namespace MIDI_OSX_Module
