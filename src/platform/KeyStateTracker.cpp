#include "KeyStateTracker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#ifdef RODEV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef RODEV_HAVE_XCB
// The X server's key map now: the key of the event (its X key code) held
// down or not. Nothing off X11.
std::optional<bool> x11KeyHeld(const QKeyEvent &key)
{
    const quint32 code = key.nativeScanCode();
    if (code < 8 || code > 255)
        return std::nullopt;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    xcb_query_keymap_reply_t *keys = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keys)
        return std::nullopt;
    const bool held = (keys->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free(keys);
    return held;
}
#endif

std::optional<bool> windowSystemKeyHeld(const QKeyEvent &key)
{
#ifdef RODEV_HAVE_XCB
    return x11KeyHeld(key);
#else
    Q_UNUSED(key);
    return std::nullopt;
#endif
}

KeyStateTracker::HeldQuery &heldQuery()
{
    static KeyStateTracker::HeldQuery query;
    return query;
}

bool heldNow(const QKeyEvent &key)
{
    const std::optional<bool> held = heldQuery() ? heldQuery()(key) : windowSystemKeyHeld(key);
    return held.value_or(false);
}

} // namespace

KeyStateTracker *KeyStateTracker::instance()
{
    static QPointer<KeyStateTracker> tracker;
    if (!tracker && QCoreApplication::instance()) {
        tracker = new KeyStateTracker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(tracker);
    }
    return tracker;
}

void KeyStateTracker::setHeldQuery(HeldQuery query)
{
    heldQuery() = std::move(query);
}

KeyStateTracker::KeyStateTracker(QObject *parent)
    : QObject(parent)
{
}

bool KeyStateTracker::TestForAsciiKeyDown(int asciiCode) const
{
    if (asciiCode < 32 || asciiCode > 126)
        return false;
    // Qt names a printable key by the code of its character, letters by the capital.
    const int key = (asciiCode >= 'a' && asciiCode <= 'z') ? asciiCode - 'a' + 'A' : asciiCode;
    return m_down.contains(key);
}

bool KeyStateTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A repeat says the key is held: it counts as down even when its
        // first press went to another application. A repeat never releases,
        // nor does a release of a key the window system still has down (a
        // repeat Qt could not mark).
        if (event->type() == QEvent::KeyPress)
            m_down.insert(key->key());
        else if (!key->isAutoRepeat() && m_down.contains(key->key()) && !heldNow(*key))
            m_down.remove(key->key());
        break;
    }
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
            m_down.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
