// The program bank manager: 128 library programs dropped onto a bank (the
// bank, its rows in the bank list and the bank browser, the library pane,
// the window drawn; the program dumps go to a MIDI service that drops them),
// and the library pane filled with a category of 2,000 programs.

#include "DiscardingPorts.h"
#include "FreshStores.h"

#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "controls/ManagerGrid.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "files/DataContainer.h"
#include "files/Libraries.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>

namespace {

// Every question answered OK.
struct AnswerOk : MessageQuestionView
{
    // The answer travels through a global, not a return value, so the asking code goes on at once
    // and no dialog waits for a click inside a timed drop.
    void showQuestion(const QString &) override { Declaration_Module::OKSelect = 1; }
};

constexpr int DropCategory = 1;
constexpr int BigCategory = 2;
constexpr int BigCategorySize = 2000;

// Builds the window once, on the first call, and hands the same one to each benchmark here, so
// bank and library changes carry over between them. The answering view is registered before the
// window is built; being a static made before its registration, it also outlives it.
MBANK *manager()
{
    static AnswerOk answers;
    static Views::Registration<MessageQuestionView> answering(&answers);
    static MBANK *window = [] {
        // The stores have to exist before the banks are loaded into them, and the loop below
        // copies its library programs out of those banks.
        BenchStores::freshStores();
        ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
        PRG_Lib_Module::initialize();
        BenchMidi::openDiscardingPorts();
        TMAIN::install();
        TMAIN::accessor()->show();
        MBANK::install();
        MBANK *w = MBANK::accessor();
        for (int cat : {DropCategory, BigCategory}) {
            const int count = cat == BigCategory ? BigCategorySize : Declaration_Module::BankSlots;
            for (int i = 0; i < count; ++i) {
                Rodev_program program;
                // The four banks are walked in turn and started again after 512 programs: i = 700
                // gives 700 / 128 = 5, 5 % 4 = bank 1, and slot 700 % 128 = 60.
                program.CopyFrom(*Declaration_Module::EVL_PROG[static_cast<size_t>(i / 128 % 4)][static_cast<size_t>(i % 128)]);
                // Padded with spaces to 16 characters: "Library 1999" has 12 and gets four more.
                program.SetName(QByteArray("Library ").append(QByteArray::number(i)).leftJustified(16, ' '));
                PRG_Lib_Module::AddPresetToLibLg(program, cat);
            }
        }
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return window;
}

void selectAll(ManagerGrid *grid)
{
    // Holds back the signals the grid itself emits for the selection until the function returns.
    const QSignalBlocker blocker(grid);
    grid->selectAll();
}

void BM_Drop128LibraryProgramsOntoABank(benchmark::State &state)
{
    MBANK *window = manager();
    PRG_Lib_Module::Libra_DisplayCat(DropCategory);
    for (auto _ : state) {
        state.PauseTiming();
        // Selecting, starting the drag and draining pending events all happen with the clock
        // stopped, so the timed part is the drop and its drawing.
        selectAll(window->LbGrid);
        {
            const QSignalBlocker blocker(window->PrGrid);
            window->PrGrid->clearSelection();
            window->PrGrid->selectRow(0);
        }
        window->LbGrid_DragRow(0);
        QApplication::processEvents();
        state.ResumeTiming();
        window->PrGrid_DropObject(QStringLiteral("Lib Panel"), 0);
        // Unlike update(), repaint() paints before it returns, so the drawing falls inside the
        // measured time.
        window->repaint();
    }
}
BENCHMARK(BM_Drop128LibraryProgramsOntoABank)->Unit(benchmark::kMillisecond);

void BM_Drop128BankProgramsOntoTheShownCategory(benchmark::State &state)
{
    MBANK *window = manager();
    for (auto _ : state) {
        state.PauseTiming();
        // Category 0 is neither of the two that manager() fills. It is cleared and shown again
        // before each drop, so that the rounds start alike and programs from earlier ones do not
        // pile up.
        PRG_Lib_Module::Libra_ClearCat(0);
        PRG_Lib_Module::Libra_DisplayCat(0);
        selectAll(window->PrGrid);
        window->PrGrid_DragRow(0);
        QApplication::processEvents();
        state.ResumeTiming();
        window->LbGrid_DropObject(QStringLiteral("Bank Preset"));
        window->repaint();
    }
}
BENCHMARK(BM_Drop128BankProgramsOntoTheShownCategory)->Unit(benchmark::kMillisecond);

void BM_ShowACategoryOf2000Programs(benchmark::State &state)
{
    MBANK *window = manager();
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to the 128-program category untimed; otherwise the big category would already
        // be on show from the second round on.
        PRG_Lib_Module::Libra_DisplayCat(DropCategory);
        QApplication::processEvents();
        state.ResumeTiming();
        window->CatN_MouseDown(BigCategory);
        window->repaint();
    }
}
BENCHMARK(BM_ShowACategoryOf2000Programs)->Unit(benchmark::kMillisecond);

} // namespace
