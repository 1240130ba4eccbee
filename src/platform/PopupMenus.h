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

// The widest a caption shows, in average characters of the menu's font. A
// caption may hold outside text of any length (a category's name from the
// settings file, a sound's name); one wider than this ends with "…", as a
// name too wide for its place does, rather than making the menu as wide as
// the screen. 48 leave room for every caption the program makes whole, the
// longest being "Paste " and two 16-character names joined by "..." (41
// characters), and keep a menu within about a third of a 1024-px screen.
inline constexpr int WidestCaption = 48;

struct Item
{
    // Shown as written: an "&" is shown as itself, not as a mnemonic. A
    // caption "-" makes a separator line. A caption wider than WidestCaption
    // ends with "…"; callers show outside text in it by the name rule
    // (RecordNames::shown) first.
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
