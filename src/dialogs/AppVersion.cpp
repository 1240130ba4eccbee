/*
 * Gives the version text to show, with a build-time macro as the fallback when the application
 * object carries none.
 */
#include "AppVersion.h"

#include <QCoreApplication>

#ifndef RODEV_VERSION
#define RODEV_VERSION "0"
#endif

namespace Shell {

QString longVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(RODEV_VERSION) : version;
}

} // namespace Shell
