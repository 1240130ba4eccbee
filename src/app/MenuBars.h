#pragma once

// The application's menu handlers, one per item name: what the items of every
// menu bar do when the window in front does not handle them itself. Each
// returns true when the command was handled.

#include "platform/MenuTables.h"

#include <QString>
#include <QStringList>

namespace AppMenuHandlers {

// Runs the application's handler of that name; false when it has none.
bool run(const QString &name);
// True when the application has a handler of that name.
bool has(const QString &name);
// True when the handler's target exists in this build: items whose windows
// come with later work (editor, bank managers, snapshots, genetics, ...) stay
// disabled until their window or operation is registered.
bool available(const QString &name);
// Every handler name, for tests.
QStringList names();

// Makes these the handlers that every window's bar falls back on
// (Menus::setApplicationHandlers); done once at start.
void install();

} // namespace AppMenuHandlers
