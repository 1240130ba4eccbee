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
    bool sendSysexWatched(const QByteArray &message, std::function<void()> lost) override
    {
        if (!Send_sysex(true, message))
            return false;
        MIDI_OSX_Module::whenLastSendLost(std::move(lost));
        return true;
    }
    void selectSlot(int bank, int slot) override
    {
        const int channel = currentPartChannel();
        Send_CC(true, 0xB0 + channel, 32, bank);
        Send_CC(true, 0xC0 + channel, slot, slot);
    }
    void requestDump(int kind, int a, int b) override { ZAD_MIDI_Module::Dump_Reqest(kind, a, b); }
};

} // namespace

void installCoreLink()
{
    static Link link;
    static Views::Registration<MidiLink> registration;
    registration.reset(&link);
}

} // namespace MIDI_Module
