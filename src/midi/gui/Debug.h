#pragma once

// The MIDI monitor, a window titled "Debug": one line for every sysex message
// sent ("TRN (n) ...") or received ("REC (n) ...") while the monitor is on
// (Declarations::DebugOn), the bytes in hexadecimal, and under a received
// dump that changed nothing an indented line that says why. The window is made and
// shown by the first line logged; closing it ends the log. The log is
// read-only and only ever appended to; the field's document is the one copy
// of it and keeps the last MaxLines lines. The view follows new lines while
// it shows the last one; scrolled back (Page Up, Home, Ctrl+Home, the bar)
// it stays on the lines being read until End or Ctrl+End.

#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

class Debug : public QMainWindow
{
    Q_OBJECT
public:
    // The window, made and shown when none exists.
    static Debug *accessor();
    // The window now open, or null.
    static Debug *current();
    // Closes the window when it is open (the monitor switched off); makes none.
    static void closeWindow();
    // Makes the MIDI layer's monitor lines reach this window (creating it at
    // the first line). Called once at start-up.
    static void install();

    // Lines kept; the oldest goes when another would pass this.
    static constexpr int MaxLines = 10000;

    // One line: the prefix, the byte count in decimal, ") ", each byte in
    // uppercase hexadecimal without leading zeros followed by a blank, CR LF.
    static QString formatLine(const QString &prefix, const QByteArray &message);

    QPlainTextEdit *Text1 = nullptr;
    QMenuBar *MenuDeb = nullptr;
    QMenu *EditMenu = nullptr;
    QAction *EditClear = nullptr;

    // A received message: "REC (n) ..."; a sent one: "TRN (n) ...".
    void PrintXR(const QByteArray &message);
    void PrintXS(const QByteArray &message);
    // A note on the message received just before, indented under it.
    void PrintNote(const QString &text);
    // The menu item "Clear": empties the log.
    bool _EditClear_Action();

    // The whole log, every line ending in CR LF.
    QString DebStr() const;
    int lineCount() const;

    ~Debug() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Debug();
    void append(const QString &line);
};
