/*
 * Shows the recovery question as a modal box and turns the button pressed into one of the three
 * answers.
 */
#include "RecoveryOfferBox.h"

#include "platform/PlainMessages.h"

#include <QMessageBox>
#include <QPushButton>

int RecoveryOfferBox::offer(const QString &text)
{
    PlainMessages::Box box(QMessageBox::Question, QStringLiteral("Recovered Changes"), text);
    QPushButton *open = box.addButton(QStringLiteral("&Open"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == open)
        return Open;
    if (box.clickedButton() == discard)
        return Discard;
    // Escape counts as a click on Later, and so does whatever matches neither button above.
    return Later;
}
