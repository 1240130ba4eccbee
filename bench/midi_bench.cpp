// The two speed figures of the MIDI layer that docs/speed.md reports.
#include "DiscardingPorts.h"
#include "FreshStores.h"
#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "core/BankBrowserViews.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/ReceiveDispatch.h"
#include "midi/KeyPianoState.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray sample(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 37 + seed) & 0xFF);
    return b;
}

void freshStores()
{
    BenchStores::freshStores();
    for (auto &bank : Declaration_Module::EVL_PROG)
        for (auto &slot : bank) {
            slot = std::make_shared<Rodev_program>();
            slot->SetData(sample(Rodev_program::Size, 1));
        }
}

struct StatusLabel : BankBrowserStatusView
{
    QString last;
    void setStatP(const QString &t) override { last = t; }
    void setStatR(const QString &) override {}
};

} // namespace

// A program dump from the synth input, from the bytes in to the record stored
// in its bank slot and in the edit buffer.
static void receiveProgramDump(benchmark::State &state)
{
    freshStores();
    Rodev_program source;
    source.SetData(sample(Rodev_program::Size, 9));
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(source, 2, 5);
    for (auto _ : state) {
        MIDI_Module::SysexFilter(dump);
        benchmark::DoNotOptimize(Declaration_Module::EVL_PROG[2][5]->Data.constData());
    }
    if (Declaration_Module::EVL_PROG[2][5]->Data.left(384) != source.Data.left(384))
        state.SkipWithError("the dump was not stored");
}
BENCHMARK(receiveProgramDump);

// One parameter change built and handed to the port as four controller messages.
static void sendNrpn(benchmark::State &state)
{
    freshStores();
    BenchMidi::openDiscardingPorts();
    int number = 0;
    for (auto _ : state) {
        MIDI_Module::Send_NRPN(number, 100);
        number = (number + 1) & 0x1FF;
    }
    MIDI_OSX_Module::releaseBackend();
}
BENCHMARK(sendNrpn);

// The same with the bank browser's status label registered, which gets the text.
static void sendNrpnWithStatusLabel(benchmark::State &state)
{
    freshStores();
    BenchMidi::openDiscardingPorts();
    StatusLabel label;
    Views::Registration<BankBrowserStatusView> registration{&label};
    int number = 0;
    for (auto _ : state) {
        MIDI_Module::Send_NRPN(number, 100);
        number = (number + 1) & 0x1FF;
    }
    registration.reset();
    MIDI_OSX_Module::releaseBackend();
}
BENCHMARK(sendNrpnWithStatusLabel);
