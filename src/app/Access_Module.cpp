/*
 * Turns a command code into one call on the file, MIDI, clipboard or window code. It holds no data
 * of its own: the mode, the current part and the edit buffers are read from the shared modules
 * when the command runs. Single sounds are fetched and checked for null before they are passed on.
 * For a bulk transfer Receive_TYPE is set first, data to be sent is formatted next, and the window
 * opens last. install puts a Router into the view registry, which leads Commands::run back to
 * Access.
 */
#include "Access_Module.h"

#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "core/ZAD_Format.h"
#include "files/FilesModule.h"
#include "files/ListActions.h"
#include "midi/DumpRequests.h"
#include "midi/SendFailures.h"

namespace Access_Module {

namespace {

void show(Window window)
{
    openWindow(window);
}

// What Commands::run reaches.
struct Router : CommandRouterView
{
    // The namespace must be named: a bare Access would find this member and call itself without
    // end.
    void Access(int code, int arg, int arg2) override { Access_Module::Access(code, arg, arg2); }
};

enum class Variant { Program, Combo, Neither };

// Every mode value other than program and combo gives Neither, so a mode added later does nothing
// here until it has its own case.
Variant variant()
{
    switch (Program_Module::Rodev_Mode) {
    case Program_Module::ModeProgram:
        return Variant::Program;
    case Program_Module::ModeCombo:
        return Variant::Combo;
    default:
        return Variant::Neither;
    }
}

// The current part's edit buffer, fetched afresh at each use; null when the
// part is out of range or its buffer does not exist.
ProgramRef currentProgram()
{
    const int part = Program_Module::CUR_CHANNEL;
    // The test for a negative part comes before the cast below, which would turn -1 into a huge
    // index.
    if (part < 0 || part >= static_cast<int>(Declaration_Module::T4_PRGE.size()))
        return nullptr;
    return Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
}

// There is one combo edit buffer for all parts, so no index is checked, but it is null until it
// has been created.
ComboRef currentCombo()
{
    return Declaration_Module::T4_CMBE;
}

// A send on the user's word that does not go out is said in a message, also
// where no synth port is chosen.
template <typename Send>
void sendTelling(Send send)
{
    // Must exist before send runs, because it is asked afterwards whether that send went out whole
    // and, if not, why.
    const MIDI_Module::SendWatch watch;
    send();
    if (!watch.allSent())
        MIDI_Module::reportSendFailure(MIDI_Module::notSentText(watch.failure()));
}

bool isProgramBank(int bank)
{
    return bank >= 0 && bank < Declaration_Module::ProgramBanks;
}

// The caller names View and the compiler deduces Call. The call runs inside notify, before this
// returns, so the lambdas may capture locals by reference.
template <typename View, typename Call>
void withView(Call &&call)
{
    Views::notify<View>(std::forward<Call>(call));
}

// Hands F_SAVE the sound's name and its formatted bytes, taken from the edit buffer as it is now.
// The bank and all-data saves in Access pass an empty name and no bytes, only the kind and a bank
// number.
void saveSingleSound()
{
    namespace Kind = Files_Module::Kind;
    switch (variant()) {
    case Variant::Program:
        if (const ProgramRef program = currentProgram()) {
            Files_Module::F_SAVE(Kind::SingleProgram, QString::fromLatin1(program->Name()), 0,
                                 ZZZZZ::Format_Rodev_Program_Edit(*currentProgram()));
        }
        break;
    case Variant::Combo:
        if (const ComboRef combo = currentCombo())
            Files_Module::F_SAVE(Kind::SingleCombo, QString::fromLatin1(combo->Name()), 0,
                                 ZZZZZ::Format_Rodev_Combo_Edit(*combo));
        break;
    case Variant::Neither:
        break;
    }
}

// Runs the program or the combo variant by mode; nothing in multi mode.
template <typename ProgramCall, typename ComboCall>
void byMode(ProgramCall &&program, ComboCall &&combo)
{
    // The chosen function runs before byMode returns, which is why callers may capture `arg` by
    // reference.
    switch (variant()) {
    case Variant::Program:
        program();
        break;
    case Variant::Combo:
        combo();
        break;
    case Variant::Neither:
        break;
    }
}

// Clipboard entry 0, whatever the count, into the edit buffer, which is then
// shown and sent.
void pasteProgram()
{
    const ProgramRef entry = ModPop::clipboardProgram();
    const ProgramRef target = currentProgram();
    // Both are checked before anything changes, since the paste works on references: an empty
    // clipboard or an absent part leaves the buffer as it was and sends nothing.
    if (!entry || !target)
        return;
    ModPop::PasteProgram(*target, *entry);
    // Comes after the paste, so the synth gets the pasted sound and not the one it replaced.
    ZZZZZ::Send_Edit_Program(*target, true);
}

void pasteCombo()
{
    const ComboRef entry = ModPop::clipboardCombo();
    const ComboRef target = currentCombo();
    if (!entry || !target)
        return;
    ModPop::PasteCombo(*target, *entry);
    ZZZZZ::Send_Edit_Combo(*target, true);
}

void transmitAll()
{
    MIDI_Module::Receive_TYPE = 7;
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        ZAD_Format::Format_Program_Bank(bank, bank == 0);
    ZAD_Format::Format_Combo_Bank(0, false);
    show(Window::M_TRN);
}

} // namespace

// Menus need not know the current mode or part: both are looked up here, at the moment of the
// command. A bank number that fails its check, or a buffer that is null, ends the command quietly.
void Access(int code, int arg, int /*arg2*/)
{
    namespace Kind = Files_Module::Kind;
    using MIDI_Module::Receive_TYPE;

    switch (code) {
    // Files.
    case 200:
        Files_Module::F_SAVE(Kind::AllData, QString(), 0, QByteArray());
        break;
    case 204:
        saveSingleSound();
        break;
    case 205:
        byMode([&] { Files_Module::F_SAVE(Kind::ProgramBank, QString(), arg, QByteArray()); },
               [&] { Files_Module::F_SAVE(Kind::ComboBank, QString(), arg, QByteArray()); });
        break;
    case 300:
        Files_Module::F_LOAD(Kind::AllData, QString(), 0, 0);
        break;
    case 301:
        byMode([&] { Files_Module::F_LOAD(Kind::ProgramBank, QString(), arg, 0); },
               [&] { Files_Module::F_LOAD(Kind::ComboBank, QString(), arg, 0); });
        break;
    case 304:
        byMode([] { Files_Module::F_LOAD(Kind::SingleProgram, QString(), 0, 0); },
               [] { Files_Module::F_LOAD(Kind::SingleCombo, QString(), 0, 0); });
        break;

    // Receive and request.
    case 400:
        // 7 stands for the whole set, as in transmitAll; 9 in the next case is the combo bank, as
        // in 603. The value is set before the window opens, so that the window finds it.
        Receive_TYPE = 7;
        show(Window::M_REC);
        break;
    case 401:
        Receive_TYPE = 9;
        show(Window::M_REC);
        break;
    case 402:
        // This request and those of 404 and 405 go out directly: no window opens and Receive_TYPE
        // keeps its value.
        ZAD_MIDI_Module::Dump_Reqest(0x38, 0, 0);
        break;
    case 403:
        // The receive window requests bank Receive_TYPE - 1: only a real bank.
        if (isProgramBank(arg)) {
            // Program banks take the values from 1 up: bank 2 gives 3, and the window requests 3 -
            // 1 = 2. Without the range check an argument of 6 would give 7, the value for all
            // data.
            Receive_TYPE = arg + 1;
            show(Window::M_REC);
        }
        break;
    case 404:
        ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
        break;
    case 405:
        ZAD_MIDI_Module::Dump_Reqest(0x0E, 0, 0);
        break;

    // Tool windows.
    case 501:
        byMode([] { show(Window::MBANK); }, [] { show(Window::CBANK); });
        break;
    case 502:
        show(Window::MIDI_IO);
        break;
    case 503:
        show(Window::SndMut);
        break;
    case 504:
        show(Window::VPiano);
        break;
    case 505:
        show(Window::Morpher);
        break;
    case 506:
        byMode([] { show(Window::SNAP_P); }, [] { show(Window::SNAP_C); });
        break;
    case 507:
        show(Window::Glb);
        break;
    case 508:
        byMode([] { show(Window::PhanPrg); }, [] { show(Window::PhanCmb); });
        break;

    // Transmit and send.
    case 600:
        transmitAll();
        break;
    case 601:
        // 601 and 602 name the kind of sound themselves, so they act in every mode. With no buffer
        // there is nothing to send and no message.
        if (const ProgramRef program = currentProgram())
            sendTelling([&program] { ZZZZZ::Send_Edit_Program(*program, true); });
        break;
    case 602:
        if (const ComboRef combo = currentCombo())
            sendTelling([&combo] { ZZZZZ::Send_Edit_Combo(*combo, true); });
        break;
    case 603:
        Receive_TYPE = 9;
        ZAD_Format::Format_Combo_Bank(0, true);
        show(Window::M_TRN);
        break;
    case 604:
        if (isProgramBank(arg)) {
            Receive_TYPE = arg + 1;
            // Formatted before the window opens, with the same numbering as 403. An argument out
            // of range leaves Receive_TYPE alone and opens nothing.
            ZAD_Format::Format_Program_Bank(arg, true);
            show(Window::M_TRN);
        }
        break;

    // Write to a synth slot.
    case 700:
        show(Window::writeCmb);
        break;
    case 701:
        show(Window::writesnd);
        break;

    // Snapshot.
    case 800:
        byMode(
            [] {
                // The store is given the live edit buffer itself, no copy being made here, so
                // later edits change the same object.
                if (const ProgramRef program = currentProgram())
                    withView<SnapshotStore>([&](SnapshotStore &store) { store.AddSnapShotPRG(*program); });
            },
            [] {
                if (const ComboRef combo = currentCombo())
                    withView<SnapshotStore>([&](SnapshotStore &store) { store.AddSnapShotCMB(*combo); });
            });
        break;

    // Layers and voices.
    case 900:
        if (arg == 0 || arg == 1) {
            // Gives 0 or 200, in decimal. The voice ids of 901 start at 0x200, which is 512, so
            // the two ranges do not meet.
            const int layerId = arg * 200;
            withView<LayerSwitchHandler>([&](LayerSwitchHandler &h) { h.Switch_Layers(layerId); });
        }
        break;
    case 901:
        if (arg >= 0 && arg <= 3) {
            // Voices 0 to 3 give 0x200, 0x300, 0x400 and 0x500.
            const int layerId = 0x200 + 0x100 * arg;
            withView<LayerSwitchHandler>([&](LayerSwitchHandler &h) { h.Switch_Layers(layerId); });
        }
        break;

    // Clipboard, initialise, rename.
    case 1100:
        byMode(
            [] {
                if (const ProgramRef program = currentProgram())
                    ModPop::CopyProgram(*program, true);
            },
            [] {
                if (const ComboRef combo = currentCombo())
                    ModPop::CopyCombo(*combo, true);
            });
        break;
    case 1200:
        byMode(pasteProgram, pasteCombo);
        break;
    case 1300:
        // No buffer is fetched or checked here, because the menu function gets only the action and
        // two zeros.
        byMode([] { ModPop::ProgramListMenu(ModPop::ListAction::InitializeEditBuffer, 0, 0); },
               [] { ModPop::ComboListMenu(ModPop::ListAction::InitializeEditBuffer, 0, 0); });
        break;
    case 1400:
        byMode(
            [] {
                // The dialog gets the ProgramRef itself, where copy and snapshot pass the program
                // it points to, so it can hold on to the buffer after this call returns.
                if (const ProgramRef program = currentProgram())
                    withView<RenameDialogView>(
                        [&](RenameDialogView &dialog) { dialog.Set_RenameP(program, 0, 0, QStringLiteral("ED")); });
            },
            [] {
                if (const ComboRef combo = currentCombo())
                    withView<RenameDialogView>(
                        [&](RenameDialogView &dialog) { dialog.Set_RenameC(combo, 0, 0, QStringLiteral("CD")); });
            });
        break;

    default:
        break;
    }
}

void install()
{
    // Both are static because the registry goes on reaching the router after install has returned.
    // The router is declared first and therefore destroyed last, after its registration is gone.
    static Router router;
    static Views::Registration<CommandRouterView> registration;
    registration.reset(&router);
}

} // namespace Access_Module
