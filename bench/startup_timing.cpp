// Timing harness of the program's start-up, on its real path: the
// application object's run (the preferences folder's lock, the splash, the
// open event with the computer's MIDI service as the environment chooses it,
// then the splash's timer showing the editor window and, once it is on the
// screen, making the bank browser) as main() runs it, with one difference:
// the splash's timer ticks every TickMs milliseconds instead of every
// 300 ms, so that what start-up does beside and after the ticks is measured
// apart from them (the six ticks a user waits for, 1.8 s, are added by the
// reader; the script reports them apart). It prints the wall-clock time
// (nanoseconds, CLOCK_REALTIME) of each milestone so that
// bench/run-startup-timing can measure from the moment the process was
// launched:
//
//   main      main() entered
//   splash    the splash's first image written to the X server
//   started   the open event finished (settings, preferences, banks, the
//             MIDI service begun, the editor's controls)
//   controls  how long the open event's last step took: building the
//             editor's control table (a duration, not a time)
//   editor    the editor window's first image written to the X server
//   cpu       the GUI thread's processor time by then (a duration)
//   browser   1 when the bank browser was made after that image (the editor
//             comes first), 0 otherwise
//   ported    1 when the synth's ports were connected by that image
//   closed    the close event finished (MIDI settings, Rodev4.dat, settings written)
//   synth     1 when start-up connected the synth's ports that the MIDI
//             settings name (by the end of the run), 0 when it did not
//   ticks     the splash's tick in milliseconds, as run
//   boxes     how many message boxes were shown (and answered at once)
//
// After the editor's image the run waits (at most 3 s) for the bank browser
// and for the MIDI service's outcome (the ports connected, or its message),
// then quits.
//
// "Written to the X server" is taken as ServerImage.h says, the same way as
// for the bare program (startup_bare) that the script compares it with.
//
// With the argument "client" it opens one JACK client on the running server
// (JACK_DEFAULT_SERVER), as a minimal MIDI program does: open, two MIDI
// inputs and two MIDI outputs, as many as the editor's client holds while no
// keyboard is connected (the synth's and the virtual ones), with a process
// callback that looks at both inputs and clears both outputs in every
// period, activate. It prints client, the time that took (a duration), and
// exits 1 when no server answers. With "client hold [SOURCE DESTINATION]" it
// then stays, idle, until it is ended, its first input connected from SOURCE
// and its first output to DESTINATION, as the editor connects its synth
// ports (for measuring what one idle JACK client costs: bench/run-jack-idle).
//
// A message box that start-up shows (on a display without a compositing
// manager, "Couldn't make window transparent" at the first start; without a
// MIDI service, "Couldn't create a MIDI Client...") is answered as soon as it
// is shown.
#include "ServerImage.h"

#include "app/App.h"
#include "banks/TMAIN.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "editor/EditX.h"
#include "editor/Par_Module.h"
#include "files/FileTypes.h"
#include "midi/PortLayer.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdio>

#include <unistd.h>

namespace {

using ServerImage::now;

// The splash's tick while timed.
constexpr int TickMs = 1;

// Answers every message box as soon as it is shown, and counts them.
class BoxAnswerer : public QObject
{
public:
    int answered = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                ++answered;
                QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
            }
        return false;
    }
};

void quiet(const char *) {}

struct MinimalPorts
{
    jack_port_t *in[2] = {};
    jack_port_t *out[2] = {};
};

// A minimal MIDI client's process callback: looks at what arrived, sends
// nothing.
int minimalProcess(jack_nframes_t frames, void *ports)
{
    const auto *own = static_cast<const MinimalPorts *>(ports);
    for (jack_port_t *port : own->in)
        if (void *buffer = jack_port_get_buffer(port, frames))
            static_cast<void>(jack_midi_get_event_count(buffer));
    for (jack_port_t *port : own->out)
        if (void *buffer = jack_port_get_buffer(port, frames))
            jack_midi_clear_buffer(buffer);
    return 0;
}

