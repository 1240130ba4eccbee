/*
 * Asks the user first, then the registered guards, then the final writes, and stops at the first
 * refusal.
 */
#include "ExitQuestion.h"

#include "core/ViewRegistry.h"

#include <QMessageBox>

namespace ExitQuestion {

bool confirmed(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Are you sure you want to exit?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::No)
        return false;
    return readyToQuit();
}

bool readyToQuit()
{
    bool ready = true;
    Views::notify<QuitGuardView>([&](QuitGuardView &guard) {
        // The notification cannot be broken off, so after one refusal the flag skips the remaining
        // guards.
        if (ready)
            ready = guard.readyToQuit();
    });
    if (!ready)
        return false;
    // With no view registered, ready is still true here and the exit goes ahead.
    Views::notify<ShutDownWritesView>([&](ShutDownWritesView &writes) { ready = writes.writeBeforeQuit(); });
    return ready;
}

} // namespace ExitQuestion
