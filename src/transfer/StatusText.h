#pragma once

// The status line of the bulk Receive and Transmit windows and of the OS
// update. It wraps its text at its width, and when the text needs more lines
// than the line it was laid out with, it makes room: the label grows
// downwards, the controls below it move down and the window grows by as
// much. A shorter text brings the designed layout back. setText hides
// QLabel's, so that every text the window shows through this pointer is
// fitted.
//
// A text may carry outside words (a port's name, the MIDI service's own
// words): it is laid out as a message box lays out its text
// (platform/PlainMessages.h). A word too long for the line breaks where the
// line ends, and the window never grows past the free area of its screen; a
// text that would make it taller is cut, ending with "...".
//
// A transfer counts its items on this line far more often than a screen shows
// pictures: setPacedText shows such a text at most once a frame (see
// FramePace), the last one always; setText shows its text at once, in
// place of any that waits. text() is the last text set, shown or waiting.
//
//   Stat = new StatusText(this);
//   Stat->setGeometry(16, 46, 390, 20);
//   ...                       // the controls below it
//   Stat->keepLayout();       // once the window's controls stand

#include <QLabel>
#include <QList>
#include <QPointer>

class FramePace;

class StatusText : public QLabel
{
    Q_OBJECT
public:
    explicit StatusText(QWidget *parent);

    // Takes the window's layout as designed: this label's height, the window's
    // height and the controls below the label.
    void keepLayout();
    void setText(const QString &text);
    void setPacedText(const QString &text);
    QString text() const;

private:
    void fit();
    void showWaiting();

    struct Below
    {
        QPointer<QWidget> widget;
        int top;
    };
    QList<Below> m_below;
    int m_lineHeight = 0;
    int m_windowHeight = 0;
    // What a text of one line needs beyond the designed line.
    int m_oneLineExtra = 0;
    bool m_laidOut = false;
    FramePace *m_pace;
    QString m_waiting;
    // The text shown, as it was set (the label holds it laid out).
    QString m_shown;
};
