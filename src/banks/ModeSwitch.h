#pragma once

// Switching the editor between program (48), combo (49) and multi (100)
// mode: the bank browser's panel, mode buttons and menu bar, the synth's
// "Multi Mode" global parameter, the other mode's windows and the editor's
// panels, and on request the synth's own mode and a fresh edit buffer.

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

// The one operation that changes the mode. With request true the synth is
// told the mode too and, 100 ms later, asked for its edit buffer.
void Switch_Mode(int mode, bool request);
void Mode_Prog();
void Mode_Comb();
void Mode_Mult();
// Does nothing: the bank managers and genetics call it after loading a sound.
void Switch_Edit();

// The editor's 100 ms single-shot edit-buffer request (Timer1): program edit
// buffer for layers 0 and 200, combo edit buffer for voices 0x200-0x600,
// nothing in multi mode. Armed by Switch_Mode with request true.
void armEditBufferRequest();
// Runs the request now (what the timer runs).
void requestEditBuffer();

// Registers the mode switch as the MIDI layer's ModeSwitchHandler.
void install();

} // namespace Module_Conf
