#pragma once

// The one road from the editor window and its toolbar to the command router.

#include "app/Access_Module.h"

namespace EditorCommands {

inline void run(int code, int arg = 0)
{
    Access_Module::Access(code, arg, 0);
}

} // namespace EditorCommands
