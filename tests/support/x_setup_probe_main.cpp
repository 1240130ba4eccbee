// A client of the X server on $DISPLAY that is slow to set its connection
// up, as a program is on a busy machine: it connects, lets the command given
// run to its end (another client that comes and goes), and only then sends
// its connection setup. It exits 0 when the server answers the setup, and 1
// when the server closed the connection meanwhile.
//
//   x_setup_probe command [arguments...]

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The server's local socket for the display: the abstract one where the
// server has it, else the one in /tmp/.X11-unix.
int connectToDisplay(const std::string &number)
{
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.c_str(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    if (argc < 2 || !display || display[0] != ':') {
        std::fprintf(stderr, "usage: DISPLAY=:n x_setup_probe command [arguments...]\n");
        return 2;
    }
    std::string number = display + 1;
    number = number.substr(0, number.find('.'));
    const int fd = connectToDisplay(number);
    if (fd < 0) {
        std::perror("x_setup_probe: connect");
        return 2;
    }

    const pid_t other = ::fork();
    if (other == 0) {
        ::execvp(argv[1], argv + 1);
        std::perror("x_setup_probe: exec");
        ::_exit(127);
    }
    int status = 0;
    if (other < 0 || ::waitpid(other, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "x_setup_probe: %s did not run to its end\n", argv[1]);
        return 2;
    }
    // The server may take a moment to act on the other client's leaving.
    ::usleep(100 * 1000);

    // The setup: little-endian, protocol 11.0, no authorisation. A server
    // that still keeps the connection answers it, if only to refuse it.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char answer = 0;
    const bool sent = ::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup);
    const bool answered = sent && ::recv(fd, &answer, 1, 0) == 1;
    ::close(fd);
    if (!answered) {
        std::fprintf(stderr, "x_setup_probe: the X server closed a connection still being set up when %s left\n",
                     argv[1]);
        return 1;
    }
    return 0;
}
