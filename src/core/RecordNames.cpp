#include "RecordNames.h"

namespace RecordNames {

QString shown(const QByteArray &name)
{
    QString text = QString::fromLatin1(name);
    for (QChar &c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xAD)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace RecordNames