int jackClient(bool hold, const std::pair<QString, QString> &connectTo)
{
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    const long long begun = now();
    jack_status_t status;
    jack_client_t *client = jack_client_open("Timing Client", JackNoStartServer, &status);
    if (!client)
        return 1;
    static MinimalPorts ports;
    const char *inNames[] = {"in", "in 2"};
    const char *outNames[] = {"out", "out 2"};
    bool registered = true;
    for (int i = 0; i < 2; ++i) {
        ports.in[i] = jack_port_register(client, inNames[i], JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        ports.out[i] = jack_port_register(client, outNames[i], JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        registered = registered && ports.in[i] && ports.out[i];
    }
    if (registered)
        jack_set_process_callback(client, minimalProcess, &ports);
    const int activated = registered ? jack_activate(client) : -1;
    const long long took = now() - begun;
    if (activated == 0 && !connectTo.first.isEmpty()) {
        jack_connect(client, connectTo.first.toUtf8().constData(), jack_port_name(ports.in[0]));
        jack_connect(client, jack_port_name(ports.out[0]), connectTo.second.toUtf8().constData());
    }
    if (activated == 0 && hold) {
        std::printf("client %lld\n", took);
        std::fflush(stdout);
        // Idle, as a MIDI program with nothing to do is, until it is ended.
        for (;;)
            pause();
    }
    jack_client_close(client);
    if (activated != 0)
        return 1;
    std::printf("client %lld\n", took);
    return 0;
}

// The open event's last step, the editor's control table, timed.
struct TimedControlTable : ParameterControlsBuilder
{
    long long took = 0;
    void InitializeParameters() override
    {
        const long long begun = now();
        Par_Module::InitializeParameters();
        took = now() - begun;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const long long mainEntered = now();
    if (argc > 1 && qstrcmp(argv[1], "client") == 0)
        return jackClient(argc > 2 && qstrcmp(argv[2], "hold") == 0,
                          argc > 4 ? std::pair{QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])}
                                   : std::pair<QString, QString>());
    // As main() does.
    FileTypes::_Initialize();
    App app(argc, argv);

    Intr::setTickIntervalForTiming(TickMs);
    BoxAnswerer boxes;
    app.installEventFilter(&boxes);
    long long splash = 0;
    long long editor = 0;
    long long editorCpu = 0;
    bool browserAtImage = false;
    bool portedAtImage = false;
    const auto synthConnected = [] {
        return !MIDI_OSX_Module::currentDest.isEmpty() && !MIDI_OSX_Module::currentSource.isEmpty();
    };
    ServerImage::FirstImages images;
    images.kindOf = [](QWidget *window) {
        if (window == Intr::current())
            return QStringLiteral("splash");
        if (qobject_cast<EditX *>(window))
            return QStringLiteral("editor");
        return QString();
    };
    // After the editor's image: the bank browser made, and the MIDI
    // service's outcome (connected, or said in a box), then the run ends.
    QTimer settled;
    settled.setInterval(5);
    QElapsedTimer waited;
    bool browserAtEnd = false;
    bool synthAtEnd = false;
    QObject::connect(&settled, &QTimer::timeout, [&] {
        browserAtEnd = TMAIN::current() != nullptr;
        synthAtEnd = synthConnected();
        if ((browserAtEnd && (synthAtEnd || boxes.answered > 0)) || waited.elapsed() > 3000) {
            settled.stop();
            QCoreApplication::exit(0);
        }
    });
    images.taken = [&](const QString &kind, long long at, long long cpu) {
        if (kind == QLatin1String("splash"))
            splash = at;
        if (kind != QLatin1String("editor"))
            return;
        editor = at;
        editorCpu = cpu;
        browserAtImage = TMAIN::current() != nullptr;
        portedAtImage = synthConnected();
        waited.start();
        settled.start();
    };
    app.installEventFilter(&images);

    TimedControlTable controlTable;
    const Views::Registration<ParameterControlsBuilder> controlTableRegistration{&controlTable};
    long long started = 0;
    QObject::connect(&app, &App::startedUp, [&] { started = now(); });
    const int code = app.run();
    const long long closed = now();
    if (!images.seen) {
        std::fprintf(stderr, "no image write seen: run it on an X server with the image clock loaded\n");
        return 1;
    }
    const bool browserAfter = !browserAtImage && browserAtEnd;

    std::printf("main %lld\nsplash %lld\nstarted %lld\ncontrols %lld\neditor %lld\ncpu %lld\nbrowser %d\nported %d\n"
                "closed %lld\nsynth %d\nticks %d\nboxes %d\n",
                mainEntered, splash, started, controlTable.took, editor, editorCpu, browserAfter ? 1 : 0,
                portedAtImage ? 1 : 0, closed, synthAtEnd ? 1 : 0, Intr::tickInterval(), boxes.answered);
    return code;
}
