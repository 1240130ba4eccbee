/*
 * Implements core's MidiLink by forwarding its calls to the MIDI senders, the port layer and the
 * dump requests, and registers that one object with core.
 */
#include "midi/CoreLink.h"

#include "core/MidiLink.h"
#include "midi/DumpRequests.h"
#include "midi/MidiSenders.h"
#include "midi/PortLayer.h"

namespace MIDI_Module {

namespace {

struct Link : MidiLink
{
    void sendNrpn(int number, int value) override { Send_NRPN(number, value); }
    bool sendSysex(const QByteArray &message) override { return Send_sysex(true, message); }
    bool sendSysexWatched(const QByteArray &message, const QString &slot,
                          std::function<void(bool reached)> settled) override
    {
        // On a refused send the callback is not passed on, so the false result is the caller's
        // only answer from here.
        if (!Send_sysex(true, message))
            return false;
        // A message held while the MIDI service opens has not been sent.
        const bool held = MIDI_OSX_Module::lastSendHeld();
        MIDI_OSX_Module::followLastSend(slot, std::move(settled));
        return !held;
    }
    void selectSlot(int bank, int slot) override
    {
        const int channel = currentPartChannel();
        // The bank select (controller 32) goes before the program change, which then picks the
        // slot within that bank.
        Send_CC(true, 0xB0 + channel, 32, bank);
        Send_CC(true, 0xC0 + channel, slot, slot);
    }
    void requestDump(int kind, int a, int b) override { ZAD_MIDI_Module::Dump_Reqest(kind, a, b); }
};

} // namespace

void installCoreLink()
{
    // Static, so the registered pointer stays valid after this function returns.
    static Link link;
    static Views::Registration<MidiLink> registration;
    registration.reset(&link);
}

} // namespace MIDI_Module
