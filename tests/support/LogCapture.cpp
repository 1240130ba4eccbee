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

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!current)
        return;
    QMutexLocker lock(&current->m_mutex);
    current->m_entries.append({QString::fromLatin1(context.category ? context.category : ""), type, text});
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

} // namespace TestSupport
