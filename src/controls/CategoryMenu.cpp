/*
 * Shows pop-up menus through PopupMenus and passes a chosen category on. CategoryPop waits for the
 * choice first and only then looks up the target its tag names, so a dialog or edit buffer that is
 * absent by that time simply drops the choice.
 */
#include "CategoryMenu.h"

#include "core/ParameterRoads.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/CategoryChoice.h"
#include "dialogs/renwin.h"
#include "platform/PopupMenus.h"

namespace Program_Module {

void setMenuChooser(MenuChooser value)
{
    // An empty function is passed on as empty: wrapped in the lambda below it would look like a
    // real chooser, and calling it would throw.
    if (!value) {
        PopupMenus::setChooser({});
        return;
    }
    PopupMenus::setChooser([value](const QList<PopupMenus::Item> &items, QPoint at) {
        QStringList captions;
        for (const PopupMenus::Item &item : items)
            captions << item.caption;
        return value(captions, at);
    });
}

int PopMenu(const QStringList &items, int x, int y)
{
    QList<PopupMenus::Item> menu;
    for (const QString &caption : items)
        menu.append({caption, {}});
    return PopupMenus::pop(menu, QPoint(x, y));
}

void CategoryPop(const QString &tag, int bank, int slot)
{
    const int cat = ModPop::SetCategory();
    if (cat < 0)
        return;
    using namespace Declaration_Module;
    if (tag == QLatin1String("RN")) {
        if (renwin *dialog = renwin::current())
            dialog->setCategory(cat);
    } else if (tag == QLatin1String("WR") || tag == QLatin1String("WC")) {
        // Both write dialogs may be registered at once, so the tag comparison picks the one that
        // asked.
        Views::notify<WriteDialogCategoryView>([&](WriteDialogCategoryView &dialog) {
            if (dialog.categoryTag() == tag)
                dialog.setCategory(cat);
        });
    } else if (tag == QLatin1String("ED")) {
        if (const ProgramRef program = currentPartProgram()) {
            // The record is changed first, then the same value goes out as a parameter of the
            // current channel.
            program->SetCat(cat);
            PRG_Parameter(CUR_CHANNEL, Rodev_program::CategoryOffset, cat);
        }
    } else if (tag == QLatin1String("CD")) {
        if (T4_CMBE) {
            T4_CMBE->SetCat(cat);
            PRG_Parameter(CUR_CHANNEL, 0x275, cat);
        }
    } else if (tag == QLatin1String("BN")) {
        ZZZZZ::Rename_Program_Slot(bank, slot, std::nullopt, cat);
    } else if (tag == QLatin1String("CN")) {
        ZZZZZ::Rename_Combo_Slot(bank, slot, std::nullopt, cat);
    }
}

} // namespace Program_Module
