// Phantom program banks: switching the window between two full banks, each
// switch reading the bank's file and rewriting the 128 rows (and once with the
// shown bank changed, so that it is first saved into its own file); opening
// the window on a bank list of 100 banks; reading 100 bank files.

#include "FreshStores.h"

#include "controls/ManagerGrid.h"
#include "core/ViewRegistry.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/WholeFiles.h"
#include "phantom/PhantomBanks.h"
#include "phantom/gui/PhantomWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Answers every question with OK and keeps messages off the screen.
struct QuietDialogs : FileDialogs
{
    // Each override returns at once, so a timed round can't stall waiting for a user.
    QString chooseOpenPath(const QString &, const FileTypes::FileType &) override { return {}; }
    QString chooseSavePath(const QString &, const FileTypes::FileType &, const QString &) override { return {}; }
    void showMessage(const QString &) override {}
    bool askOK(const QString &) override { return true; }
    int askOKNoCancel(const QString &) override { return FileAnswer::OK; }
    int askOverwrite(const QString &) override { return OverwriteAnswer::Overwrite; }
};

struct Folder
{
    QTemporaryDir dir;
    QuietDialogs dialogs;
    // Declared after dialogs, so it is destroyed first and the object it points to outlives it.
    Views::Registration<FileDialogs> registration{&dialogs};
    QStringList files;

    Folder()
    {
        // Set before the stores are made fresh, so that a data path looked up from here on falls
        // inside the temporary folder.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        BenchStores::freshStores();
        PhantomWindows::install();
        auto &store = Phantom_Module_Prg::store();
        store.initialize();
        // Bank 99 serves as the template: its 128 slots are initialised and saved to one image,
        // which is then written to all 100 files, bank0.t4b to bank99.t4b. The files therefore
        // differ in name only.
        for (int slot = 0; slot < 128; ++slot)
            store.record(99, slot)->INITIALIZE();
        const QByteArray image = store.Save_Phantom_Bank(99);
        for (int bank = 0; bank < 100; ++bank) {
            const QString path = dir.filePath(QStringLiteral("bank%1.t4b").arg(bank));
            Files_Module::Save_File(path, image);
            files << path;
        }
        // One path per line, in bank order, with a newline after the last. The store is
        // initialised again once this file is closed and complete.
        QFile list(store.listFilePath());
        list.open(QIODevice::WriteOnly);
        list.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
        list.close();
        store.initialize();
    }
};

// Built on the first call and shared by the benchmarks after that, so files rewritten by one are
// what the next one reads.
Folder &folder()
{
    static Folder f;
    return f;
}

// The folder must exist before the window is made. The pointer is kept for the whole run, so
// benchmarks using it have to run before BM_OpenOnHundredListedBanks, which deletes the current
// window.
PhanPrg *window()
{
    folder();
    static PhanPrg *w = [] {
        PhanPrg *made = PhanPrg::accessor();
        QApplication::processEvents();
        return made;
    }();
    return w;
}

void BM_SwitchBetweenTwoFullBanks(benchmark::State &state)
{
    PhanPrg *w = window();
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        w->pathList->selectRow(row);
        // Run inside the timed round so that events queued by the selection count towards it.
        QApplication::processEvents();
    }
    state.SetLabel("bank file read, 128 rows shown");
}
BENCHMARK(BM_SwitchBetweenTwoFullBanks)->Unit(benchmark::kMillisecond);

void BM_SwitchAwayFromAChangedBank(benchmark::State &state)
{
    PhanPrg *w = window();
    auto &store = Phantom_Module_Prg::store();
    // Starts from the bank shown now, which must be 0 or 1 for the flip below: 1 gives 0, then 1
    // again.
    int row = store.shownBank();
    for (auto _ : state) {
        // Marked before the selection moves, since leaving the bank is what triggers the save.
        store.markChanged(store.shownBank());
        row = 1 - row;
        w->pathList->selectRow(row);
        QApplication::processEvents();
    }
    state.SetLabel("changed bank saved, the other read and shown");
}
BENCHMARK(BM_SwitchAwayFromAChangedBank)->Unit(benchmark::kMillisecond);

void BM_OpenOnHundredListedBanks(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        // Deleting the previous window is not timed; with none left, accessor() has to build a new
        // one.
        state.PauseTiming();
        if (PhanPrg *old = PhanPrg::current())
            delete old;
        state.ResumeTiming();
        PhanPrg::accessor();
        QApplication::processEvents();
    }
    state.SetLabel("list of 100 read, bank 0 read and shown");
}
BENCHMARK(BM_OpenOnHundredListedBanks)->Unit(benchmark::kMillisecond);

void BM_ReadHundredListedBankFiles(benchmark::State &state)
{
    folder();
    auto &store = Phantom_Module_Prg::store();
    for (auto _ : state) {
        // The list is read again in each round, so its cost is included with that of the 100
        // files.
        store.readList();
        for (int bank = 0; bank < 100; ++bank)
            benchmark::DoNotOptimize(store.Load_Phantom_Bank(Files_Module::Load_File(store.bankPath(bank)), bank,
                                                            store.bankPath(bank)));
    }
    state.SetLabel("100 bank files of 128 programs");
}
BENCHMARK(BM_ReadHundredListedBankFiles)->Unit(benchmark::kMillisecond);

} // namespace
