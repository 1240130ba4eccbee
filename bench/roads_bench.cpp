// The speed of the parameter change road that docs/speed.md reports.
#include "DiscardingPorts.h"
#include "FreshStores.h"
#include "core/ParameterRoads.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"

#include <benchmark/benchmark.h>

using BenchStores::freshStores;

// One parameter change in program mode, from the call to its four controller
// messages handed to the port (the port itself excluded), no panel or page
// registered: offsets 0-114 of layers A and B, through the map.
static void prgParameter(benchmark::State &state)
{
    freshStores();
    BenchMidi::openDiscardingPorts();
    int offset = 0;
    int layer = 0;
    for (auto _ : state) {
        Program_Module::PRG_Parameter(0, layer + offset, 64);
        if (++offset == 115) {
            offset = 0;
            layer = 200 - layer;
        }
    }
    benchmark::DoNotOptimize(Declaration_Module::T4_PRGE[0]->Data.constData());
    MIDI_OSX_Module::releaseBackend();
}
BENCHMARK(prgParameter);

// The same change made while GONOT is set: store and refresh only.
static void prgParameterGuarded(benchmark::State &state)
{
    freshStores();
    const Declarations::ShowingGuard showing;
    int offset = 0;
    for (auto _ : state) {
        Program_Module::PRG_Parameter(0, offset, 64);
        offset = (offset + 1) % 184;
    }
    benchmark::DoNotOptimize(Declaration_Module::T4_PRGE[0]->Data.constData());
}
BENCHMARK(prgParameterGuarded);
