// The MIDI monitor with its 10,000 lines full: one more message logged, as
// during a bulk transfer (a program dump, 446 bytes, and a short mode
// message), the oldest line dropped; and the same with the window drawn.

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "midi/gui/Debug.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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

// The monitor, shown and full of program dump lines.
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

void BM_AppendProgramDumpToFullMonitor(benchmark::State &state)
{
    const QByteArray dump = programDump();
    Debug *window = fullMonitor(dump);
    for (auto _ : state)
        window->PrintXS(dump);
    state.counters["lines"] = window->lineCount();
}
BENCHMARK(BM_AppendProgramDumpToFullMonitor)->Unit(benchmark::kMicrosecond);

void BM_AppendShortMessageToFullMonitor(benchmark::State &state)
{
    Debug *window = fullMonitor(programDump());
    const QByteArray mode("\xF0\x01\x26\x30\xF7", 5);
    for (auto _ : state)
        window->PrintXR(mode);
    state.counters["lines"] = window->lineCount();
}
BENCHMARK(BM_AppendShortMessageToFullMonitor)->Unit(benchmark::kMicrosecond);

void BM_AppendProgramDumpAndDraw(benchmark::State &state)
{
    const QByteArray dump = programDump();
    Debug *window = fullMonitor(dump);
    for (auto _ : state) {
        window->PrintXS(dump);
        window->repaint();
    }
}
BENCHMARK(BM_AppendProgramDumpAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
