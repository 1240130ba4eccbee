#pragma once

// "Are you sure you want to exit?" with Yes and No: asked by Quit and by
// closing the editor window. True when the user did not answer No and every
// window that holds unsaved work let the program go (a window that asks
// about its own changes may be cancelled, and then nothing quits).

class QWidget;

// A window that holds work not yet saved: asked, in registration order,
// after the user confirmed the exit. False keeps the program running.
struct QuitGuardView
{
    static constexpr bool severalListeners = true;
    virtual ~QuitGuardView() = default;
    virtual bool readyToQuit() = 0;
};

namespace ExitQuestion {

bool confirmed(QWidget *parent = nullptr);

} // namespace ExitQuestion
