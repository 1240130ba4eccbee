#pragma once

// The command router: the one place where menus, the editor's toolbar, the
// bank windows and panel buttons turn a numeric command code into an action.
// Codes come in hundreds: 200s save to a file, 300s load from a file, 400s
// receive or request from the synth, 500s open a tool window, 600s send to the
// synth, 700s write to a synth slot, 800 snapshot, 900s switch layer or
// voice, 1100 copy, 1200 paste, 1300 initialise, 1400 rename.
//
// A code that exists for programs and combos alike runs the program variant
// in program mode (48), the combo variant in combo mode (49), and nothing in
// multi mode (100). The router keeps no state, shows no message and returns
// nothing; what the user sees comes from the operation it starts.
//
// The windows and operations that the router reaches are registered by the
// code that owns them (below). Until one is registered, its codes do nothing.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/SoundPlaces.h"

#include <QString>

#include <functional>

namespace Access_Module {

// Runs the command `code` with its argument: a program bank 0-3 for 403, 604
// and the program variants of 205 and 301; the combo bank (0) for the combo
// variants of 205 and 301; a layer 0-1 for 900; a combo voice 0-3 for 901.
// Other codes ignore it. `arg2` is accepted and never read. An unknown code
// does nothing.
void Access(int code, int arg, int arg2 = 0);

// True when the command has what it needs in this build: the window or
// operation it reaches is registered (genetics, the piano, snapshots, phantom
// banks and the like register when their windows are built). A code that
// runs a program and a combo variant answers for the variant of the current
// mode, and in multi mode, where it does nothing, for either. Codes that
// need nothing registered answer true; an unknown code false.
bool hasHandler(int code, int arg = 0);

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
