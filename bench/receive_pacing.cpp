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
// prints "seconds S" (Start to the last reply stored) and "stored K" (the
// slots whose sound the receive replaced, 640 when every reply came; the
// others are named on standard error, with what the window says), and
// exits 1 when the receive did not finish within two minutes.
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
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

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
    QTimer poll;
    // The receive ends when its window closes, or stops on its last reply
    // saying that the server was interrupted meanwhile. Looked for every
    // 10 ms: the benchmark's clock is the simulator's, and a harness that woke
    // the GUI thread every millisecond would load the machine more than the
    // editor does.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!M_REC::current() || !Program_Module::Receive_ON) {
            tookNs = clock.nsecsElapsed();
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(500, [&] {
        clock.start();
        window->StartCom->click();
        poll.start(10);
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
    std::printf("seconds %.4f\nstored %d\n", tookNs / 1e9, stored);
    return 0;
}
