#pragma once

// Message boxes whose text may carry outside input: file names, what a note
// of an earlier run says, sound names, port names. The text is shown as it
// is, never taken for markup (a file named "<b>Mine.t4l" shows those
// characters), and only as much of it as a box lays out at once: a longer
// text is cut and ends with "...".
//
// Every line break that a text can hold (LF, CR, CR LF, NEL, VT, FF, and the
// line and paragraph separators U+2028 and U+2029) is one line break here,
// and counts as one line. A word too long for a line (a path, a name without
// blanks) breaks where the line ends. A box never grows past the free area
// of its screen: a text that would make it taller is cut at the last line
// that fits.

#include <QFont>
#include <QMessageBox>
#include <QString>

#include <functional>

namespace PlainMessages {

inline constexpr int MostCharacters = 2000;
inline constexpr int MostLines = 40;
// A run of characters without a blank where a line may break (a no-break
// space joins a run) that is wider than this (in pixels, in the box's font)
// may break after any of its characters: it may be too long for a line of
// the narrowest box.
inline constexpr int NarrowestLine = 300;
// Room kept above a box on its screen for the window manager's frame.
inline constexpr int FrameRoom = 48;

// The text as a box shows it: each line break as one LF, at most MostLines
// lines and MostCharacters characters, "..." where it was cut.
QString shownText(const QString &text);

// shownText with the places where a word too long for a line may break
// marked (U+200B, which draws nothing): what a box's label is given.
QString laidOutText(const QString &text, const QFont &font);

// The longest start of a laid-out text for which `fits` holds, ending with
// "..." where it was cut (just "..." when no start fits).
QString cutToFit(const QString &laidOut, const std::function<bool(const QString &)> &fits);

// The greatest height a box's window may have on the screen it is on.
int mostBoxHeight(const QWidget *box);

// A message box with its text shown plain and cut as above.
class Box : public QMessageBox
{
public:
    Box(Icon icon, const QString &title, const QString &text, StandardButtons buttons = NoButton,
        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Cuts the text where the box would be taller than its screen allows.
    void fitScreen();
    QString laidOut_;
};

// A modal box with the icon, the buttons and the text shown plain; gives the
// button pressed (the escape button's, or NoButton, when it was closed).
QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace PlainMessages
