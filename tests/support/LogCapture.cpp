/*
 * Routes Qt's log messages into the capture that `current` points to. The constructor installs
 * handle, which records a message under the capture's mutex or passes it on, and the destructor
 * puts the earlier handler back. One pointer serves the whole process, so captures must not
 * overlap.
 */
#include "support/LogCapture.h"

#include <QMutexLocker>

namespace TestSupport {

namespace {

LogCapture *current = nullptr;

} // namespace

LogCapture::LogCapture()
{
    current = this;
    m_previous = qInstallMessageHandler(handle);
}

LogCapture::LogCapture(const char *category)
    : LogCapture()
{
    // The pointer is kept, not the text, so the string must outlive the capture; a literal does.
    m_category = category;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogCapture *capture = current;
    if (!capture)
        return;
    const char *category = context.category ? context.category : "";
    if (capture->m_category && qstrcmp(category, capture->m_category) != 0) {
        if (capture->m_previous)
            capture->m_previous(type, context, text);
        return;
    }
    QMutexLocker lock(&capture->m_mutex);
    capture->m_entries.append({QString::fromLatin1(category), type, text});
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QList<QString> LogCapture::texts(const QString &category) const
{
    QList<QString> found;
    for (const Entry &entry : entries()) {
        if (entry.category == category)
            found.append(entry.text);
    }
    return found;
}

QStringList LogCapture::messages() const
{
    // Without a category this list is empty even when entries were recorded.
    return m_category ? texts(QString::fromLatin1(m_category)) : QStringList();
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

} // namespace TestSupport
