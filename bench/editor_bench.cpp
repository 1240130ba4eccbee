// The editor window: a mode switch from program to combo mode with the
// panels re-laid and the window drawn again (offscreen), the window's own
// making, and a switch between the full and the wide view.

#include "FreshStores.h"
#include "PortlessBackend.h"
#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "editor/EditX.h"
#include "editor/EditorSwitching.h"
#include "editor/Par_Module.h"
#include "midi/PortLayer.h"
#include "sequencer/SeqAE.h"
#include "platform/SkinPictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

EditX *openEditor()
{
    static EditX *editor = [] {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        BenchStores::freshStores();
        Declarations::LoadLabels();
        Skin::knobFrames();
        Par_Module::InitializeParameters();
        MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<BenchMidi::PortlessBackend>(); });
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        TMAIN::install();
        EditX::makeSequencerPage = SeqAE::make;
        EditX *e = EditX::accessor();
        e->show();
        QApplication::processEvents();
        return e;
    }();
    return editor;
}

// Program to combo mode (as the synth reports it: nothing sent), the panels
// re-laid and shown, and the whole window drawn; then back, untimed.
void BM_ModeSwitchProgramToCombo(benchmark::State &state)
{
    EditX *editor = openEditor();
    for (auto _ : state) {
        Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
        editor->repaint();
        state.PauseTiming();
        Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
        editor->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModeSwitchProgramToCombo)->Unit(benchmark::kMillisecond);

// The full view to the wide view and back, each drawn.
void BM_ViewSwitchThereAndBack(benchmark::State &state)
{
    EditX *editor = openEditor();
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
    for (auto _ : state) {
        Module_Conf::Switch_View(true);
        editor->repaint();
        Module_Conf::Switch_View(false);
        editor->repaint();
    }
}
BENCHMARK(BM_ViewSwitchThereAndBack)->Unit(benchmark::kMillisecond);

} // namespace
