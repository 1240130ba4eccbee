// Saving and loading the editor's own files: the figures docs/speed.md reports.
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "files/SysexFiles.h"
#include "files/WholeFiles.h"
#include "snapshots/SnapshotFiles.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The seed shifts the whole pattern: seed 1 starts 11, 48 and seed 2 starts 22, 59. Seeds 256
// apart give equal bytes, since 256 * 11 is a multiple of 256.
QByteArray sample(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 37 + seed * 11) & 0xFF);
    return b;
}

// Puts new records in every slot, so a benchmark that calls this does not depend on what an
// earlier one loaded. Programs take seeds 1 to 512 and combos 513 to 640, which makes neighbouring
// records differ.
void fillBanks()
{
    Declaration_Module::initialize();
    Declarations::initialize();
    Declarations::buildQHEAD();
    int seed = 0;
    for (auto &bank : Declaration_Module::EVL_PROG)
        for (auto &slot : bank) {
            slot = std::make_shared<Rodev_program>();
            slot->SetData(sample(400, ++seed));
        }
    for (auto &slot : Declaration_Module::TRT_COMB[0]) {
        slot = std::make_shared<Rodev_Combo>();
        slot->SetData(sample(1024, ++seed));
    }
}

// Build the container and read it back into all five banks, in memory.
void containerInMemory(benchmark::State &state)
{
    fillBanks();
    for (auto _ : state) {
        // Save and load work on the same banks, so each round after the first saves what the round
        // before has read back.
        const QByteArray container = ZAD_FileL_Module::Save_Rodev_All();
        benchmark::DoNotOptimize(ZAD_FileL_Module::Load_Rodev_All(container));
    }
    state.SetLabel("640 records");
}
BENCHMARK(containerInMemory)->Unit(benchmark::kMillisecond);

// The same through a file on disk: written (temporary file, then renamed) and read whole.
void containerThroughFile(benchmark::State &state)
{
    fillBanks();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("All.tt4"));
    for (auto _ : state) {
        // Each round writes to the same path, so after the first the save replaces an existing
        // file. The folder and its contents go when dir is destroyed, after the timing.
        Files_Module::Save_File(path, ZAD_FileL_Module::Save_Rodev_All());
        benchmark::DoNotOptimize(ZAD_FileL_Module::Load_Rodev_All(Files_Module::Load_File(path)));
    }
    state.SetLabel("336019-byte file");
}
BENCHMARK(containerThroughFile)->Unit(benchmark::kMillisecond);

void programBankInMemory(benchmark::State &state)
{
    fillBanks();
    for (auto _ : state) {
        // Saved from bank 1 and loaded into bank 2, so the source stays as filled and every round
        // saves the same data.
        const QByteArray bank = ZAD_FileL_Module::Save_Program_Bank(1);
        benchmark::DoNotOptimize(ZAD_FileL_Module::Load_Program_Bank(bank, 2));
    }
    state.SetLabel("128 dumps");
}
BENCHMARK(programBankInMemory)->Unit(benchmark::kMicrosecond);

void programBankThroughFile(benchmark::State &state)
{
    fillBanks();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bank.t4b"));
    // Bank 1 to bank 2 as in the in-memory benchmark; the difference between the two figures is
    // the cost of the file.
    for (auto _ : state) {
        Files_Module::Save_File(path, ZAD_FileL_Module::Save_Program_Bank(1));
        benchmark::DoNotOptimize(ZAD_FileL_Module::Load_Program_Bank(Files_Module::Load_File(path), 2));
    }
    state.SetLabel("57089-byte file");
}
BENCHMARK(programBankThroughFile)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The process's largest resident size so far, in MiB.
double peakResidentMiB()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 204800 comes out as 200 MiB. It is a high-water mark that
    // does not fall when memory is freed.
    return usage.ru_maxrss / 1024.0;
#else
    // Zero here means not measured.
    return 0;
#endif
}

// A hostile file: 50 MB of F0 F7 pairs, 25 million empty messages, refused
// by a bank reader and by a snapshot reader.
const QByteArray &tinyMessages()
{
    // Built on the first call and kept until the process ends: 2 bytes x 25,000,000 = 50,000,000.
    // Returning a reference shares the one array between both benchmarks.
    static const QByteArray pairs = QByteArray("\xF0\xF7").repeated(25 * 1000 * 1000);
    return pairs;
}

void bankReaderRefusesTinyMessages(benchmark::State &state)
{
    fillBanks();
    // Fetched before the loop, so building the 50 MB is not timed.
    const QByteArray &file = tinyMessages();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZAD_FileL_Module::Load_Program_Bank(file, 0));
    // The peak covers the whole process up to now, the 50 MB input and any benchmark run earlier
    // included, so it is an upper bound on what the reader itself took.
    state.counters["peak RSS MiB"] = peakResidentMiB();
    state.SetLabel("50 MB of F0 F7");
}
BENCHMARK(bankReaderRefusesTinyMessages)->Unit(benchmark::kMillisecond);

void snapshotReaderRefusesTinyMessages(benchmark::State &state)
{
    const QByteArray &file = tinyMessages();
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotFiles::Load_Program_Snaps(file));
    // In a run of both benchmarks this cannot be lower than the bank reader's figure, because the
    // peak carries over.
    state.counters["peak RSS MiB"] = peakResidentMiB();
    state.SetLabel("50 MB of F0 F7");
}
BENCHMARK(snapshotReaderRefusesTinyMessages)->Unit(benchmark::kMillisecond);

} // namespace
