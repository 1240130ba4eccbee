#pragma once

#include <QString>

namespace Shell {

// The application's long version string: the version the application object
// carries, or the version of this build when none was set.
QString longVersion();

} // namespace Shell
