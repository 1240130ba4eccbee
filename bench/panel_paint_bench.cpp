// The editor's voice panels on a real screen: the editor window on the xcb
// platform of an X server (bench/run-panel-paint starts Xvfb), each figure
// from what reaches the GUI thread to the image handed to the X server:
//
// - a program edit-buffer dump, handed to the GUI thread as the MIDI port
//   layer hands what it received (a queued call that delivers the bytes to
//   the synth input's receive road): stored, shown on the full panel of
//   layer A, painted, flushed. Two dumps take turns whose names differ (and
//   every parameter), so that each step draws the LCD's picture again too;
// - a combo edit-buffer dump the same way, shown on the four strips of the
//   wide view: four panels painted, each with a name of its own that differs
//   from the one before;
// - one step of a knob drag: the mouse event on the panel, the parameter
//   sent (four controller messages at the port), the knob repainted.
//
// Beside the whole step: "to paint ms" until the first paint event (the
// step's own work and the event loop), "paint+flush ms" from there to the
// backing store flushed (the painting of the step), "server ms" the round
// trip after it.
//
// "Handed to the X server": the window's backing store is flushed when the
// update request that paints it has been handled; a round trip to the X
// server (a request that waits for its reply) then makes sure the server has
// taken every request before it, the image included. The clock stops there.
//
// Each figure is taken beside an anchor in the same run, pairs interleaved:
// a bare Qt program's window (a QMainWindow with a menu bar, a toolbar, a
// list and a few controls, 1148 x 692) repainted whole the same way (a queued
// call that asks it to repaint, to the image handed to the server). The
// anchor's mean is the counter "anchor ms", the ratio "x anchor".
//
// Each benchmark asserts the work it claims: the panels it paints, once each
// per step, over their LCDs with a name that changed, and the area a knob
// step repaints.

#include "FreshStores.h"
#include "PortlessBackend.h"
#include "banks/ModeSwitch.h"
#include "controls/LCDClass_V.h"
#include "banks/TMAIN.h"
#include "core/Catalogue.h"
#include "core/DumpMessages.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "editor/EditX.h"
#include "editor/EditorSwitching.h"
#include "editor/KvrCon.h"
#include "editor/Par_Module.h"
#include "editor/VoicePanels.h"
#include "editor/Voice_Class.h"
#include "files/PreferenceFile.h"
#include "midi/PortLayer.h"
#include "sequencer/SeqAE.h"
#include "platform/SkinPictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

// The MIDI service without ports, which hands received bytes to the GUI
// thread as the real one does: one queued call per message.
class ReceivingBackend : public BenchMidi::PortlessBackend
{
public:
    static inline ReceivingBackend *current = nullptr;
    ReceivingBackend() { current = this; }
    ~ReceivingBackend() override { current = nullptr; }
    void receive(const QByteArray &message)
    {
        QMetaObject::invokeMethod(
            qApp, [this, message] { deliver(MidiPlatform::Input::Synth, message); }, Qt::QueuedConnection);
    }
    MidiPlatform::SendResult send(MidiPlatform::Output output, const QByteArray &message) override
    {
        if (output == MidiPlatform::Output::Synth)
            ++sent;
        benchmark::DoNotOptimize(message.size());
        return MidiPlatform::SendResult::Sent;
    }
    long long sent = 0;
};

// A round trip to the X server: every request sent before it, the images of
// the flushes included, has been taken when its reply comes.
void xServerRoundTrip()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Counts the paint events of the watched widgets and the area they cover.
class Paints : public QObject
{
public:
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        count[widget] = 0;
    }
    void reset()
    {
        for (auto &[widget, n] : count)
            n = 0;
        painted.clear();
        pixels = 0;
        firstPaint = -1;
    }
    int total() const
    {
        int n = 0;
        for (const auto &[widget, c] : count)
            n += c;
        return n;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto found = count.find(static_cast<QWidget *>(watched));
            if (found != count.end()) {
                if (firstPaint < 0 && clock)
                    firstPaint = clock->nsecsElapsed();
                ++found->second;
                painted[found->first] += static_cast<QPaintEvent *>(event)->region();
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    pixels += static_cast<long long>(r.width()) * r.height();
            }
        }
        return false;
    }
    std::map<QWidget *, int> count;
    // What each painted since the last reset.
    std::map<QWidget *, QRegion> painted;
    long long pixels = 0;
    // When the first of them began to paint, on the clock of the step.
    const QElapsedTimer *clock = nullptr;
    qint64 firstPaint = -1;
};

