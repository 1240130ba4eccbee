#pragma once

#include <QLoggingCategory>
#include <QStringList>

namespace TestSupport {

// Collects what is logged in one logging category while it lives; other
// categories go on to the handler that was installed before.
class LogCapture
{
public:
    explicit LogCapture(const char *category)
        : m_category(category)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = current();
        if (capture && context.category && qstrcmp(context.category, capture->m_category) == 0) {
            capture->m_messages.append(message);
            return;
        }
        if (capture && capture->m_previous)
            capture->m_previous(type, context, message);
    }

    const char *m_category;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace TestSupport
