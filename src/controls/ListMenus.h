#pragma once

// The pop-up menu of a bank list row: a contextual click on a row of the bank
// browser's program lists or combo list opens it for the sound in that row
// (the row is in Declaration_Module::MenuBankNo / MenuProgNo, set by the
// list before it calls). Its items copy the sound, paste the clipboard from
// that row on, rename it, save it to a file, load a file into the edit
// buffer, or initialise the slot, each through the list actions.

#include "platform/PopupMenus.h"

#include <QByteArray>
#include <QList>

namespace ModPop {

// The items of the program / combo list menu for a sound of that stored
// name, as they stand now (the paste item names clipboard entry 0).
QList<PopupMenus::Item> programListMenu(const QByteArray &name);
QList<PopupMenus::Item> comboListMenu(const QByteArray &name);

// Shows the menu at the mouse and runs the chosen item on the row in
// MenuBankNo / MenuProgNo. A dismissed menu, or the paste item of an empty
// clipboard, does nothing.
void SetQMQCMenuP(const QByteArray &name);
void SetQMQCMenuC(const QByteArray &name);

} // namespace ModPop
