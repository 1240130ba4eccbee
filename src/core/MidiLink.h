#pragma once

// What the sound code of core hands to the MIDI layer: parameter changes,
// dumps, slot selections and requests for the synth. The MIDI layer registers
// its side when its module initialiser runs (MIDI_Module::initialize); with
// none registered nothing is sent. Whether to send at all (GONOT) is the caller's business.
//
//   Midi::sendNrpn(MapModule::outgoingNrpn(number), value);

#include "ViewRegistry.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct MidiLink
{
    virtual ~MidiLink() = default;
    // One parameter change as NRPN on the current part's channel.
    virtual void sendNrpn(int number, int value) = 0;
    // One whole sysex message for the synth, copied to the virtual source.
    // True when it went out to the synth.
    virtual bool sendSysex(const QByteArray &message) = 0;
    // The same for a dump that writes a slot, named for the user by `slot`
    // ("Program A005"). Where what becomes of it is known only later,
    // `settled` is called then: with false when it did not reach the synth
    // after all (taken, and then no connected destination when it was to
    // leave; or held while the MIDI service opened, and never sent), with
    // true when a dump that was held has left for the synth's port.
    virtual bool sendSysexWatched(const QByteArray &message, const QString &slot,
                                  std::function<void(bool reached)> settled)
    {
        static_cast<void>(slot);
        static_cast<void>(settled);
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

// As sendSysex, for a dump that writes a slot: `settled` is called later
// where what became of it is known only then (MidiLink::sendSysexWatched).
inline bool sendSysexWatched(const QByteArray &message, const QString &slot, std::function<void(bool reached)> settled)
{
    bool sent = false;
    Views::notify<MidiLink>([&](MidiLink &link) { sent = link.sendSysexWatched(message, slot, settled); });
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
