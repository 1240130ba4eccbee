#pragma once

// What the windows reach of the command router (Access_Module::Access, which
// the application wires): the router itself, the openers of the windows it
// opens, and the operations that it and the bank windows call on windows that
// register them (the snapshot store, the rename dialog, the layer switch).
// With none registered a call does nothing.
//
//   Commands::run(405);                                   // request the globals
//   Access_Module::setWindowOpener(Window::M_REC, [] { M_REC::accessor()->Show(); });

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/SoundPlaces.h"
#include "core/ViewRegistry.h"

#include <QString>

#include <functional>

// The command router, registered by the application at start
// (Access_Module::install).
struct CommandRouterView
{
    virtual ~CommandRouterView() = default;
    virtual void Access(int code, int arg, int arg2) = 0;
};

namespace Commands {

// Runs command `code` with its arguments through the registered router.
inline void run(int code, int arg = 0, int arg2 = 0)
{
    Views::notify<CommandRouterView>([&](CommandRouterView &router) { router.Access(code, arg, arg2); });
}

} // namespace Commands

namespace Access_Module {

// The windows the router opens. Each is opened through its owner's opener,
// which creates the single window on first use and shows it (the genetics
// window and the morpher through their own ShowMe).
enum class Window {
    M_REC,    // bulk receive (400, 401, 403); reads MIDI_Module::Receive_TYPE
    M_TRN,    // bulk transmit (600, 603, 604); sends ZAD_Format::Q_BANK_Q
    MBANK,    // program bank manager (501 in program mode)
    CBANK,    // combo bank manager (501 in combo mode)
    MIDI_IO,  // MIDI Setup (502)
    SndMut,   // Program Genetics, SndMut.ShowMe (503)
    VPiano,   // virtual piano (504)
    Morpher,  // Morpher.ShowMe (505)
    SNAP_P,   // program snapshots (506 in program mode)
    SNAP_C,   // combo snapshots (506 in combo mode)
    Glb,      // Global Settings (507)
    PhanPrg,  // phantom program banks (508 in program mode)
    PhanCmb,  // phantom combo banks (508 in combo mode)
    writeCmb, // write the combo edit buffer to a synth slot (700)
    writesnd, // write the current program to a synth slot (701)
};
inline constexpr int WindowCount = static_cast<int>(Window::writesnd) + 1;

// Registers (or, with an empty function, removes) the opener of a window.
using Opener = std::function<void()>;
void setWindowOpener(Window window, Opener opener);
// True when that window's opener is registered.
bool hasWindowOpener(Window window);
// Runs the opener of a window; nothing when none is registered.
void openWindow(Window window);

// True when the command has what it needs in this build: the window or
// operation it reaches is registered (genetics, the piano, snapshots, phantom
// banks and the like register when their windows are built). A code that
// runs a program and a combo variant answers for the variant of the current
// mode, and in multi mode, where it does nothing, for either. Codes that
// need nothing registered answer true; an unknown code false.
bool hasHandler(int code, int arg = 0);

} // namespace Access_Module

// The snapshot store (QSnapShots): appends a copy of the sound and beeps.
struct SnapshotStore
{
    virtual ~SnapshotStore() = default;
    virtual void AddSnapShotPRG(const Rodev_program &program) = 0;
    virtual void AddSnapShotCMB(const Rodev_Combo &combo) = 0;
};

// The editor's layer switch (Module_Conf.Switch_Layers): edits the layer or
// voice with that base (0, 200, 0x200, 0x300, 0x400, 0x500).
struct LayerSwitchHandler
{
    virtual ~LayerSwitchHandler() = default;
    virtual void Switch_Layers(int layerId) = 0;
};
