#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

// How long after its opening a window still follows a move or resize that
// the window manager makes (placing it, adding its frame).
constexpr qint64 PlacingMs = 1500;

bool placed(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup: // menus and pop-up lists: Qt keeps them on the screen
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Keeps each window on its screen when it opens, and follows the window
// manager's placing for a short while after.
class Placement : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Destroy)
            return false;
        if (type == QEvent::Destroy) {
            m_opened.remove(watched);
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!placed(widget))
            return false;
        if (type == QEvent::Show) {
            QElapsedTimer opened;
            opened.start();
            m_opened.insert(watched, opened);
            keepOnScreen(widget);
            return false;
        }
        const auto at = m_opened.constFind(watched);
        if (at == m_opened.constEnd())
            return false;
        if (at->elapsed() > PlacingMs || !widget->isVisible()) {
            m_opened.erase(at);
            return false;
        }
        keepOnScreen(widget);
        return false;
    }

private:
    QHash<QObject *, QElapsedTimer> m_opened;
};

} // namespace

QRect keptInside(const QRect &frame, const QRect &area)
{
    QRect inside = frame;
    if (inside.right() > area.right())
        inside.moveRight(area.right());
    if (inside.bottom() > area.bottom())
        inside.moveBottom(area.bottom());
    if (inside.left() < area.left())
        inside.moveLeft(area.left());
    if (inside.top() < area.top())
        inside.moveTop(area.top());
    return inside;
}

void keepOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect inside = keptInside(frame, screen->availableGeometry());
    if (inside.topLeft() != frame.topLeft())
        window->move(inside.topLeft());
}

void install()
{
    static QPointer<Placement> placement;
    if (placement || !QCoreApplication::instance())
        return;
    placement = new Placement(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(placement);
}

} // namespace WindowPlacement
