/*
 * Turns a table of menu items into a Qt menu bar and into application-wide shortcuts, and sends
 * the name of a chosen item to a handler. That name is also the object name of the item's action,
 * and enabling, lookup and dispatch all go by it. The bar and the application shortcuts take their
 * keys from the same pass over a table, so both settle a key asked for twice in the same way.
 * Application shortcuts are added to a window only where its own actions leave the key free. The
 * handlers and the shortcut object are shared by the whole process.
 */
#include "MenuTables.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QWidget>

namespace Menus {

namespace {

// Keeps an item's key on its action while the live shortcut is taken off. Actions without a key
// never get it, so a valid value marks those that have one.
const char *const ShortcutProperty = "rodevShortcut";

} // namespace

// Qt's portable text writes Command as Ctrl and Option as Alt: "Cmd+Option+S" is read as
// "Ctrl+Alt+S". Null or empty text gives an empty sequence.
QKeySequence shortcutFor(const char *text)
{
    if (!text || !*text)
        return QKeySequence();
    // Empty parts are kept, so the plus key survives: "Cmd++" splits into "Cmd", "" and "", and
    // joins again as "Ctrl++".
    QStringList parts = QString::fromLatin1(text).split(QLatin1Char('+'));
    for (QString &part : parts) {
        if (part == QLatin1String("Cmd"))
            part = QStringLiteral("Ctrl");
        else if (part == QLatin1String("Option"))
            part = QStringLiteral("Alt");
    }
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

// The first row that asks for a key gets it; a later row with the same key is left out, since Qt
// triggers neither of two actions whose keys are ambiguous.
std::vector<std::pair<QString, QKeySequence>> effectiveShortcuts(const std::vector<ItemSpec> &table)
{
    std::vector<std::pair<QString, QKeySequence>> result;
    QSet<QString> used;
    for (const ItemSpec &item : table) {
        const QKeySequence key = shortcutFor(item.shortcut);
        if (key.isEmpty() || used.contains(key.toString()))
            continue;
        used.insert(key.toString());
        result.emplace_back(QString::fromLatin1(item.name), key);
    }
    return result;
}

// A parent's row must come before its children's rows. The parent field must not be null, and an
// empty one marks a top-level menu. `enabled` is called during building as well as later, so it
// must be callable.
QMenuBar *buildBar(const std::vector<ItemSpec> &table, std::function<void(const QString &)> choose,
                   std::function<bool(const QString &)> enabled, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    QSet<QString> parents;
    // Names used as parents are gathered first, because the second pass must know whether a row is
    // a submenu before it reaches that row's children.
    for (const ItemSpec &item : table) {
        if (*item.parent)
            parents.insert(QString::fromLatin1(item.parent));
    }
    QHash<QString, QKeySequence> keys;
    for (const auto &[name, key] : effectiveShortcuts(table))
        keys.insert(name, key);

    QHash<QString, QMenu *> menus;
    for (const ItemSpec &item : table) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromLatin1(item.caption);
        if (!*item.parent) {
            QMenu *menu = bar->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            // The state is asked anew at each opening. Submenus are passed over, so they can be
            // opened whatever `enabled` says of their names.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, enabled] {
                for (QAction *action : menu->actions()) {
                    if (!action->isSeparator() && !action->menu())
                        action->setEnabled(enabled(action->objectName()));
                }
            });
            continue;
        }
        // A row whose parent has no menu by now is dropped.
        QMenu *owner = menus.value(QString::fromLatin1(item.parent));
        if (!owner)
            continue;
        if (caption == QLatin1String("-")) {
            QAction *separator = owner->addSeparator();
            separator->setObjectName(name);
            continue;
        }
        if (parents.contains(name)) {
            QMenu *submenu = owner->addMenu(caption);
            submenu->setObjectName(name);
            submenu->menuAction()->setObjectName(name);
            menus.insert(name, submenu);
            QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu, enabled] {
                for (QAction *action : submenu->actions()) {
                    if (!action->isSeparator())
                        action->setEnabled(enabled(action->objectName()));
                }
            });
            continue;
        }
        QAction *action = owner->addAction(caption);
        action->setObjectName(name);
        // The two items the platform shows in its application menu.
        if (name == QLatin1String("FilePreferences"))
            action->setMenuRole(QAction::PreferencesRole);
        else if (name == QLatin1String("AppleAbout"))
            action->setMenuRole(QAction::AboutRole);
        else
            action->setMenuRole(QAction::NoRole);
        if (keys.contains(name)) {
            action->setShortcut(keys.value(name));
            action->setProperty(ShortcutProperty, keys.value(name));
        }
        // Set at once, because a shortcut can be pressed before the menu is first opened.
        action->setEnabled(enabled(name));
        // With the bar as context, the connection ends when the bar is destroyed.
        QObject::connect(action, &QAction::triggered, bar, [choose, name] { choose(name); });
    }
    return bar;
}

// Menus update their items only on opening, and a disabled action ignores its shortcut; this
// brings the keys up to date without a menu being opened.
void refreshEnabled(QMenuBar *bar, const std::function<bool(const QString &)> &enabled)
{
    if (!bar)
        return;
    const auto actions = bar->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (!action->isSeparator() && !action->menu() && !action->objectName().isEmpty())
            action->setEnabled(enabled(action->objectName()));
    }
}

