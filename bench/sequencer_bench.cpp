// The sequencer page's refresh after a program change: the new program's 64
// steps and 8 sequencer controls shown (nothing sent), and the same with the
// whole page drawn.

#include "core/Catalogue.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "sequencer/SeqAE.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

SeqAE *page()
{
    static SeqAE *shown = [] {
        Declaration_Module::initialize();
        Program_Module::initialize();
        Declarations::initialize();
        Seq_Module::initialize();
        Program_Module::openEditBuffers();
        Declarations::LoadLabels();
        ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
        auto *p = new SeqAE;
        p->InitializeMe();
        p->show();
        QApplication::processEvents();
        return p;
    }();
    return shown;
}

// Another program of bank A becomes the edit buffer, as a program change does.
void changeProgram(int round)
{
    const ProgramRef &next = Declaration_Module::EVL_PROG[0][static_cast<size_t>(round % 128)];
    Declaration_Module::T4_PRGE[0]->CopyFrom(*next);
}

// Each round another program is shown, then the page refreshed (and drawn).
void refreshAfterProgramChanges(benchmark::State &state, bool draw)
{
    SeqAE *p = page();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeProgram(++round);
        state.ResumeTiming();
        p->displayShownRecord();
        if (draw)
            p->repaint();
    }
}

void BM_PageRefreshAfterProgramChange(benchmark::State &state)
{
    refreshAfterProgramChanges(state, false);
}
BENCHMARK(BM_PageRefreshAfterProgramChange)->Unit(benchmark::kMillisecond);

void BM_PageRefreshAndDrawAfterProgramChange(benchmark::State &state)
{
    refreshAfterProgramChanges(state, true);
}
BENCHMARK(BM_PageRefreshAndDrawAfterProgramChange)->Unit(benchmark::kMillisecond);

} // namespace
