/*
 * Carries the ending signals from signal context into the Qt event loop. install() stores the
 * callback, opens a pipe, puts a notifier on its read end and only then sets the signal actions,
 * because onSignal() needs the write end to exist. Each signal becomes one byte, which readPipe()
 * later passes to the stored callback.
 */
#include "EndSignals.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace EndSignals {

namespace {

constexpr int Caught[] = {SIGTERM,
#ifdef SIGHUP
                          SIGHUP,
#endif
                          SIGINT};

std::function<void(int)> &handler()
{
    static std::function<void(int)> ended;
    return ended;
}

#ifdef Q_OS_UNIX

// The pipe's two ends: the signal handler writes, the event loop reads.
int pipeEnds[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    // Only what a signal handler may do: one write, errno kept as it was.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // The write end is non-blocking, so a full pipe drops this signal instead of hanging the
    // interrupted thread.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

void readPipe()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], numbers, sizeof numbers);
        // An emptied pipe gives -1 here, which ends the loop.
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i) {
            if (handler())
                handler()(numbers[i]);
        }
    }
}

bool openPipe()
{
    if (pipeEnds[0] >= 0)
        return true;
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    // Both ends must not block: readPipe() reads until nothing is left, and onSignal() may not
    // wait. Close-on-exec keeps programs started from this one from inheriting them.
    for (int end : ends) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    pipeEnds[0] = ends[0];
    pipeEnds[1] = ends[1];
    return true;
}

#endif

} // namespace

void install(std::function<void(int signal)> ended)
{
    // Stored before the early return below, so a later install() swaps the callback and leaves the
    // rest alone.
    handler() = std::move(ended);
#ifdef Q_OS_UNIX
    static QSocketNotifier *notifier = nullptr;
    if (notifier)
        return;
    // The notifier stays null on this path, so a later call tries again.
    if (!QCoreApplication::instance() || !openPipe()) {
        qCWarning(lcApp) << "The signals that end the program cannot be caught; they end it without saving.";
        return;
    }
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readPipe(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Caught)
        ::sigaction(signal, &action, nullptr);
#endif
}

QString name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("SIGHUP");
#endif
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(signal);
    }
}

} // namespace EndSignals
