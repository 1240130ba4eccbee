/*
 * Fits a label, the controls below it and its window to the height of the text shown. keepLayout()
 * stores the designed measures, and fit() works from these each time a new text is shown. Both
 * setters put the text in m_waiting; showWaiting() moves it to the label, at once or when the
 * frame pace calls for it.
 */
#include "StatusText.h"

#include "controls/FramePace.h"
#include "platform/PlainMessages.h"

#include <algorithm>

StatusText::StatusText(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    m_pace = new FramePace(this, [this] { showWaiting(); });
}

void StatusText::keepLayout()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    m_lineHeight = height();
    m_windowHeight = window->height();
    m_below.clear();
    const int bottom = y() + height();
    for (QWidget *sibling : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->y() >= bottom)
            m_below.append({sibling, sibling->y()});
    }
    m_laidOut = true;
    // Measures what a one-line text needs beyond the designed height, so that fit() can reuse the
    // number. QLabel's own setText keeps this trial text out of m_shown, from which the real text
    // is put back.
    QLabel::setText(QStringLiteral("X"));
    m_oneLineExtra = std::max(0, heightForWidth(width()) - m_lineHeight);
    QLabel::setText(PlainMessages::laidOutText(m_shown, font()));
    fit();
}

void StatusText::setText(const QString &text)
{
    m_waiting = text;
    showWaiting();
}

void StatusText::setPacedText(const QString &text)
{
    m_waiting = text;
    m_pace->changed();
}

QString StatusText::text() const
{
    return m_pace->waiting() ? m_waiting : m_shown;
}

void StatusText::showWaiting()
{
    m_pace->shown();
    if (m_waiting == m_shown)
        return;
    m_shown = m_waiting;
    QLabel::setText(PlainMessages::laidOutText(m_shown, font()));
    fit();
}

void StatusText::fit()
{
    if (!m_laidOut)
        return;
    // A text of plain characters that fits the line's width needs no more
    // room than one line: that is told without laying the text out.
    const QString shown = QLabel::text();
    const bool oneLine = std::all_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; })
                         && fontMetrics().horizontalAdvance(shown) < contentsRect().width() - 2 * margin() - 2;
    int extra = oneLine ? m_oneLineExtra : std::max(0, heightForWidth(width()) - m_lineHeight);
    QWidget *window = parentWidget();
    if (window && m_windowHeight + extra > PlainMessages::mostBoxHeight(window)) {
        // Cut where the window would be taller than its screen lets it be.
        const int room = PlainMessages::mostBoxHeight(window) - (m_windowHeight - m_lineHeight);
        const QString laidOut = QLabel::text();
        QLabel::setText(PlainMessages::cutToFit(laidOut, [this, room](const QString &text) {
            QLabel::setText(text);
            return heightForWidth(width()) <= room;
        }));
        extra = std::max(0, heightForWidth(width()) - m_lineHeight);
    }
    resize(width(), m_lineHeight + extra);
    // Each place is counted from the stored top, not the current one, so repeated fits do not add
    // up and extra 0 restores the design.
    for (const Below &below : m_below) {
        if (below.widget)
            below.widget->move(below.widget->x(), below.top + extra);
    }
    if (window)
        window->setFixedHeight(m_windowHeight + extra);
}
