/*
 * Turns the bytes of line-based files into texts and numbers and back, and reads or replaces such
 * files whole. readConfigFile supplies bytes, splitLines cuts them up and leadingNumber interprets
 * a line; textLine and numberLine build lines that writeWholeFile can store. No state is kept
 * between calls.
 */
#include "LineFiles.h"

#include "WholeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace LineFiles {

// For "a\r\nb\n" the nearest end is at 1 and is a pair, so the next line starts at 3; the end at 4
// closes "b" and start reaches the size, 5, which gives two lines.
QStringList splitLines(const QByteArray &bytes, int maxLines)
{
    QStringList lines;
    if (maxLines <= 0)
        return lines;
    const QByteArrayView text(bytes);
    const qsizetype size = text.size();
    // The next "\n" and the next "\r" at or after the line's start, each
    // searched for only once it lies behind: the text is searched once.
    constexpr qsizetype NotSearched = -2;
    // -2 lies below any start, so the first round searches for both ends; -1 means none is left
    // and stops further searches.
    qsizetype nextLf = NotSearched;
    qsizetype nextCr = NotSearched;
    qsizetype start = 0;
    while (start < size && lines.size() < maxLines) {
        if (nextLf != -1 && nextLf < start)
            nextLf = text.indexOf('\n', start);
        if (nextCr != -1 && nextCr < start)
            nextCr = text.indexOf('\r', start);
        const qsizetype end = nextLf < 0 ? nextCr : nextCr < 0 ? nextLf : qMin(nextLf, nextCr);
        if (end < 0)
            break;
        lines.append(QString::fromLatin1(text.data() + start, end - start));
        const bool crlf = text[end] == '\r' && end + 1 < size && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    // Text behind the last line end is a line too, unless maxLines is reached: then the rest is
    // dropped.
    if (lines.size() < maxLines && (start < size || lines.isEmpty()))
        lines.append(QString::fromLatin1(text.data() + start, size - start));
    return lines;
}

int leadingNumber(const QString &line)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (line.at(i) == QLatin1Char('-') || line.at(i) == QLatin1Char('+'))) {
        negative = line.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    while (i < n && line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9')) {
        any = true;
        // Digits stop counting once the value passes the int range, so it stays at most
        // 21474836479 and cannot overflow 64 bits; the clamps below do the rest.
        if (value <= std::numeric_limits<int>::max())
            value = value * 10 + (line.at(i).unicode() - '0');
        ++i;
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool fitsOnALine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

QByteArray textLine(const QString &text)
{
    // A break left inside the text would shift the lines after it when the file is split again.
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    QByteArray line = clean.toLatin1();
    line.append('\n');
    return line;
}

QByteArray numberLine(int value)
{
    QByteArray line = QByteArray::number(value);
    line.append('\n');
    return line;
}

bool readConfigFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Only as much as the file holds: a read of the whole cap would reserve it first.
    bytes = file.read(qMin(file.size(), MaxConfigFileBytes));
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    QString cause;
    if (WholeFiles::replace(path, {QByteArrayView(data)}, &cause))
        return true;
    if (error)
        *error = QStringLiteral("The file \"%1\" could not be written: %2").arg(QFileInfo(path).fileName(), cause);
    return false;
}

} // namespace LineFiles
