#include "support/JackServer.h"

#include "platform/JackOpeningTurn.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <jack/jack.h>

#include <atomic>
#include <cerrno>

#ifdef __linux__
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace TestJack {

namespace {

void quiet(const char *) {}

#ifdef __linux__
// JACK keeps the servers of a machine in a table of eight in shared memory
// and frees an entry only when a server of the same name starts again. A
// test server that was killed (a time-out, a crash) leaves its entry behind,
// and since every test server has a name of its own, eight of them stop every
// later server from starting ("Too many servers already active"). The entries
// of our own test servers whose process is gone are freed here.
void freeEntriesOfDeadTestServers()
{
    // Never made here: JACK takes an existing registry as made whole, and an
    // empty one stops every server of the machine from starting.
    QFile registry(QStringLiteral("/dev/shm/jack-shm-registry"));
    if (!registry.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    constexpr int HeaderFields = 6 * 4; // magic, protocol, type, size, header length, entry length
    constexpr int Servers = 8;
    const QByteArray header = registry.read(HeaderFields);
    if (header.size() != HeaderFields)
        return;
    quint32 fields[6];
    std::memcpy(fields, header.constData(), sizeof fields);
    const quint32 magic = 0x4A41434B; // "JACK"
    const quint32 headerLength = fields[4];
    if (fields[0] != magic || headerLength <= HeaderFields || (headerLength - HeaderFields) % Servers != 0)
        return;
    const int stride = static_cast<int>((headerLength - HeaderFields) / Servers);
    const QByteArray prefix = QByteArray("jack-") + QByteArray::number(getuid()) + ":rodev-test-";
    for (int i = 0; i < Servers; ++i) {
        const qint64 at = HeaderFields + qint64(i) * stride;
        if (!registry.seek(at))
            return;
        const QByteArray entry = registry.read(stride);
        if (entry.size() != stride)
            return;
        qint32 pid = 0;
        std::memcpy(&pid, entry.constData(), sizeof pid);
        if (pid <= 0 || !entry.mid(4).startsWith(prefix))
            continue;
        if (kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        registry.seek(at);
        registry.write(QByteArray(stride, '\0'));
    }
}
#endif

// A client of the fixture's own on that server, never activated, without
// JACK's complaints; null when the server does not answer.
jack_client_t *openProbe(const QString &server)
{
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status;
    const QByteArray name = server.toLocal8Bit();
    return MidiPlatform::Jack::openClientInTurn("rodev-fixture-probe", JackNoStartServer, &status, name.constData());
}

bool answers(const QString &server)
{
    jack_client_t *client = openProbe(server);
    if (!client)
        return false;
    MidiPlatform::Jack::closeClientInTurn(client);
    return true;
}

} // namespace

JackServer::JackServer() = default;

JackServer::~JackServer()
{
    stop();
}

QByteArray JackServer::log() const
{
    QFile file(m_logDir.filePath(QStringLiteral("jackd.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool JackServer::start(QString *why)
{
    stop();
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("rodev-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(counter++);
    return launch(why);
}

bool JackServer::startAgain(QString *why)
{
    stop();
    return launch(why);
}

bool JackServer::onPipeWire()
{
    return qgetenv("RODEV_TEST_JACK_SERVER") == "pipewire";
}

bool JackServer::launch(QString *why)
{
    const bool pipeWire = onPipeWire();
    const QString program = QStandardPaths::findExecutable(pipeWire ? QStringLiteral("pipewire") : QStringLiteral("jackd"));
    if (program.isEmpty()) {
        *why = pipeWire ? QStringLiteral("pipewire was not found; scripts/install-deps installs the package pipewire")
                        : QStringLiteral("jackd was not found; scripts/install-deps installs the package jackd2");
        return false;
    }
#ifdef __linux__
    if (!pipeWire)
        freeEntriesOfDeadTestServers();
#endif

    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JACK_NO_AUDIO_RESERVATION"), QStringLiteral("1"));
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    if (pipeWire) {
        // A daemon of the test's own: its socket, named after the server, in
        // a folder of its own; no session bus, no desktop to reach.
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), m_runtimeDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
        env.insert(QStringLiteral("PIPEWIRE_CORE"), m_name);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    m_process->setProcessEnvironment(env);
    m_process->setStandardOutputFile(m_logDir.filePath(QStringLiteral("jackd.log")));
    m_process->setStandardErrorFile(m_logDir.filePath(QStringLiteral("jackd.log")), QIODevice::Append);
#ifdef __linux__
    // The server goes with the test process, however that ends.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    if (pipeWire) {
        m_process->start(program, {});
    } else if (m_usersOptions) {
        m_process->start(program, {QStringLiteral("-n"), m_name, QStringLiteral("-d"), QStringLiteral("dummy"),
                                   QStringLiteral("-p"), QString::number(m_periodFrames)});
    } else {
        // Synchronous mode with a generous client time-out: on a loaded test
        // machine a late client is waited for, so no MIDI event is lost in an xrun.
        m_process->start(program, {QStringLiteral("-r"), QStringLiteral("-S"), QStringLiteral("-t"), QStringLiteral("5000"),
                                   QStringLiteral("-n"), m_name, QStringLiteral("-d"), QStringLiteral("dummy"),
                                   QStringLiteral("-r"), QString::number(kSampleRate), QStringLiteral("-p"),
                                   QString::number(m_periodFrames)});
    }
    if (!m_process->waitForStarted(5000)) {
        *why = program + QStringLiteral(" did not start: ") + m_process->errorString();
        stop();
        return false;
    }
    m_previousServer = qgetenv("JACK_DEFAULT_SERVER");
    m_hadPreviousServer = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
    setClientEnvironment();
    QElapsedTimer clock;
    clock.start();
    while (!answers(m_name)) {
        if (m_process->state() == QProcess::NotRunning || clock.elapsed() > 10000) {
            *why = QStringLiteral("the JACK server did not come up:\n") + QString::fromLocal8Bit(log());
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void JackServer::setClientEnvironment()
{
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    qputenv("JACK_NO_START_SERVER", "1");
    if (onPipeWire()) {
        // PipeWire's JACK library finds the daemon by these; the period is
        // each client's wish, which the daemon follows.
        qputenv("PIPEWIRE_RUNTIME_DIR", m_runtimeDir.path().toLocal8Bit());
        qputenv("PIPEWIRE_REMOTE", m_name.toLocal8Bit());
        qputenv("PIPEWIRE_QUANTUM", QByteArray::number(m_periodFrames) + "/" + QByteArray::number(kSampleRate));
    }
    m_envSet = true;
}

bool JackServer::hasClient(const QString &name) const
{
    jack_client_t *client = openProbe(m_name);
    if (!client)
        return false;
    char *uuid = jack_get_uuid_for_client_name(client, name.toUtf8().constData());
    if (uuid)
        jack_free(uuid);
    MidiPlatform::Jack::closeClientInTurn(client);
    return uuid != nullptr;
}

QStringList JackServer::portsOf(const QString &client) const
{
    QStringList ports;
    jack_client_t *probe = openProbe(m_name);
    if (!probe)
        return ports;
    if (const char **names = jack_get_ports(probe, nullptr, nullptr, 0)) {
        const QString prefix = client + QLatin1Char(':');
        for (const char **name = names; *name; ++name) {
            const QString full = QString::fromUtf8(*name);
            if (full.startsWith(prefix))
                ports.append(full);
        }
        jack_free(names);
    }
    MidiPlatform::Jack::closeClientInTurn(probe);
    return ports;
}

bool JackServer::connect(const QString &source, const QString &destination) const
{
    jack_client_t *probe = openProbe(m_name);
    if (!probe)
        return false;
    const int result = jack_connect(probe, source.toUtf8().constData(), destination.toUtf8().constData());
    MidiPlatform::Jack::closeClientInTurn(probe);
    return result == 0 || result == EEXIST;
}

bool JackServer::disconnect(const QString &source, const QString &destination) const
{
    jack_client_t *probe = openProbe(m_name);
    if (!probe)
        return false;
    const int result = jack_disconnect(probe, source.toUtf8().constData(), destination.toUtf8().constData());
    MidiPlatform::Jack::closeClientInTurn(probe);
    return result == 0;
}

QStringList JackServer::connectionsOf(const QString &port) const
{
    QStringList connections;
    jack_client_t *probe = openProbe(m_name);
    if (!probe)
        return connections;
    if (jack_port_t *p = jack_port_by_name(probe, port.toUtf8().constData())) {
        if (const char **names = jack_port_get_all_connections(probe, p)) {
            for (const char **name = names; *name; ++name)
                connections.append(QString::fromUtf8(*name));
            jack_free(names);
        }
    }
    MidiPlatform::Jack::closeClientInTurn(probe);
    connections.sort();
    return connections;
}

namespace {

#ifdef __linux__
// Whether every thread of the process is stopped (state T), as the kernel
// shows it.
bool allThreadsStopped(qint64 pid)
{
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return false;
    for (const QString &id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) S ...": the state follows the name's closing parenthesis.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'T')
            return false;
    }
    return true;
}
#endif

} // namespace

void JackServer::freeze()
{
#ifdef __linux__
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_process->processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal takes a moment to stop every thread of the server.
    QElapsedTimer clock;
    clock.start();
    while (!allThreadsStopped(pid) && clock.elapsed() < 2000)
        QThread::msleep(1);
    // A period the server set off before it stopped still runs in its
    // clients, and what they hand over in it leaves once the server runs
    // again: it has four periods to end, so that what is handed over after
    // this call stays with the server.
    QThread::msleep(static_cast<unsigned long>(4 * 1000 * m_periodFrames / kSampleRate + 1));
#endif
}

void JackServer::thaw()
{
#ifdef __linux__
    if (m_process && m_process->state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(m_process->processId()), SIGCONT);
#endif
}

void JackServer::stop()
{
    thaw();
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(2000);
            }
        }
        m_process.reset();
    }
    if (m_envSet) {
        if (m_hadPreviousServer)
            qputenv("JACK_DEFAULT_SERVER", m_previousServer);
        else
            qunsetenv("JACK_DEFAULT_SERVER");
        m_envSet = false;
    }
}

} // namespace TestJack
