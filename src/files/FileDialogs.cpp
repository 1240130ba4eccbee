#include "FileDialogs.h"

#include "core/ViewRegistry.h"

namespace FileDialogCalls {

QString chooseOpenPath(const QString &title, const FileTypes::FileType &type)
{
    QString path;
    Views::notify<FileDialogs>([&](FileDialogs &d) { path = d.chooseOpenPath(title, type); });
    return path;
}

QString chooseSavePath(const QString &title, const FileTypes::FileType &type, const QString &suggestedName)
{
    QString path;
    Views::notify<FileDialogs>([&](FileDialogs &d) { path = d.chooseSavePath(title, type, suggestedName); });
    return path;
}

void showMessage(const QString &text)
{
    Views::notify<FileDialogs>([&](FileDialogs &d) { d.showMessage(text); });
}

bool askOK(const QString &question)
{
    bool ok = false;
    Views::notify<FileDialogs>([&](FileDialogs &d) { ok = d.askOK(question); });
    return ok;
}

int askOKNoCancel(const QString &question)
{
    int answer = FileAnswer::Cancel;
    Views::notify<FileDialogs>([&](FileDialogs &d) { answer = d.askOKNoCancel(question); });
    return answer;
}

} // namespace FileDialogCalls
