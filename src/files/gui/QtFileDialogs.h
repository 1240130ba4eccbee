#pragma once

#include "files/FileDialogs.h"

// The file dialogs of the running program: Qt's open and save dialogs with
// one name filter per file type, and Qt message boxes that show their texts
// plain (they name files and sounds).
class QtFileDialogs : public FileDialogs
{
public:
    QString chooseOpenPath(const QString &title, const FileTypes::FileType &type) override;
    QString chooseSavePath(const QString &title, const FileTypes::FileType &type,
                           const QString &suggestedName) override;
    void showMessage(const QString &text) override;
    bool askOK(const QString &question) override;
    int askOKNoCancel(const QString &question) override;
    int askOverwrite(const QString &question) override;
};
