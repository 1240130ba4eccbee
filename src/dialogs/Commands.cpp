/*
 * Keeps one table of window openers, indexed by the Window enum, and answers from it whether a
 * router command can do anything at present. Windows put their opener in through setWindowOpener;
 * openWindow runs it, and hasHandler looks up the same slots for the codes that open a window. For
 * the codes that reach a store, a layer switch or a rename dialog, hasHandler asks the view
 * registry instead. It only reports and never runs the command.
 */
#include "Commands.h"

#include "core/Stores.h"

#include <array>

namespace Access_Module {

namespace {

std::array<Opener, WindowCount> &openers()
{
    // Built on the first call, so an opener can be registered at any time, even while other static
    // objects are still being constructed.
    static std::array<Opener, WindowCount> table;
    return table;
}

bool isProgramBank(int bank)
{
    return bank >= 0 && bank < Declaration_Module::ProgramBanks;
}

// The window of the variant that the router runs in the current mode; in
// multi mode, where the router does nothing, either.
bool eitherOpener(Window program, Window combo)
{
    switch (Program_Module::Rodev_Mode) {
    case Program_Module::ModeProgram:
        return hasWindowOpener(program);
    case Program_Module::ModeCombo:
        return hasWindowOpener(combo);
    default:
        return hasWindowOpener(program) || hasWindowOpener(combo);
    }
}

} // namespace

void setWindowOpener(Window window, Opener opener)
{
    // The range check keeps a value cast from an arbitrary integer from indexing outside the
    // table.
    const int index = static_cast<int>(window);
    if (index < 0 || index >= WindowCount)
        return;
    // An empty function stored here makes the slot count as unregistered again, since
    // hasWindowOpener tests the stored function itself.
    openers()[static_cast<size_t>(index)] = std::move(opener);
}

bool hasWindowOpener(Window window)
{
    const int index = static_cast<int>(window);
    return index >= 0 && index < WindowCount && static_cast<bool>(openers()[static_cast<size_t>(index)]);
}

void openWindow(Window window)
{
    if (!hasWindowOpener(window))
        return;
    // A copy: the opener may replace itself while it runs.
    const Opener opener = openers()[static_cast<size_t>(window)];
    opener();
}

bool hasHandler(int code, int arg)
{
    switch (code) {
    case 200: case 204: case 205: case 300: case 301: case 304:
    case 402: case 404: case 405:
    case 601: case 602:
    case 1100: case 1200: case 1300:
        return true;
    case 400: case 401:
        return hasWindowOpener(Window::M_REC);
    // The bank counts as well as the window: with arg -1 the answer is false even when the opener
    // is registered, and so it is with arg equal to ProgramBanks.
    case 403:
        return isProgramBank(arg) && hasWindowOpener(Window::M_REC);
    case 600: case 603:
        return hasWindowOpener(Window::M_TRN);
    case 604:
        return isProgramBank(arg) && hasWindowOpener(Window::M_TRN);
    case 501:
        return eitherOpener(Window::MBANK, Window::CBANK);
    case 502:
        return hasWindowOpener(Window::MIDI_IO);
    case 503:
        return hasWindowOpener(Window::SndMut);
    case 504:
        return hasWindowOpener(Window::VPiano);
    case 505:
        return hasWindowOpener(Window::Morpher);
    case 506:
        return eitherOpener(Window::SNAP_P, Window::SNAP_C);
    case 507:
        return hasWindowOpener(Window::Glb);
    case 508:
        return eitherOpener(Window::PhanPrg, Window::PhanCmb);
    case 700:
        return hasWindowOpener(Window::writeCmb);
    case 701:
        return hasWindowOpener(Window::writesnd);
    case 800:
        return Views::registered<SnapshotStore>() != nullptr;
    case 900: case 901:
        return Views::registered<LayerSwitchHandler>() != nullptr;
    case 1400:
        return Views::registered<RenameDialogView>() != nullptr;
    default:
        return false;
    }
}

} // namespace Access_Module
