#pragma once

// "Are you sure you want to exit?" with Yes and No: asked by Quit and by
// closing the editor window. True when the user did not answer No, every
// window or list that holds unsaved work let the program go (each may ask
// about its own changes, and Cancel or a failed save keeps the program
// running), and the shut-down writes were made or the user chose to quit
// without them.

class QWidget;

// Work not yet saved: asked, in registration order, after the user confirmed
// the exit. False keeps the program running.
struct QuitGuardView
{
    static constexpr bool severalListeners = true;
    virtual ~QuitGuardView() = default;
    virtual bool readyToQuit() = 0;
};

// The writes that the program makes as it ends (the banks, the settings, the
// MIDI settings), registered by the application: made once every guard let
// the program go, while the program still works whole. False when one
// failed and the user chose to keep the program running.
struct ShutDownWritesView
{
    virtual ~ShutDownWritesView() = default;
    virtual bool writeBeforeQuit() = 0;
};

namespace ExitQuestion {

bool confirmed(QWidget *parent = nullptr);

// What follows the user's Yes: every guard in turn, then the shut-down
// writes. False keeps the program running.
bool readyToQuit();

} // namespace ExitQuestion
