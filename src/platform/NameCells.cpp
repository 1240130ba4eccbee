/*
 * Draws outside text on one line, cut to the room it has. Both widgets call fitted() while
 * painting, so their own text stays whole; for list cells, oneLine() only sets options and leaves
 * the cutting to the style.
 */
#include "NameCells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStylePainter>

namespace NameCells {

QString fitted(const QFontMetrics &metrics, const QString &text, int width, Qt::TextElideMode cut)
{
    return metrics.elidedText(text, cut, width);
}

void oneLine(QStyleOptionViewItem &cell, Qt::TextElideMode cut)
{
    // With wrapping on, the style could break a long text over several lines instead of cutting
    // it.
    cell.features &= ~QStyleOptionViewItem::WrapText;
    cell.textElideMode = cut;
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect place = contentsRect();
    style()->drawItemText(&painter, place, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), fitted(fontMetrics(), text(), place.width(), cut_), foregroundRole());
}

void Choice::paintEvent(QPaintEvent *)
{
    // As the box draws itself, with the choice's text fitted to its field
    // (which the style draws one pixel in from either side).
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox box;
    initStyleOption(&box);
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    // Shortens the text in this local option only; a field 100 pixels wide leaves it 98.
    box.currentText = fitted(fontMetrics(), box.currentText, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
}

} // namespace NameCells
