// A program library of 10,000 programs saved to a file and loaded from it:
// the figures docs/speed.md reports.
#include "core/Stores.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/WholeFiles.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int Programs = 10000;

QByteArray sample(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 37 + seed * 11) & 0x7F);
    return b;
}

// 10,000 programs spread over the 24 categories.
void fillLibrary()
{
    PRG_Lib_Module::initialize();
    Rodev_program program;
    for (int i = 0; i < Programs; ++i) {
        program.SetData(sample(Rodev_program::Size, i));
        PRG_Lib_Module::AddPresetToLibLg(program, i % Libraries::Categories);
    }
}

int libraryCount()
{
    int n = 0;
    for (int count : PRG_Lib_Module::LIB_SIZE)
        n += count;
    return n;
}

// The library file built and written (temporary file, then renamed).
void librarySaveThroughFile(benchmark::State &state)
{
    fillLibrary();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Big.t4l"));
    for (auto _ : state) {
        if (!Files_Module::Save_File(path, PRG_Lib_Module::Save_Library()))
            state.SkipWithError("not written");
    }
    state.SetLabel("10000 programs, 4000027-byte file");
}
BENCHMARK(librarySaveThroughFile)->Unit(benchmark::kMillisecond);

// The file read whole, checked and filed into an empty library.
void libraryLoadThroughFile(benchmark::State &state)
{
    fillLibrary();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Big.t4l"));
    Files_Module::Save_File(path, PRG_Lib_Module::Save_Library());
    for (auto _ : state) {
        state.PauseTiming();
        PRG_Lib_Module::initialize();
        state.ResumeTiming();
        PRG_Lib_Module::Load_LibraryPRG(Files_Module::Load_File(path));
    }
    if (libraryCount() != Programs)
        state.SkipWithError("library not loaded whole");
    state.SetLabel("10000 programs");
}
BENCHMARK(libraryLoadThroughFile)->Unit(benchmark::kMillisecond);

} // namespace
