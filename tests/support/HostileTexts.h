#pragma once

// Text from outside as another program or a file may give it (a MIDI port's
// name, a file's name or path, a category's name), and the check that a
// place draws a text too wide for it cut with a "…" that shows.

#include <QChar>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace HostileTexts {

struct Case
{
    const char *what;
    QString text;
};

// Each is one line of text as the program should show it, once its breaks
// and controls are blanks.
inline QList<Case> all()
{
    const QString noBreak(QChar(0x00A0));
    return {
        {"a line feed", QStringLiteral("Bass\nLead")},
        {"a carriage return", QStringLiteral("Bass\rLead")},
        {"a line separator", QStringLiteral("Bass") + QChar(0x2028) + QStringLiteral("Lead")},
        {"a paragraph separator", QStringLiteral("Bass") + QChar(0x2029) + QStringLiteral("Lead")},
        {"control bytes", QStringLiteral("\x01\x1B[31mRed\x7F") + QChar(0x85) + QChar(0x9C) + QChar(0xAD) + QStringLiteral("Pad")},
        {"a word of 150 letters", QStringLiteral("Long") + QString(142, QLatin1Char('x')) + QStringLiteral("Word")},
        {"wide letters", QStringLiteral("WWWW MMMM WWWW M")},
        {"no-break spaces", QStringList{QStringLiteral("Words"), QStringLiteral("joined"), QStringLiteral("by"),
                                        QStringLiteral("no-break"), QStringLiteral("spaces"), QStringLiteral("make"),
                                        QStringLiteral("one"), QStringLiteral("word"), QStringLiteral("wider"),
                                        QStringLiteral("than"), QStringLiteral("its"), QStringLiteral("place")}
                                .join(noBreak)},
    };
}

// True when `drawn` (the place as it shows `text`) is the text cut with a
// "…" that shows: its start and "…" (cut at its end), or its start, "…" and
// its end (cut in its middle), each shorter than the text; and not the same
// without the "…", which would be a cut at the place's edge. `setText` shows
// another text in the place; the text is shown again at the end.
inline bool drawnCutWithEllipsis(const QString &text, const std::function<QImage()> &drawn,
                                 const std::function<void(const QString &)> &setText,
                                 Qt::TextElideMode cut = Qt::ElideRight)
{
    const QImage whole = drawn();
    const auto drawsAsWhole = [&](const QString &shown) {
        setText(shown);
        return drawn() == whole;
    };
    const QString ellipsis(QChar(0x2026));
    bool found = false;
    const qsizetype size = text.size();
    for (qsizetype n = cut == Qt::ElideMiddle ? size / 2 + 1 : size - 1; n > 0 && !found; --n) {
        const QList<qsizetype> ends = cut == Qt::ElideMiddle ? QList<qsizetype>{n - 1, n, n + 1} : QList<qsizetype>{0};
        for (const qsizetype m : ends) {
            if (m < 0 || n + m >= size)
                continue;
            const QString head = text.left(n);
            const QString tail = text.right(m);
            if (drawsAsWhole(head + ellipsis + tail)) {
                found = !drawsAsWhole(head + tail);
                break;
            }
        }
    }
    setText(text);
    return found;
}

} // namespace HostileTexts
