#pragma once

// "Control Property": a small read-only window listing the layout properties
// of the parameter control last clicked with the contextual click (twelve
// rows of a label and a value). One window at a time, made on first use;
// closing it discards it, and the next click makes a fresh one.

#include "ControlViews.h"

#include <QWidget>

class QTableWidget;

class KVRprop : public QWidget
{
    Q_OBJECT
public:
    // The one window, made on first use.
    static KVRprop *accessor();
    // The window if it exists, else null.
    static KVRprop *existing();
    // Makes the controls' contextual clicks fill and show the window (made
    // on first use). Called once the editor's panels exist.
    static void install();

    QTableWidget *LB = nullptr;

    // Replaces the list with the rows and shows the window in front.
    void showProperties(const QList<std::pair<QString, QString>> &rows);

private:
    KVRprop();
    void fitColumns();
};
