#include "platform/PlainMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Failures show the texts, the marks where a line may break as "|".
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << QString(text).replace(QChar(0x200B), QLatin1Char('|')).toStdString() << '"';
}

namespace {

QString lines(int count, const QString &lineBreak = QStringLiteral("\n"))
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << QStringLiteral("line %1").arg(i);
    return all.join(lineBreak);
}

// What a reader sees of a laid-out text: the marks where a line may break
// draw nothing.
QString seen(QString laidOut)
{
    return laidOut.remove(QChar(0x200B));
}

const QString Ellipsis = QStringLiteral("...");

// A box shows at most 40 lines and 2000 characters of its text, and says
// that it cut the rest; markup stays text; every kind of line break is one
// line break and counts as one line.
TEST(PlainMessages, ABoxShowsWhatItCanLayOutAndSaysWhereItCut)
{
    const QChar lineSeparator(0x2028);
    const QChar paragraphSeparator(0x2029);
    const QChar nextLine(0x85);
    const struct
    {
        const char *what;
        QString text;
        QString shown;
    } cases[] = {
        {"markup", QStringLiteral("<b>Mine.t4l</b>"), QStringLiteral("<b>Mine.t4l</b>")},
        {"2000 characters", QString(2000, QLatin1Char('a')), QString(2000, QLatin1Char('a'))},
        {"one line of 1 MB", QString(1000 * 1000, QLatin1Char('a')), QString(2000, QLatin1Char('a')) + Ellipsis},
        {"40 lines", lines(40), lines(40)},
        {"41 lines", lines(41), lines(40) + Ellipsis},
        {"100 lines ended by CR", lines(100, QStringLiteral("\r")), lines(40) + Ellipsis},
        {"100 lines ended by CR LF", lines(100, QStringLiteral("\r\n")), lines(40) + Ellipsis},
        {"100 lines ended by U+2028", lines(100, lineSeparator), lines(40) + Ellipsis},
        {"100 lines ended by U+2029", lines(100, paragraphSeparator), lines(40) + Ellipsis},
        {"100 lines ended by NEL", lines(100, nextLine), lines(40) + Ellipsis},
        {"100 lines ended by VT", lines(100, QStringLiteral("\v")), lines(40) + Ellipsis},
        {"100 lines ended by FF", lines(100, QStringLiteral("\f")), lines(40) + Ellipsis},
        {"every break once", QStringLiteral("a\rb\r\nc\nd") + lineSeparator + QStringLiteral("e") + paragraphSeparator,
         QStringLiteral("a\nb\nc\nd\ne\n")},
        {"CR LF across the cut", lines(40, QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
         lines(40) + Ellipsis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlainMessages::shownText(c.text), c.shown);
        EXPECT_EQ(seen(PlainMessages::laidOutText(c.text, QApplication::font())), c.shown);
        PlainMessages::Box box(QMessageBox::Information, QString(), c.text);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(seen(box.text()), c.shown);
    }
}

// A word wider than a line breaks where the line ends, after any of its
// characters but never inside a character made of two code units; words
// that fit a line stay whole.
TEST(PlainMessages, OnlyAWordTooLongForALineMayBreakAnywhere)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    // The characters of a word, with a break allowed after each but the last.
    const auto breakable = [](const QStringList &characters) { return characters.join(QChar(0x200B)); };
    // The longest word of that letter that fits a line, and one letter more.
    const auto fitting = [&metrics](QChar letter) {
        QString word;
        while (metrics.horizontalAdvance(word + letter) <= PlainMessages::NarrowestLine)
            word += letter;
        return word;
    };
    QStringList letters;
    for (const QChar c : fitting(QLatin1Char('W')) + QLatin1Char('W'))
        letters << QString(c);
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two code units
    QString clefs = clef;
    while (metrics.horizontalAdvance(clefs) <= PlainMessages::NarrowestLine)
        clefs += clef;
    const struct
    {
        const char *what;
        QString text;
        QString laidOut;
    } cases[] = {
        {"a word as wide as a line", fitting(QLatin1Char('W')) + QStringLiteral(" b"),
         fitting(QLatin1Char('W')) + QStringLiteral(" b")},
        {"a wider word", QStringLiteral("x ") + letters.join(QString()) + QStringLiteral(" y"),
         QStringLiteral("x ") + breakable(letters) + QStringLiteral(" y")},
        {"characters of two code units", clefs, breakable(QStringList(clefs.size() / 2, clef))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlainMessages::laidOutText(c.text, font), c.laidOut);
    }
}

// However long its lines and words, a box lies within its screen's free
// area and its label shows every line of what it was given whole: nothing
// runs off its right edge or below its bottom.
TEST(PlainMessages, ABoxStaysWithinItsScreenAndShowsItsTextWhole)
{
    const QString path = QStringLiteral("/home/musician/") + QString(150, QLatin1Char('x')) + QStringLiteral(".t4b");
    const struct
    {
        const char *what;
        QString text;
    } cases[] = {
        {"100 lines ended by CR", lines(100, QStringLiteral("\r"))},
        {"100 lines ended by U+2028", lines(100, QChar(0x2028))},
        {"100 lines ended by U+2029", lines(100, QChar(0x2029))},
        {"a path of 150 characters", QStringLiteral("The file \"%1\" could not be read.").arg(path)},
        {"one word of 2000 characters", QString(2000, QLatin1Char('W'))},
        {"39 lines and a word", lines(39) + QLatin1Char('\n') + QString(1961, QLatin1Char('W'))},
        {"40 long lines", QStringList(40, QString(49, QLatin1Char('m'))).join(QLatin1Char('\n'))},
        {"a name joined by no-break spaces", QStringList(40, QStringLiteral("Mine")).join(QChar(0x00A0))},
        {"a name joined by narrow no-break spaces", QStringList(40, QStringLiteral("Mine")).join(QChar(0x202F))},
        {"a name joined by figure spaces", QStringList(40, QStringLiteral("Mine")).join(QChar(0x2007))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlainMessages::Box box(QMessageBox::Information, QString(), c.text);
        box.show();
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(box.height(), PlainMessages::mostBoxHeight(&box));
        const QRect laidOut = QFontMetrics(label->font())
                                  .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        EXPECT_LE(laidOut.width(), label->width());
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        const QString shown = seen(label->text());
        EXPECT_TRUE(shown == PlainMessages::shownText(c.text) || shown.endsWith(Ellipsis)) << shown.size();
        box.hide();
    }
}

} // namespace
