#include "midi/MidiSenders.h"

#include "core/BankBrowserViews.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/Logging.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/PortLayer.h"
#include "midi/KeyPianoState.h"

namespace MIDI_Module {

int currentPartChannel()
{
    const int part = Program_Module::CUR_CHANNEL;
    if (part < 0 || part >= static_cast<int>(Key_Piano_Module::MIDI_CH.size()))
        return 0;
    const int channel = Key_Piano_Module::MIDI_CH[static_cast<size_t>(part)];
    return channel >= 0 && channel <= 15 ? channel : 0;
}

namespace {

void showSent(const QByteArray &data)
{
    if (Declarations::DebugOn)
        Views::notify<MidiMonitorView>([&](MidiMonitorView &monitor) { monitor.PrintXS(data); });
}

} // namespace

bool Send_sysex(bool echo, const QByteArray &data)
{
    if (data.isEmpty()) {
        showSent(data);
        return true;
    }
    const bool sent = MIDI_OSX_Module::MSBMIDIActionOutSYX(echo, data);
    // The MIDI monitor shows what left, as it leaves: one held while the
    // MIDI service opens once it has left, one the service kept until its
    // due time once it has left (keptSysexLeft), one that never leaves (or
    // was refused) never.
    if (sent && MIDI_OSX_Module::lastSendHeld())
        MIDI_OSX_Module::whenLastHeldLeaves([data] {
            // Handed over with its due time as the service opened: where the
            // service tells when it leaves, it is logged then.
            if (!MIDI_OSX_Module::lastSendToldAsItLeaves())
                showSent(data);
        });
    else if (sent && !MIDI_OSX_Module::lastSendToldAsItLeaves())
        showSent(data);
    return sent;
}

void keptSysexLeft(const QByteArray &data)
{
    if (data.startsWith('\xF0'))
        showSent(data);
}

bool Send_sysex_OS(bool echo, const QByteArray &data)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == 0xF0) {
            start = i;
        } else if (byte == 0xF7 && start >= 0) {
            if (!MIDI_OSX_Module::MSBMIDIActionOutSYX(echo, data.mid(start, i - start + 1)))
                return false;
            start = -1;
        }
    }
    return true;
}

bool Send_CC(bool echo, int status, int data1, int data2)
{
    return MIDI_OSX_Module::MSBMIDIActionOutCC(echo, status, data1, data2);
}

bool Send_NRPN(int number, int value)
{
    // An NRPN carries a 14-bit number and a 14-bit value; anything wider
    // would leave as another parameter or another value.
    constexpr int Largest = 0x3FFF;
    if (number < 0 || number > Largest || value < 0 || value > Largest) {
        qCWarning(lcMidi) << "NRPN not sent: number" << number << "value" << value << "outside 0-16383";
        return false;
    }
    const int channel = currentPartChannel();
    const int status = 0xB0 + channel;
    Views::notify<BankBrowserStatusView>([&](BankBrowserStatusView &view) {
        view.setStatP(QStringLiteral("Send (%1)  Chn: %2 Value: %3").arg(number).arg(channel + 1).arg(value));
    });
    // All four, even after a failure: the synth must not keep half a parameter.
    bool sent = Send_CC(true, status, 99, number / 128);
    sent = Send_CC(true, status, 98, number % 128) && sent;
    sent = Send_CC(true, status, 6, value / 128) && sent;
    sent = Send_CC(true, status, 38, value % 128) && sent;
    return sent;
}

} // namespace MIDI_Module
