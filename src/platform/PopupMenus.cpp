/*
 * Builds a menu from the items, runs it until the user answers and turns the answer into an index
 * into the list, or lets an installed chooser answer instead.
 */
#include "PopupMenus.h"

#include "NameCells.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>

namespace PopupMenus {

namespace {

Chooser &chooser()
{
    static Chooser current;
    return current;
}

int showMenu(const QList<Item> &items, QPoint at)
{
    QMenu menu;
    const QFontMetrics metrics = menu.fontMetrics();
    const int widest = WidestCaption * metrics.averageCharWidth();
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // Cut before the "&" are doubled, so that the cut never splits one.
        QString caption = NameCells::fitted(metrics, item.caption, widest);
        QAction *action = menu.addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        // The index in the list travels with the action. Separators carry none but still count: in
        // A, -, B choosing B gives 2.
        action->setData(i);
        action->setEnabled(item.enabled);
    }
    QAction *chosen = menu.exec(at);
    if (!chosen || !chosen->data().isValid())
        return -1;
    return chosen->data().toInt();
}

} // namespace

int pop(const QList<Item> &items, QPoint at)
{
    const int index = chooser() ? chooser()(items, at) : showMenu(items, at);
    // A chooser's answer passes the same checks as the real menu's, so callers can index the list
    // with any result that is not negative.
    if (index < 0 || index >= items.size())
        return -1;
    const Item &item = items.at(index);
    if (item.isSeparator() || !item.enabled)
        return -1;
    return index;
}

QPoint mousePosition()
{
    return QCursor::pos();
}

void setChooser(Chooser value)
{
    chooser() = std::move(value);
}

} // namespace PopupMenus
