#pragma once

// Collects what the program logs while it lives (category, type and text)
// instead of printing it, and puts the previous message handler back when it
// goes. Messages may come from any thread.

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

namespace TestSupport {

class LogCapture
{
public:
    struct Entry
    {
        QString category;
        QtMsgType type;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    // The texts logged under that category.
    QList<QString> texts(const QString &category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace TestSupport
