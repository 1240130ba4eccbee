#pragma once

// The bank browser's two menu bars, as tables for Menus::buildBar.

#include "platform/MenuTables.h"

#include <vector>

namespace Menus {

// The bank browser's bar in program and multi mode, and in combo mode.
const std::vector<ItemSpec> &menuProgTable();
const std::vector<ItemSpec> &menuComboTable();

} // namespace Menus
