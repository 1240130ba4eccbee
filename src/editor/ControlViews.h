#pragma once

// Windows that the parameter controls open, reached through views that those
// windows register when they are made (a Views::Registration). With none
// registered the call does nothing.

#include <QList>
#include <QString>

#include <utility>

// The "Control Property" window: shows the property rows (label, value) of
// the control clicked last, replacing what it showed before.
struct ControlPropertiesView
{
    virtual ~ControlPropertiesView() = default;
    virtual void showProperties(const QList<std::pair<QString, QString>> &rows) = 0;
};

// The keyboard picker: sets `parameter` (a parameter number, layer or voice
// base included) to the key the user picks; the window's top-left corner goes
// to (left, top) on the screen.
struct SplitPointPickerView
{
    virtual ~SplitPointPickerView() = default;
    virtual void ShowMe(int parameter, int left, int top) = 0;
};
