/*
 * Gives two kinds of sound one common face: ProgramShelf and ComboShelf offer the same static
 * names, so BankManager<Shelf> is written once and the compiler picks the stores, senders and
 * texts. The shelves hold no state of their own beyond constants; their functions forward to
 * global modules, and those returning a reference let the window change the global directly. The
 * helpers come first because the shelves use the slot check and the label functions, while
 * storeInBank comes last and works through a shelf. Slots and banks count from 0 in the code and
 * are turned into labels only for showing.
 */
#pragma once

// What the parts of the bank manager share (BankManager*.cpp): the shelf of
// each kind of sound (ProgramShelf, ComboShelf), the places of the category
// rows, the texts of banks and slots, and storing a copy of a sound into a
// bank slot.

#include "BankManager.h"

#include "core/BankLists.h"
#include "core/Selection.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/Clipboards.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "files/ListActions.h"
#include "platform/SoundDrags.h"

#include <QMessageBox>

#include <memory>
#include <vector>

namespace BankManagerShared {

template <typename Shelf>
using Ref = typename Shelf::Ref;
// The compiler cannot deduce Shelf from a nested type like this one, so calls must name it, as in
// storeInBank<Shelf>(...).
template <typename Shelf>
using Record = typename Shelf::Record;

using SoundDrags::BankPreset;
using SoundDrags::TopOffspring;
// A reference, not a second string, so the text compared here is the very one SoundDrags uses.
inline const QString &LibPanel = SoundDrags::LibraryPanel;
inline const QString &TheKid = SoundDrags::Kid;

// Tops of the category rows: 20 pixels apart, the last one two lower.
inline int categoryTop(int i)
{
    // Row 0 is at 37 and row 22 at 477; row 23 is at 499 where the formula would give 497.
    return i == 23 ? 499 : 37 + 20 * i;
}

inline int countTop(int i)
{
    // The counts of the first three rows sit two pixels lower than their names, at 39, 59 and 79.
    // From row 3 on, at 97, both have the same top.
    return i == 23 ? 499 : i < 3 ? 39 + 20 * i : 37 + 20 * i;
}

inline QString bankLetter(int bank)
{
    // Bank 0 gives "A" and bank 3 gives "D". The number is not checked, so callers pass a valid
    // bank.
    return QString(QChar(char16_t(u'A' + bank)));
}

inline QString threeDigits(int slot)
{
    // The label counts from 1: slot 0 is "001" and slot 9 is "010".
    return QStringLiteral("%1").arg(slot + 1, 3, 10, QLatin1Char('0'));
}

// The questions of the question box (Cancel, NO, OK) before sounds go into
// the bank, each saying what NO does.
//
// Writing the library's selection or the clipboard into the slots labelled
// first to last (one sound: first): OK writes them to the synth and the bank,
// NO puts them into the bank only.
inline QString writeReplaceQuestion(const QString &word, const QString &first, const QString &last, bool several)
{
    // Programs for A001 to A003 are asked about as "Write/Replace Programs:", then "A001...A003"
    // on the next line. For one sound the plural "s" goes, and last is not used.
    const QString nl = QStringLiteral("\n");
    return QStringLiteral("Write/Replace ") + word
        + (several ? QStringLiteral("s: ") + nl + first + QStringLiteral("...") + last : QStringLiteral(": ") + nl + first)
        + nl + QStringLiteral(" in the Bank?") + nl
        + (several ? QStringLiteral("NO puts them into the bank without sending them to the synth.")
                   : QStringLiteral("NO puts it into the bank without sending it to the synth."));
}

// Dropping several library sounds on the bank list, into the slots numbered
// first to last: only OK writes them.
inline QString dropQuestion(const QString &word, const QString &first, const QString &last)
{
    // Always worded in the plural, as it is meant for several sounds. NO has a different meaning
    // here than in writeReplaceQuestion, and the text says so.
    const QString nl = QStringLiteral("\n");
    return QStringLiteral("Write/Replace ") + word + QStringLiteral("s: ") + nl + first + QStringLiteral(" to ") + last
        + nl + QStringLiteral(" in the Bank?") + nl + QStringLiteral("NO writes nothing, as Cancel does.");
}

// "New Bank": OK saves the bank to a file first, NO empties it unsaved.
inline const QString NewBankQuestion =
    QStringLiteral("Would you like to save changes to the Rodev Bank? NO starts the new bank without saving.");

// Unlike threeDigits this adds nothing to the number: 7 gives "07".
inline QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline bool isSlot(int slot)
{
    // Refuses the -1 that stands for no chosen row. The shelves rely on it before they index a
    // bank, because a negative slot cast to size_t would become a huge index.
    return slot >= 0 && slot < Declaration_Module::BankSlots;
}

// Waits until the box is dismissed. The window must not be null, since its object name is read: a
// window named "MBANK" gets a box named "MBANKMessage".
inline void message(QWidget *window, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, window);
    box.setObjectName(window->objectName() + QStringLiteral("Message"));
    box.exec();
}

