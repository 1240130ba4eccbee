#pragma once

// The one road from the editor window and its toolbar to the command router.

#include "dialogs/Commands.h"

namespace EditorCommands {

inline void run(int code, int arg = 0)
{
    Commands::run(code, arg);
}

} // namespace EditorCommands
