#pragma once

// The pop-up menus of the editor toolbar's seven menu buttons MBar 0-6
// ("File", "Edit", "Snap", "Genetics", "View", "Morpher", "MIDI") and the
// actions of their items. Each click builds its menu anew from the state of
// that moment: the side of the sound being edited (program layers while
// Layer_ID is 0-200, combo voices while it is 0x200-0x500; the editing mode
// itself is not read), the page shown (Panel_Mode), the layer clipboard and
// entry 0 of the program and combo clipboards. Genetics and Morpher open
// their windows at once and have no items.
//
// The toolbar (ToolBarClass) only pops them up: a click on MBar(i) calls
//   ToolBarMenus::MBar_Click(i, button->mapToGlobal(QPoint(0, button->height())));
// Items whose window or operation is not registered yet are shown disabled.

#include "core/LayerImportView.h"
#include "platform/PopupMenus.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

// The editor window's page and view toggles, registered by the editor window.
struct EditorPageCommands
{
    virtual ~EditorPageCommands() = default;
    // Between the parameter panels and the sequencer page (the Home key).
    virtual void SwitchPanels() = 0;
    // Between the full and the compact view (the toolbar's view arrow, the End key).
    virtual void TBarArr_Click() = 0;
};

namespace ToolBarMenus {

enum MBar { File = 0, Edit = 1, Snap = 2, Genetics = 3, View = 4, Morpher = 5, MIDI = 6 };

// The items of menu button i as they stand now; none for Genetics, Morpher
// and an index outside 0-6.
QList<PopupMenus::Item> MBarMenu(int index);

// Whether the button itself has its target: Genetics and Morpher need their
// windows registered, the others are always there.
bool MBarAvailable(int index);

// The action of the item with that tag. A blank item's tag, or one that no
// item carries, does nothing.
void MBarAction(const QString &tag);

// A click on MBar(index): Genetics and Morpher open their windows; the other
// buttons pop their menu up at `at` (the button's lower-left corner, in
// screen coordinates) and run the chosen item. A dismissed menu does nothing.
void MBar_Click(int index, QPoint at);

} // namespace ToolBarMenus
