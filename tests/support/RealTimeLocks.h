#pragma once

namespace TestJack {

// Counts the mutexes locked (pthread_mutex_lock) inside the JACK process
// callback of the client named "Rodev", wherever the lock is taken: in the
// program's own code or inside the JACK library it calls, whichever library
// that is (JACK2's, PipeWire's). Linking this file into a test program puts
// itself between that program and the JACK library's
// jack_set_process_callback and between every caller and
// pthread_mutex_lock.
struct RealTimeLocks
{
    // The locks taken so far inside that callback, and how often it ran.
    static long locks();
    static long periods();
    static void reset();
};

} // namespace TestJack