// A record of its own holding a copy of the sound.
template <typename Record>
std::shared_ptr<Record> copyOf(const Record &sound)
{
    // Pasting and storing go through this so that a bank slot does not end up holding the same
    // record as the clipboard or the library.
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(sound);
    return copy;
}

} // namespace BankManagerShared

// The four program banks, the program library, the program clipboard and
// drag buffer, the program senders.
struct ProgramShelf
{
    using Record = Rodev_program;
    using Ref = ProgramRef;
    using PaneView = ProgramLibraryPaneView;
    // The limit for bank numbers, tested by bankRecord and by the bank buttons' handler.
    static constexpr int Banks = Declaration_Module::ProgramBanks;
    static constexpr SoundDrags::Kind DragKind = SoundDrags::Kind::Program;
    // The menu uses this kind both to load and to save a bank. The library has two kinds, one for
    // loading into it and one for saving it.
    static constexpr int BankFile = Files_Module::Kind::ProgramBank;
    static constexpr int IntoLibraryFile = Files_Module::Kind::ProgramsIntoLibrary;
    static constexpr int LibraryFile = Files_Module::Kind::ProgramLibrary;
    // Command numbers for Commands::run, which gets the shown bank as its argument.
    static constexpr int ReceiveCode = 403;
    static constexpr int TransmitCode = 604;
    static inline const QString ObjectName = QStringLiteral("MBANK");
    static inline const QString Title = QStringLiteral("Rodev Program Bank Manager");
    static inline const QString MenuBarName = QStringLiteral("MenuBank");
    static inline const QString LibraryPlace = QStringLiteral("LL");
    static inline const QString ToolTipPlural = QStringLiteral("programs");
    static inline const QString SortQuestion = QStringLiteral(
        "Sort bank programs into corresponding library categories? NO puts them all into the category shown.");
    // Plain characters instead of a QString, as the menu table puts this into a QByteArray.
    static constexpr const char *GeneticsCaption = "Program Genetics";
    // Layout where the two windows differ: the bank list sits below the bank buttons.
    static constexpr int AutoTop = 33, RadioTop = 32, EditLeft = 236, EditWidth = 65, LibraryEditLeft = 745;
    static constexpr int SeparatorLeft = 325, ListTop = 89, ListHeight = 470;
    static constexpr std::array<int, 8> ButtonLefts{335, 11, 86, 161, 236, 595, 670, 520};

