/*
 * Sorts incoming MIDI by its first byte and passes it to the dispatch or the senders. Keyboard
 * messages leave through Send_CC with echo true and may also light a piano key; the virtual
 * destination sends with echo false and gives F0, F7 and data bytes to SysFilt. SysFilt gathers
 * those in VMIDIMes across calls, so blocks must come in order.
 */
#include "midi/InputPorts.h"

#include "core/ReceivedBytes.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/ReceiveDispatch.h"
#include "midi/SysexDispatch.h"
#include "midi/KeyPianoState.h"
#include "midi/VPianoView.h"

#include <utility>

namespace {

void lightKey(int status, int key, bool on)
{
    if (Key_Piano_Module::VPiano_Win <= 0 || key < 0 || key > 0x7F)
        return;
    // The low four bits are the channel: 0x93 % 16 is 3, so that note shows only while the current
    // part uses channel 3, counted from 0.
    if (status % 16 != MIDI_Module::currentPartChannel())
        return;
    Views::notify<VPianoKeysView>([&](VPianoKeysView &piano) {
        if (on)
            piano.NoteON(key);
        else
            piano.NoteOFF(key);
    });
}

} // namespace

void MIDIInPortInClass::Event_Read(const QByteArray &packet)
{
    MIDI_Module::SysexFilter(packet);
}

void MIDIInPortKbdClass::Event_Read(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    const ReceivedBytes in(packet);
    const int b0 = in.at(0);
    const int b1 = in.at(1);
    const int b2 = in.at(2);
    if (b0 >= 0xF1) {
        if (MIDI_Module::ClockOn)
            MIDI_Module::Send_CC(true, b0, b1, b2);
    } else if (b0 >= 0x80 && b0 <= 0x9F) {
        MIDI_Module::Send_CC(true, b0, b1, b2);
        // A note-on with velocity 0 ends the note, as a note-off does.
        if (in.isData(2))
            lightKey(b0, b1, b0 >= 0x90 && b2 > 0);
    } else if (b0 >= 0xA0 && b0 <= 0xEF) {
        MIDI_Module::Send_CC(true, b0, b1, b2);
    }
    // F0 (sysex) and data bytes without a status: not a short message.
}

void MIDIInVirtual::Event_Read(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    const ReceivedBytes in(packet);
    const int b0 = in.at(0);
    // F7 has to be caught here, or the branch for 0xF1 and above would take it as a system
    // message.
    if (b0 == 0xF0 || b0 == 0xF7 || b0 <= 0x7F) {
        if (MIDI_Module::VsysexOn)
            SysFilt(packet);
    } else if (b0 >= 0xF1) {
        if (MIDI_Module::ClockOn)
            MIDI_Module::Send_CC(false, b0, in.at(1), in.at(2));
    } else {
        MIDI_Module::Send_CC(false, b0, in.at(1), in.at(2));
    }
}

void MIDIInVirtual::SysFilt(const QByteArray &block)
{
    if (block.isEmpty())
        return;
    const int b0 = ReceivedBytes(block).at(0);
    // An F0 replaces any unfinished message still held.
    if (b0 == 0xF0) {
        VMIDIMes = block;
    } else if (b0 <= 0x7F || b0 == 0xF7) {
        if (VMIDIMes.isEmpty())
            return; // no message in progress
        VMIDIMes.append(block);
    } else {
        return;
    }
    // Exactly 65536 bytes still pass. After a drop the buffer is empty, so further continuation
    // blocks are ignored until the next F0.
    if (VMIDIMes.size() > MaxSysexLength) {
        VMIDIMes.clear();
        return;
    }
    if (ReceivedBytes(VMIDIMes).last() == 0xF7) {
        // Empties the buffer before the check, so a refused message leaves nothing behind.
        const QByteArray message = std::exchange(VMIDIMes, QByteArray());
        if (ZAD_MIDI_Module::isCompleteSysex(message))
            MIDI_Module::Send_sysex(false, message);
    }
}
