#include "PlainMessages.h"

namespace PlainMessages {

QString shownText(const QString &text)
{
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
    return text.left(end) + QStringLiteral("...");
}

void setText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(shownText(text));
}

QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString(), buttons, parent);
    setText(box, text);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace PlainMessages
