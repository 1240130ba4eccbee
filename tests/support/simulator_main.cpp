// The synth simulator as a program of its own, for the whole-application
// tests that drive the real executable.
//
//   synth_simulator serve DIR [FRAMES [users]]
//     starts a private JACK dummy server (FRAMES frames per period, 1024
//     unless given; with "users" on the options a user runs it with, see
//     TestJack::JackServer::setUsersOptions) and the simulator on it; writes
//     DIR/server (the server's name, for JACK_DEFAULT_SERVER) and
//     DIR/programs (the simulator's 4 x 128 programs, one hex line each, bank
//     by bank); then keeps DIR/received (every message it received, one hex
//     line each) and DIR/replies (the number of replies sent) up to date until
//     DIR/stop appears. Whenever DIR/send appears it sends its messages (one
//     hex line each) from the synth's output, in order, and removes it; write
//     it elsewhere and move it there, so that it is never read half written.
//     While DIR/delay holds a number, the simulator answers that many
//     milliseconds late (a slow synth); without it, at once.
//     DIR/rate holds the server's frames per second, and DIR/timeline grows
//     by a line for each sysex request that arrived and each answer that
//     left, in order: "request FRAME HEX" or "answer FRAME HEX" (the frame
//     on the server's frame clock, the message's first bytes), so that
//     every client's exchange with the synth is timed on one clock.
//
//   synth_simulator join DIR
//     the same on a JACK server that the caller started, the one that
//     JACK_DEFAULT_SERVER names (for measuring against a server run as a
//     user runs it); the server is left running.
//
//   --factory, given to serve or join
//     the simulator holds the program's own factory banks in place of its
//     byte patterns (which fill every byte, so most of them are no sound a
//     synth could hold): real names and values, with the first program of
//     bank 0 and the first combo in the edit buffers.
//
//   synth_simulator check AUTOSAVE DIR BANK SLOT
//     reads the autosave file as the editor does at start and exits 0 when
//     that bank slot holds the simulator's program (from DIR/programs).
//
//   synth_simulator check-phantom BANKFILE DIR BANK SLOT
//     exits 0 when that slot of a phantom program bank file holds the
//     simulator's program of that bank and slot.

#include "support/JackServer.h"
#include "support/SynthSimulator.h"

#include "core/Stores.h"
#include "core/DumpMessages.h"
#include "core/FactoryBanks.h"
#include "files/DataContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// The simulator on the server JACK_DEFAULT_SERVER names, until DIR/stop.
int simulate(const QString &dir, const QString &serverName, bool factory)
{
    TestJack::SynthSimulator synth;
    if (factory
        && !synth.holdBanks({FactoryBanks::programBankSection(0), FactoryBanks::programBankSection(1),
                             FactoryBanks::programBankSection(2), FactoryBanks::programBankSection(3)},
                            FactoryBanks::comboBankSection(0))) {
        std::fprintf(stderr, "the factory banks are not whole\n");
        return 2;
    }
    if (!synth.start()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 2;
    }
    QByteArray programs;
    for (int b = 0; b < 4; ++b) {
        for (int s = 0; s < 128; ++s)
            programs += synth.program(b, s).toHex() + '\n';
    }
    if (!writeFile(dir + "/programs", programs) || !writeFile(dir + "/rate", QByteArray::number(synth.sampleRate()) + '\n')
        || !writeFile(dir + "/server", serverName.toUtf8() + '\n'))
        return 2;

    QFile timeline(dir + "/timeline");
    if (!timeline.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    qsizetype timed = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // What happened a period or more ago stands in its order.
        const QList<TestJack::SynthSimulator::Timed> events = synth.timeline();
        for (; timed < events.size(); ++timed) {
            const auto &event = events[timed];
            timeline.write((event.request ? "request " : "answer ") + QByteArray::number(event.frame) + ' '
                           + event.head.toHex() + '\n');
        }
        timeline.flush();
        QByteArray received;
        for (const QByteArray &message : synth.received())
            received += message.toHex(' ') + '\n';
        writeFile(dir + "/received", received);
        writeFile(dir + "/replies", QByteArray::number(synth.repliesSent()) + '\n');
        QFile delay(dir + "/delay");
        synth.setReplyDelayMs(delay.open(QIODevice::ReadOnly) ? delay.readAll().trimmed().toInt() : 0);
        QFile toSend(dir + "/send");
        if (toSend.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = toSend.readAll().split('\n');
            toSend.remove();
            for (const QByteArray &line : lines) {
                const QByteArray message = QByteArray::fromHex(line);
                if (!message.isEmpty())
                    synth.sendFromSynth(message);
            }
        }
        if (QFile::exists(dir + "/stop"))
            QCoreApplication::quit();
    });
    poll.start(100);
    const int code = QCoreApplication::exec();
    synth.stop();
    return code;
}

