#pragma once

// What a voice panel's buttons, labels and LCD ask of the editor around it,
// registered by the editor window (Views). With none registered a click on
// them does nothing.

#include <QString>

struct VoicePanelActions
{
    virtual ~VoicePanelActions() = default;
    // The command router (Access_Module::Access): 900 layer A / B (arg 0, 1),
    // 901 voice 1-4 (arg 0-3), 404 request the program edit buffer.
    virtual void Access(int code, int arg, int arg2) = 0;
    // Module_Conf::Switch_View: the compact view on (true) or off.
    virtual void Switch_View(bool compact) = 0;
    // EditX::SwitchPanels: the voice page or the sequencer page.
    virtual void SwitchPanels() = 0;
    // The rename dialog on the program edit buffer of `part` (source "ED") or
    // on the combo edit buffer (source "CD").
    virtual void Set_RenameP(int part) = 0;
    virtual void Set_RenameC() = 0;
    // The category menu at the mouse for "ED" (the program edit buffer) or
    // "CD" (the combo edit buffer).
    virtual void CategoryPop(const QString &tag) = 0;
};
