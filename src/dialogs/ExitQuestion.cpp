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
    bool ready = true;
    Views::notify<QuitGuardView>([&](QuitGuardView &guard) {
        if (ready)
            ready = guard.readyToQuit();
    });
    return ready;
}

} // namespace ExitQuestion
