#include "ExitQuestion.h"

#include <QMessageBox>

namespace ExitQuestion {

bool confirmed(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Are you sure you want to exit?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() != QMessageBox::No;
}

} // namespace ExitQuestion
