/*
 * Passes the requests for a path, a message or an answer to whatever FileDialogs object is
 * registered with Views, and hands back its answer. Each call first sets its result to the
 * cancelled or "no" value, so that value stands when no dialog answers. One flag shared by the
 * calls cuts the dialogs off. Messages met meanwhile are logged and collected for takeUnsaid,
 * while questions are only logged.
 */
#include "FileDialogs.h"

#include "core/ViewRegistry.h"
#include "platform/Logging.h"

#include <utility>

namespace FileDialogCalls {

namespace {

bool silent = false;
QStringList unsaid;

} // namespace

void setNothingAsked(bool on)
{
    // Switching back to false leaves the collected messages in place, so they can still be taken
    // afterwards.
    silent = on;
}

bool nothingAsked()
{
    return silent;
}

QStringList takeUnsaid()
{
    return std::exchange(unsaid, QStringList());
}

QString chooseOpenPath(const QString &title, const FileTypes::FileType &type)
{
    QString path;
    if (silent)
        return path;
    Views::notify<FileDialogs>([&](FileDialogs &d) { path = d.chooseOpenPath(title, type); });
    return path;
}

QString suggestedFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString fileName;
    // Stays true for a name such as "../..", whose slash becomes a dash without counting as a real
    // character. A dash typed by the user does count, so "-" is kept.
    bool onlyDotsAndSeparators = true;
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control)
            continue;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            fileName.append(QLatin1Char('-'));
            continue;
        }
        if (c != QLatin1Char('.') && !c.isSpace())
            onlyDotsAndSeparators = false;
        fileName.append(c);
    }
    if (onlyDotsAndSeparators)
        return QStringLiteral("Untitled");
    // Trimmed again because dropping a control character can bare a blank behind it. As an
    // example, " A/B: 1 " becomes "A-B- 1".
    return fileName.trimmed();
}

QString chooseSavePath(const QString &title, const FileTypes::FileType &type, const QString &suggestedName)
{
    const QString fileName = suggestedFileName(suggestedName);
    QString path;
    if (silent)
        return path;
    Views::notify<FileDialogs>([&](FileDialogs &d) { path = d.chooseSavePath(title, type, fileName); });
    return path;
}

void showMessage(const QString &text)
{
    if (silent) {
        qCWarning(lcApp).noquote() << text;
        unsaid << text;
        return;
    }
    Views::notify<FileDialogs>([&](FileDialogs &d) { d.showMessage(text); });
}

bool askOK(const QString &question)
{
    bool ok = false;
    if (silent) {
        qCWarning(lcApp).noquote() << "Not asked, taken as no:" << question;
        return ok;
    }
    Views::notify<FileDialogs>([&](FileDialogs &d) { ok = d.askOK(question); });
    return ok;
}

int askOKNoCancel(const QString &question)
{
    int answer = FileAnswer::Cancel;
    if (silent) {
        qCWarning(lcApp).noquote() << "Not asked, taken as Cancel:" << question;
        return answer;
    }
    Views::notify<FileDialogs>([&](FileDialogs &d) { answer = d.askOKNoCancel(question); });
    return answer;
}

int askOverwrite(const QString &question)
{
    int answer = OverwriteAnswer::Cancel;
    if (silent) {
        qCWarning(lcApp).noquote() << "Not asked, taken as Cancel:" << question;
        return answer;
    }
    Views::notify<FileDialogs>([&](FileDialogs &d) { answer = d.askOverwrite(question); });
    return answer;
}

} // namespace FileDialogCalls
