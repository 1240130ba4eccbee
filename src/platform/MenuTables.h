#pragma once

// Menu bars built from tables of (item name, caption, shortcut), one QMenuBar
// per window, and the dispatch of a chosen item by its name: the front
// window's own handler first, then the application's (names compared without
// regard to case).
//
// Shortcut texts use the words "Cmd", "Shift" and "Option": Cmd becomes Ctrl
// and Option becomes Alt. A shortcut that appears twice in one bar stays on
// its first item only.
//
//   QMenuBar *bar = Menus::buildBar(table, choose, enabled, window);
//   Menus::dispatch(name, [](const QString &item, bool &handled) { ...; return true; });

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace Menus {

// One row of a bar's table. parent is empty for a top-level menu, else the
// item name of the menu or submenu that holds the item. shortcut nullptr sets
// none; "" sets an empty one. The caption "-" makes a separator.
struct ItemSpec
{
    const char *parent;
    const char *name;
    const char *caption;
    const char *shortcut;
};

// "Cmd+Shift+Option+L" as Ctrl+Shift+Alt+L; nullptr or "" gives none.
QKeySequence shortcutFor(const char *text);

// The shortcuts a bar actually carries, by item name: the first item of each
// key combination keeps it.
std::vector<std::pair<QString, QKeySequence>> effectiveShortcuts(const std::vector<ItemSpec> &table);

// Builds a bar from its table. A chosen item calls choose(item name). Before
// a menu opens, each of its items is enabled when enabled(item name) says so.
// The actions and menus carry their item names as object names.
QMenuBar *buildBar(const std::vector<ItemSpec> &table, std::function<void(const QString &)> choose,
                   std::function<bool(const QString &)> enabled, QWidget *parent = nullptr);

// Enables each item of the bar by enabled(item name), as before a menu opens.
void refreshEnabled(QMenuBar *bar, const std::function<bool(const QString &)> &enabled);

// Takes the shortcuts off a bar that is not installed (so that two bars of one
// window never compete for a key) and puts them back when it is installed.
void setBarShortcutsActive(QMenuBar *bar, bool active);

// The item of that name in a bar, or null.
QAction *findItem(QMenuBar *bar, const QString &name);

// The application's menu handlers, which every window's bar falls back on.
// The application registers them at start (AppMenuHandlers::install); until
// then no item has an application handler.
struct ApplicationHandlers
{
    // Runs the handler of that item name; false when there is none or it did
    // not handle the command.
    std::function<bool(const QString &name)> run;
    // True when the item's handler exists and its target is there.
    std::function<bool(const QString &name)> available;
};
void setApplicationHandlers(ApplicationHandlers handlers);
bool runApplicationHandler(const QString &name);
bool applicationHandlerAvailable(const QString &name);

// A window's own handlers first, then the application's: the dispatch of a
// menu item chosen while that window is in front.
using WindowHandler = std::function<bool(const QString &name, bool &handled)>;
void dispatch(const QString &name, const WindowHandler &window);

// The application's shortcuts: those of the application's bar (the table of
// the editor's bar of the mode; set again whenever the mode changes). In
// every other window they run the application's handler of their item: a
// window without a menu bar of its own answers them all; a window with its
// own bar answers those keys that no item of its bars carries and that are
// no standard editing key (copy, paste, select all ...), which its lists
// and fields keep. Pop-ups and modal windows answer none. A text field with
// the focus keeps the keys it edits with.
void setApplicationShortcuts(const std::vector<ItemSpec> &table);

} // namespace Menus
