/*
 * Routes a complete system-exclusive message by its leading bytes. MIDIExclRec checks the framing,
 * then calls DeviceInq or dispatchRodev, which picks a dump receiver or a registered view by the
 * fourth byte. The monitor is served last, so its note can come from the dump just handled.
 */
#include "midi/SysexDispatch.h"

#include "core/DumpReceivers.h"
#include "core/ReceivedBytes.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"

namespace ZAD_MIDI_Module {

namespace {

constexpr int ModeMessageLength = 5;

void dispatchRodev(const QByteArray &message)
{
    const ReceivedBytes in(message);
    switch (in.at(3)) {
    case 0x02:
    case 0x03:
        Program_Module::Rec_Sound_Dump(message);
        break;
    case 0x22:
    case 0x37:
        Program_Module::Rec_Combo_Dump(message);
        break;
    case 0x30:
    case 0x31:
        // F0 01 26 30 F7 is exactly five bytes; the same command with data after it switches
        // nothing.
        if (message.size() == ModeMessageLength) {
            const int mode = in.at(3) == 0x30 ? Program_Module::ModeProgram : Program_Module::ModeCombo;
            Views::notify<ModeSwitchHandler>([&](ModeSwitchHandler &handler) { handler.Switch_Mode(mode, false); });
        }
        break;
    case 0x0F:
        // Only the status text depends on this; the dump is handed on either way.
        if (MIDI_Module::Win_MIDI_IO == 1)
            Views::notify<MidiSetupStatusView>(
                [](MidiSetupStatusView &view) { view.setStat(QStringLiteral("ZAD:  Rodev ON-LINE")); });
        Views::notify<GlobalDumpHandler>([&](GlobalDumpHandler &handler) { handler.Main_Dump(message); });
        break;
    default:
        break;
    }
}

} // namespace

bool isCompleteSysex(const QByteArray &message, int minimum)
{
    return ReceivedBytes(message).isSysex(minimum);
}

void MIDIExclRec(const QByteArray &message)
{
    // The shortest message acted on is F0 01 26 command F7.
    const ReceivedBytes in(message);
    // With four bytes, F0 01 26 F7, index 3 would hold the closing F7 instead of a command.
    if (in.isSysex(5)) {
        const Declarations::ShowingGuard showing;
        if (in.at(1) == 0x7E && in.at(3) == 0x06)
            DeviceInq(message);
        if (in.startsWith({0xF0, 0x01, 0x26}))
            dispatchRodev(message);
    }
    // Fetched for every message, even with the monitor off or nothing dispatched.
    const QString note = Program_Module::takeDumpNote();
    if (Declarations::DebugOn) {
        Views::notify<MidiMonitorView>([&](MidiMonitorView &monitor) {
            monitor.PrintXR(message);
            if (!note.isEmpty())
                monitor.PrintNote(note);
        });
    }
}

} // namespace ZAD_MIDI_Module
