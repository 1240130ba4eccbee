#pragma once

#include "core/ViewRegistry.h"
#include "files/FileDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// File dialogs that a test answers: registered while it lives. Each dialog
// takes the next queued path (none left: cancelled), each question the next
// queued answer (none left: "no"); what was shown is kept.
struct FakeFileDialogs : FileDialogs
{
    struct Shown
    {
        QString title;
        QString typeName;
        QString suggestedName;
    };

    QStringList openPaths;
    QStringList savePaths;
    QList<bool> answers;
    // Answers of the three-way questions: FileAnswer values (none left: Cancel).
    QList<int> threeWayAnswers;
    // Answers of the questions before writing over a file changed on disk:
    // OverwriteAnswer values (none left: Cancel).
    QList<int> overwriteAnswers;

    QList<Shown> openDialogs;
    QList<Shown> saveDialogs;
    QStringList messages;
    QStringList questions;
    QStringList overwriteQuestions;

    FakeFileDialogs()
        : m_registration(this)
    {
    }
    FakeFileDialogs(const FakeFileDialogs &) = delete;
    FakeFileDialogs &operator=(const FakeFileDialogs &) = delete;

    QString chooseOpenPath(const QString &title, const FileTypes::FileType &type) override
    {
        openDialogs.append({title, type.displayName, {}});
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }
    QString chooseSavePath(const QString &title, const FileTypes::FileType &type,
                           const QString &suggestedName) override
    {
        saveDialogs.append({title, type.displayName, suggestedName});
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    // Called with each message once it is kept, as while its box is open.
    std::function<void(const QString &text)> whileShown;

    void showMessage(const QString &text) override
    {
        messages.append(text);
        if (whileShown)
            whileShown(text);
    }
    bool askOK(const QString &question) override
    {
        questions.append(question);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    int askOKNoCancel(const QString &question) override
    {
        questions.append(question);
        return threeWayAnswers.isEmpty() ? FileAnswer::Cancel : threeWayAnswers.takeFirst();
    }
    int askOverwrite(const QString &question) override
    {
        overwriteQuestions.append(question);
        return overwriteAnswers.isEmpty() ? OverwriteAnswer::Cancel : overwriteAnswers.takeFirst();
    }

private:
    Views::Registration<FileDialogs> m_registration;
};
