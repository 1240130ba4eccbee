// The editor's receive of all data (the Receive window, the real port layer
// and MIDI backend) from the synth simulator on the JACK server that
// JACK_DEFAULT_SERVER names, its ports connected as the MIDI settings name
// them. bench/run-receive-pacing runs it beside the ideal client
// (tests/support/ideal_receiver_main.cpp).
//
//   receive_pacing [monitor]
//
// With "monitor" the MIDI monitor is on, so that the GUI thread draws a
// line of hexadecimal for every message as well as the window's bar. It
// prints "seconds S" (Start to the last reply stored), "stored K" (the
// slots whose sound the receive replaced, 640 when every reply came; the
// others are named on standard error, with what the window says), and what
// the process used from Start to the end of the receive, all its threads
// together: "cpu C" (seconds on a CPU, user and system), "wakeups W" (its
// threads' context switches, voluntary and not) and "pool_wakeups P" (those
// of the threads of Qt's thread pools, named "Thread (pooled)"). It exits 1
// when the receive did not finish within two minutes.
#include "FreshStores.h"

#include "core/ViewRegistry.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "midi/gui/Debug.h"
#include "transfer/M_REC.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <map>

#include <sys/resource.h>

namespace {

// What the whole process has used so far.
struct Usage
{
    double cpuSeconds = 0;
    long wakeups = 0;
    // Context switches of each pool thread now running, by thread id.
    std::map<QString, long> poolThreads;
};

long switchesOf(const QString &task)
{
    QFile status(task + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    long n = 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.contains("ctxt_switches:"))
            n += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return n;
}

Usage usageNow()
{
    Usage usage;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    usage.cpuSeconds = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec)
                       + static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
    usage.wakeups = self.ru_nvcsw + self.ru_nivcsw;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            usage.poolThreads[tid] = switchesOf(tasks.filePath(tid));
    }
    return usage;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The receive's window closing at its end is seen by the poll below, which
    // takes the time; the application does not quit by itself before that.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool monitor = app.arguments().contains(QStringLiteral("monitor"));

    BenchStores::freshStores();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
    QList<QByteArray> before;
    for (const auto &bank : Declaration_Module::EVL_PROG)
        for (const auto &program : bank)
            before.append(program->Data);
    for (const auto &combo : Declaration_Module::TRT_COMB[0])
        before.append(combo->Data);
    Debug::install();
    Declarations::DebugOn = monitor;

    MIDI_Module::MIDI_IN_STRING = QStringLiteral("Synth Sim Out:MIDI Out");
    MIDI_Module::MIDI_OUT_STRING = QStringLiteral("Synth Sim In:MIDI In");
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    MIDI_Module::initialize();
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    if (MIDI_Module::MIDI_IN_NUMBER < 0 || MIDI_Module::MIDI_OUT_NUMBER < 0) {
        std::fprintf(stderr, "the synth simulator's ports were not found\n");
        return 1;
    }

    // The computer's banks are replaced without a question: none is marked.
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        SlotMarks::setProgramBankMarks(bank, false);
    SlotMarks::setComboBankMarks(0, false);

    MIDI_Module::Receive_TYPE = 7;
    M_REC *window = M_REC::accessor();
    window->Show();
    QElapsedTimer clock;
    qint64 tookNs = -1;
    Usage atStart;
    Usage atEnd;
    auto end = [&] {
        if (tookNs >= 0)
            return;
        tookNs = clock.nsecsElapsed();
        atEnd = usageNow();
        QCoreApplication::quit();
    };
    // The receive ends when its window closes, or stops on its last reply
    // saying that the server was interrupted meanwhile; that is looked for
    // every 100 ms, so that the harness adds few wake-ups of its own to the
    // receive's.
    QObject::connect(window, &QObject::destroyed, end);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!M_REC::current() || !Program_Module::Receive_ON)
            end();
    });
    QTimer::singleShot(500, [&] {
        atStart = usageNow();
        clock.start();
        window->StartCom->click();
        poll.start(100);
    });
    QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
    const int code = app.exec();

    int stored = 0;
    QList<qsizetype> missing;
    qsizetype i = 0;
    auto count = [&](const QByteArray &now) {
        if (now != before[i])
            ++stored;
        else
            missing.append(i);
        ++i;
    };
    for (const auto &bank : Declaration_Module::EVL_PROG)
        for (const auto &program : bank)
            count(program->Data);
    for (const auto &combo : Declaration_Module::TRT_COMB[0])
        count(combo->Data);
    // The items left as they were, numbered in the order of their requests.
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "not stored:");
        for (qsizetype item : missing)
            std::fprintf(stderr, " %lld", static_cast<long long>(item));
        std::fprintf(stderr, "\nthe window says: %s\n",
                     M_REC::current() ? qPrintable(M_REC::current()->Stat->text()) : "(closed)");
    }
    MIDI_OSX_Module::releaseBackend();
    if (code != 0 || tookNs < 0)
        return 1;
    long poolWakeups = 0;
    for (const auto &[tid, switches] : atEnd.poolThreads) {
        const auto before = atStart.poolThreads.find(tid);
        poolWakeups += switches - (before == atStart.poolThreads.end() ? 0 : before->second);
    }
    std::printf("seconds %.4f\nstored %d\ncpu %.4f\nwakeups %ld\npool_wakeups %ld\n", tookNs / 1e9, stored,
                atEnd.cpuSeconds - atStart.cpuSeconds, atEnd.wakeups - atStart.wakeups, poolWakeups);
    return 0;
}
