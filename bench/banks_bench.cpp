// The bank browser's refresh of all 640 rows (four program banks and the
// combo bank), as after "Load All Rodev Data": the rows rewritten from the
// banks, and the rows rewritten and the visible list drawn.

#include "banks/TMAIN.h"
#include "core/Stores.h"
#include "files/DataContainer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void loadFactoryBanks()
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
}

TMAIN *browser()
{
    static TMAIN *window = [] {
        loadFactoryBanks();
        TMAIN *w = TMAIN::accessor();
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return window;
}

// Every name changed, as a load of other banks changes them.
void renameAll(int round)
{
    const QByteArray tag = QByteArray::number(round % 2);
    for (auto &bank : Declaration_Module::EVL_PROG) {
        for (auto &program : bank)
            program->SetName(program->Name().left(15) + tag);
    }
    for (auto &combo : Declaration_Module::TRT_COMB[0])
        combo->SetName(combo->Name().left(15) + tag);
}

void BM_RefreshAllRows(benchmark::State &state)
{
    browser();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        renameAll(++round);
        state.ResumeTiming();
        TMAIN::refreshAllRows();
    }
}
BENCHMARK(BM_RefreshAllRows)->Unit(benchmark::kMillisecond);

void BM_RefreshAllRowsAndDraw(benchmark::State &state)
{
    TMAIN *window = browser();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        renameAll(++round);
        state.ResumeTiming();
        TMAIN::refreshAllRows();
        window->repaint();
    }
}
BENCHMARK(BM_RefreshAllRowsAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
