#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace TestJack {

// A JACK server of the test's own: `jackd -r -d dummy` (no realtime
// scheduling, no sound card) under a private server name, which it also puts
// into JACK_DEFAULT_SERVER for the clients of this process. Every wait is
// bounded; the server is stopped by stop(), by the destructor, and by the
// kernel if the test process dies.
//
// With RODEV_TEST_JACK_SERVER=pipewire it is a PipeWire daemon instead, in a
// runtime folder of its own, without a session bus, for a test process run
// on PipeWire's JACK library (`pw-jack`): the same clients, another library.
class JackServer
{
public:
    JackServer();
    ~JackServer();
    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    // The rate every test server runs at (also jackd's dummy driver's own
    // default, for a server with the user's options).
    static constexpr int kSampleRate = 48000;

    // Starts the server and waits until it answers (at most 10 s). On failure
    // `why` says what went wrong and nothing is left running.
    bool start(QString *why);
    // Frames per period of the dummy driver (1024 unless set before start):
    // MIDI moves once a period, so a short period makes a request and its
    // reply come back sooner.
    void setPeriodFrames(int frames) { m_periodFrames = frames; }
    // The server as a user runs it: `jackd -d dummy -p FRAMES` with JACK's
    // defaults otherwise (realtime where it may be, asynchronous, JACK's
    // client time-out: a late client's period is lost, not waited for),
    // instead of the tests' synchronous, patient one. Set before start.
    void setUsersOptions(bool users) { m_usersOptions = users; }
    void stop();
    // Starts the server again under the name it had (stopping it first).
    bool startAgain(QString *why);
    // Stops the server's process (SIGSTOP), as a server that hangs; thaw()
    // lets it run on.
    void freeze();
    void thaw();
    QString name() const { return m_name; }
    // Whether this is a PipeWire daemon (see above).
    static bool onPipeWire();
    // What the server printed.
    QByteArray log() const;
    // Whether a client of that name is on the server now, with ports or
    // without (one without shows in no port list).
    bool hasClient(const QString &name) const;
    // The full names of the ports of the client of that name, in JACK's order.
    QStringList portsOf(const QString &client) const;
    // Connects two ports by any of their names (full name or alias), as a
    // patchbay does; true when they are connected then.
    bool connect(const QString &source, const QString &destination) const;
    // Cuts that connection, as a patchbay does; true when it was cut.
    bool disconnect(const QString &source, const QString &destination) const;
    // The full names of the ports connected to that port, sorted.
    QStringList connectionsOf(const QString &port) const;

private:
    bool launch(QString *why);
    void setClientEnvironment();

    QTemporaryDir m_runtimeDir;
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_logDir;
    QString m_name;
    QByteArray m_previousServer;
    bool m_hadPreviousServer = false;
    bool m_envSet = false;
    int m_periodFrames = 1024;
    bool m_usersOptions = false;
};

} // namespace TestJack
