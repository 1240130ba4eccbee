#pragma once

// Pop-up menus made in code: built anew from the state of the moment, shown
// at a point of the screen (under a button or at the mouse), answered, and
// dropped. Each item carries a caption and a tag; the caller recognises the
// choice by the item, never by its caption.
//
//   const QList<PopupMenus::Item> items{{"Copy", "C"}, {"-"}, {"Paste", "P"}};
//   const int chosen = PopupMenus::pop(items, PopupMenus::mousePosition());
//   if (chosen >= 0) act(items[chosen].tag);

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace PopupMenus {

struct Item
{
    // Shown as written: an "&" is shown as itself, not as a mnemonic. A
    // caption "-" makes a separator line.
    QString caption;
    QString tag;
    // A disabled item is shown greyed and cannot be chosen.
    bool enabled = true;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// Shows the items with the menu's top-left corner at `at` (screen
// coordinates) and waits for the user. Returns the index of the chosen item,
// or -1 when the menu was dismissed (a separator or a disabled item is never
// an answer).
int pop(const QList<Item> &items, QPoint at);

// The mouse position in screen coordinates.
QPoint mousePosition();

// Answers the menus instead of a user (tests): gets the items and the point
// and returns an index, -1 for a dismissed menu. An empty function brings the
// real menus back.
using Chooser = std::function<int(const QList<Item> &items, QPoint at)>;
void setChooser(Chooser chooser);

} // namespace PopupMenus
