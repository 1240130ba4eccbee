#include "ShellState.h"

namespace Declarations {
QString NL;
bool MACX = false;
QString App_App_Path;
} // namespace Declarations

namespace Shell {

void initializeShellState()
{
    Declarations::NL.clear();
    Declarations::MACX = false;
    Declarations::App_App_Path.clear();
}

} // namespace Shell
