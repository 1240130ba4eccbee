// The editor's parameter controls: building all of them at start, one knob
// drag step from the mouse event to its NRPN at the port with what the
// editor's panel repaints (offscreen), and the memory all controls take.

#include "FreshStores.h"
#include "PortlessBackend.h"
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "editor/Par_Module.h"
#include "editor/VoicePanels.h"
#include "editor/Voice_Class.h"
#include "files/PreferenceFile.h"
#include "midi/PortLayer.h"
#include "platform/SkinPictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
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

// What a panel repaints: its paint events and the area they cover.
struct Repaints : QObject
{
    long long paints = 0;
    long long pixels = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

// One step of a circular drag of the Glide knob on the editor's panel of
// layer A: the mouse event to the panel, the knob's new value through the
// parameter road to its four controller messages at the port, the road's
// refresh setting the knob, and the panel's repaint of what that changed, as
// the window paints it (offscreen).
void BM_KnobDragStep(benchmark::State &state)
{
    freshStores();
    Par_Module::InitializeParameters();
    Pref_Module::Pref_Control[1] = 0;
    openCountingPorts();
    QWidget host;
    host.resize(1148, 693);
    VoicePanels panels(&host);
    for (Voice_Class *panel : panels.all())
        panel->HideMe();
    Voice_Class &panel = *panels.PEA[0];
    panel.move(0, 23);
    panel.show();
    host.show();
    KvrCon &glide = *panel.control(3);
    glide.SetValue(64);
    QCoreApplication::processEvents();
    Repaints repaints;
    panel.installEventFilter(&repaints);
    const QPointF centre(glide.Left + 32, glide.Top + 32);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &press);
    // Straight left and straight right of the centre: 24 and 102 in turn.
    const QPointF left = centre - QPointF(32, 0);
    const QPointF right = centre + QPointF(32, 0);
    const long long before = CountingBackend::sent;
    bool toLeft = true;
    for (auto _ : state) {
        const QPointF at = toLeft ? left : right;
        toLeft = !toLeft;
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &move);
        QCoreApplication::processEvents(); // the window's repaint
    }
    const auto steps = static_cast<long long>(state.iterations());
    const long long messages = CountingBackend::sent - before;
    if (messages != 4 * steps)
        state.SkipWithError("a drag step did not send its four messages");
    if (repaints.paints != steps)
        state.SkipWithError("a drag step did not repaint the panel once");
    state.counters["messages/step"] = static_cast<double>(messages) / static_cast<double>(steps);
    // The area a step repaints, against the knob's own.
    state.counters["px/step"] = static_cast<double>(repaints.pixels) / static_cast<double>(steps);
    state.counters["knob px"] = glide.width * glide.Height;
    panel.removeEventFilter(&repaints);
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
