/*
 * Carries out the program's file questions with Qt's static file dialogs and with message boxes
 * built through PlainMessages. Each call looks up the active window as its parent, blocks until
 * the user answers, and turns the answer into a path, a bool or an answer code. Leaving a question
 * box without choosing gives the answer that changes least, namely cancel or false. Nothing is
 * opened or written here; acting on the answer is the caller's work.
 */
#include "QtFileDialogs.h"

#include "platform/PlainMessages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget *dialogParent()
{
    // Null when no window of the program is active; the dialog then simply has no parent.
    return QApplication::activeWindow();
}

} // namespace

QString QtFileDialogs::chooseOpenPath(const QString &title, const FileTypes::FileType &type)
{
    // Starts in the home folder on each call, and gives a null string when the user cancels.
    return QFileDialog::getOpenFileName(dialogParent(), title, QDir::homePath(), FileTypes::nameFilter(type));
}

QString QtFileDialogs::chooseSavePath(const QString &title, const FileTypes::FileType &type,
                                      const QString &suggestedName)
{
    // The suggested name (a sound's name, blank-padded) is offered as a file
    // name in the home folder; it never names another folder.
    const QString fileName = FileDialogCalls::suggestedFileName(suggestedName);
    const QString start = fileName.isEmpty() ? QDir::homePath() : QDir::home().filePath(fileName);
    // Qt's save dialog itself asks before it accepts the name of an existing file. A cancelled
    // dialog gives a null string.
    return QFileDialog::getSaveFileName(dialogParent(), title, start, FileTypes::nameFilter(type));
}

void QtFileDialogs::showMessage(const QString &text)
{
    PlainMessages::show(QMessageBox::Information, dialogParent(), QApplication::applicationName(), text);
}

bool QtFileDialogs::askOK(const QString &question)
{
    // Anything but OK counts as a refusal, and Cancel is passed as the default button.
    return PlainMessages::show(QMessageBox::Question, dialogParent(), QApplication::applicationName(), question,
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

int QtFileDialogs::askOKNoCancel(const QString &question)
{
    // Built without standard buttons, so that the three added below, with their own captions, are
    // the whole choice.
    PlainMessages::Box box(QMessageBox::Question, QApplication::applicationName(), question, QMessageBox::NoButton,
                           dialogParent());
    QPushButton *cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    QPushButton *no = box.addButton(QStringLiteral("&NO"), QMessageBox::NoRole);
    QPushButton *ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape and the window's close button count as Cancel, while Enter takes OK, the default.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == ok)
        return FileAnswer::OK;
    if (box.clickedButton() == no)
        return FileAnswer::No;
    // Cancel is also the fallback, should neither of the other two buttons be the one clicked.
    return FileAnswer::Cancel;
}

int QtFileDialogs::askOverwrite(const QString &question)
{
    // Both ways out of the box that a key gives keep the file as it is.
    PlainMessages::Box box(QMessageBox::Warning, QApplication::applicationName(), question, QMessageBox::NoButton,
                           dialogParent());
    QPushButton *cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    QPushButton *saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::ActionRole);
    QPushButton *overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    // Only reports the wish; the caller has to ask for the new path.
    if (box.clickedButton() == saveAs)
        return OverwriteAnswer::SaveAs;
    return OverwriteAnswer::Cancel;
}
