// The MIDI monitor with its 10,000 lines full: one more message logged, as
// during a bulk transfer (a program dump, 446 bytes, or a short mode
// message), the oldest line dropped, and the window drawn again as the event
// loop draws it after the message: with the view at the end (it follows the
// new line) and scrolled back (it stays on the lines being read). Each
// benchmark checks that the log kept its 10,000 lines, that the view was
// where it should be, and that the field was drawn at every message.

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "midi/gui/Debug.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

QByteArray programDump()
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    Declarations::buildQHEAD();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
    return ZZZZZ::Format_Rodev_Program(*Declaration_Module::EVL_PROG[0][0], 0, 0);
}

// Counts the paints of the field's view.
struct PaintCount : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The monitor, shown and full of program dump lines, drawn.
Debug *fullMonitor(const QByteArray &dump)
{
    static Debug *window = [&] {
        Debug *w = Debug::accessor();
        for (int i = 0; i < Debug::MaxLines; ++i)
            w->PrintXR(dump);
        QApplication::processEvents();
        return w;
    }();
    return window;
}

// Logs the message again and again, each time with the drawing that
// follows it, the view at the end or scrolled back to the middle.
void appendAndDraw(benchmark::State &state, const QByteArray &message, bool atEnd)
{
    Debug *window = fullMonitor(programDump());
    QScrollBar *bar = window->Text1->verticalScrollBar();
    bar->setValue(atEnd ? bar->maximum() : bar->maximum() / 2);
    QApplication::processEvents();
    const int middle = bar->value();
    PaintCount count;
    window->Text1->viewport()->installEventFilter(&count);
    for (auto _ : state) {
        window->PrintXS(message);
        QApplication::processEvents();
    }
    window->Text1->viewport()->removeEventFilter(&count);
    if (window->lineCount() != Debug::MaxLines)
        state.SkipWithError("the monitor does not hold 10,000 lines");
    else if (atEnd ? bar->value() != bar->maximum() : bar->value() != std::max(0, middle - int(state.iterations())))
        state.SkipWithError("the view is not where the user left it");
    else if (count.paints < state.iterations())
        state.SkipWithError("the field was not drawn at every message");
    state.counters["paints"] = benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
    bar->setValue(bar->maximum());
}

void BM_AppendProgramDumpAndDrawAtTheEnd(benchmark::State &state)
{
    appendAndDraw(state, programDump(), true);
}
BENCHMARK(BM_AppendProgramDumpAndDrawAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_AppendShortMessageAndDrawAtTheEnd(benchmark::State &state)
{
    appendAndDraw(state, QByteArray("\xF0\x01\x26\x30\xF7", 5), true);
}
BENCHMARK(BM_AppendShortMessageAndDrawAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_AppendProgramDumpAndDrawScrolledBack(benchmark::State &state)
{
    appendAndDraw(state, programDump(), false);
}
BENCHMARK(BM_AppendProgramDumpAndDrawScrolledBack)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The append alone, nothing drawn.
void BM_AppendProgramDumpToFullMonitor(benchmark::State &state)
{
    const QByteArray dump = programDump();
    Debug *window = fullMonitor(dump);
    for (auto _ : state)
        window->PrintXS(dump);
    QApplication::processEvents();
    if (window->lineCount() != Debug::MaxLines)
        state.SkipWithError("the monitor does not hold 10,000 lines");
}
BENCHMARK(BM_AppendProgramDumpToFullMonitor)->Unit(benchmark::kMicrosecond);

} // namespace
