#include "midi/DumpRequests.h"

#include "core/PendingRequests.h"
#include "core/Stores.h"
#include "core/DumpMessages.h"
#include "core/ViewRegistry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/PortLayer.h"

namespace ZAD_MIDI_Module {

namespace {

bool dataByte(int value)
{
    return value >= 0 && value <= 0x7F;
}

// The request just sent is noted as the editor's (`ticket`). One held while
// the MIDI service opens that then never leaves (the service did not open,
// opened without the synth's port, or was closed first) is no longer noted:
// no reply comes to it, and the first reply answers a request that left.
void takenBackIfNeverLeft(Program_Module::EditBuffer which, Program_Module::Ticket ticket)
{
    MIDI_OSX_Module::whenLastHeldNeverLeaves([which, ticket] { Program_Module::requestWithdrawn(which, ticket); });
}

} // namespace

QByteArray dumpRequestMessage(int kind, int a, int b)
{
    QByteArray arguments;
    switch (kind) {
    case 0x05:
        if (!dataByte(a) || !dataByte(b))
            return {};
        arguments.append(static_cast<char>(a));
        arguments.append(static_cast<char>(b));
        break;
    case 0x21:
        if (!dataByte(b))
            return {};
        arguments.append(static_cast<char>(b));
        break;
    case 0x06:
    case 0x0E:
    case 0x30:
    case 0x31:
    case 0x38:
        break;
    default:
        return {};
    }
    QByteArray message = Declarations::QHEAD;
    message.append(static_cast<char>(kind));
    message.append(arguments);
    message.append('\xF7');
    return message;
}

void Dump_Reqest(int kind, int a, int b)
{
    const QByteArray message = dumpRequestMessage(kind, a, b);
    if (message.isEmpty())
        return;
    Declaration_Module::MIDIOutXBuffer = message;
    if (!MIDI_Module::Send_sysex(true, Declaration_Module::MIDIOutXBuffer))
        return;
    // The edit-buffer replies are matched to these requests. Outside a bulk
    // receive a slot's reply goes into the edit buffer too (a click on a bank
    // row): the request is noted with its slot.
    using Program_Module::EditBuffer;
    const bool slotForEditor = !Program_Module::Receive_ON;
    if (kind == 0x06)
        takenBackIfNeverLeft(EditBuffer::Program, Program_Module::editBufferRequested(EditBuffer::Program));
    else if (kind == 0x38)
        takenBackIfNeverLeft(EditBuffer::Combo, Program_Module::editBufferRequested(EditBuffer::Combo));
    else if (kind == 0x05 && slotForEditor)
        takenBackIfNeverLeft(EditBuffer::Program, Program_Module::slotDumpRequested(EditBuffer::Program, a, b));
    else if (kind == 0x21 && slotForEditor)
        takenBackIfNeverLeft(EditBuffer::Combo, Program_Module::slotDumpRequested(EditBuffer::Combo, 0, b));
}

namespace {

// The start and the length of the synth's reply to a slot request.
bool slotReply(int kind, int a, int b, QByteArray *head, int *length)
{
    const QByteArray request = dumpRequestMessage(kind, a, b);
    if (request.isEmpty() || (kind != 0x05 && kind != 0x21))
        return false;
    *head = Declarations::QHEAD;
    head->append(static_cast<char>(kind == 0x05 ? 0x02 : 0x22));
    // The reply carries the request's slot: bank and number, or number.
    head->append(request.mid(head->size(), request.size() - head->size() - 1));
    *length = kind == 0x05 ? ZZZZZ::ProgramDumpLength : ZZZZZ::ComboDumpLength;
    return true;
}

} // namespace

bool armSlotRequest(int kind, int a, int b, int replyKind, int replyA, int replyB, std::chrono::nanoseconds pause)
{
    const QByteArray request = dumpRequestMessage(kind, a, b);
    QByteArray head;
    int length = 0;
    if (request.isEmpty() || (kind != 0x05 && kind != 0x21) || !slotReply(replyKind, replyA, replyB, &head, &length))
        return false;
    return MIDI_OSX_Module::armRequest(request, head, length, pause);
}

bool sendSlotRequestAfterReply(int kind, int a, int b, std::chrono::nanoseconds pause)
{
    const QByteArray request = dumpRequestMessage(kind, a, b);
    if (request.isEmpty() || (kind != 0x05 && kind != 0x21))
        return false;
    return MIDI_OSX_Module::armRequest(request, QByteArray(), 0, pause);
}

void armedSlotRequestLeft(int kind, int a, int b)
{
    const QByteArray request = dumpRequestMessage(kind, a, b);
    if (request.isEmpty())
        return;
    MIDI_OSX_Module::echoToVirtualSource(request);
    // Where the MIDI service tells when it leaves, it is logged then: one
    // withdrawn before its time never is.
    if (Declarations::DebugOn && !MIDI_OSX_Module::keptSendsToldAsTheyLeave())
        Views::notify<MidiMonitorView>([&](MidiMonitorView &monitor) { monitor.PrintXS(request); });
}

} // namespace ZAD_MIDI_Module
