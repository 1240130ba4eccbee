#include "files/LineFiles.h"

#include <gtest/gtest.h>

TEST(LineFiles, SplitLinesAtEveryKindOfLineEnd)
{
    struct Case
    {
        QByteArray bytes;
        int maxLines;
        QStringList lines;
    };
    const QByteArray longLine(300, 'x');
    const Case cases[] = {
        {"", 5, {""}},                                 // an empty file is one empty line
        {"a", 5, {"a"}},
        {"a\n", 5, {"a"}},                             // a final line end starts no line
        {"a\r\nb", 5, {"a", "b"}},
        {"a\rb\nc", 5, {"a", "b", "c"}},               // a lone CR ends a line too
        {"\n\n", 5, {"", ""}},
        {"\r\r\n\n", 5, {"", "", ""}},                 // CR, then CR LF, then LF
        {"a\nb\nc\nd", 2, {"a", "b"}},                 // no more lines than asked
        {"a\n", 0, {}},
        {longLine + "\r\n" + longLine, 5, {QString(longLine), QString(longLine)}},
        {QByteArray("a\0b\n\xE9", 5), 5, {QString::fromLatin1("a\0b", 3), QString::fromLatin1("\xE9")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineFiles::splitLines(c.bytes, c.maxLines), c.lines) << c.bytes.toHex(' ').toStdString();
}
