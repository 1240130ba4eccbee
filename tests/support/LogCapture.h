#pragma once

// Collects what the program logs while it lives (category, type and text)
// instead of printing it, and puts the previous message handler back when it
// goes. Messages may come from any thread.
//
// Made with a category, it collects that category only and hands the others
// on to the handler that was installed before.

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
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
    explicit LogCapture(const char *category);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    // The texts logged under that category.
    QList<QString> texts(const QString &category) const;
    // The texts logged under the category this capture was made with.
    QStringList messages() const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    const char *m_category = nullptr;
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace TestSupport
