// Another program of the same user that opens JACK clients of a name over and
// over: it opens a client of the name given on the server that
// JACK_DEFAULT_SERVER names and closes it again, each in that name's turn
// as every opening and closing of ours, and pauses 10 ms, until the file
// given exists. It prints "running" once its first client opened, and at
// its end "opened N refused M".
//
//   jack_opener CLIENT_NAME STOP_FILE
#include "platform/JackOpeningTurn.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <jack/jack.h>
#include <unistd.h>

namespace {

void quiet(const char *) {}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: jack_opener CLIENT_NAME STOP_FILE\n");
        return 2;
    }
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    int opened = 0;
    int refused = 0;
    while (access(argv[2], F_OK) != 0) {
        jack_status_t status;
        jack_client_t *client = MidiPlatform::Jack::openClientInTurn(argv[1], JackNoStartServer, &status);
        if (!client) {
            ++refused;
            continue;
        }
        MidiPlatform::Jack::closeClientInTurn(client);
        if (++opened == 1) {
            std::printf("running\n");
            std::fflush(stdout);
        }
        // A turn is free only between one round and the next: without a
        // pause here this program would take it again at once, every time,
        // and another would wait in vain.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("opened %d refused %d\n", opened, refused);
    return 0;
}