int serve(const QString &dir, int periodFrames, bool usersOptions, bool factory)
{
    TestJack::JackServer server;
    if (periodFrames > 0)
        server.setPeriodFrames(periodFrames);
    server.setUsersOptions(usersOptions);
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "no JACK server: %s\n", qPrintable(why));
        return 2;
    }
    const int code = simulate(dir, server.name(), factory);
    server.stop();
    return code;
}

int check(const QString &autosave, const QString &dir, int bank, int slot)
{
    if (bank < 0 || bank > 3 || slot < 0 || slot > 127)
        return 2;
    QFile programsFile(dir + "/programs");
    QFile autosaveFile(autosave);
    if (!programsFile.open(QIODevice::ReadOnly) || !autosaveFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s or the programs\n", qPrintable(autosave));
        return 1;
    }
    const QList<QByteArray> lines = programsFile.readAll().split('\n');
    const QByteArray expected = QByteArray::fromHex(lines.value(bank * 128 + slot));
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    const QStringList fromFactory = ZAD_FileL_Module::PreLoad_App(autosaveFile.readAll(), false);
    if (!fromFactory.isEmpty()) {
        std::fprintf(stderr, "the autosave file lacks banks: %s\n", qPrintable(fromFactory.join(", ")));
        return 1;
    }
    const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    if (!program || program->Data != expected) {
        std::fprintf(stderr, "slot %d of bank %d does not hold the simulator's program\n", slot + 1, bank);
        return 1;
    }
    std::printf("bank %d slot %d holds the simulator's program\n", bank, slot + 1);
    return 0;
}

// Whether slot SLOT of a phantom program bank file holds the simulator's
// program of that bank and slot.
int checkPhantom(const QString &bankFile, const QString &dir, int bank, int slot)
{
    if (bank < 0 || bank > 3 || slot < 0 || slot > 127)
        return 2;
    QFile programsFile(dir + "/programs");
    QFile file(bankFile);
    if (!programsFile.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s or the programs\n", qPrintable(bankFile));
        return 1;
    }
    const QList<QByteArray> lines = programsFile.readAll().split('\n');
    Rodev_program expected;
    expected.SetData(QByteArray::fromHex(lines.value(bank * 128 + slot)));
    Declarations::initialize();
    const QByteArray message = ZZZZZ::Format_Rodev_Program(expected, 0, slot);
    const QByteArray bytes = file.readAll();
    if (bytes.mid(slot * message.size(), message.size()) != message) {
        std::fprintf(stderr, "slot %d of %s does not hold the simulator's program\n", slot + 1, qPrintable(bankFile));
        return 1;
    }
    std::printf("slot %d holds the simulator's program\n", slot + 1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool factory = args.removeAll(QStringLiteral("--factory")) > 0;
    if ((args.size() == 3 || args.size() == 4 || (args.size() == 5 && args[4] == "users")) && args[1] == "serve")
        return serve(args[2], args.size() >= 4 ? args[3].toInt() : 0, args.size() == 5, factory);
    if (args.size() == 3 && args[1] == "join")
        return simulate(args[2], qEnvironmentVariable("JACK_DEFAULT_SERVER", QStringLiteral("default")), factory);
    if (args.size() == 6 && args[1] == "check")
        return check(args[2], args[3], args[4].toInt(), args[5].toInt());
    if (args.size() == 6 && args[1] == "check-phantom")
        return checkPhantom(args[2], args[3], args[4].toInt(), args[5].toInt());
    std::fprintf(stderr, "usage: synth_simulator serve DIR [FRAMES [users]] [--factory] | join DIR [--factory] | check AUTOSAVE DIR BANK SLOT | check-phantom BANKFILE DIR BANK SLOT\n");
    return 2;
}
