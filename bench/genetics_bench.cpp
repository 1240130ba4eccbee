// The speed of breeding and the traffic of the morpher that docs/speed.md
// reports.
#include "FreshStores.h"
#include "PortlessBackend.h"
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "genetics/Breeding.h"
#include "genetics/MorphSteps.h"
#include "midi/PortLayer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Counts what reaches the synth's output.
class CountingBackend : public BenchMidi::PortlessBackend
{
public:
    static inline long long toSynth = 0;
    MidiPlatform::SendResult send(MidiPlatform::Output output, const QByteArray &message) override
    {
        if (output == MidiPlatform::Output::Synth)
            ++toSynth;
        benchmark::DoNotOptimize(message.size());
        return MidiPlatform::SendResult::Sent;
    }
};

void freshStores()
{
    BenchStores::freshStores();
    Declarations::LoadLabels();
}

void openCountingPorts()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<CountingBackend>(); });
    MIDI_OSX_Module::Initialize_MIDI_OSX();
}

// A sound in which every parameter lies somewhere in its range: offset i at
// a fraction of its range that depends on the seed.
QByteArray sound(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        const int at = i % 200;
        const int low = Declaration_Module::sp_min[static_cast<size_t>(at)];
        const int span = Declaration_Module::sp_max[static_cast<size_t>(at)] - low + 1;
        data[i] = static_cast<char>(low + (i * 37 + seed * 101) % span);
    }
    return data;
}

ProgramRef programOf(const QByteArray &data)
{
    auto p = std::make_shared<Rodev_program>();
    p->SetData(data);
    return p;
}

} // namespace

// One breeding run of 128 program kids: bred values, 128 new records copied
// from the edit buffer, their layer and name.
static void breedPrograms(benchmark::State &state)
{
    freshStores();
    const int method = static_cast<int>(state.range(0));
    const QByteArray mother = sound(400, 1).left(184) + QByteArray("Mother Sound    ");
    const QByteArray father = sound(400, 2).left(184) + QByteArray("Father Sound    ");
    Genetics::Generator generator(2024);
    for (auto _ : state) {
        Genetics::ExclusionFlags excluded{};
        Genetics::GenerateP(method, mother, father, excluded, 0, generator);
        benchmark::DoNotOptimize(Declaration_Module::MW_KidP[127]->Data.constData());
    }
}
BENCHMARK(breedPrograms)->Arg(Genetics::Mix)->Arg(Genetics::Morph)->Arg(Genetics::Mutate)->Arg(Genetics::Random)
    ->Unit(benchmark::kMicrosecond);

// Recomputing the 101 program steps (a target chosen, a box clicked).
static void morphProgramSteps(benchmark::State &state)
{
    freshStores();
    MorpherModule::initialize();
    MorpherModule::MRHP = programOf(sound(400, 3));
    Declaration_Module::EVL_PROG[0][0] = programOf(sound(400, 4));
    MorpherModule::MorphFlags flags{};
    for (auto _ : state) {
        MorpherModule::MorphFunP(flags, 0, 0);
        benchmark::DoNotOptimize(MorpherModule::MorphersP[100]->Data.constData());
    }
}
BENCHMARK(morphProgramSteps)->Unit(benchmark::kMicrosecond);

// A slider dragged from 0 to 100, step by step: the messages that reach the
// synth per step and for the whole morph. Argument 0: steps go out as dumps;
// 1: the single-parameter option is on, and only the parameters in which a
// step differs from the one before go out.
static void fullMorph(benchmark::State &state)
{
    freshStores();
    MorpherModule::initialize();
    openCountingPorts();
    const bool singleParameters = state.range(0) == 1;
    MorpherModule::MRHP = programOf(sound(400, 5));
    Declaration_Module::EVL_PROG[0][0] = programOf(sound(400, 6));
    MorpherModule::MorphFlags flags{};
    MorpherModule::MorphFunP(flags, 0, 0);
    long long messages = 0;
    long long morphs = 0;
    for (auto _ : state) {
        Declaration_Module::T4_PRGE[0]->CopyFrom(*MorpherModule::MRHP);
        Program_Module::E_FIX = singleParameters;
        const long long before = CountingBackend::toSynth;
        for (int s = 1; s <= 100; ++s)
            MorpherModule::SendProgramStep(*MorpherModule::MorphersP[static_cast<size_t>(s)], false);
        messages += CountingBackend::toSynth - before;
        ++morphs;
    }
    state.counters["messages_per_morph"] = benchmark::Counter(static_cast<double>(messages) / static_cast<double>(morphs));
    state.counters["messages_per_step"] = benchmark::Counter(static_cast<double>(messages) / static_cast<double>(morphs * 100));
    Program_Module::E_FIX = false;
    MIDI_OSX_Module::releaseBackend();
}
BENCHMARK(fullMorph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
