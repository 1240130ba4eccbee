// The editor's parameter controls: building all of them at start, one knob
// drag step from the mouse event to its NRPN at the port with the control
// drawn again offscreen, and the memory all controls take.

#include "FreshStores.h"
#include "PortlessBackend.h"
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "editor/Par_Module.h"
#include "files/PreferenceFile.h"
#include "midi/PortLayer.h"
#include "platform/SkinPictures.h"
#include "support/ControlHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

// Takes every message and counts it.
class CountingBackend : public BenchMidi::PortlessBackend
{
public:
    static inline long long sent = 0;
    MidiPlatform::SendResult send(MidiPlatform::Output output, const QByteArray &message) override
    {
        if (output == MidiPlatform::Output::Synth)
            ++sent;
        benchmark::DoNotOptimize(message.size());
        return MidiPlatform::SendResult::Sent;
    }
};

void freshStores()
{
    BenchStores::freshStores();
    Declarations::LoadLabels();
    Skin::knobFrames(); // made by the start-up's step before the table
}

void openCountingPorts()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<CountingBackend>(); });
    MIDI_OSX_Module::Initialize_MIDI_OSX();
}

void dropAllControls()
{
    for (auto *table : {&Par_Module::KVRPAR, &Par_Module::STQPAR})
        for (Par_Module::ControlRow &row : *table)
            for (auto &control : row)
                control.reset();
}

// The start-up's last step: every control of the four rows made and defined.
void BM_BuildAllControls(benchmark::State &state)
{
    freshStores();
    for (auto _ : state) {
        state.PauseTiming();
        dropAllControls();
        state.ResumeTiming();
        Par_Module::InitializeParameters();
    }
}
BENCHMARK(BM_BuildAllControls)->Unit(benchmark::kMicrosecond);

// One step of a circular knob drag: the mouse event to the canvas, the knob's
// new value through the parameter road to its four controller messages at
// the port, the road's refresh setting the knob, and the knob's area drawn
// again into an offscreen picture as the canvas's paint would.
void BM_KnobDragStep(benchmark::State &state)
{
    freshStores();
    Par_Module::InitializeParameters();
    Pref_Module::Pref_Control[1] = 0;
    openCountingPorts();
    ControlHost host(0);
    KvrCon &glide = *Par_Module::panelControl(0, 3);
    host.addControl(&glide);
    glide.SetValue(64);
    const QPointF centre(glide.Left + 32, glide.Top + 32);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&host, &press);
    // Straight left and straight right of the centre: 24 and 102 in turn.
    const QPointF left = centre - QPointF(32, 0);
    const QPointF right = centre + QPointF(32, 0);
    QImage offscreen(glide.width, glide.Height, QImage::Format_ARGB32_Premultiplied);
    const long long before = CountingBackend::sent;
    bool toLeft = true;
    for (auto _ : state) {
        const QPointF at = toLeft ? left : right;
        toLeft = !toLeft;
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &move);
        QPainter p(&offscreen);
        p.translate(-glide.Left, -glide.Top);
        glide.ImageG(p, 1.0f);
    }
    const long long messages = CountingBackend::sent - before;
    if (messages != 4 * static_cast<long long>(state.iterations()))
        state.SkipWithError("a drag step did not send its four messages");
    state.counters["messages/step"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
    MIDI_OSX_Module::releaseBackend();
}
BENCHMARK(BM_KnobDragStep)->Unit(benchmark::kMicrosecond);

// The heap that all 4 x 123 controls take, made and each shown once, beside
// the shared knob frames.
void BM_MemoryOfAllControls(benchmark::State &state)
{
    freshStores();
    QImage canvas(1200, 800, QImage::Format_ARGB32_Premultiplied);
    size_t bytes = 0;
    for (auto _ : state) {
        dropAllControls();
        const size_t before = mallinfo2().uordblks;
        Par_Module::InitializeParameters();
        QPainter g(&canvas);
        for (auto *table : {&Par_Module::KVRPAR, &Par_Module::STQPAR})
            for (const Par_Module::ControlRow &row : *table)
                for (const auto &control : row)
                    if (control) {
                        control->SetValue(control->Max);
                        control->ImageG(g, 1.0f);
                    }
        g.end();
        bytes = mallinfo2().uordblks - before;
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
    // The one cache of knob frames that every knob draws from, made before.
    qsizetype frames = 0;
    for (const QImage &frame : Skin::knobFrames())
        frames += frame.sizeInBytes();
    state.counters["frames KiB"] = static_cast<double>(frames) / 1024.0;
}
BENCHMARK(BM_MemoryOfAllControls)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
