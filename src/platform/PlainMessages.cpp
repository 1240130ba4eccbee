#include "PlainMessages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTextBoundaryFinder>

namespace PlainMessages {

namespace {

constexpr QChar BreakHere(0x200B); // zero width space: a line may break here
const QString Cut = QStringLiteral("...");

// Every line break a text can hold as one LF.
QString withOneLineBreak(const QString &text)
{
    QString unified;
    unified.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            unified += QLatin1Char('\n');
            break;
        case 0x0B:   // vertical tab
        case 0x0C:   // form feed
        case 0x85:   // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            unified += QLatin1Char('\n');
            break;
        default:
            unified += text.at(i);
        }
    }
    return unified;
}

// A run without blanks, with a break allowed after each of its characters
// (never inside a character made of several code points).
QString breakable(QStringView run)
{
    QString marked;
    marked.reserve(run.size() * 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run.data(), run.size());
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (start > 0)
            marked += BreakHere;
        marked += run.mid(start, end - start);
        start = end;
    }
    return marked;
}

// True for a blank where a line may break: the no-break spaces join what
// stands on either side of them into one word.
bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case 0x00A0: // no-break space
    case 0x2007: // figure space
    case 0x202F: // narrow no-break space
        return false;
    default:
        return c.isSpace();
    }
}

} // namespace

QString shownText(const QString &whole)
{
    const QString text = withOneLineBreak(whole);
    qsizetype end = qMin(text.size(), qsizetype(MostCharacters));
    qsizetype lineEnd = -1;
    for (int line = 0; line < MostLines; ++line) {
        lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1);
        if (lineEnd < 0 || lineEnd >= end)
            break;
        if (line + 1 == MostLines)
            end = lineEnd;
    }
    if (end == text.size())
        return text;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + Cut;
}

QString laidOutText(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const QString shown = shownText(text);
    QString laidOut;
    laidOut.reserve(shown.size());
    qsizetype i = 0;
    while (i < shown.size()) {
        qsizetype end = i;
        while (end < shown.size() && !breaksLine(shown.at(end)))
            ++end;
        if (end == i) {
            laidOut += shown.at(i++);
            continue;
        }
        const QStringView run = QStringView(shown).mid(i, end - i);
        if (metrics.horizontalAdvance(run.toString()) > NarrowestLine)
            laidOut += breakable(run);
        else
            laidOut += run;
        i = end;
    }
    return laidOut;
}

QString cutToFit(const QString &laidOut, const std::function<bool(const QString &)> &fits)
{
    if (fits(laidOut))
        return laidOut;
    const auto cutAt = [&laidOut](qsizetype n) {
        if (n > 0 && laidOut.at(n - 1).isHighSurrogate())
            --n;
        while (n > 0 && (laidOut.at(n - 1) == BreakHere || laidOut.at(n - 1).isSpace()))
            --n;
        return laidOut.left(n) + Cut;
    };
    // The longest start that fits: a longer start never needs fewer lines.
    qsizetype fitting = 0;
    qsizetype tooLong = laidOut.size();
    while (tooLong - fitting > 1) {
        const qsizetype middle = fitting + (tooLong - fitting) / 2;
        if (fits(cutAt(middle)))
            fitting = middle;
        else
            tooLong = middle;
    }
    return cutAt(fitting);
}

int mostBoxHeight(const QWidget *box)
{
    const QScreen *screen = box->screen();
    return screen ? screen->availableGeometry().height() - FrameRoom : QWIDGETSIZE_MAX;
}

Box::Box(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, QString(), buttons, parent)
{
    const auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    laidOut_ = laidOutText(text, label ? label->font() : font());
    setTextFormat(Qt::PlainText);
    setText(laidOut_);
}

void Box::showEvent(QShowEvent *event)
{
    // The box has its size for the text now, before it goes on the screen.
    QMessageBox::showEvent(event);
    fitScreen();
}

void Box::fitScreen()
{
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const int most = mostBoxHeight(this);
    // A shorter text can change the box's width, and its lines with it.
    for (int tries = 0; label && height() > most && tries < 3; ++tries) {
        const int room = label->height() - (height() - most);
        const int width = label->width();
        const QString fitting = cutToFit(laidOut_, [label, room, width](const QString &text) {
            label->setText(text);
            return label->heightForWidth(width) <= room;
        });
        setText(fitting);
    }
}

QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    Box box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace PlainMessages