// The parts of one step, in seconds from its start: the first paint begun,
// the paint and the backing store's flush done, the image taken by the server.
struct StepTimes
{
    double painting = 0;
    double flushed = 0;
    double onScreen = 0;
};

// Runs the event loop until the watched widgets have painted `expected` times
// (their window's backing store is flushed in the same update), then makes
// the round trip to the server. Seconds since `clock` started.
StepTimes untilOnScreen(Paints &paints, int expected, const QElapsedTimer &clock)
{
    paints.clock = &clock;
    QElapsedTimer limit;
    limit.start();
    while (paints.total() < expected && limit.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    StepTimes times;
    times.flushed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    xServerRoundTrip();
    times.onScreen = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    times.painting = static_cast<double>(std::max<qint64>(paints.firstPaint, 0)) / 1e9;
    paints.clock = nullptr;
    return times;
}

// The anchor: a bare Qt program's main window of the editor's size.
class BareWindow : public QMainWindow
{
public:
    BareWindow()
    {
        for (const char *title : {"File", "Edit", "MIDI", "Options", "Help"}) {
            QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
            for (int i = 0; i < 8; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i));
        }
        QToolBar *tools = addToolBar(QStringLiteral("Tools"));
        for (const char *name : {"Program", "Combo", "Multi", "Banks", "File", "Edit", "MIDI", "Write", "Piano"})
            tools->addAction(QString::fromLatin1(name));
        auto *central = new QWidget;
        auto *columns = new QHBoxLayout(central);
        auto *list = new QListWidget;
        for (int i = 0; i < 128; ++i)
            list->addItem(QStringLiteral("A%1 Program number %1").arg(i + 1, 3, 10, QLatin1Char('0')));
        columns->addWidget(list);
        auto *controls = new QVBoxLayout;
        for (int i = 0; i < 4; ++i) {
            auto *row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("Parameter %1").arg(i + 1)));
            auto *slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 127);
            slider->setValue(32 * i);
            row->addWidget(slider);
            auto *spin = new QSpinBox;
            spin->setRange(0, 127);
            spin->setValue(32 * i);
            row->addWidget(spin);
            auto *choice = new QComboBox;
            choice->addItems({QStringLiteral("Off"), QStringLiteral("Osc 1 Freq"), QStringLiteral("Filter")});
            row->addWidget(choice);
            controls->addLayout(row);
        }
        controls->addWidget(new QPushButton(QStringLiteral("Send")));
        controls->addStretch();
        columns->addLayout(controls, 2);
        setCentralWidget(central);
        resize(1148, 692);
    }
};

// The editor window on the screen, with the anchor beside it.
struct Screen
{
    EditX *editor = nullptr;
    std::unique_ptr<BareWindow> anchor;
    Paints paints;

    // Made on first use; gone before the application object (main).
    static inline std::unique_ptr<Screen> made;
    static Screen &get()
    {
        if (!made)
            made = std::make_unique<Screen>();
        return *made;
    }

    Screen()
    {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        BenchStores::freshStores();
        Declarations::LoadLabels();
        Skin::knobFrames();
        MapModule::MphPam();
        Par_Module::InitializeParameters();
        Pref_Module::initialize();
        Pref_Module::Pref_Control[1] = 0; // knobs turn in circles
        MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<ReceivingBackend>(); });
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        TMAIN::install();
        EditX::makeSequencerPage = SeqAE::make;
        editor = EditX::accessor();
        editor->move(0, 0);
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor))
            std::fprintf(stderr, "the editor window was not shown\n");
        anchor = std::make_unique<BareWindow>();
        anchor->move(1160, 0);
        anchor->show();
        if (!QTest::qWaitForWindowExposed(anchor.get()))
            std::fprintf(stderr, "the anchor window was not shown\n");
        for (Voice_Class *panel : editor->panels().all())
            paints.watch(panel);
        paints.watch(anchor.get());
        QTest::qWait(300);
    }

    // The anchor repainted whole from a queued call, to the image at the
    // server; seconds.
    double anchorRepaint()
    {
        paints.reset();
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(qApp, [this] { anchor->update(); }, Qt::QueuedConnection);
        return untilOnScreen(paints, 1, clock).onScreen;
    }
};

