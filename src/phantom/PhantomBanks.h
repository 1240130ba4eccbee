#pragma once

// Phantom banks: up to 100 program banks and 100 combo banks kept only on
// the computer, each stored as one bank file of 128 dumps in the synth's own
// format. A bank list file in the application's data folder names the file
// of each bank, one absolute path a line, in bank order.
//
// One bank of each kind is shown at a time in its window. The store keeps
// every bank's records, its changed flag and its file; the window shows the
// rows through a PhantomBankView. Its work stands in files by job: the
// banks, their slots and commands in PhantomBanks.cpp; the bank list in
// PhantomListFile.cpp; the bank files in PhantomBankFiles.cpp; the save
// questions and saves in PhantomSaves.cpp; which file a path names in
// PhantomFileKeys.h.
//
// Nothing the user changed is lost:
// - a switch away from a changed bank, quitting with one, and loading a
//   file into it, removing it or filling it from the synth, offer to save it
//   into the file the bank has at that moment, and go on only when it was
//   saved, not saved on purpose ("No"), or there was nothing to save; "No"
//   on a switch or a quit keeps the changes, which the bank shows when it is
//   selected again, in place of its file;
// - no two rows name one file: a file another row holds is shown in that
//   row when it is loaded, and refused when a bank is saved as it;
// - a file whose path holds a line break, which the list cannot keep, is
//   refused when it is loaded or a bank is saved as it;
// - a bank whose file is missing or could not be read keeps its row, so the
//   list keeps the file, and is detached from it: its save goes through the
//   save dialog, never over that file unasked; so does a save whose write
//   failed;
// - a changed flag is cleared only after its bank was written, and a load
//   that loaded nothing leaves it as it was;
// - a window that closes and opens again shows every bank as it was: the
//   bank list is read again, and each bank's records and changed flag go
//   with its file, so that a bank is only ever written to its own file;
// - every edit marks the bank changed;
// - a fill from the synth that is not saved leaves the bank as it was;
// - every file is written atomically; a failed write says so and keeps the
//   flag;
// - a save into a bank's own file that another program changed since the
//   bank read or wrote it asks first (overwrite, save as, cancel).

#include "PhantomListFile.h"
#include "Rodev_Combo.h"
#include "Rodev_program.h"
#include "files/WholeFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// What a phantom bank window shows. The store calls it while the window
// lives; with none registered nothing is shown.
struct PhantomBankView
{
    virtual ~PhantomBankView() = default;
    // The file name and path of bank row `bank` changed.
    virtual void bankRowChanged(int bank) = 0;
    // Slot row `slot` of the shown bank shows name and category; `sendMark`
    // says whether its send column shows "->" (false leaves it as it was).
    virtual void slotRowChanged(int slot, const QString &name, const QString &category, bool sendMark) = 0;
    // The bank list's selection goes (back) to the row of `bank`.
    virtual void selectBankRow(int bank) = 0;
};
struct PhantomProgramView : PhantomBankView
{
};
struct PhantomComboView : PhantomBankView
{
};

// What became of a bank's file when the bank was last shown.
enum class BankFileState {
    Usable,     // read, written, or not looked at yet
    Missing,    // no file at the listed path
    Unreadable, // there, but empty, unreadable or not a whole phantom bank
};

// What is to follow the question about a changed bank, which the question's
// NO does without saving the changes.
enum class LeavingBank {
    Switch, // another bank is shown; the changes stay, and quitting asks again
    Quit,   // the program quits
    Remove, // "Remove Bank" empties the bank and takes its file off the list
    Load,   // a file or a bank of the synth's is loaded into the bank
};

template <typename Record>
class PhantomStore
{
public:
    using Ref = std::shared_ptr<Record>;
    static constexpr int Banks = 100;
    static constexpr int Slots = 128;

    // Every bank empty, no files, nothing changed, bank 0 shown.
    void initialize();

    // The bank list file: its place, and reading and writing it.
    QString listFilePath() const;
    // Every row takes the file its line names (none past the last line); a
    // file listed twice keeps its first row. Records and changed flags move
    // with their files, the shown bank too; a changed bank whose file is not
    // listed (or that has none) stays after the listed rows. An unreadable
    // list leaves the rows as they are.
    void readList();
    // False (after saying why) when the file could not be written.
    bool writeList();
    // What readList does with the file's bytes, and the text writeList writes.
    void readListText(const QByteArray &bytes);
    QByteArray listText() const;

    // The file of each bank row (empty: none) and its display name.
    QString bankPath(int bank) const;
    QString bankFileName(int bank) const;
    // The bank now belongs to the file at path (none when empty), usable.
    void LogPhantomPath(const QString &path, int bank);
    BankFileState fileState(int bank) const;
    // What the bank saw of its file when it last read or wrote it (nothing
    // for a bank without a file); a save into the file compares it.
    WholeFiles::Seen seen(int bank) const;
    void setSeen(int bank, const WholeFiles::Seen &seen);
    // Another bank row than `except` whose file is the one at path, or -1.
    int bankHolding(const QString &path, int except) const;

