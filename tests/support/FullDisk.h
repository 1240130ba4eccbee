#pragma once

// A disk that is full, for the writers' failures: a tiny file system of its
// own (tmpfs of 64 KiB in a mount namespace of a child process, which needs
// no root where the system lets users make namespaces), filled to the last
// byte. `step` runs in the child with the folder of that file system, which
// holds `old` as the file "old" (written before the disk was filled); what
// it returns comes back. No value when no such file system can be made
// here.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace TestSupport {

std::optional<QString> onFullDisk(const QByteArray &old, const std::function<QString(const QString &folder)> &step);

} // namespace TestSupport
