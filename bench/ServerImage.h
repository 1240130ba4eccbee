#pragma once

// When a window's first image has been handed to the X server, taken the
// same way in the program's start-up harness and in the bare program beside
// it (bench/run-startup-timing):
//
// - a window paints for the first time when it is first exposed; its backing
//   store is flushed (the image sent to the X server) in the same update,
//   once every widget of the window has painted;
// - a queued call posted from that first paint event runs once the update
//   has returned to the event loop, so after the flush;
// - it makes a round trip to the X server (a request that waits for its
//   reply), which returns once the server has taken every request before it,
//   the image included. The clock stops there.
//
// Times are wall-clock (CLOCK_REALTIME) nanoseconds, so that the script can
// measure from the moment it launched the process. Beside each, the processor
// time the GUI thread (the process's first thread) had used by then, loading
// included: a figure that a busy machine disturbs less.
//
// Header only, Qt only: the bare program links nothing but Qt. The round
// trip calls libxcb, which Qt's xcb platform has loaded into the process.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>

#include <dlfcn.h>

namespace ServerImage {

inline long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The processor time of the calling thread, nanoseconds.
inline long long threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A round trip to the X server (GetInputFocus and its reply); false when the
// application does not run on an X server.
inline bool roundTrip()
{
    struct Cookie
    {
        unsigned int sequence;
    };
    using Request = Cookie (*)(xcb_connection_t *);
    using Reply = void *(*)(xcb_connection_t *, Cookie, void **);
    static Request request = nullptr;
    static Reply reply = nullptr;
    if (!request) {
        void *xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!xcb)
            return false;
        request = reinterpret_cast<Request>(dlsym(xcb, "xcb_get_input_focus"));
        reply = reinterpret_cast<Reply>(dlsym(xcb, "xcb_get_input_focus_reply"));
        if (!request || !reply)
            return false;
    }
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    std::free(reply(connection, request(connection), nullptr));
    return true;
}

// Installed on the application: for each kind of window that `kindOf` names
// (a non-empty text), the first paint of one of its widgets is followed, once
// the update has been flushed, by a round trip to the X server and then
// `taken(kind, time, GUI thread's processor time)`. Each kind is taken once.
class FirstImages : public QObject
{
public:
    std::function<QString(QWidget *window)> kindOf;
    std::function<void(const QString &kind, long long at, long long cpu)> taken;
    // False when a round trip could not be made (not on an X server).
    bool onXServer = true;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !kindOf)
            return false;
        const QString kind = kindOf(static_cast<QWidget *>(watched)->window());
        if (kind.isEmpty() || m_seen.count(kind))
            return false;
        m_seen.insert(kind);
        QMetaObject::invokeMethod(
            qApp,
            [this, kind] {
                onXServer = roundTrip() && onXServer;
                const long long at = now();
                const long long cpu = threadCpu();
                if (taken)
                    taken(kind, at, cpu);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::set<QString> m_seen;
};

} // namespace ServerImage