// A program whose bytes 0-114 of both layers and whose name all differ from
// seed to seed.
Rodev_program programWith(int seed)
{
    Rodev_program program;
    program.INITIALIZE();
    for (int i = 0; i < 115; ++i) {
        program.Data[i] = static_cast<char>((i * 7 + seed) % 100);
        program.Data[200 + i] = static_cast<char>((i * 5 + seed) % 100);
    }
    program.SetName(QByteArray("Bench Program ") + QByteArray::number(seed));
    return program;
}

// The same for a combo: its voices' bytes 0-114, its name and its voices'
// names.
Rodev_Combo comboWith(int seed)
{
    Rodev_Combo combo;
    combo.INITIALIZE();
    for (int i = 0; i < 1024; ++i)
        if (i % 256 < 115)
            combo.Data[i] = static_cast<char>((i * 5 + seed) % 100);
    combo.SetName(QByteArray("Bench Combo ") + QByteArray::number(seed));
    for (int v = 0; v < 4; ++v)
        combo.SetVoiceName(0x200 + 0x100 * v, QByteArray("Voice ") + QByteArray::number(v + 1) + " Seed " +
                                                  QByteArray::number(seed));
    return combo;
}

// The panel painted over its LCD, which shows a name other than `before`
// (which it then takes).
bool lcdRedrawn(Paints &paints, Voice_Class &panel, QString &before)
{
    const QString name = panel.LCD_M->NamePrgX;
    const bool redrawn =
        name != before && paints.painted[&panel].contains(panel.LCD_M->hostRect(panel.ScaleWN));
    before = name;
    return redrawn;
}

