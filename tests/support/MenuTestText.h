#pragma once

// Texts that tests compare: a pop-up menu's items, and the command router's
// windows by name.

#include "app/Access_Module.h"
#include "platform/PopupMenus.h"

#include <QStringList>

#include <iterator>

namespace TestMenus {

// Each item as "caption|tag", a disabled one followed by " (off)".
inline QStringList shown(const QList<PopupMenus::Item> &items)
{
    QStringList lines;
    for (const PopupMenus::Item &item : items)
        lines << item.caption + QLatin1Char('|') + item.tag + (item.enabled ? QString() : QStringLiteral(" (off)"));
    return lines;
}

inline const char *windowName(Access_Module::Window window)
{
    static const char *const names[] = {"M_REC",   "M_TRN",  "MBANK",  "CBANK", "MIDI_IO", "SndMut",  "VPiano",  "Morpher",
                                        "SNAP_P",  "SNAP_C", "Glb",    "PhanPrg", "PhanCmb", "writeCmb", "writesnd"};
    static_assert(std::size(names) == Access_Module::WindowCount);
    return names[static_cast<int>(window)];
}

} // namespace TestMenus