    // The record in a slot (never null for a shown bank), and whether it is valid.
    Ref record(int bank, int slot);
    bool valid(int bank, int slot);

    // Bank files. Load returns the number of slots loaded; -1 when the data
    // is not a phantom bank of this kind (nothing changed).
    int Load_Phantom_Bank(const QByteArray &data, int bank, const QString &path);
    // The file image: empty after "Nothing to save." when the bank holds no
    // valid record. Empty slots get the initial sound first. The changed flag
    // is left to the caller, which clears it once the image is written.
    QByteArray Save_Phantom_Bank(int bank);
    void ClearPhantomBank(int bank);
    void InstertInitialPrograms();
    // Rewrites the slot's row from its record when the record is valid.
    void PhanList(int bank, int slot);

    // Switching: the first selection since the window opened shows the bank
    // without a question. False when the switch was stopped (the user
    // cancelled, or the save failed); the previous bank stays shown.
    bool ChangePhanBank(int bank);
    // A changed bank: asks whether to save it into its own file before
    // `leaving` goes on; the question says what NO does then. False when the
    // user cancelled or the save failed (the bank stays changed); true when
    // it was saved, not saved on purpose, unchanged or empty.
    bool offerSave(int bank, LeavingBank leaving);
    // Shows the shown bank: read from its file, or as it is when it holds
    // changes. A file that is missing or cannot be read leaves the bank
    // listed with it and detached from it.
    void Display_Phantom();
    // The window opened: the next selection asks nothing. True when a
    // window had shown these banks before (the window opens again).
    bool windowOpened() { return std::exchange(m_previousBank, -1) != -1; }

    // Queues the valid records of the bank as dumps into synth bank `target`
    // and returns how many were queued.
    int DumpPhantomBank(int target, int bank);
    // Copies a synth bank from memory into the shown bank and saves it as a
    // new bank file, after offering to save the bank's changes. True when it
    // was saved; otherwise the bank keeps its old contents, file and flag.
    bool LoadFromBankToPhantom(int source);
    // Saves the shown bank under a new file chosen in a dialog; true when written.
    bool saveAs();
    // Loads a bank file chosen in a dialog into the shown bank.
    void loadFile();
    // The file chosen by loadFile: one whose path the list cannot keep (a
    // line break in it) is refused with a message; a file another row holds
    // shows that row; otherwise, when it is a whole phantom bank, the changes
    // of the shown bank are offered for saving and the file is loaded into it.
    void loadChosenFile(const QByteArray &data, const QString &path);
    // "Remove Bank": offers to save the shown bank's changes, then empties it
    // and takes its file off the list.
    bool removeShownBank();
    // Whether a save of `bank` may write the file at path: not when another
    // row of either kind holds it (a message names that row), nor when the
    // list cannot keep its path (a message says why).
    bool maySaveAs(int bank, const QString &path) const;
    // Whether a row of the other kind's list holds the file; if so, a message
    // names that row and says that nothing was `what` ("loaded", "saved").
    static bool heldByOtherList(const QString &path, const QString &what);

    // Edit commands on the shown bank and the selected slot.
    void copyRows(const QList<int> &highlighted);
    void paste();
    void initializeSlot();
    void addCurrent();
    // The category pop-up chose `category` for the slot.
    void setCategory(int slot, int category);
    // The name typed in place.
    void renameInPlace(int slot, const QString &typed);
    // Copies the genetics Top Offspring from the selected slot on; false
    // ("Nothing to paste!") when there are none.
    bool fillFromOffspring(const QList<Ref> &offspring);
    void markChanged(int bank);

    int shownBank() const { return m_shownBank; }
    int selectedSlot() const { return m_slot; }
    void selectSlot(int slot);
    bool changed(int bank) const;

private:
    void showSlot(int slot);
    void showBankRow(int bank);
    // The records a bank file gives slot by slot (null where its message is
    // not a whole dump), and how many; -1 when the data is not a phantom
    // bank of this kind.
    static int readBankFile(const QByteArray &data, std::array<Ref, 128> &records);
    void emptySlots(int bank);
    Files_Module::SaveOver saveBankTo(int bank, const QString &path);
    // Asks for a file with the save dialog and writes the bank there; the list
    // then names that file for the bank.
    bool saveBankAs(int bank);

    std::array<std::array<Ref, Slots>, Banks> m_banks;
    std::array<bool, Banks> m_changed{};
    std::array<QString, Banks> m_paths;
    std::array<BankFileState, Banks> m_fileStates{};
    std::array<WholeFiles::Seen, Banks> m_seen{};
    int m_shownBank = 0;
    int m_previousBank = -1;
    int m_slot = 0;
};

extern template class PhantomStore<Rodev_program>;
extern template class PhantomStore<Rodev_Combo>;

namespace Phantom_Module_Prg {
PhantomStore<Rodev_program> &store();
// Registers the readers and writers of the phantom bank file kinds.
void installFileKinds();
} // namespace Phantom_Module_Prg

namespace Phantom_Module_Cmb {
PhantomStore<Rodev_Combo> &store();
void installFileKinds();
} // namespace Phantom_Module_Cmb
