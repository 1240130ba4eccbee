#include "platform/JackOpeningTurn.h"

#include <QByteArray>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace MidiPlatform::Jack {

namespace {

// Where JACK2 keeps its clients' sockets, and so our locks for their names:
// one file per user and name, the name's bytes other than letters, digits,
// '-', '_' and '.' written as %XX.
QByteArray lockPath(const char *clientName)
{
    QByteArray path = "/dev/shm/rodev-jack-client-" + QByteArray::number(getuid()) + '-';
    for (const char *c = clientName; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '_' || byte == '.')
            path += static_cast<char>(byte);
        else
            path += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return path + ".lock";
}

constexpr std::chrono::milliseconds TurnLook{1};

} // namespace

OpeningTurn::OpeningTurn(const char *clientName)
{
    // A link put in its place is not followed.
    m_fd = ::open(lockPath(clientName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    const auto until = std::chrono::steady_clock::now() + TurnWait;
    for (;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_had = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until)
            return;
        std::this_thread::sleep_for(TurnLook);
    }
}

OpeningTurn::~OpeningTurn()
{
    // Closing the file gives the turn up.
    if (m_fd >= 0)
        ::close(m_fd);
}

jack_client_t *openClientInTurn(const char *clientName, jack_options_t options, jack_status_t *status,
                                const char *serverName)
{
    const OpeningTurn turn(clientName);
    if (serverName)
        return jack_client_open(clientName, static_cast<jack_options_t>(options | JackServerName), status,
                                serverName);
    return jack_client_open(clientName, options, status);
}

int closeClientInTurn(jack_client_t *client)
{
    if (!client)
        return -1;
    const char *name = jack_get_client_name(client);
    const QByteArray clientName = name ? QByteArray(name) : QByteArray();
    const OpeningTurn turn(clientName.constData());
    return jack_client_close(client);
}

} // namespace MidiPlatform::Jack
