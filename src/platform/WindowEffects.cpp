/*
 * Decides from the Qt platform name whether see-through windows can work, and sets a widget's
 * attributes only if so. On X11 the answer is asked of the server at each call, so it can change
 * while the program runs.
 */
#include "WindowEffects.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef RODEV_HAVE_XCB
#include <QScreen>
#include <xcb/xcb.h>
#endif

namespace Platform {

namespace {

#ifdef RODEV_HAVE_XCB
// False without an X11 connection or when the server gives no reply.
bool x11CompositorRunning()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    int screenNumber = 0;
    // The screen number follows a dot after the last colon: ":0.1" gives 1, while "a.b:0" has its
    // dot before the colon and stays 0.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    if (dot >= 0 && dot > display.lastIndexOf(':'))
        screenNumber = display.mid(dot + 1).toInt();
    const QByteArray atomName = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(atomName.size()), atomName.constData()),
        nullptr);
    if (!atom)
        return false;
    // Each reply call waits for the server's answer; a selection nobody owns comes back as
    // XCB_NONE.
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    // XCB leaves replies to the caller to free; a null owner is harmless here.
    free(owner);
    free(atom);
    return running;
}
#endif

} // namespace

bool windowTranslucencyAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
#ifdef RODEV_HAVE_XCB
        return x11CompositorRunning();
#else
        return true;
#endif
    }
    if (platform == QLatin1String("minimal") || platform == QLatin1String("linuxfb")
        || platform == QLatin1String("vnc") || platform == QLatin1String("eglfs"))
        return false;
    return true;
}

bool makeWindowTranslucent(QWidget *window)
{
    if (!window || !windowTranslucencyAvailable())
        return false;
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    window->setAttribute(Qt::WA_NoSystemBackground, true);
    return true;
}

} // namespace Platform
