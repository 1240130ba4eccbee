#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace TestSupport {

// Runs the event loop until the condition holds or the time is up; returns
// whether it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
// Runs the event loop for that long.
void runEventsFor(int ms);

// A temporary configuration folder (XDG_CONFIG_HOME) for the life of the
// object, so that tests running in parallel never share a settings file.
class ScopedConfigHome
{
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace TestSupport
