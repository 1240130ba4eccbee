#pragma once

#include <pthread.h>

namespace TestJack {

// A mutex whose holder takes on, while it holds it, the priority of a
// real-time thread that waits for it (PTHREAD_PRIO_INHERIT). A test peer's
// JACK process callback runs on a real-time thread and shares its records
// with the test's own thread, an ordinary one: on a machine busy on every
// core, that thread can lose the processor while it holds the lock, and the
// peer's callback would then wait for it past its period, which loses the
// period's events for every client on the server.
class InheritingMutex
{
public:
    InheritingMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~InheritingMutex() { pthread_mutex_destroy(&m_mutex); }
    InheritingMutex(const InheritingMutex &) = delete;
    InheritingMutex &operator=(const InheritingMutex &) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

} // namespace TestJack
