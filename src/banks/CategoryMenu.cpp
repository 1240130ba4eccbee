/*
 * Lets the user pick one of 24 categories from a pop-up menu and applies the choice to the target
 * a short tag names: an open dialog, the sound being edited or a stored bank slot. PopMenu and
 * CategoryPop both go through choose, which asks the installed chooser if there is one and
 * otherwise shows a real menu. Either answer is reduced to a valid list index or -1, so callers
 * only test for a negative value.
 */
#include "CategoryMenu.h"

#include "WriteDialogs.h"

#include "core/BankBrowserViews.h"
#include "core/ParameterRoads.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace Program_Module {

namespace {

MenuChooser &chooser()
{
    // Created on first use and empty until setMenuChooser fills it; while it is empty, choose
    // falls back to the real menu.
    static MenuChooser current;
    return current;
}

// Shows a real menu; each item carries its list index, separators none.
// The texts are shown as they are: an "&" (as in a category "R&B") is no
// mnemonic.
int showMenu(const QStringList &items, QPoint at)
{
    QMenu menu;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i) == QLatin1String("-")) {
            menu.addSeparator();
        } else {
            QString caption = items.at(i);
            // Doubling turns "R&B" into "R&&B", which Qt draws as "R&B". The index travels as item
            // data, so the altered caption never reaches the caller.
            menu.addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")))->setData(i);
        }
    }
    QAction *chosen = menu.exec(at);
    if (!chosen || chosen->isSeparator() || !chosen->data().isValid())
        return -1;
    return chosen->data().toInt();
}

int choose(const QStringList &items, QPoint at)
{
    const int index = chooser() ? chooser()(items, at) : showMenu(items, at);
    // An installed chooser may answer with any number, so the range and the separator test are
    // applied here to both sources.
    if (index < 0 || index >= items.size() || items.at(index) == QLatin1String("-"))
        return -1;
    return index;
}

} // namespace

void setMenuChooser(MenuChooser value)
{
    chooser() = std::move(value);
}

int PopMenu(const QStringList &items, int x, int y)
{
    return choose(items, QPoint(x, y));
}

void CategoryPop(const QString &tag, int bank, int slot)
{
    QStringList names;
    for (int i = 0; i < 24; ++i)
        names << PRG_Lib_Module::CatLabel[static_cast<size_t>(i)];
    const int cat = choose(names, QCursor::pos());
    if (cat < 0)
        return;
    const QString caption = names.at(cat);
    const QString keep = QStringLiteral("*"); // an LCD text that stays as it is
    using namespace Declaration_Module;
    if (tag == QLatin1String("RN")) {
        Views::notify<RenameCategoryView>([&](RenameCategoryView &dialog) { dialog.setCategory(cat, caption); });
    } else if (tag == QLatin1String("WR")) {
        if (writesnd *dialog = writesnd::current())
            dialog->setCategory(cat);
    } else if (tag == QLatin1String("WC")) {
        if (writeCmb *dialog = writeCmb::current())
            dialog->setCategory(cat);
    } else if (tag == QLatin1String("ED")) {
        if (const ProgramRef program = currentPartProgram()) {
            program->SetCat(cat);
            PRG_Parameter(CUR_CHANNEL, Rodev_program::CategoryOffset, cat);
        }
    } else if (tag == QLatin1String("CD")) {
        if (T4_CMBE) {
            T4_CMBE->SetCat(cat);
            PRG_Parameter(CUR_CHANNEL, 0x275, cat);
        }
    } else if (tag == QLatin1String("BN")) {
        // Only the tags BN and CN use bank and slot; both are checked before they index the store,
        // and an empty slot ends the command unchanged.
        if (bank < 0 || bank >= ProgramBanks || slot < 0 || slot >= BankSlots)
            return;
        const ProgramRef program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
        if (!program)
            return;
        program->SetCat(cat);
        ZZZZZ::Send_Write_Program(*program, bank, slot);
        // The LCD names the current program: its category follows.
        if (bank == Cur_SBn && slot == Cur_SPr)
            Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { lcd.LCD_P_Set_Names(keep, "*", caption); });
    } else if (tag == QLatin1String("CN")) {
        // Combos are accepted in bank 0 only, the one bank this branch indexes.
        if (bank != 0 || slot < 0 || slot >= BankSlots)
            return;
        const ComboRef combo = TRT_COMB[0][static_cast<size_t>(slot)];
        if (!combo)
            return;
        combo->SetCat(cat);
        ZZZZZ::Send_Write_Combo(*combo, bank, slot);
        if (bank == Cur_CBn && slot == Cur_CPr)
            Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { lcd.LCD_C_Set_Names(keep, "*", caption); });
    }
}

} // namespace Program_Module