// One figure and its anchor, pairs interleaved: `step` starts the measured
// work and answers how many panel paints it waits for.
void measureWithAnchor(benchmark::State &state, const std::function<int()> &step,
                       const std::function<void(int paints, long long pixels)> &check)
{
    Screen &screen = Screen::get();
    double anchorSeconds = 0;
    double paintSeconds = 0;
    double untilPaint = 0;
    double roundTrip = 0;
    for (auto _ : state) {
        screen.paints.reset();
        QElapsedTimer clock;
        clock.start();
        const int expected = step();
        const StepTimes times = untilOnScreen(screen.paints, expected, clock);
        state.SetIterationTime(times.onScreen);
        paintSeconds += times.flushed - times.painting;
        untilPaint += times.painting;
        roundTrip += times.onScreen - times.flushed;
        check(screen.paints.total(), screen.paints.pixels);
        anchorSeconds += screen.anchorRepaint();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["anchor ms"] = anchorSeconds * 1000.0 / n;
    // From the first paint begun to the backing store flushed.
    state.counters["paint+flush ms"] = paintSeconds * 1000.0 / n;
    // Before it: the step's own work and the event loop; after it: the
    // server taking the image.
    state.counters["to paint ms"] = untilPaint * 1000.0 / n;
    state.counters["server ms"] = roundTrip * 1000.0 / n;
}

void BM_ProgramDumpToScreen(benchmark::State &state)
{
    Screen &screen = Screen::get();
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
    Module_Conf::Switch_View(false);
    QTest::qWait(100);
    const QByteArray dumps[2] = {ZZZZZ::Format_Rodev_Program_Edit(programWith(1)),
                                 ZZZZZ::Format_Rodev_Program_Edit(programWith(2))};
    Voice_Class *panel = screen.editor->PEA[0];
    // The turns go on from one run of the benchmark to the next.
    static int n = 0;
    bool wrong = false;
    bool lcdKept = false;
    QString name = panel->LCD_M->NamePrgX;
    measureWithAnchor(
        state,
        [&] {
            ReceivingBackend::current->receive(dumps[n++ % 2]);
            return 1;
        },
        [&](int, long long) {
            wrong = wrong || screen.paints.count[panel] != 1;
            lcdKept = lcdKept || !lcdRedrawn(screen.paints, *panel, name);
        });
    if (wrong)
        state.SkipWithError("a dump did not paint the panel exactly once");
    if (lcdKept)
        state.SkipWithError("a dump did not show a new name on the LCD");
}
BENCHMARK(BM_ProgramDumpToScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ComboDumpToScreen(benchmark::State &state)
{
    Screen &screen = Screen::get();
    Module_Conf::Switch_Mode(Program_Module::ModeCombo, false);
    Module_Conf::Switch_View(true);
    QTest::qWait(100);
    const QByteArray dumps[2] = {ZZZZZ::Format_Rodev_Combo_Edit(comboWith(1)),
                                 ZZZZZ::Format_Rodev_Combo_Edit(comboWith(2))};
    static int n = 0;
    bool wrong = false;
    bool lcdKept = false;
    std::array<QString, 4> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = screen.editor->CEA[i]->LCD_M->NamePrgX;
    measureWithAnchor(
        state,
        [&] {
            ReceivingBackend::current->receive(dumps[n++ % 2]);
            return 4;
        },
        [&](int, long long) {
            for (size_t i = 0; i < names.size(); ++i) {
                Voice_Class *panel = screen.editor->CEA[i];
                wrong = wrong || screen.paints.count[panel] != 1;
                lcdKept = lcdKept || !lcdRedrawn(screen.paints, *panel, names[i]);
            }
        });
    if (wrong)
        state.SkipWithError("a dump did not paint each of the four strips exactly once");
    if (lcdKept)
        state.SkipWithError("a dump did not show a new name on each strip's LCD");
    state.counters["panels painted"] = 4;
    Module_Conf::Switch_View(false);
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
}
BENCHMARK(BM_ComboDumpToScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of a circular drag of the Glide knob of layer A: the mouse event,
// its four controller messages at the port, and what the window repaints.
void BM_KnobDragStepToScreen(benchmark::State &state)
{
    Screen &screen = Screen::get();
    Module_Conf::Switch_Mode(Program_Module::ModeProgram, false);
    Module_Conf::Switch_View(false);
    QTest::qWait(100);
    Voice_Class *panel = screen.editor->PEA[0];
    KvrCon &glide = *panel->control(3);
    glide.SetValue(64);
    panel->update();
    QTest::qWait(50);
    const QPointF centre(glide.Left + glide.width / 2, glide.Top + glide.Height / 2);
    QMouseEvent press(QEvent::MouseButtonPress, centre, panel->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    // Straight left and straight right of the centre in turn.
    const QPointF at[2] = {centre - QPointF(glide.width / 2, 0), centre + QPointF(glide.width / 2, 0)};
    ReceivingBackend &backend = *ReceivingBackend::current;
    const long long before = backend.sent;
    int n = 0;
    long long pixels = 0;
    bool wrong = false;
    measureWithAnchor(
        state,
        [&] {
            const QPointF p = at[n++ % 2];
            QMouseEvent move(QEvent::MouseMove, p, panel->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &move);
            return 1;
        },
        [&](int, long long painted) {
            wrong = wrong || screen.paints.count[panel] != 1;
            pixels += painted;
        });
    QMouseEvent release(QEvent::MouseButtonRelease, centre, panel->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &release);
    const double steps = static_cast<double>(state.iterations());
    if (backend.sent - before != 4 * static_cast<long long>(state.iterations()))
        state.SkipWithError("a drag step did not send its four messages");
    if (wrong)
        state.SkipWithError("a drag step did not repaint the panel once");
    // What a step repaints, against the knob's own rectangle.
    state.counters["px/step"] = static_cast<double>(pixels) / steps;
    state.counters["knob px"] = static_cast<double>(glide.width * glide.Height);
}
BENCHMARK(BM_KnobDragStepToScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "this benchmark runs on the xcb platform (an X server): bench/run-panel-paint\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Screen::made.reset();
    return 0;
}