    static QString word() { return QStringLiteral("Program"); }
    // Slot 4 of bank 1 reads "B005".
    static QString slotLabel(int bank, int slot) { return BankManagerShared::bankLetter(bank) + BankManagerShared::threeDigits(slot); }
    static QString bankSuffix(int bank) { return BankManagerShared::bankLetter(bank); }
    // The exact opposite of the combo shelf's test, so in any mode just one of the two shelves
    // answers true.
    static bool hidesIn(int mode) { return mode == Program_Module::ModeCombo; }
    static int &windowFlag() { return Declaration_Module::Win_Lib; }
    // Returned by reference: the window assigns through it when a bank button or a slot is chosen.
    static int &currentBank() { return Program_Module::Cur_SBn; }
    static int &currentSlot() { return Program_Module::Cur_SPr; }
    static void select(int bank, int slot) { Program_Module::SelectPrg(bank, slot); }
    // Gives null for a bank or slot out of range, and also when the slot holds no record, so
    // callers need one test for both. The range must be checked before the casts.
    static Ref bankRecord(int bank, int slot)
    {
        if (bank < 0 || bank >= Banks || !BankManagerShared::isSlot(slot))
            return nullptr;
        return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    }
    // Into the bank on the computer only: the slot is marked as changed there.
    static void store(int bank, int slot, Ref sound)
    {
        // Only an existing record can be replaced: an invalid place or an empty slot is left
        // alone, and no mark is set.
        if (!bankRecord(bank, slot))
            return;
        // The slot takes over the pointer passed in, not a copy. Callers that need a separate
        // record make one first, as storeInBank does.
        Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(sound);
        SlotMarks::setProgramMark(bank, slot, true);
    }
    static void refreshRow(int bank, int slot) { Program_Module::PrgBankList(bank, slot); }
    static bool marked(int bank, int slot) { return SlotMarks::programMarked(bank, slot); }
    static void initialBank(int bank, bool refresh) { Program_Module::initial_PRG_bank(bank, refresh); }
    static void Send_Write(Record &sound, int bank, int slot) { ZZZZZ::Send_Write_Program(sound, bank, slot); }
    // Sending from the library list passes true for copy, choosing a slot in the bank list passes
    // false.
    static void Send_Edit(Record &sound, bool copy) { ZZZZZ::Send_Edit_Program(sound, copy); }
    static void ListMenu(int action, int bank, int slot) { ModPop::ProgramListMenu(action, bank, slot); }
    // Null here means that there is nothing to paste; both paste functions test it first.
    static Ref clipboardFirst() { return ModPop::clipboardProgram(); }
    static std::vector<Ref> &clipboard() { return Declaration_Module::COPY_PRG; }
    // Kept apart from the vector, whose size can differ, so loops over the clipboard check both.
    static int &clipboardCount() { return Declaration_Module::COPY_PROG_COUNT; }
    static std::vector<Ref> &topKids() { return Declaration_Module::TopPKids; }
    static int topKidsCount() { return Declaration_Module::TopPKidsCount; }
    static void rename(const Ref &sound, int cat, int index, const QString &place)
    {
        // The dialog is reached through the view registry. The place is a short text such as
        // LibraryPlace, which goes along with the category and the index.
        Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { dialog.Set_RenameP(sound, cat, index, place); });
    }

    // Returned by value, unlike the current bank and slot, so the window can read the category
    // here but not set it.
    static int category() { return PRG_Lib_Module::Cur_Cat; }
    // The category is not checked here and must be a valid one.
    static int size(int cat) { return PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]; }
    static Ref entry(int cat, int index) { return PRG_Lib_Module::entry(cat, index); }
    // Callers use this after a refused add to tell a full category, where they stop, from another
    // refusal, where they go on.
    static int roomIn(int cat) { return PRG_Lib_Module::roomIn(cat); }
    static bool Libra_AddItem(const Record &sound, int cat) { return PRG_Lib_Module::Libra_AddItem(sound, cat); }
    static bool AddPresetToLibLg(const Record &sound, int cat) { return PRG_Lib_Module::AddPresetToLibLg(sound, cat); }
    static bool Libra_AddCurrent() { return PRG_Lib_Module::Libra_AddCurrent(); }
    static void Libra_DisplayCat(int cat) { PRG_Lib_Module::Libra_DisplayCat(cat); }
    static void Libra_DispNumsInCat() { PRG_Lib_Module::Libra_DispNumsInCat(); }
    static void Libra_DeleteItemS(int index, int cat) { PRG_Lib_Module::Libra_DeleteItemS(index, cat); }
    static void Libra_ClearCat(int cat) { PRG_Lib_Module::Libra_ClearCat(cat); }
    static bool Libra_NewLibrary() { return PRG_Lib_Module::Libra_NewLibrary(); }

    static bool drag(const Record *sound) { return PRG_Lib_Module::DragProgram(sound); }
    static int &dragCount() { return Program_Module::drag_prg_count; }
    // Only the count is reset. Records may remain in the vector, but dragged gives null for every
    // k from then on.
    static void emptyDragBuffer() { dragCount() = 0; }
    // Sound k of the drag buffer, or null.
    static Ref dragged(int k)
    {
        // The count and the vector's size are separate, so k has to lie within both.
        if (k < 0 || k >= dragCount() || k >= static_cast<int>(PRG_Lib_Module::drag_prg.size()))
            return nullptr;
        return PRG_Lib_Module::drag_prg[static_cast<size_t>(k)];
    }
};

