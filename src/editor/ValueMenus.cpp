/*
 * Builds the value menus as trees of ValueMenuItem, turns a tree into a Qt menu and reads the
 * choice back. The builders take their captions from Module_ValCaps::PARAM_LAB and append leaves
 * and submenus through two small helpers, so the order of the calls is the order on screen. fill
 * copies a tree into a QMenu, with each leaf's value riding along as action data, and exec shows
 * that menu and returns the data of the chosen action. Nothing is kept between calls.
 */
#include "ValueMenus.h"

#include "core/ValueCaptions.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>
#include <utility>

// Each child's own value goes in before the values below it, so the result follows the menu and
// not the numbers: destinations(40) starts 0, 1 to 8, 45, 46, 9.
std::vector<int> ValueMenuItem::leafTags() const
{
    std::vector<int> tags;
    for (const ValueMenuItem &child : children) {
        if (child.tag)
            tags.push_back(*child.tag);
        const std::vector<int> below = child.leafTags();
        tags.insert(tags.end(), below.begin(), below.end());
    }
    return tags;
}

// An empty tag never equals an int, so submenu headers fail the test by themselves and are only
// searched below. The pointer leads into this tree and lasts only as long as the tree stays
// unchanged.
const ValueMenuItem *ValueMenuItem::findLeaf(int value) const
{
    for (const ValueMenuItem &child : children) {
        if (child.tag == value)
            return &child;
        if (const ValueMenuItem *below = child.findLeaf(value))
            return below;
    }
    return nullptr;
}

// Only direct children count, and a leaf with the same text is passed over. The text must match
// exactly, including the trailing blank of "SEQUENCER MOD/CNTR ".
const ValueMenuItem *ValueMenuItem::findSubmenu(const QString &text) const
{
    for (const ValueMenuItem &child : children)
        if (!child.tag && child.text == text)
            return &child;
    return nullptr;
}

namespace ValueMenus {

namespace {

constexpr int HighestListedValue = 50;
constexpr int DestinationKind = 40;
constexpr int AssignKind = 105;
constexpr int SlewDestination = 48;

// Both ends are included, so {15, 15} stands for the single value 15.
struct Range
{
    int first;
    int last;
};

void addLeaves(ValueMenuItem &parent, int kind, std::initializer_list<Range> ranges)
{
    for (const Range &range : ranges)
        for (int v = range.first; v <= range.last; ++v)
            parent.children.push_back(ValueMenuItem::leaf(Module_ValCaps::PARAM_LAB(kind, v), v));
}

void addSubmenu(ValueMenuItem &parent, const char *text, int kind, std::initializer_list<Range> ranges)
{
    ValueMenuItem submenu = ValueMenuItem::submenu(QString::fromLatin1(text));
    addLeaves(submenu, kind, ranges);
    parent.children.push_back(std::move(submenu));
}

} // namespace

ValueMenuItem flatList(int kind)
{
    ValueMenuItem root;
    for (int v = 0; v <= HighestListedValue; ++v) {
        const QString caption = Module_ValCaps::PARAM_LAB(kind, v);
        // A skipped value leaves no gap in the menu, so a row's position does not tell its value;
        // the tag does.
        if (!caption.isEmpty())
            root.children.push_back(ValueMenuItem::leaf(QString::number(v) + QStringLiteral("  ") + caption, v));
    }
    return root;
}

ValueMenuItem destinations(int kind)
{
    ValueMenuItem root;
    // The ranges below cover 0 to 47 once each. 45 and 46 sit under "OSC" and 47 at the root, out
    // of numeric order, so a changed range must be balanced against the others.
    addLeaves(root, DestinationKind, {{0, 0}});
    addSubmenu(root, "OSC", DestinationKind, {{1, 8}, {45, 46}});
    addLeaves(root, DestinationKind, {{9, 13}});
    addSubmenu(root, "LFO", DestinationKind, {{14, 23}});
    addSubmenu(root, "ENVELOPE", DestinationKind, {{24, 39}});
    addLeaves(root, DestinationKind, {{40, 44}, {47, 47}});
    // The caption of 48 is read from the sequence's own kind, while all the other leaves here use
    // kind 40.
    if (kind == 78 || kind == 80)
        addLeaves(root, kind, {{SlewDestination, SlewDestination}});
    return root;
}

ValueMenuItem assignments()
{
    ValueMenuItem root;
    addSubmenu(root, "OSC", AssignKind, {{0, 14}, {16, 16}});
    addSubmenu(root, "LOWPASS FILTER", AssignKind, {{20, 31}});
    addSubmenu(root, "VCA", AssignKind, {{32, 39}});
    addSubmenu(root, "LFO", AssignKind, {{42, 61}});
    addSubmenu(root, "ENVELOPE 3", AssignKind, {{62, 70}});
    // 15 is cut out of the "OSC" ranges above and listed here, which keeps each value in the tree
    // just once.
    addLeaves(root, AssignKind, {{15, 15}, {17, 19}, {40, 41}});
    addSubmenu(root, "MODULATION", AssignKind, {{71, 84}});
    addSubmenu(root, "CONTROLS", AssignKind, {{85, 95}});
    addLeaves(root, AssignKind, {{96, 104}});
    addSubmenu(root, "SEQUENCER MOD/CNTR ", AssignKind, {{105, 110}});
    addSubmenu(root, "SEQ 1 STEPS", AssignKind, {{120, 135}});
    addSubmenu(root, "SEQ 2 STEPS", AssignKind, {{136, 151}});
    addSubmenu(root, "SEQ 3 STEPS", AssignKind, {{152, 167}});
    addSubmenu(root, "SEQ 4 STEPS", AssignKind, {{168, 183}});
    addSubmenu(root, "NAME CHAR", AssignKind, {{184, 199}});
    return root;
}

QString menuText(const QString &caption)
{
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

void fill(QMenu &menu, const ValueMenuItem &root)
{
    for (const ValueMenuItem &item : root.children) {
        if (item.tag) {
            QAction *action = menu.addAction(menuText(item.text));
            action->setData(*item.tag);
        } else {
            QMenu *submenu = menu.addMenu(menuText(item.text));
            // The submenu belongs to the menu it was added to, so the whole Qt tree goes when the
            // outermost menu does.
            fill(*submenu, item);
        }
    }
}

std::optional<int> exec(const ValueMenuItem &root, QPoint screenTopLeft)
{
    QMenu menu;
    fill(menu, root);
    // The chosen action belongs to the local menu, so its value has to be read before this
    // function returns.
    const QAction *chosen = menu.exec(screenTopLeft);
    if (!chosen || !chosen->data().isValid())
        return std::nullopt;
    return chosen->data().toInt();
}

} // namespace ValueMenus
