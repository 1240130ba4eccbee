/*
 * Counts mutex locks taken inside one JACK client's process callback, by standing in front of two
 * library functions: jack_set_process_callback wraps the callback in countedProcess, and
 * pthread_mutex_lock counts while that wrapper has insideWatched set.
 */
#include "support/RealTimeLocks.h"

#include <jack/jack.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<long> lockCount{0};
std::atomic<long> periodCount{0};
// One flag per thread, so locks that other threads take during a period are not counted.
thread_local bool insideWatched = false;

// The callback the program gave, called from the one that counts.
struct Watched
{
    JackProcessCallback callback;
    void *argument;
};

int countedProcess(jack_nframes_t frames, void *argument)
{
    auto *watched = static_cast<Watched *>(argument);
    periodCount.fetch_add(1, std::memory_order_relaxed);
    insideWatched = true;
    const int result = watched->callback(frames, watched->argument);
    insideWatched = false;
    return result;
}

} // namespace

namespace TestJack {

long RealTimeLocks::locks()
{
    return lockCount.load();
}

long RealTimeLocks::periods()
{
    return periodCount.load();
}

void RealTimeLocks::reset()
{
    lockCount = 0;
    periodCount = 0;
}

} // namespace TestJack

extern "C" {

int pthread_mutex_lock(pthread_mutex_t *mutex)
{
    using Lock = int (*)(pthread_mutex_t *);
    // RTLD_NEXT finds the definition after this one in the search order, so the call reaches the
    // real function and not this one again.
    static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (insideWatched)
        lockCount.fetch_add(1, std::memory_order_relaxed);
    return real(mutex);
}

int jack_set_process_callback(jack_client_t *client, JackProcessCallback callback, void *argument)
{
    using Set = int (*)(jack_client_t *, JackProcessCallback, void *);
    static const Set real = reinterpret_cast<Set>(dlsym(RTLD_NEXT, "jack_set_process_callback"));
    // Other clients get their callback registered unwrapped, so their locks are not counted.
    const char *name = jack_get_client_name(client);
    if (!name || std::strcmp(name, "Rodev") != 0)
        return real(client, callback, argument);
    // Kept for the rest of the run: the client may call it until it closes.
    auto *watched = new Watched{callback, argument};
    return real(client, countedProcess, watched);
}

} // extern "C"
