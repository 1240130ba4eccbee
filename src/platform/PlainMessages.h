#pragma once

// Message boxes whose text may carry outside input: file names, what a note
// of an earlier run says, sound names, port names. The text is shown as it
// is, never taken for markup (a file named "<b>Mine.t4l" shows those
// characters), and only as much of it as a box lays out at once: a longer
// text is cut and ends with "...".

#include <QMessageBox>
#include <QString>

namespace PlainMessages {

inline constexpr int MostCharacters = 2000;
inline constexpr int MostLines = 40;

// The text as a box shows it: at most MostLines lines and MostCharacters
// characters.
QString shownText(const QString &text);

// Gives the box the text, shown plain and cut as above.
void setText(QMessageBox &box, const QString &text);

// A modal box with the icon, the buttons and the text shown plain; gives the
// button pressed (the escape button's, or NoButton, when it was closed).
QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace PlainMessages
