// Timing harness of the program's start-up: the program's own start-up
// (application object, splash, open event with the computer's MIDI service as
// the environment chooses it), and beside it the anchors it is compared with.
// It prints the wall-clock time (nanoseconds, CLOCK_REALTIME) of each
// milestone so that bench/run-startup-timing can measure from the moment the
// process was launched:
//
//   main      main() entered
//   first     the first window painted (the splash, or a message box that
//             start-up shows before it)
//   splash    the splash window painted for the first time
//   started   the open event finished (settings, preferences, banks, MIDI,
//             the editor's controls)
//   controls  how long the open event's last step took: building the
//             editor's control table (a duration, not a time)
//   editor    the editor window painted for the first time: it is opened as
//             soon as start-up has finished, as the splash's timer opens it
//             (without the splash's own 1.8 s wait)
//   closed    the close event finished (MIDI settings, Rodev4.dat, settings written)
//   synth     1 when start-up connected the synth's ports that the MIDI
//             settings name, 0 when it did not
//
// With the argument "bare" it starts a bare Qt program instead: an
// application object and a QMainWindow of the editor's size with a menu bar,
// a toolbar, a list and a few controls; it prints main and first (that
// window's first paint).
//
// With the argument "client" it opens one JACK client on the running server
// (JACK_DEFAULT_SERVER), as a minimal MIDI program does: open, one MIDI input
// port with a process callback that looks at it and one MIDI output port,
// activate. It prints client, the time that took (a duration), and exits 1
// when no server answers. With "client hold [SOURCE DESTINATION]" it then
// stays, idle, until it is ended, its input connected from SOURCE and an
// output of its own to DESTINATION (for measuring what one idle JACK client
// costs).
//
// A message box that start-up shows (on a display without a compositing
// manager, "Couldn't make window transparent"; without a MIDI service,
// "Couldn't create a MIDI Client...") is answered as soon as it is shown.
#include "app/App.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "editor/EditX.h"
#include "editor/Par_Module.h"
#include "files/FileTypes.h"
#include "midi/PortLayer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolBar>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Notes the first paint of any window, of the splash and of the editor
// window (or the bare window), answers every message box as it is shown, and
// ends the run once the windows it waits for have been painted.
class FirstPaint : public QObject
{
public:
    long long firstPainted = 0;
    long long splashPainted = 0;
    long long editorPainted = 0;
    QWidget *editor = nullptr;
    bool waitForSplash = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
            return false;
        }
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!firstPainted)
            firstPainted = now();
        if (!splashPainted && window == Intr::current())
            splashPainted = now();
        if (!editorPainted && editor && window == editor) {
            editorPainted = now();
            if (splashPainted || !waitForSplash)
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// What a plain Qt program of the editor's size shows: a menu bar, a toolbar,
// a list and a few controls.
int bareProgram(int argc, char *argv[], long long mainEntered)
{
    QApplication app(argc, argv);
    FirstPaint paint;
    app.installEventFilter(&paint);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    for (const char *title : {"&File", "&Edit", "&MIDI", "&View", "&Options"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    QToolBar *toolbar = window.addToolBar(QStringLiteral("Tools"));
    for (const char *caption : {"PROGRAM", "COMBO", "MULTI", "BANKS", "Write", "Piano"})
        toolbar->addAction(QString::fromLatin1(caption));
    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    auto *list = new QListWidget;
    for (int i = 1; i <= 128; ++i)
        list->addItem(QStringLiteral("A%1  Program %1").arg(i, 3, 10, QLatin1Char('0')));
    layout->addWidget(list);
    auto *controls = new QVBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Name")));
    controls->addWidget(new QLineEdit(QStringLiteral("Init Program")));
    auto *category = new QComboBox;
    category->addItems({QStringLiteral("Keys"), QStringLiteral("Organs"), QStringLiteral("Strings")});
    controls->addWidget(category);
    controls->addWidget(new QSlider(Qt::Horizontal));
    controls->addWidget(new QPushButton(QStringLiteral("Send")));
    controls->addStretch();
    layout->addLayout(controls);
    window.setCentralWidget(central);
    window.resize(1148, 692);
    paint.editor = &window;
    window.show();
    const int code = app.exec();
    std::printf("main %lld\nfirst %lld\n", mainEntered, paint.editorPainted);
    return code;
}

void quiet(const char *) {}

// A minimal MIDI input's process callback: looks at what arrived.
int minimalProcess(jack_nframes_t frames, void *port)
{
    if (void *buffer = jack_port_get_buffer(static_cast<jack_port_t *>(port), frames))
        static_cast<void>(jack_midi_get_event_count(buffer));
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
    jack_port_t *port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_port_t *out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port)
        jack_set_process_callback(client, minimalProcess, port);
    const int activated = jack_activate(client);
    const long long took = now() - begun;
    if (activated == 0 && !connectTo.first.isEmpty() && port && out) {
        jack_connect(client, connectTo.first.toUtf8().constData(), jack_port_name(port));
        jack_connect(client, jack_port_name(out), connectTo.second.toUtf8().constData());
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
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0)
        return bareProgram(argc, argv, mainEntered);
    if (argc > 1 && qstrcmp(argv[1], "client") == 0)
        return jackClient(argc > 2 && qstrcmp(argv[2], "hold") == 0,
                          argc > 4 ? std::pair{QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])}
                                   : std::pair<QString, QString>());
    FileTypes::_Initialize();
    App app(argc, argv);

    FirstPaint paint;
    paint.waitForSplash = true;
    app.installEventFilter(&paint);

    TimedControlTable controlTable;
    const Views::Registration<ParameterControlsBuilder> controlTableRegistration{&controlTable};
    long long started = 0;
    bool synthConnected = false;
    // The editor window, as the splash's timer opens it, as soon as start-up
    // has finished. The run ends once the splash and the editor have been
    // painted; quitting runs the close event.
    QObject::connect(&app, &App::startedUp, [&] {
        started = now();
        synthConnected = !MIDI_OSX_Module::currentDest.isEmpty() && !MIDI_OSX_Module::currentSource.isEmpty();
        Views::notify<EditorWindowOpenerView>([](EditorWindowOpenerView &opener) { opener.showEditorWindow(); });
        paint.editor = EditX::current();
    });
    app.startUp();
    const int code = app.exec();
    const long long closed = now();
    MIDI_OSX_Module::releaseBackend();

    std::printf("main %lld\nfirst %lld\nsplash %lld\nstarted %lld\neditor %lld\nclosed %lld\ncontrols %lld\nsynth %d\n",
                mainEntered, paint.firstPainted, paint.splashPainted, started, paint.editorPainted, closed,
                controlTable.took, synthConnected ? 1 : 0);
    return code;
}
