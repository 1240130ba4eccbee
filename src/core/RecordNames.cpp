/*
 * Bytes become Latin-1 text first, so one test serves both forms; replacing character for
 * character keeps the length unchanged.
 */
#include "RecordNames.h"

namespace RecordNames {

QString shown(const QByteArray &name)
{
    return shown(QString::fromLatin1(name));
}

QString shown(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xAD || code == 0x2028 || code == 0x2029)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace RecordNames