// The property stays when the live key is cleared, so the call can be repeated in either
// direction.
void setBarShortcutsActive(QMenuBar *bar, bool active)
{
    if (!bar)
        return;
    const auto actions = bar->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QVariant key = action->property(ShortcutProperty);
        if (key.isValid())
            action->setShortcut(active ? key.value<QKeySequence>() : QKeySequence());
    }
}

// Ignores case. Menus can be found as well as items, since their menu actions carry the name too.
QAction *findItem(QMenuBar *bar, const QString &name)
{
    if (!bar)
        return nullptr;
    const auto actions = bar->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

namespace {

ApplicationHandlers &application()
{
    static ApplicationHandlers handlers;
    return handlers;
}

} // namespace

void setApplicationHandlers(ApplicationHandlers handlers)
{
    application() = std::move(handlers);
}

bool runApplicationHandler(const QString &name)
{
    return application().run && application().run(name);
}

bool applicationHandlerAvailable(const QString &name)
{
    return application().available && application().available(name);
}

// The window's handler must both return true and set `handled` to end the matter; with either
// missing, the application's handler runs. An empty window handler goes straight there.
void dispatch(const QString &name, const WindowHandler &window)
{
    bool handled = false;
    if (window && window(name, handled) && handled)
        return;
    runApplicationHandler(name);
}

namespace {

// The keys with which lists and text fields edit, which a window with a bar
// of its own keeps for them.
QSet<QKeySequence> standardEditingKeys()
{
    QSet<QKeySequence> keys;
    for (QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                          QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
                                          QKeySequence::Delete}) {
        // One standard key can have several bindings on a platform, and all of them are kept.
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key))
            keys.insert(sequence);
    }
    return keys;
}

// One action per application shortcut, added to each window that answers
// it; the windows are looked at again whenever one becomes active.
class ApplicationShortcuts : public QObject
{
public:
    explicit ApplicationShortcuts(QObject *parent)
        : QObject(parent)
    {
        // A filter on the application object sees the events of all its windows, so the parent
        // must be that object.
        parent->installEventFilter(this);
    }

    void setTable(const std::vector<ItemSpec> &table)
    {
        // Deleting an action also takes it off the windows it was added to.
        qDeleteAll(m_actions);
        m_actions.clear();
        for (const auto &[name, key] : effectiveShortcuts(table)) {
            auto *action = new QAction(this);
            action->setObjectName(name);
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            const QString item = name;
            QObject::connect(action, &QAction::triggered, this, [item] { dispatch(item, {}); });
            m_actions.append(action);
        }
        // Windows already open get the new actions now, without waiting to be activated.
        for (QWidget *window : QApplication::topLevelWidgets())
            attach(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                attach(widget);
        }
        // The filter only watches; the event goes on to its window.
        return false;
    }

private:
    static bool answers(const QWidget *window)
    {
        switch (window->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            // A modal window gets no application shortcuts, so they do not act from within a
            // dialog that blocks others.
            return !window->isModal();
        }
    }

    // The keys the window's own actions and shortcuts carry (a bar's items
    // also while that bar is put aside).
    QSet<QKeySequence> ownKeys(const QWidget *window) const
    {
        QSet<QKeySequence> keys;
        const auto actions = window->findChildren<QAction *>();
        for (const QAction *action : actions) {
            if (m_actions.contains(action))
                continue;
            // The kept key counts beside the live ones; otherwise an application shortcut would
            // take over a key while the bar has it put aside.
            const QVariant kept = action->property(ShortcutProperty);
            if (kept.isValid())
                keys.insert(kept.value<QKeySequence>());
            for (const QKeySequence &key : action->shortcuts())
                keys.insert(key);
        }
        const auto shortcuts = window->findChildren<QShortcut *>();
        for (const QShortcut *shortcut : shortcuts)
            keys.insert(shortcut->key());
        if (!window->findChildren<QMenuBar *>().isEmpty())
            keys.unite(standardEditingKeys());
        return keys;
    }

    // Decides afresh for each action, so it can be repeated: if a window has since gained its own
    // Ctrl+N, the application's Ctrl+N is removed and the others stay.
    void attach(QWidget *window)
    {
        const bool answering = answers(window);
        const QSet<QKeySequence> taken = answering ? ownKeys(window) : QSet<QKeySequence>();
        for (QAction *action : std::as_const(m_actions)) {
            if (answering && !taken.contains(action->shortcut()))
                window->addAction(action);
            else
                window->removeAction(action);
        }
    }

    // Owned through their QObject parent; windows only refer to them.
    QList<QAction *> m_actions;
};

} // namespace

void setApplicationShortcuts(const std::vector<ItemSpec> &table)
{
    // Becomes null when the application object deletes its child, so a later application object
    // gets a new one.
    static QPointer<ApplicationShortcuts> shortcuts;
    if (!shortcuts) {
        if (!QCoreApplication::instance())
            return;
        shortcuts = new ApplicationShortcuts(QCoreApplication::instance());
    }
    shortcuts->setTable(table);
}

} // namespace Menus