// The one combo bank, the combo library, the combo clipboard and drag
// buffer, the combo senders.
struct ComboShelf
{
    using Record = Rodev_Combo;
    using Ref = ComboRef;
    using PaneView = ComboLibraryPaneView;
    // With a single bank, 0 is the one bank number that bankRecord and the bank buttons' handler
    // accept.
    static constexpr int Banks = 1;
    static constexpr SoundDrags::Kind DragKind = SoundDrags::Kind::Combo;
    static constexpr int BankFile = Files_Module::Kind::ComboBank;
    static constexpr int IntoLibraryFile = Files_Module::Kind::CombosIntoLibrary;
    static constexpr int LibraryFile = Files_Module::Kind::ComboLibrary;
    static constexpr int ReceiveCode = 401;
    static constexpr int TransmitCode = 603;
    static inline const QString ObjectName = QStringLiteral("CBANK");
    static inline const QString Title = QStringLiteral("Rodev Combo Bank Manager");
    static inline const QString MenuBarName = QStringLiteral("MenuBankC");
    static inline const QString LibraryPlace = QStringLiteral("LC");
    static inline const QString ToolTipPlural = QStringLiteral("Combos");
    static inline const QString SortQuestion = QStringLiteral(
        "Sort bank Combos into corresponding library categories? NO puts them all into the category shown.");
    static constexpr const char *GeneticsCaption = "Genetics";
    // Layout where the two windows differ: one bank, so no bank buttons, and a longer list.
    static constexpr int AutoTop = 34, RadioTop = 33, EditLeft = 240, EditWidth = 60, LibraryEditLeft = 724;
    static constexpr int SeparatorLeft = 320, ListTop = 72, ListHeight = 487;
    // The entries are found by position, so their order must match the program shelf's. Only
    // entries 3, 5 and 6 differ from it.
    static constexpr std::array<int, 8> ButtonLefts{335, 11, 86, 159, 236, 588, 656, 520};

