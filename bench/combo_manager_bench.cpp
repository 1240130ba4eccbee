// The combo bank manager: 128 library combos dropped onto the combo bank from
// slot 1 on, the question answered OK. Every slot is stored, its rows in the
// bank lists rewritten and its dump formatted; the MIDI service takes the
// dumps without a port, so sending them costs nothing here.

#include "FreshStores.h"
#include "PortlessBackend.h"

#include "banks/CBANK.h"
#include "controls/ManagerGrid.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "files/DataContainer.h"
#include "files/Libraries.h"
#include "midi/PortLayer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct AnswerOk : MessageQuestionView
{
    void showQuestion(const QString &) override { Declaration_Module::OKSelect = 1; }
};

CBANK *manager()
{
    static AnswerOk answers;
    static Views::Registration<MessageQuestionView> answering(&answers);
    static CBANK *window = [] {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        BenchStores::freshStores();
        ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
        MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<BenchMidi::PortlessBackend>(); });
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        CMB_Lib_Module::initialize();
        // 128 combos in category 0, taken from the bank in reverse.
        for (int slot = 127; slot >= 0; --slot) {
            Rodev_Combo combo;
            combo.CopyFrom(*Declaration_Module::TRT_COMB[0][static_cast<size_t>(slot)]);
            combo.SetName(QByteArray("Library ").append(QByteArray::number(slot)).leftJustified(16, ' '));
            CMB_Lib_Module::AddPresetToLibLg(combo, 0);
        }
        CBANK::install();
        CBANK *w = CBANK::accessor();
        CMB_Lib_Module::Libra_DisplayCat(0);
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return window;
}

void dropAll(CBANK *window)
{
    window->LbGrid->selectAll();
    window->LbGrid_DragRow(0);
    window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 0);
}

void BM_DropOf128Combos(benchmark::State &state)
{
    CBANK *window = manager();
    for (auto _ : state)
        dropAll(window);
    // The last library combo went into the last slot.
    if (!Declaration_Module::TRT_COMB[0][127]->Name().startsWith("Library 0 "))
        state.SkipWithError("the drop did not fill the bank");
}
BENCHMARK(BM_DropOf128Combos)->Unit(benchmark::kMillisecond);

// The same, and the window drawn with the rewritten rows.
void BM_DropOf128CombosAndDraw(benchmark::State &state)
{
    CBANK *window = manager();
    for (auto _ : state) {
        dropAll(window);
        window->repaint();
    }
}
BENCHMARK(BM_DropOf128CombosAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
