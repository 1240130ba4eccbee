// Packing, unpacking and queue building: the figures docs/speed.md reports.
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "core/ZAD_Zip.h"

#include <benchmark/benchmark.h>

namespace {

// Byte i is (i * 37 + 11) mod 256: 11, 48, 85, and at i = 7 270 wraps to 14. As 37 is odd, all 256
// values occur before the pattern repeats.
QByteArray sample(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return b;
}

// Times the round trip as one figure, packing and unpacking together; the input is made once,
// outside the loop.
void packUnpackProgram(benchmark::State &state)
{
    const QByteArray data = sample(400);
    for (auto _ : state) {
        QByteArray out = ZAD_Zip::UnPackData(ZAD_Zip::PackData(data));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(packUnpackProgram);

void packUnpackCombo(benchmark::State &state)
{
    const QByteArray data = sample(1024);
    for (auto _ : state) {
        QByteArray out = ZAD_Zip::UnPackData(ZAD_Zip::PackData(data));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(packUnpackCombo);

void queueOfEverything(benchmark::State &state)
{
    Declaration_Module::initialize();
    Declarations::buildQHEAD();
    for (auto &bank : Declaration_Module::EVL_PROG)
        for (auto &slot : bank) {
            // The loop variable is a reference, so this replaces the record in the store itself.
            // Every program gets the same 400 bytes.
            slot = std::make_shared<Rodev_program>();
            slot->SetData(sample(400));
        }
    for (auto &slot : Declaration_Module::TRT_COMB[0]) {
        slot = std::make_shared<Rodev_Combo>();
        slot->SetData(sample(1024));
    }
    for (auto _ : state) {
        // Only the first of the five calls passes true. The size is read after the last one, when
        // four program banks and the combo bank, 5 x 128 = 640 dumps, have been formatted.
        ZAD_Format::Format_Program_Bank(0, true);
        ZAD_Format::Format_Program_Bank(1, false);
        ZAD_Format::Format_Program_Bank(2, false);
        ZAD_Format::Format_Program_Bank(3, false);
        ZAD_Format::Format_Combo_Bank(0, false);
        benchmark::DoNotOptimize(ZAD_Format::Q_BANK_Q.size());
    }
    state.SetLabel("640 dumps");
}
BENCHMARK(queueOfEverything)->Unit(benchmark::kMicrosecond);

} // namespace
