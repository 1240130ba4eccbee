#pragma once

// JACK2's library makes the socket on which a new client hears from its
// server out of the client's name and the user alone
// (/dev/shm/jack_<name>_<uid>_0), whatever the server. While a client opens,
// another of the same name opening in another process of the same user, on
// the same server or another, binds that name over it: the server of one
// connects to the other's socket, and one of the two is refused ("Cannot
// notify add client"), or opens deaf to its server and hangs when it closes.
// And a client that closes removes the socket of its name, which may by then
// be the socket of a client of that name opening in another process, before
// that client's server has reached it ("Cannot connect to client name").
// So clients of one name open and close in turn: under a lock of the user's
// for that name, which every opening and closing of ours takes.
//
// A client whose server does not answer holds its turn until the server
// answers, without having made its socket: a turn is waited for at most
// TurnWait, and the client opens without it after that.

#include <jack/jack.h>

#include <chrono>

namespace MidiPlatform::Jack {

class OpeningTurn
{
public:
    static constexpr std::chrono::milliseconds TurnWait{2000};

    explicit OpeningTurn(const char *clientName);
    ~OpeningTurn();
    OpeningTurn(const OpeningTurn &) = delete;
    OpeningTurn &operator=(const OpeningTurn &) = delete;

    // Whether the turn was had (false: waited for in vain, or no lock could
    // be made, as where /dev/shm is missing).
    bool had() const { return m_had; }

private:
    int m_fd = -1;
    bool m_had = false;
};

// jack_client_open in that client name's turn. `serverName` is passed with
// JackServerName when not null.
jack_client_t *openClientInTurn(const char *clientName, jack_options_t options, jack_status_t *status,
                                const char *serverName = nullptr);

// jack_client_close in that client's name's turn.
int closeClientInTurn(jack_client_t *client);

} // namespace MidiPlatform::Jack
