/*
 * Builds the category menu afresh on each call, pairing every label with its index, and hands back
 * the popup's result.
 */
#include "CategoryChoice.h"

#include "core/RecordNames.h"
#include "core/Stores.h"
#include "platform/PopupMenus.h"

namespace ModPop {

int SetCategory()
{
    QList<PopupMenus::Item> items;
    for (int i = 0; i < 24; ++i)
        items.append({RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(i)]), QString::number(i)});
    return PopupMenus::pop(items, PopupMenus::mousePosition());
}

} // namespace ModPop
