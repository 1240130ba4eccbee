#pragma once

// What the sound code of core hands to the MIDI layer: parameter changes,
// dumps, slot selections and requests for the synth. The MIDI layer registers
// its side when its module initialiser runs (MIDI_Module::initialize); with
// none registered nothing is sent. Whether to send at all (GONOT) is the caller's business.
//
//   Midi::sendNrpn(MapModule::outgoingNrpn(number), value);

#include "ViewRegistry.h"

#include <QByteArray>

#include <functional>

struct MidiLink
{
    virtual ~MidiLink() = default;
    // One parameter change as NRPN on the current part's channel.
    virtual void sendNrpn(int number, int value) = 0;
    // One whole sysex message for the synth, copied to the virtual source.
    // True when it went out to the synth.
    virtual bool sendSysex(const QByteArray &message) = 0;
    // The same; where the message has not left yet when it is taken, `lost`
    // is called later if it then finds no connected destination.
    virtual bool sendSysexWatched(const QByteArray &message, std::function<void()> lost)
    {
        static_cast<void>(lost);
        return sendSysex(message);
    }
    // Bank select (controller 32) and program change on the current part's
    // channel, both copied to the virtual source.
    virtual void selectSlot(int bank, int slot) = 0;
    // One of the synth's requests (ZAD_MIDI_Module::Dump_Reqest).
    virtual void requestDump(int kind, int a, int b) = 0;
};

namespace Midi {

inline void sendNrpn(int number, int value)
{
    Views::notify<MidiLink>([&](MidiLink &link) { link.sendNrpn(number, value); });
}

// True when the message went out to the synth; false when it did not, or
// when no MIDI layer is there to take it.
inline bool sendSysex(const QByteArray &message)
{
    bool sent = false;
    Views::notify<MidiLink>([&](MidiLink &link) { sent = link.sendSysex(message); });
    return sent;
}

// As sendSysex; `lost` is called later if the message, taken for the synth,
// did not reach it after all.
inline bool sendSysexWatched(const QByteArray &message, std::function<void()> lost)
{
    bool sent = false;
    Views::notify<MidiLink>([&](MidiLink &link) { sent = link.sendSysexWatched(message, lost); });
    return sent;
}

inline void selectSlot(int bank, int slot)
{
    Views::notify<MidiLink>([&](MidiLink &link) { link.selectSlot(bank, slot); });
}

inline void requestDump(int kind, int a, int b)
{
    Views::notify<MidiLink>([&](MidiLink &link) { link.requestDump(kind, a, b); });
}

} // namespace Midi
