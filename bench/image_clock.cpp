// The start-up benchmark's clock of images written to the X server, loaded
// into the program and into the bare program alike (LD_PRELOAD, by
// bench/run-startup-timing): it notes each drawable that a picture is put
// into (xcb_shm_put_image, xcb_put_image, xcb_copy_area: the ways a Qt
// window's backing store reaches the server), and the wall-clock time
// (CLOCK_REALTIME, nanoseconds) at which the first write to the X socket
// after that returned: the moment the request carrying the window's image
// was in the server's hands. Nothing waits for the server's reply.
//
// A process asks for a window's time through the C function
// rodev_image_written(window), found with dlsym: 0 until a picture of that
// window was written. Qt only, libc and libdl: no header of libxcb's
// extensions is needed, their calls are declared here as libxcb defines them.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>

#include <cstdint>

namespace {

struct Cookie
{
    unsigned int sequence;
};
struct Connection;

constexpr int MaxWindows = 64;

struct Stamp
{
    uint32_t drawable = 0;
    bool pending = false;
    long long written = 0;
};

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
Stamp stamps[MaxWindows];
int used = 0;
bool anyPending = false;
// The X connection's socket: writes elsewhere (a file, JACK) do not count.
int serverSocket = -1;

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The function this one stands in for: the next of that name, or, where the
// library that has it was loaded on its own (Qt's platform plugin loads
// libxcb's extensions so), the one in that library.
template <typename F>
F next(const char *name, const char *library = nullptr)
{
    void *found = dlsym(RTLD_NEXT, name);
    if (!found && library) {
        if (void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            found = dlsym(handle, name);
    }
    return reinterpret_cast<F>(found);
}

// A picture is on its way into the drawable: the next write to the
// connection's socket carries it.
void noteImage(Connection *c, uint32_t drawable)
{
    using Socket = int (*)(Connection *);
    static const Socket socketOf = next<Socket>("xcb_get_file_descriptor", "libxcb.so.1");
    const int socket = socketOf ? socketOf(c) : -1;
    pthread_mutex_lock(&lock);
    serverSocket = socket;
    int i = 0;
    while (i < used && stamps[i].drawable != drawable)
        ++i;
    if (i == used && used < MaxWindows)
        stamps[used++].drawable = drawable;
    if (i < used && stamps[i].written == 0) {
        stamps[i].pending = true;
        anyPending = true;
    }
    pthread_mutex_unlock(&lock);
}

// A write returned: on the server's socket, every picture noted before it
// went out.
void written(int fd, ssize_t bytes)
{
    if (bytes <= 0)
        return;
    const long long at = now();
    pthread_mutex_lock(&lock);
    if (anyPending && fd == serverSocket) {
        for (int i = 0; i < used; ++i) {
            if (stamps[i].pending) {
                stamps[i].pending = false;
                stamps[i].written = at;
            }
        }
        anyPending = false;
    }
    pthread_mutex_unlock(&lock);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) long long rodev_image_written(uint32_t window)
{
    long long at = 0;
    pthread_mutex_lock(&lock);
    for (int i = 0; i < used; ++i) {
        if (stamps[i].drawable == window)
            at = stamps[i].written;
    }
    pthread_mutex_unlock(&lock);
    return at;
}

__attribute__((visibility("default"))) Cookie
xcb_shm_put_image(Connection *c, uint32_t drawable, uint32_t gc, uint16_t totalWidth, uint16_t totalHeight,
                  uint16_t srcX, uint16_t srcY, uint16_t srcWidth, uint16_t srcHeight, int16_t dstX, int16_t dstY,
                  uint8_t depth, uint8_t format, uint8_t sendEvent, uint32_t shmseg, uint32_t offset)
{
    using F = Cookie (*)(Connection *, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                         uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
    static const F real = next<F>("xcb_shm_put_image", "libxcb-shm.so.0");
    noteImage(c, drawable);
    return real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
                sendEvent, shmseg, offset);
}

__attribute__((visibility("default"))) Cookie xcb_put_image(Connection *c, uint8_t format, uint32_t drawable,
                                                            uint32_t gc, uint16_t width, uint16_t height, int16_t dstX,
                                                            int16_t dstY, uint8_t leftPad, uint8_t depth,
                                                            uint32_t dataLength, const uint8_t *data)
{
    using F = Cookie (*)(Connection *, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t,
                         uint8_t, uint32_t, const uint8_t *);
    static const F real = next<F>("xcb_put_image", "libxcb.so.1");
    // Noted first: a request this long is written while it is made.
    noteImage(c, drawable);
    return real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, dataLength, data);
}

__attribute__((visibility("default"))) Cookie xcb_copy_area(Connection *c, uint32_t source, uint32_t destination,
                                                            uint32_t gc, int16_t srcX, int16_t srcY, int16_t dstX,
                                                            int16_t dstY, uint16_t width, uint16_t height)
{
    using F = Cookie (*)(Connection *, uint32_t, uint32_t, uint32_t, int16_t, int16_t, int16_t, int16_t, uint16_t,
                         uint16_t);
    static const F real = next<F>("xcb_copy_area", "libxcb.so.1");
    noteImage(c, destination);
    return real(c, source, destination, gc, srcX, srcY, dstX, dstY, width, height);
}

// libxcb writes its requests with writev, and with sendmsg where it passes
// file descriptors along.
__attribute__((visibility("default"))) ssize_t writev(int fd, const struct iovec *vector, int count)
{
    using F = ssize_t (*)(int, const struct iovec *, int);
    static const F real = next<F>("writev");
    const ssize_t bytes = real(fd, vector, count);
    written(fd, bytes);
    return bytes;
}

__attribute__((visibility("default"))) ssize_t sendmsg(int fd, const struct msghdr *message, int flags)
{
    using F = ssize_t (*)(int, const struct msghdr *, int);
    static const F real = next<F>("sendmsg");
    const ssize_t bytes = real(fd, message, flags);
    written(fd, bytes);
    return bytes;
}

} // extern "C"
