#include "midi/MidiSenders.h"

#include "core/BankBrowserViews.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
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

void Send_sysex(bool echo, const QByteArray &data)
{
    if (!data.isEmpty())
        MIDI_OSX_Module::MSBMIDIActionOutSYX(echo, data);
    if (Declarations::DebugOn)
        Views::notify<MidiMonitorView>([&](MidiMonitorView &monitor) { monitor.PrintXS(data); });
}

void Send_sysex_OS(bool echo, const QByteArray &data)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == 0xF0) {
            start = i;
        } else if (byte == 0xF7 && start >= 0) {
            MIDI_OSX_Module::MSBMIDIActionOutSYX(echo, data.mid(start, i - start + 1));
            start = -1;
        }
    }
}

void Send_CC(bool echo, int status, int data1, int data2)
{
    MIDI_OSX_Module::MSBMIDIActionOutCC(echo, status, data1, data2);
}

void Send_NRPN(int number, int value)
{
    const int channel = currentPartChannel();
    const int status = 0xB0 + channel;
    const bool numberInRange = number >= 0 && number <= 0x77F;
    const bool valueInRange = value >= 0 && value <= 0x1FF;
    const int numberMsb = numberInRange ? number / 128 : 0;
    const int numberLsb = numberInRange ? number % 128 : 0;
    const int valueMsb = valueInRange ? value / 128 : 0;
    const int valueLsb = valueInRange ? value % 128 : 0;

    Views::notify<BankBrowserStatusView>([&](BankBrowserStatusView &view) {
        view.setStatP(QStringLiteral("Send (%1)  Chn: %2 Value: %3").arg(number).arg(channel + 1).arg(value));
    });
    Send_CC(true, status, 99, numberMsb);
    Send_CC(true, status, 98, numberLsb);
    Send_CC(true, status, 6, valueMsb);
    Send_CC(true, status, 38, valueLsb);
}

} // namespace MIDI_Module
