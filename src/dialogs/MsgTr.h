#pragma once

// A small floating window with one line of text that tells the user that
// sounds are being sent to the synth. Its users set the text of Stat, show it
// and close it; closing destroys it.

#include <QWidget>

class QLabel;

class MsgTr : public QWidget
{
    Q_OBJECT
public:
    // Creates and shows the window on first use; afterwards returns it.
    static MsgTr *accessor();
    // The window now open, or null.
    static MsgTr *current();

    QLabel *Stat = nullptr;

private:
    explicit MsgTr(QWidget *parent);
};
