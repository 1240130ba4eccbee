// The editor's voice panels: a whole-sound refresh of one program panel and
// of the four combo panels after a dump, one received parameter to its
// repainted control, and a full paint of one full panel offscreen. Each
// refresh counts the panels' paints and fails unless each panel it claims
// painted once.

#include "FreshStores.h"
#include "PortlessBackend.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "editor/Par_Module.h"
#include "editor/VoicePanels.h"
#include "editor/Voice_Class.h"
#include "midi/KeyPianoState.h"
#include "midi/ParameterDrain.h"
#include "midi/PortLayer.h"
#include "platform/SkinPictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <memory>

namespace {

class SilentBackend : public BenchMidi::PortlessBackend
{
public:
    MidiPlatform::SendResult send(MidiPlatform::Output output, const QByteArray &message) override
    {
        benchmark::DoNotOptimize(message.size());
        return PortlessBackend::send(output, message);
    }
};

struct Editor
{
    QWidget host;
    std::unique_ptr<VoicePanels> panels;

    Editor()
    {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        BenchStores::freshStores();
        Declarations::LoadLabels();
        Skin::knobFrames();
        Par_Module::InitializeParameters();
        MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<SilentBackend>(); });
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        host.resize(1148, 720);
        panels = std::make_unique<VoicePanels>(&host);
        for (Voice_Class *panel : panels->all())
            panel->HideMe();
    }

    // Shows the panels where they stand (the first at 0, 23 unless placed).
    void show(std::initializer_list<Voice_Class *> shown)
    {
        for (Voice_Class *panel : shown) {
            if (panel->x() < 0)
                panel->move(0, 23);
            panel->show();
        }
        host.show();
        QCoreApplication::processEvents();
    }
};

// Counts the paint events of the panels it watches.
struct PaintCount : QObject
{
    explicit PaintCount(std::initializer_list<Voice_Class *> panels)
    {
        for (Voice_Class *panel : panels) {
            panel->installEventFilter(this);
            counts[panel] = 0;
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
    // Every panel painted `times` times.
    bool each(long long times) const
    {
        for (const auto &[panel, n] : counts)
            if (n != times)
                return false;
        return true;
    }
    std::map<QObject *, long long> counts;
};

// Two programs whose bytes differ, so that every control changes each time.
ProgramRef programWith(int seed)
{
    auto program = std::make_shared<Rodev_program>();
    program->INITIALIZE();
    for (int i = 0; i < 115; ++i)
        program->Data[i] = static_cast<char>((i * 7 + seed) % 100);
    return program;
}

void BM_ProgramPanelRefresh(benchmark::State &state)
{
    Editor editor;
    editor.show({editor.panels->PEA[0]});
    const ProgramRef programs[2] = {programWith(1), programWith(2)};
    const PaintCount paints{editor.panels->PEA[0]};
    int n = 0;
    for (auto _ : state) {
        Declaration_Module::T4_PRGE[0]->CopyFrom(*programs[n++ % 2]);
        editor.panels->Display_P(*Declaration_Module::T4_PRGE[0]);
        QCoreApplication::processEvents(); // the one repaint
    }
    if (!paints.each(state.iterations()))
        state.SkipWithError("a refresh did not paint the panel once");
}
BENCHMARK(BM_ProgramPanelRefresh)->Unit(benchmark::kMillisecond);

void BM_ComboPanelsRefresh(benchmark::State &state)
{
    Editor editor;
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    for (int v = 1; v < 4; ++v)
        editor.panels->CEA[static_cast<size_t>(v)]->SetMe(v, 0x200 + 0x100 * v, true);
    editor.panels->CEA[0]->SetMe(0, 0x200, true);
    // The four strips one under the other, as the editor's wide view shows
    // them.
    for (int v = 0; v < 4; ++v)
        editor.panels->CEA[static_cast<size_t>(v)]->move(0, 23 + 172 * v);
    editor.show({editor.panels->CEA[0], editor.panels->CEA[1], editor.panels->CEA[2], editor.panels->CEA[3]});
    const PaintCount paints{editor.panels->CEA[0], editor.panels->CEA[1], editor.panels->CEA[2], editor.panels->CEA[3]};
    ComboRef combos[2] = {std::make_shared<Rodev_Combo>(), std::make_shared<Rodev_Combo>()};
    for (int k = 0; k < 2; ++k) {
        combos[k]->INITIALIZE();
        for (int i = 0; i < 1024; ++i)
            if (i % 256 < 115)
                combos[k]->Data[i] = static_cast<char>((i * 5 + k) % 100);
    }
    int n = 0;
    for (auto _ : state) {
        Declaration_Module::T4_CMBE->CopyFrom(*combos[n++ % 2]);
        editor.panels->Display_P(*Declaration_Module::T4_CMBE);
        QCoreApplication::processEvents();
    }
    if (!paints.each(state.iterations()))
        state.SkipWithError("a refresh did not paint each of the four panels once");
    state.counters["panels painted"] = 4;
}
BENCHMARK(BM_ComboPanelsRefresh)->Unit(benchmark::kMillisecond);

// From the received NRPN through the road to the control's repaint.
void BM_ReceivedParameterToRepaint(benchmark::State &state)
{
    Editor editor;
    editor.show({editor.panels->PEA[0]});
    const int nrpn = MapModule::outgoingNrpn(21);
    const int channel = Key_Piano_Module::MIDI_CH[0];
    int value = 0;
    for (auto _ : state) {
        {
            const Declarations::ShowingGuard received;
            ParameterDrain::FirePar(nrpn, value = (value + 1) % 128, channel);
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReceivedParameterToRepaint)->Unit(benchmark::kMicrosecond);

void BM_FullPanelPaint(benchmark::State &state)
{
    Editor editor;
    Voice_Class &panel = *editor.panels->PEA[0];
    panel.show();
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    panel.rendered(); // the background is made once and kept
    for (auto _ : state) {
        QPainter painter(&image);
        panel.render(&painter);
    }
}
BENCHMARK(BM_FullPanelPaint)->Unit(benchmark::kMillisecond);

} // namespace
