#pragma once

// Pop-up menus that act on the user's choice before they return: a menu of
// texts (PopMenu), and the category menu (CategoryPop), which gives the chosen
// category to the record or dialog that the caller's tag names.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

// The category field of a write dialog, registered by each dialog while it
// lives: the program's "Write Program to Rodev" answers to the tag "WR", the
// combo's "Write Combo to Rodev" to "WC".
struct WriteDialogCategoryView
{
    static constexpr bool severalListeners = true;
    virtual ~WriteDialogCategoryView() = default;
    virtual QString categoryTag() const = 0;
    virtual void setCategory(int category) = 0;
};

namespace Program_Module {

// Shows the texts as a menu at (x, y) ("-" a separator) and returns the list
// index of the chosen text, or -1 when dismissed or a separator was chosen.
int PopMenu(const QStringList &items, int x, int y);

// Shows the 24 category names at the mouse and applies the choice by tag:
// "RN" the rename dialog, "WR"/"WC" the write dialogs, "ED"/"CD" the program
// or combo edit buffer, "BN"/"CN" the bank slot (bank, slot), which is then
// written to the synth. A dismissed menu or another tag changes nothing.
void CategoryPop(const QString &tag, int bank, int slot);

// How a menu is shown and answered: the texts and the position; returns the
// chosen index or -1. Tests replace it; an empty function restores the menu.
using MenuChooser = std::function<int(const QStringList &items, QPoint at)>;
void setMenuChooser(MenuChooser chooser);

} // namespace Program_Module
