// Put before a JACK program with LD_PRELOAD, it times that program's
// process callback in each period (the clock read before and after the
// callback the program gave JACK) and writes, every two seconds, the median
// and the 90th percentile of the last periods' times, in nanoseconds, to
// $RODEV_PROCESS_TIME_FILE ("periods median p90"). What JACK itself does in
// a period (waking the client, waking the next) is outside that time.
// For bench/run-jack-idle.
#include <jack/jack.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr size_t Kept = 4096;
std::array<std::atomic<long>, Kept> times{};
std::atomic<unsigned long> periods{0};

struct Watched
{
    JackProcessCallback callback;
    void *argument;
};

long nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

int timedProcess(jack_nframes_t frames, void *argument)
{
    auto *watched = static_cast<Watched *>(argument);
    const long begun = nowNs();
    const int result = watched->callback(frames, watched->argument);
    const unsigned long n = periods.fetch_add(1, std::memory_order_relaxed);
    times[n % Kept].store(nowNs() - begun, std::memory_order_relaxed);
    return result;
}

void report(const char *path)
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const unsigned long n = periods.load();
        std::vector<long> kept;
        for (size_t i = 0; i < std::min<unsigned long>(n, Kept); ++i)
            kept.push_back(times[i].load());
        if (kept.empty())
            continue;
        std::sort(kept.begin(), kept.end());
        if (FILE *file = std::fopen(path, "w")) {
            std::fprintf(file, "%lu %ld %ld\n", n, kept[kept.size() / 2], kept[kept.size() * 9 / 10]);
            std::fclose(file);
        }
    }
}

} // namespace

extern "C" int jack_set_process_callback(jack_client_t *client, JackProcessCallback callback, void *argument)
{
    using Set = int (*)(jack_client_t *, JackProcessCallback, void *);
    static const Set real = reinterpret_cast<Set>(dlsym(RTLD_NEXT, "jack_set_process_callback"));
    static std::atomic<bool> reporting{false};
    const char *path = std::getenv("RODEV_PROCESS_TIME_FILE");
    if (path && !reporting.exchange(true))
        std::thread(report, path).detach();
    // Kept for the rest of the run: the client may call it until it closes.
    return real(client, timedProcess, new Watched{callback, argument});
}
