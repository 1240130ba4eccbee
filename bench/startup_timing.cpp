// Timing harness of the program's start-up: the same start-up as the program
// (application object, splash, open event), on a MIDI service without any
// device. It prints the wall-clock time (nanoseconds, CLOCK_REALTIME) of each
// milestone so that bench/run-startup-timing can measure from the moment the
// process was launched:
//
//   main      main() entered
//   splash    the splash window painted for the first time (the first window shown)
//   started   the open event finished (settings, preferences, banks, MIDI,
//             the editor's controls)
//   controls  how long the open event's last step took: building the
//             editor's control table (a duration, not a time)
//   closed    the close event finished (MIDI settings, Rodev4.dat, settings written)
//
// A message box that start-up shows (on a display without a compositing
// manager, "Couldn't make window transparent") is answered at once.
#include "app/App.h"
#include "core/ViewRegistry.h"
#include "dialogs/Intr.h"
#include "editor/Par_Module.h"
#include "files/FileTypes.h"
#include "PortlessBackend.h"
#include "midi/PortLayer.h"

#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Notes the splash's first paint.
class FirstPaint : public QObject
{
public:
    long long splashPainted = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!splashPainted && event->type() == QEvent::Paint && watched == Intr::current())
            splashPainted = now();
        return false;
    }
};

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
    FileTypes::_Initialize();
    App app(argc, argv);
    MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<BenchMidi::PortlessBackend>(); });

    FirstPaint paint;
    app.installEventFilter(&paint);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start(0);

    TimedControlTable controlTable;
    const Views::Registration<ParameterControlsBuilder> controlTableRegistration{&controlTable};
    app.startUp();
    const long long started = now();

    // Until the splash has been painted, then quit (which runs the close event).
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&paint] {
        if (paint.splashPainted)
            QCoreApplication::exit(0);
    });
    poll.start(1);
    const int code = app.exec();
    const long long closed = now();
    MIDI_OSX_Module::releaseBackend();

    std::printf("main %lld\nsplash %lld\nstarted %lld\nclosed %lld\ncontrols %lld\n", mainEntered, paint.splashPainted,
                started, closed, controlTable.took);
    return code;
}
