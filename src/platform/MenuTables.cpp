#include "MenuTables.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace Menus {

namespace {

const char *const ShortcutProperty = "rodevShortcut";

} // namespace

QKeySequence shortcutFor(const char *text)
{
    if (!text || !*text)
        return QKeySequence();
    QStringList parts = QString::fromLatin1(text).split(QLatin1Char('+'));
    for (QString &part : parts) {
        if (part == QLatin1String("Cmd"))
            part = QStringLiteral("Ctrl");
        else if (part == QLatin1String("Option"))
            part = QStringLiteral("Alt");
    }
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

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

QMenuBar *buildBar(const std::vector<ItemSpec> &table, std::function<void(const QString &)> choose,
                   std::function<bool(const QString &)> enabled, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    QSet<QString> parents;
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
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, enabled] {
                for (QAction *action : menu->actions()) {
                    if (!action->isSeparator() && !action->menu())
                        action->setEnabled(enabled(action->objectName()));
                }
            });
            continue;
        }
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
        action->setEnabled(enabled(name));
        QObject::connect(action, &QAction::triggered, bar, [choose, name] { choose(name); });
    }
    return bar;
}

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

void dispatch(const QString &name, const WindowHandler &window)
{
    bool handled = false;
    if (window && window(name, handled) && handled)
        return;
    runApplicationHandler(name);
}

} // namespace Menus
