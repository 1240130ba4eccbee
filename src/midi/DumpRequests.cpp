#include "midi/DumpRequests.h"

#include "core/EditBufferReplies.h"
#include "core/Stores.h"
#include "midi/MidiSenders.h"

namespace ZAD_MIDI_Module {

namespace {

bool dataByte(int value)
{
    return value >= 0 && value <= 0x7F;
}

} // namespace

void Dump_Reqest(int kind, int a, int b)
{
    QByteArray arguments;
    switch (kind) {
    case 0x05:
        if (!dataByte(a) || !dataByte(b))
            return;
        arguments.append(static_cast<char>(a));
        arguments.append(static_cast<char>(b));
        break;
    case 0x21:
        if (!dataByte(b))
            return;
        arguments.append(static_cast<char>(b));
        break;
    case 0x06:
    case 0x0E:
    case 0x30:
    case 0x31:
    case 0x38:
        break;
    default:
        return;
    }
    QByteArray message = Declarations::QHEAD;
    message.append(static_cast<char>(kind));
    message.append(arguments);
    message.append('\xF7');
    Declaration_Module::MIDIOutXBuffer = message;
    if (!MIDI_Module::Send_sysex(true, Declaration_Module::MIDIOutXBuffer))
        return;
    // The edit-buffer replies are matched to these requests. Outside a bulk
    // receive a slot's reply goes into the edit buffer too (a click on a bank
    // row): the request is noted with its slot.
    using Program_Module::EditBuffer;
    const bool slotForEditor = !Program_Module::Receive_ON;
    if (kind == 0x06)
        Program_Module::editBufferRequested(EditBuffer::Program);
    else if (kind == 0x38)
        Program_Module::editBufferRequested(EditBuffer::Combo);
    else if (kind == 0x05 && slotForEditor)
        Program_Module::slotDumpRequested(EditBuffer::Program, a, b);
    else if (kind == 0x21 && slotForEditor)
        Program_Module::slotDumpRequested(EditBuffer::Combo, 0, b);
}

} // namespace ZAD_MIDI_Module
