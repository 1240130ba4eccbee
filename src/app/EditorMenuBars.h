#pragma once

// The editor menu bars: MenuEditP (program and multi mode) and MenuEditC
// (combo mode), the same items under the same names, five captions and one
// shortcut apart. The editor window shows the bar of the mode; every item is
// answered by the application's handler of its name, and acts on what its
// caption names: "Receive Current ...", "Transmit Current ..." and "Write"
// act on the combo edit buffer in combo mode and on the current part's
// program otherwise. The bar of the mode is the application's bar: other
// windows answer its shortcuts (Menus::setApplicationShortcuts).

#include "MenuBars.h"

#include <vector>

class EditX;

namespace EditorMenuBars {

const std::vector<Menus::ItemSpec> &menuEditPTable();
const std::vector<Menus::ItemSpec> &menuEditCTable();

// Registers the bars' installers: the open event's program bar and the mode
// switch's bar of each mode.
void install();
// Builds both bars in the editor window and shows the one of the mode.
void attach(EditX *editor);

} // namespace EditorMenuBars
