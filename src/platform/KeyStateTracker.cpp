#include "KeyStateTracker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

KeyStateTracker *KeyStateTracker::instance()
{
    static QPointer<KeyStateTracker> tracker;
    if (!tracker && QCoreApplication::instance()) {
        tracker = new KeyStateTracker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(tracker);
    }
    return tracker;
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
        // first press went to another application. A repeat never releases.
        if (event->type() == QEvent::KeyPress)
            m_down.insert(key->key());
        else if (!key->isAutoRepeat())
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
