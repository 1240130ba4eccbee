#pragma once

// The small pop-up that shows a change of the computer keyboard's octave or
// velocity: 275 x 20 pixels, no title, centred on the screen, closing itself
// one second after the last change. It floats above the windows without
// taking the keyboard from the window the user plays in; when the user does
// bring it to the front, the keys typed there keep playing notes.

#include <QWidget>

class QLabel;
class QTimer;

class StatWin : public QWidget
{
    Q_OBJECT
public:
    // The pop-up shown now, or a new one, shown.
    static StatWin *accessor();
    // The pop-up shown now, or null.
    static StatWin *current();
    // Registers the pop-up with the computer-keyboard notes.
    static void install();

    QLabel *Stat = nullptr;
    QTimer *Timer1 = nullptr;

    // Shows the text and starts the second again.
    void showStatus(const QString &text);

    ~StatWin() override;

private:
    StatWin();
};