    static QString word() { return QStringLiteral("Combo"); }
    // There is no bank letter, so the bank is ignored and slot 4 reads "005".
    static QString slotLabel(int, int slot) { return BankManagerShared::threeDigits(slot); }
    // Empty, which leaves the menu captions without a letter.
    static QString bankSuffix(int) { return QString(); }
    static bool hidesIn(int mode) { return mode != Program_Module::ModeCombo; }
    static int &windowFlag() { return Declaration_Module::Win_LibC; }
    static int &currentBank() { return Program_Module::Cur_CBn; }
    static int &currentSlot() { return Program_Module::Cur_CPr; }
    static void select(int bank, int slot) { Program_Module::SelectCmb(bank, slot); }
    static Ref bankRecord(int bank, int slot)
    {
        // The same checks as for programs, made before the casts; an empty slot gives null as
        // well.
        if (bank < 0 || bank >= Banks || !BankManagerShared::isSlot(slot))
            return nullptr;
        return Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    }
    // Follows the program shelf's rule: it replaces an existing record only, takes over the
    // pointer and marks the slot as changed, in the combo marks. Neither the synth nor the list
    // row is touched here.
    static void store(int bank, int slot, Ref sound)
    {
        if (!bankRecord(bank, slot))
            return;
        Declaration_Module::TRT_COMB[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(sound);
        SlotMarks::setComboMark(bank, slot, true);
    }
    static void refreshRow(int bank, int slot) { Program_Module::CmbBankList(bank, slot); }
    static bool marked(int bank, int slot) { return SlotMarks::comboMarked(bank, slot); }
    static void initialBank(int bank, bool refresh) { Program_Module::initial_CMB_bank(bank, refresh); }
    static void Send_Write(Record &sound, int bank, int slot) { ZZZZZ::Send_Write_Combo(sound, bank, slot); }
    static void Send_Edit(Record &sound, bool copy) { ZZZZZ::Send_Edit_Combo(sound, copy); }
    static void ListMenu(int action, int bank, int slot) { ModPop::ComboListMenu(action, bank, slot); }
    static Ref clipboardFirst() { return ModPop::clipboardCombo(); }
    static std::vector<Ref> &clipboard() { return Declaration_Module::COPY_CMB; }
    // A combo clipboard of its own, so copying programs does not change what can be pasted as
    // combos.
    static int &clipboardCount() { return Declaration_Module::COPY_CMB_COUNT; }
    static std::vector<Ref> &topKids() { return Declaration_Module::TopCKids; }
    static int topKidsCount() { return Declaration_Module::TopCKidsCount; }
    static void rename(const Ref &sound, int cat, int index, const QString &place)
    {
        Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { dialog.Set_RenameC(sound, cat, index, place); });
    }

    static int category() { return CMB_Lib_Module::Cur_CCat; }
    static int size(int cat) { return CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)]; }
    static Ref entry(int cat, int index) { return CMB_Lib_Module::entry(cat, index); }
    static int roomIn(int cat) { return CMB_Lib_Module::roomIn(cat); }
    static bool Libra_AddItem(const Record &sound, int cat) { return CMB_Lib_Module::Libra_AddItem(sound, cat); }
    static bool AddPresetToLibLg(const Record &sound, int cat) { return CMB_Lib_Module::AddPresetToLibLg(sound, cat); }
    static bool Libra_AddCurrent() { return CMB_Lib_Module::Libra_AddCurrent(); }
    static void Libra_DisplayCat(int cat) { CMB_Lib_Module::Libra_DisplayCat(cat); }
    static void Libra_DispNumsInCat() { CMB_Lib_Module::Libra_DispNumsInCat(); }
    static void Libra_DeleteItemS(int index, int cat) { CMB_Lib_Module::Libra_DeleteItemS(index, cat); }
    static void Libra_ClearCat(int cat) { CMB_Lib_Module::Libra_ClearCat(cat); }
    static bool Libra_NewLibrary() { return CMB_Lib_Module::Libra_NewLibrary(); }

    static bool drag(const Record *sound) { return CMB_Lib_Module::DragCombo(sound); }
    static int &dragCount() { return CMB_Lib_Module::drag_Cmb_count; }
    // As with programs, only the count goes back to 0 and the vector keeps its size.
    static void emptyDragBuffer() { dragCount() = 0; }
    static Ref dragged(int k)
    {
        if (k < 0 || k >= dragCount() || k >= static_cast<int>(CMB_Lib_Module::drag_Cmb.size()))
            return nullptr;
        return CMB_Lib_Module::drag_Cmb[static_cast<size_t>(k)];
    }
};

namespace BankManagerShared {

// Stores a copy of the sound into the bank slot without sending it; the
// slot's rows show it.
template <typename Shelf>
void storeInBank(const Record<Shelf> &sound, int bank, int slot)
{
    // Tested before copying, so no record is made for a place that store would refuse anyway.
    if (!Shelf::bankRecord(bank, slot))
        return;
    Shelf::store(bank, slot, copyOf(sound));
    // Comes after the store, so that the row is redrawn from the new record and its mark.
    Shelf::refreshRow(bank, slot);
}

} // namespace BankManagerShared
