#pragma once

#include "FileTypes.h"

#include <QString>
#include <QStringList>

// The dialogs of every load and save: the open and save dialogs, and the
// messages and questions that loading and saving give. The program registers
// its Qt dialogs at start (a Views::Registration<FileDialogs>); tests register
// a fake that answers. With none registered every dialog counts as
// cancelled, every question as answered "no" (a three-way question as
// "Cancel"), and messages go nowhere.
struct FileDialogs
{
    virtual ~FileDialogs() = default;
    // The absolute path of the file chosen to open, or empty when cancelled.
    virtual QString chooseOpenPath(const QString &title, const FileTypes::FileType &type) = 0;
    // The absolute path chosen to save under, or empty when cancelled. The
    // dialog itself confirms replacing the very file chosen.
    virtual QString chooseSavePath(const QString &title, const FileTypes::FileType &type,
                                   const QString &suggestedName) = 0;
    // A message with an OK button.
    virtual void showMessage(const QString &text) = 0;
    // A question; true when the user answered OK.
    virtual bool askOK(const QString &question) = 0;
    // A question with the buttons Cancel, No and OK (the default): the answer
    // as the system's question box gives it, 0 Cancel, 1 OK, 2 No.
    virtual int askOKNoCancel(const QString &question) = 0;
    // A file is about to be written over that another program changed since
    // it was read: the buttons Overwrite, Save As... and Cancel, which
    // Return and Escape press. The answer as OverwriteAnswer gives it.
    virtual int askOverwrite(const QString &question) = 0;
};

// The answers of askOKNoCancel.
namespace FileAnswer {
constexpr int Cancel = 0;
constexpr int OK = 1;
constexpr int No = 2;
} // namespace FileAnswer

// The answers of askOverwrite.
namespace OverwriteAnswer {
constexpr int Cancel = 0;
constexpr int Overwrite = 1;
constexpr int SaveAs = 2;
} // namespace OverwriteAnswer

// The calls that loading and saving use: they go to the registered dialogs.
namespace FileDialogCalls {

// The file name a save dialog suggests for a sound's or a bank's name:
// control characters dropped, slashes, backslashes and colons made dashes,
// blanks at the ends trimmed, so that it names a file in the dialog's folder
// and never another folder. A name made only of dots, slashes, blanks or
// control characters gives "Untitled"; an empty or blank name suggests
// nothing.
QString suggestedFileName(const QString &name);

QString chooseOpenPath(const QString &title, const FileTypes::FileType &type);
// The dialogs are given the suggested name made safe by suggestedFileName.
QString chooseSavePath(const QString &title, const FileTypes::FileType &type, const QString &suggestedName);
void showMessage(const QString &text);
bool askOK(const QString &question);
// Cancel when no dialogs are registered.
int askOKNoCancel(const QString &question);
// Cancel when no dialogs are registered.
int askOverwrite(const QString &question);

// While the program is ended from outside nothing can be asked or shown:
// every message goes to the log (rodev.app), every dialog counts as
// cancelled and every question as answered "no" (a three-way one as
// Cancel), as with no dialogs registered.
void setNothingAsked(bool on);
bool nothingAsked();
// The messages that went to the log since the last call, so that what they
// say can be said later; taking them empties the list.
QStringList takeUnsaid();

} // namespace FileDialogCalls
