#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement {

namespace {

// How long after a window is first on the screen it still follows a move or
// resize that the window manager makes (placing it, adding its frame).
constexpr qint64 SettlingMs = 1500;
// How often a settling window is looked at.
constexpr int LookMs = 100;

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
// manager's placing until the window is on the screen and for a moment
// after: a program slow to get its window there (a busy machine) is placed
// as a quick one is.
class Placement : public QObject
{
public:
    explicit Placement(QObject *parent)
        : QObject(parent)
    {
        // The window manager can add its frame to a window already on the
        // screen (one shown again where it was left) without the window
        // moving, and so without an event: while a window settles it is
        // looked at a few times a second as well.
        m_settling.setInterval(LookMs);
        connect(&m_settling, &QTimer::timeout, this, &Placement::lookAtSettling);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose) {
            exposed(watched);
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!placed(widget))
            return false;
        if (type == QEvent::Show) {
            m_opening.insert(watched, Opening{widget->windowHandle(), {}});
            connect(widget, &QObject::destroyed, this, &Placement::forget, Qt::UniqueConnection);
            keepOnScreen(widget);
            return false;
        }
        const auto at = m_opening.constFind(watched);
        if (at == m_opening.constEnd())
            return false;
        if (!widget->isVisible() || (at->onScreen.isValid() && at->onScreen.elapsed() > SettlingMs)) {
            m_opening.erase(at);
            return false;
        }
        keepOnScreen(widget);
        return false;
    }

private:
    struct Opening
    {
        QPointer<QWindow> handle;
        QElapsedTimer onScreen; // started when the window is first exposed
    };

    void forget(QObject *window) { m_opening.remove(window); }

    // The window is on the screen now, with its frame: placed once more.
    void exposed(QObject *watched)
    {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (!handle || !handle->isExposed())
            return;
        QObject *window = nullptr;
        for (auto it = m_opening.begin(); it != m_opening.end(); ++it) {
            if (it->handle == handle && !it->onScreen.isValid()) {
                it->onScreen.start();
                window = it.key();
                break;
            }
        }
        if (!window)
            return;
        keepOnScreen(static_cast<QWidget *>(window));
        if (!m_settling.isActive())
            m_settling.start();
    }

    void lookAtSettling()
    {
        QList<QPointer<QWidget>> settling;
        for (auto it = m_opening.begin(); it != m_opening.end();) {
            auto *widget = static_cast<QWidget *>(it.key());
            if (it->onScreen.isValid() && (!widget->isVisible() || it->onScreen.elapsed() > SettlingMs)) {
                it = m_opening.erase(it);
                continue;
            }
            if (it->onScreen.isValid())
                settling.append(widget);
            ++it;
        }
        if (settling.isEmpty())
            m_settling.stop();
        // Placing a window can send events that change m_opening.
        for (const QPointer<QWidget> &widget : settling) {
            if (widget)
                keepOnScreen(widget);
        }
    }

    QHash<QObject *, Opening> m_opening;
    QTimer m_settling;
};

} // namespace

QRect keptInside(const QRect &frame, const QSize &smallest, const QRect &area)
{
    QRect inside = frame;
    if (inside.width() > area.width())
        inside.setWidth(std::max(area.width(), smallest.width()));
    if (inside.height() > area.height())
        inside.setHeight(std::max(area.height(), smallest.height()));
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

void keepInside(QWidget *window, const QRect &area)
{
    // A maximised or full-screen window is the window manager's to place.
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->geometry().size();
    // The smallest the window can be without cutting into what its layout holds.
    const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint()) + margins;
    const QRect inside = keptInside(frame, smallest, area);
    if (inside.size() != frame.size())
        window->resize(inside.size() - margins);
    if (inside.topLeft() != frame.topLeft())
        window->move(inside.topLeft());
}

void keepOnScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    keepInside(window, screen->availableGeometry());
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
