#pragma once

#include <QByteArray>

// What arrives on the synth input, the controller-keyboard input and the
// virtual destination "Rodev V-Input Port". The port layer hands each of them
// one complete message at a time, in arrival order, on the GUI thread.

// The synth input: every message goes to the receive dispatch unchanged.
class MIDIInPortInClass
{
public:
    static void Event_Read(const QByteArray &packet);
};

// The controller keyboard, a MIDI thru: each short message goes on to the
// synth (system messages only while ClockOn), copied to the virtual source;
// notes on the current part's channel light or clear V-Piano keys. Sysex and
// stray data bytes from the keyboard are not forwarded.
class MIDIInPortKbdClass
{
public:
    static void Event_Read(const QByteArray &packet);
};

// The virtual destination, a thru for other programs: channel messages go on
// to the synth without a copy on the virtual source (system messages only
// while ClockOn); sysex, while VsysexOn, is reassembled and sent on whole.
class MIDIInVirtual
{
public:
    // Longest sysex message reassembled here; a longer one is dropped.
    static constexpr int MaxSysexLength = 65536;

    // The sysex message being reassembled; empty when none is in progress.
    QByteArray VMIDIMes;

    void Event_Read(const QByteArray &packet);
    void SysFilt(const QByteArray &block);
};
