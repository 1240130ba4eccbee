#pragma once

// The windows that follow a switch between program (48), combo (49) and
// multi (100) mode. The mode switch (Module_Conf::Switch_Mode, beside the bank
// browser, whose panel it switches) reaches them through these views; a
// window asks for a switch through ModeSwitchHandler (midi/MidiViews.h),
// which the mode switch registers at start.

// The editor window's share of a mode switch, registered by the editor: its
// toolbar's mode buttons, hiding the other modes' voice panels, and the page
// switch that ends every mode switch.
struct EditorModeView
{
    virtual ~EditorModeView() = default;
    // Lights toolbar button 0 PROGRAM, 1 COMBO or 2 MULTI, the others off.
    virtual void setModeButtons(int lit) = 0;
    // Hides the voice panels that the mode does not use (Voice_Class.HideMe).
    virtual void hidePanelsForMode(int mode) = 0;
    virtual void Switch_Panels(int page) = 0;
};

// A mode switched: every window that belongs to one mode only listens
// (genetics, hidden on every switch once opened; the bank managers and the
// snapshot windows, hidden when the switch leaves their mode). Each window
// checks its own "was opened" flag and is never created by this call.
struct ModeWindowsView
{
    static constexpr bool severalListeners = true;
    virtual ~ModeWindowsView() = default;
    virtual void hideForMode(int mode) = 0;
};

// The application's menu bar of each mode (MenuEditP in program and multi
// mode, MenuEditC in combo mode), registered by the editor's menu bars.
struct AppModeMenuBarView
{
    virtual ~AppModeMenuBarView() = default;
    virtual void installForMode(int mode) = 0;
};

namespace Module_Conf {

// Does nothing: the bank managers and genetics call it after loading a sound.
inline void Switch_Edit()
{
}

} // namespace Module_Conf
