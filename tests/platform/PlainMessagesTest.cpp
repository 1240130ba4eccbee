#include "platform/PlainMessages.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString lines(int count)
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << QStringLiteral("line %1").arg(i);
    return all.join(QLatin1Char('\n'));
}

// A box shows at most 40 lines and 2000 characters of its text, and says
// that it cut the rest; markup stays text.
TEST(PlainMessages, ABoxShowsWhatItCanLayOutAndSaysWhereItCut)
{
    const struct
    {
        const char *what;
        QString text;
        QString shown;
    } cases[] = {
        {"markup", QStringLiteral("<b>Mine.t4l</b>"), QStringLiteral("<b>Mine.t4l</b>")},
        {"2000 characters", QString(2000, QLatin1Char('a')), QString(2000, QLatin1Char('a'))},
        {"one line of 1 MB", QString(1000 * 1000, QLatin1Char('a')), QString(2000, QLatin1Char('a')) + QStringLiteral("...")},
        {"40 lines", lines(40), lines(40)},
        {"41 lines", lines(41), lines(40) + QStringLiteral("...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlainMessages::shownText(c.text), c.shown);
        QMessageBox box;
        PlainMessages::setText(box, c.text);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), c.shown);
    }
}

} // namespace
