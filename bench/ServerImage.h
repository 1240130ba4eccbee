#pragma once

// When a window's first image was written to the X server, taken the same
// way in the program's start-up harness and in the bare program beside it
// (bench/run-startup-timing):
//
// - a window paints for the first time when it is first exposed; its backing
//   store is flushed (the image written to the X server's socket) in the
//   same update, once every widget of the window has painted;
// - the image clock (bench/image_clock.cpp, loaded into the process by the
//   script) notes the wall-clock time at which that write returned, for the
//   window it went to;
// - a queued call posted from that first paint event runs once the update
//   has returned to the event loop, so after the write, and reads that time.
//   Nothing waits for the server.
//
// Times are wall-clock (CLOCK_REALTIME) nanoseconds, so that the script can
// measure from the moment it launched the process. Beside each, the processor
// time the GUI thread (the process's first thread) had used by the queued
// call, loading included: a figure that a busy machine disturbs less.
//
// Header only, Qt only: the bare program links nothing but Qt.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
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

// When the image clock saw the window's first image written to the X
// server; 0 when it saw none, or when it is not loaded.
inline long long writtenAt(QWidget *window)
{
    using Written = long long (*)(std::uint32_t);
    static const Written written = reinterpret_cast<Written>(dlsym(RTLD_DEFAULT, "rodev_image_written"));
    if (!written || !window)
        return 0;
    return written(static_cast<std::uint32_t>(window->winId()));
}

// Installed on the application: for each kind of window that `kindOf` names
// (a non-empty text), the first paint of one of its widgets is followed,
// once the update has returned, by `taken(kind, time written, GUI thread's
// processor time)`. Each kind is taken once.
class FirstImages : public QObject
{
public:
    std::function<QString(QWidget *window)> kindOf;
    std::function<void(const QString &kind, long long at, long long cpu)> taken;
    // False when an image's write was not seen (the image clock not loaded,
    // or not on an X server).
    bool seen = true;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !kindOf)
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        const QString kind = kindOf(window);
        if (kind.isEmpty() || m_seen.count(kind))
            return false;
        m_seen.insert(kind);
        QPointer<QWidget> shown(window);
        QMetaObject::invokeMethod(
            qApp,
            [this, kind, shown] {
                const long long cpu = threadCpu();
                const long long at = writtenAt(shown);
                seen = seen && at != 0;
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
