#pragma once

#include <QMainWindow>

// Stands in for the editor window until the editor is built: an empty window
// titled "Rodev" with a File menu: "Program Banks" (Ctrl+B) shows the bank
// browser, Quit (Ctrl+Q) goes to the application's quit command. Closing it quits the application, as closing
// the editor window does.
class StartWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit StartWindow(QWidget *parent = nullptr);
};
