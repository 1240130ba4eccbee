#pragma once

// The stores that hold every sound for the whole run, and the current editing
// state that the record, dump and parameter code share. Everything here is
// used from the GUI thread only.

#include "Rodev_Combo.h"
#include "Rodev_program.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace Declaration_Module {

constexpr int ProgramBanks = 4;
constexpr int BankSlots = 128;
// Clipboards hold entries 0-10000, the Top Offspring lists 0-20000.
constexpr int ClipboardLimit = 10001;
constexpr int TopKidsLimit = 20001;

// Part edit buffers, index = part 0-3.
extern std::array<ProgramRef, 4> T4_PRGE;
// The combo edit buffer.
extern ComboRef T4_CMBE;
// Program banks A-D, slots 0-127; an element is empty until filled.
extern std::array<std::array<ProgramRef, BankSlots>, ProgramBanks> EVL_PROG;
// The synth's single combo bank.
extern std::array<std::array<ComboRef, BankSlots>, 1> TRT_COMB;

// Clipboards: entries 0 .. count - 1 are in use; clearing sets the count to 0
// and leaves the entries in place. They grow as entries are put in.
extern std::vector<ProgramRef> COPY_PRG;
extern int COPY_PROG_COUNT;
extern std::vector<ComboRef> COPY_CMB;
extern int COPY_CMB_COUNT;
// The bank slot that a list pop-up menu acts on (bank 0-3 or 0, slot 0-127).
extern int MenuBankNo;
extern int MenuProgNo;
// Layer clipboard: one 184-byte layer image, empty when nothing was copied.
extern QByteArray COPY_Layer;

// Genetics: the current generation and the Top Offspring lists.
extern std::array<ProgramRef, BankSlots> MW_KidP;
extern std::array<ComboRef, BankSlots> MW_KidC;
extern std::vector<ProgramRef> TopPKids;
extern int TopPKidsCount;
extern std::vector<ComboRef> TopCKids;
extern int TopCKidsCount;

// Parameter catalogue, filled once at start.
extern std::array<QString, 201> SndLab;
extern std::array<QString, 21> SndGroup;
extern std::array<int, 401> sp_min;
extern std::array<int, 401> sp_max;
extern std::array<QString, 128> CCCol;

// The last outgoing sysex message.
extern QByteArray MIDIOutXBuffer;
extern QString CakePatchFileName;
extern QString CubasePatchFileName;
// Transparency percentage per window index.
extern std::array<int, 51> TransPar;
// 1 while the program / combo bank manager window is open.
extern int Win_Lib;
extern int Win_LibC;

// Module initialiser: every store empty, zero or false.
void initialize();

// Puts a record at index `count` of a clipboard-like list and increments the
// count, refusing the append past `limit`. Returns false when refused.
template <typename Ref>
bool appendLimited(std::vector<Ref> &list, int &count, int limit, Ref record)
{
    if (count < 0 || count >= limit)
        return false;
    if (static_cast<int>(list.size()) <= count)
        list.resize(static_cast<size_t>(count) + 1);
    list[static_cast<size_t>(count)] = std::move(record);
    ++count;
    return true;
}

} // namespace Declaration_Module

namespace Program_Module {

constexpr int ModeProgram = 48;
constexpr int ModeCombo = 49;
constexpr int ModeMulti = 100;

extern int Rodev_Mode;
extern int CUR_CHANNEL;
extern int Layer_ID;
extern int Cur_SBn;
extern int Cur_SPr;
extern int Cur_CBn;
extern int Cur_CPr;
extern bool Receive_ON;
extern bool E_FIX;
extern std::array<bool, 4> SyncV;

// Module initialiser: the state variables at their start values.
void initialize();

// What the application's open event does for the sound stores: program mode,
// part 0, the four part edit buffers and the combo edit buffer made anew and
// filled with the initial program and combo, transfer kind -1.
void openEditBuffers();

// The edit buffer of the current part, or null when CUR_CHANNEL names no part
// (or the part has no buffer).
ProgramRef currentPartProgram();

} // namespace Program_Module

namespace Declarations {

extern int Panel_Mode;
// Set while the program shows what it received or loaded instead of editing:
// nothing is sent then. Read-only here; a ShowingGuard (ShowingGuard.h) sets
// it and puts it back.
extern const bool &GONOT;
// Sysex header F0 01 26, built at start.
extern QByteArray QHEAD;
// The user's preferences folder, ending in a separator, so that a file in it
// is named by appending the file name. Empty until it is set at start.
extern QString app_pref_path;

void initialize();
void buildQHEAD();
// Sets app_pref_path to the given folder, creating it if missing. False (and
// app_pref_path empty) when the folder cannot be made.
bool setAppPrefPath(const QString &folder);
// The start-up's choice: the per-user configuration folder of the application.
bool findAppPrefPath();

} // namespace Declarations

namespace MIDI_Module {
// Kind of the running bulk transfer: 1-4 program bank A-D, 7 everything,
// 9 the combo bank; -1 at start, 0 after a transfer window closes.
extern int Receive_TYPE;
} // namespace MIDI_Module

namespace PRG_Lib_Module {
// Category names; entries 0-23 are the ones the menus offer.
extern std::array<QString, 256> CatLabel;
} // namespace PRG_Lib_Module
