#pragma once

// The value menus of the parameter controls: built anew at every click from
// the value captions (Module_ValCaps::PARAM_LAB), popped up, and read back as
// the chosen value. A menu is a tree of items: leaves carry the value they
// stand for (their tag); submenu headers carry none.

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

class QMenu;

struct ValueMenuItem
{
    QString text;
    std::optional<int> tag;              // a leaf's value; empty for the root and submenu headers
    std::vector<ValueMenuItem> children; // a submenu's (or the root's) items, in menu order

    static ValueMenuItem leaf(const QString &text, int value) { return {text, value, {}}; }
    static ValueMenuItem submenu(const QString &text) { return {text, std::nullopt, {}}; }

    // Every leaf's value below this item, in menu order (submenus depth first).
    std::vector<int> leafTags() const;
    // The first leaf below this item with that value, or null.
    const ValueMenuItem *findLeaf(int value) const;
    // The submenu directly below this item with that text, or null.
    const ValueMenuItem *findSubmenu(const QString &text) const;
};

namespace ValueMenus {

// The flat value list of caption kind `kind`: for each value 0 to 50 whose
// caption is not empty, a leaf "<value>  <caption>" (two blanks between).
ValueMenuItem flatList(int kind);

// The modulation destinations 0-47 (captions of kind 40, the caption alone),
// with "OSC", "LFO" and "ENVELOPE" submenus; kinds 78 and 80 (the
// destinations of sequences 2 and 4) end with their value 48.
ValueMenuItem destinations(int kind);

// The knob-assign destinations (captions of kind 105, the caption alone,
// every value of a group also when its caption is empty), in thirteen
// submenus from "OSC" to "NAME CHAR" and fifteen leaves at the root. The
// values 111-119 name no parameter and are left out; "NAME CHAR" ends with
// the last name character, 199.
ValueMenuItem assignments();

// A caption as menu text: an '&' is doubled, so that it shows as itself and
// not as a keyboard mnemonic.
QString menuText(const QString &caption);

// Fills the Qt menu from the item's children; each leaf's action carries its
// value as data.
void fill(QMenu &menu, const ValueMenuItem &root);

// Pops the menu up at the screen point and waits; the chosen value, or
// nothing when the menu was dismissed. The menu belongs to no window, so
// that a window closed meanwhile cannot take it along.
std::optional<int> exec(const ValueMenuItem &root, QPoint screenTopLeft);

} // namespace ValueMenus
