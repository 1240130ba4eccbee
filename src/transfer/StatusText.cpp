#include "StatusText.h"

#include <algorithm>

StatusText::StatusText(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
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
    fit();
}

void StatusText::setText(const QString &text)
{
    QLabel::setText(text);
    fit();
}

void StatusText::fit()
{
    if (!m_laidOut)
        return;
    const int extra = std::max(0, heightForWidth(width()) - m_lineHeight);
    resize(width(), m_lineHeight + extra);
    for (const Below &below : m_below) {
        if (below.widget)
            below.widget->move(below.widget->x(), below.top + extra);
    }
    if (QWidget *window = parentWidget())
        window->setFixedHeight(m_windowHeight + extra);
}
