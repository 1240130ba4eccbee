/*
 * Builds the row menu for programs and combos from one pair of templates, and turns the chosen
 * item into a list action. What differs between the two kinds sits in two structs of static
 * members, which the templates take as their Side. An item's tag, not its position or text,
 * decides the action, so items can be reordered or reworded without touching the dispatch. The row
 * acted on comes from the shared menu variables, not from an argument.
 */
#include "ListMenus.h"

#include "core/Clipboards.h"
#include "core/RecordNames.h"
#include "core/SoundPlaces.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/ListActions.h"

namespace ModPop {

namespace {

// What the templates need to know about programs. ComboSide must offer the same member names,
// since menuFor and popUp use them through Side.
struct ProgramSide
{
    static constexpr const char *pasteEmpty = "Paste Program";
    static constexpr const char *load = "Load Program";
    static QByteArray clipboardName()
    {
        // The entry is null when the clipboard holds no program, and the name is then empty.
        const ProgramRef entry = clipboardProgram();
        return entry ? entry->Name() : QByteArray();
    }
    static bool clipboardFilled() { return clipboardProgram() != nullptr; }
    static void startNewClipboard() { Declaration_Module::COPY_PROG_COUNT = 0; }
    static void act(int action, int bank, int slot) { ProgramListMenu(action, bank, slot); }
};

struct ComboSide
{
    static constexpr const char *pasteEmpty = "Paste Combo";
    static constexpr const char *load = "Load Combo";
    static QByteArray clipboardName()
    {
        const ComboRef entry = clipboardCombo();
        return entry ? entry->Name() : QByteArray();
    }
    static bool clipboardFilled() { return clipboardCombo() != nullptr; }
    static void startNewClipboard() { Declaration_Module::COPY_CMB_COUNT = 0; }
    static void act(int action, int bank, int slot) { ComboListMenu(action, bank, slot); }
};

QString trimmedName(const QByteArray &name)
{
    return RecordNames::shown(name).trimmed();
}

template <typename Side>
QList<PopupMenus::Item> menuFor(const QByteArray &name)
{
    // The stored name is turned into display text and trimmed, so padding does not show in the
    // item texts.
    const QString shown = trimmedName(name);
    // Rename needs a registered dialog view; without one its item gets false as its third value.
    const bool renameThere = Views::registered<RenameDialogView>() != nullptr;
    // The paste item has two forms. With a filled clipboard it names the entry and carries the tag
    // P; with an empty one it has an empty tag, which matches no branch in popUp, so choosing it
    // runs nothing.
    return {
        {QStringLiteral("Copy ") + shown, QStringLiteral("C")},
        Side::clipboardFilled()
            ? PopupMenus::Item{QStringLiteral("Paste ") + trimmedName(Side::clipboardName()), QStringLiteral("P")}
            : PopupMenus::Item{QLatin1String(Side::pasteEmpty), QString()},
        {QStringLiteral("Rename ") + shown, QStringLiteral("R"), renameThere},
        {QStringLiteral("-"), QString()},
        {QStringLiteral("Save ") + shown, QStringLiteral("S")},
        {QLatin1String(Side::load), QStringLiteral("L")},
        {QStringLiteral("-"), QString()},
        {QStringLiteral("Initialize"), QStringLiteral("I")},
    };
}

template <typename Side>
void popUp(const QByteArray &name)
{
    const QList<PopupMenus::Item> items = menuFor<Side>(name);
    // The result is an index into items, so the tag must be looked up in this same list. A
    // negative result means nothing was chosen.
    const int chosen = PopupMenus::pop(items, PopupMenus::mousePosition());
    if (chosen < 0)
        return;
    const QString tag = items.at(chosen).tag;
    // Read only after the menu has closed, so the two variables must still hold the clicked row by
    // then.
    const int bank = Declaration_Module::MenuBankNo;
    const int slot = Declaration_Module::MenuProgNo;
    using namespace ListAction;
    if (tag == QLatin1String("C")) {
        // The count goes back to 0 before the action runs, so the copy does not start from a count
        // left by an earlier one.
        Side::startNewClipboard();
        Side::act(Copy, bank, slot);
    } else if (tag == QLatin1String("P")) {
        Side::act(Paste, bank, slot);
    } else if (tag == QLatin1String("I")) {
        Side::act(InitializeSlot, bank, slot);
    } else if (tag == QLatin1String("R")) {
        Side::act(Rename, bank, slot);
    } else if (tag == QLatin1String("S")) {
        Side::act(Save, bank, slot);
    } else if (tag == QLatin1String("L")) {
        Side::act(Load, bank, slot);
    }
}

} // namespace

QList<PopupMenus::Item> programListMenu(const QByteArray &name)
{
    return menuFor<ProgramSide>(name);
}

QList<PopupMenus::Item> comboListMenu(const QByteArray &name)
{
    return menuFor<ComboSide>(name);
}

void SetQMQCMenuP(const QByteArray &name)
{
    popUp<ProgramSide>(name);
}

void SetQMQCMenuC(const QByteArray &name)
{
    popUp<ComboSide>(name);
}

} // namespace ModPop
