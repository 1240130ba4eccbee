// The phantom bank store: every bank's records and changed flag, the bank
// shown and its slots, switching banks, the dump to the synth, the fills
// and the edit commands. The bank list is in PhantomListFile.cpp, the bank
// files in PhantomBankFiles.cpp, the save questions in PhantomSaves.cpp.
#include "PhantomBanks.h"

#include "PhantomKinds.h"
#include "RecordNames.h"
#include "ViewRegistry.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/LineFiles.h"
#include "files/SysexFiles.h"
#include "files/WholeFiles.h"

#include <QDir>
#include <QFileInfo>

using PhantomKinds::inBank;
using PhantomKinds::inSlot;
using PhantomKinds::Side;

// Slots go back to null, and record() creates each one when it is first asked for. A previous bank
// of -1 means that none has been displayed yet, so the next ChangePhanBank asks no save question.
template <typename Record>
void PhantomStore<Record>::initialize()
{
    for (auto &bank : m_banks)
        for (auto &slot : bank)
            slot.reset();
    m_changed.fill(false);
    for (QString &path : m_paths)
        path.clear();
    m_fileStates.fill(BankFileState::Usable);
    m_seen.fill({});
    m_shownBank = 0;
    m_previousBank = -1;
    m_slot = 0;
}

// Null comes back only for a bank or slot out of range. An empty slot gets a blank record on first
// use, so callers that have checked their numbers dereference the result without a test.
template <typename Record>
typename PhantomStore<Record>::Ref PhantomStore<Record>::record(int bank, int slot)
{
    if (!inBank(bank) || !inSlot(slot))
        return nullptr;
    Ref &ref = m_banks[size_t(bank)][size_t(slot)];
    if (!ref)
        ref = std::make_shared<Record>();
    return ref;
}

// Even this question creates the blank record of a slot that had none, as it goes through
// record().
template <typename Record>
bool PhantomStore<Record>::valid(int bank, int slot)
{
    Ref ref = record(bank, slot);
    return ref && ref->OK();
}

// Sends one row of the shown bank to the views. A record that is not OK is sent with empty texts,
// so nothing of its contents appears in the list.
template <typename Record>
void PhantomStore<Record>::showSlot(int slot)
{
    if (!inSlot(slot))
        return;
    Ref ref = record(m_shownBank, slot);
    const bool ok = ref->OK();
    const QString name = ok ? RecordNames::shown(ref->Name()) : QString();
    const QString category = ok ? ref->Category() : QString();
    Views::notify<typename Side<Record>::View>(
        [&](PhantomBankView &view) { view.slotRowChanged(slot, name, category, ok); });
}

template <typename Record>
void PhantomStore<Record>::showBankRow(int bank)
{
    Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.bankRowChanged(bank); });
}

// The bank is compared first, so a change in a bank that is not shown costs nothing. A record that
// is not valid leaves its row as it was.
template <typename Record>
void PhantomStore<Record>::PhanList(int bank, int slot)
{
    if (bank == m_shownBank && valid(bank, slot))
        showSlot(slot);
}

// Replaces all records and clears the changed flag but keeps the bank's path, which
// Display_Phantom relies on when a file cannot be read. The bank number is not checked here:
// callers must pass one in range.
template <typename Record>
void PhantomStore<Record>::emptySlots(int bank)
{
    for (int slot = 0; slot < Slots; ++slot) {
        m_banks[size_t(bank)][size_t(slot)] = std::make_shared<Record>();
        if (bank == m_shownBank)
            Views::notify<typename Side<Record>::View>(
                [&](PhantomBankView &view) { view.slotRowChanged(slot, QString(), QString(), false); });
    }
    m_changed[size_t(bank)] = false;
}

// Unlike emptySlots, this also gives up the bank's file by logging an empty path.
template <typename Record>
void PhantomStore<Record>::ClearPhantomBank(int bank)
{
    if (!inBank(bank))
        return;
    emptySlots(bank);
    LogPhantomPath(QString(), bank);
}

template <typename Record>
bool PhantomStore<Record>::removeShownBank()
{
    // The question comes before the clearing, which drops the records and the path; a false answer
    // leaves both in place.
    if (!offerSave(m_shownBank, LeavingBank::Remove))
        return false;
    ClearPhantomBank(m_shownBank);
    return true;
}

// Gives each slot of the shown bank that is not valid a new initialized record. Valid slots are
// left alone, and a bank without gaps is not marked as changed.
template <typename Record>
void PhantomStore<Record>::InstertInitialPrograms()
{
    for (int slot = 0; slot < Slots; ++slot) {
        if (valid(m_shownBank, slot))
            continue;
        auto fresh = std::make_shared<Record>();
        fresh->INITIALIZE();
        m_banks[size_t(m_shownBank)][size_t(slot)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(slot);
    }
}

// Returns true when the wanted bank is the one shown afterwards, even if its file could not be
// read; false means a bad number or a switch that was called off.
template <typename Record>
bool PhantomStore<Record>::ChangePhanBank(int bank)
{
    if (!inBank(bank))
        return false;
    // The first display has no bank to leave, so no save question is asked.
    if (m_previousBank == -1) {
        m_shownBank = m_previousBank = bank;
        Display_Phantom();
        return true;
    }
    if (bank == m_previousBank)
        return true;
    const int previous = m_previousBank;
    // When the switch is called off, the views are told to select the row of the bank that stays,
    // since the list may already highlight the new one.
    if (!offerSave(previous, LeavingBank::Switch)) {
        Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.selectBankRow(previous); });
        return false;
    }
    // Both numbers are set before the display, because Display_Phantom and showSlot work on
    // m_shownBank.
    m_shownBank = m_previousBank = bank;
    Display_Phantom();
    return true;
}

template <typename Record>
void PhantomStore<Record>::Display_Phantom()
{
    const int bank = m_shownBank;
    const QString path = m_paths[size_t(bank)];
    auto showAll = [&] {
        for (int slot = 0; slot < Slots; ++slot)
            showSlot(slot);
    };
    // A changed bank shows what it holds: its changes were neither saved nor
    // dropped on purpose ("No" keeps them for the quit question), and its
    // file may be gone. Reading the file again would drop them unasked.
    if (m_changed[size_t(bank)]) {
        showAll();
        return;
    }
    // An unchanged bank without a file has nothing to read from, so it is emptied.
    if (path.isEmpty()) {
        ClearPhantomBank(bank);
        return;
    }
    // A file that is missing or cannot be read stays listed, on disk and in
    // the list file, and the bank is detached from it until it is read.
    auto detach = [&](BankFileState state) {
        m_fileStates[size_t(bank)] = state;
        showBankRow(bank);
    };
    QByteArray data;
    QString why;
    if (WholeFiles::read(path, data, WholeFiles::LoadCap, &why) != WholeFiles::ReadStatus::Read) {
        // Only a file that is not there is missing; one that is there and
        // cannot be read (a link to a FIFO, an empty file) says why.
        const bool missing = !QFileInfo::exists(path);
        FileDialogCalls::showMessage(missing ? QStringLiteral("Cannot locate file: ") + QStringLiteral("\n")
                                                   + QDir::toNativeSeparators(path)
                                             : QStringLiteral("The file is not a complete phantom bank: ")
                                                   + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                                   + QStringLiteral("\n(") + why + QStringLiteral(")"));
        // ClearPhantomBank would be wrong here: it logs an empty path, and the row would lose the
        // file it should stay attached to in the list.
        emptySlots(bank);
        detach(missing ? BankFileState::Missing : BankFileState::Unreadable);
        return;
    }
    ZAD_FileL_Module::FILEMANFileName = path;
    // Both -1 and 0 end up here. Load_Phantom_Bank returns before it changes anything in these
    // cases, so the earlier records are still there for showAll.
    if (Load_Phantom_Bank(data, bank, path) <= 0) {
        // The bank shows what it holds.
        FileDialogCalls::showMessage(QStringLiteral("The file is not a complete phantom bank: ") + QStringLiteral("\n")
                                     + QDir::toNativeSeparators(path));
        detach(BankFileState::Unreadable);
    }
    // A successful load has redrawn only the slots it replaced; this covers the skipped ones as
    // well.
    showAll();
}

// Queues the bank's valid slots for the synth and returns how many there were. Each keeps its own
// slot number: with only slots 0 and 5 valid, these go out as 0 and 5 and the result is 2. The
// receive type and the queue are renewed even when the bank is out of range.
template <typename Record>
int PhantomStore<Record>::DumpPhantomBank(int target, int bank)
{
    using S = Side<Record>;
    MIDI_Module::Receive_TYPE = S::transmitType(target);
    ZAD_Format::newQueue();
    if (!inBank(bank))
        return 0;
    int queued = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        if (!valid(bank, slot))
            continue;
        S::queue(*record(bank, slot), target, slot);
        ++queued;
    }
    return queued;
}

// Fills the shown bank from the source bank and keeps the result only if it is then saved to a
// file. False means that the bank holds what it held before the fill.
template <typename Record>
bool PhantomStore<Record>::LoadFromBankToPhantom(int source)
{
    using S = Side<Record>;
    const int bank = m_shownBank;
    // The fill replaces the bank: its changes are offered for saving first.
    if (!offerSave(bank, LeavingBank::Load))
        return false;
    auto &slots = m_banks[size_t(bank)];
    // Copies the pointers, not the records. That is enough to undo the fill, because the loop
    // below puts new records into the slots and never edits the old ones. The flag is read after
    // offerSave, which may have changed it.
    const auto before = slots;
    const bool changedBefore = m_changed[size_t(bank)];
    for (int slot = 0; slot < Slots; ++slot) {
        auto fresh = std::make_shared<Record>();
        // A source slot without a record leaves a blank one here, so nothing of the old bank
        // remains among the new records.
        if (auto from = S::source(source, slot))
            fresh->CopyFrom(*from);
        slots[size_t(slot)] = fresh;
        showSlot(slot);
    }
    if (saveAs())
        return true;
    // Not saved: the bank keeps its records, its file and its flag.
    slots = before;
    m_changed[size_t(bank)] = changedBefore;
    for (int slot = 0; slot < Slots; ++slot) {
        Ref ref = record(bank, slot);
        const bool ok = ref->OK();
        Views::notify<typename S::View>([&](PhantomBankView &view) {
            view.slotRowChanged(slot, ok ? RecordNames::shown(ref->Name()) : QString(),
                                ok ? ref->Category() : QString(), ok);
        });
    }
    return false;
}

// The chosen file comes back through the reader that install() registers for this kind, which
// calls loadChosenFile.
template <typename Record>
void PhantomStore<Record>::loadFile()
{
    Files_Module::F_LOAD(Side<Record>::Kind, QString(), m_shownBank, 0);
}

// Every check that can refuse the file comes before the save question, so nobody is asked about
// changes for a load that will not happen.
template <typename Record>
void PhantomStore<Record>::loadChosenFile(const QByteArray &data, const QString &path)
{
    const int bank = m_shownBank;
    // The list names each bank's file on a line of its own.
    if (!LineFiles::fitsOnALine(path)) {
        FileDialogCalls::showMessage(PhantomFiles::unlistableText(path, QStringLiteral("loaded")));
        return;
    }
    // A file belongs to one row: another row that holds it is shown instead
    // (switching there asks about this bank's changes as any switch does).
    if (const int holder = bankHolding(path, bank); holder >= 0) {
        if (ChangePhanBank(holder))
            Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.selectBankRow(holder); });
        return;
    }
    // A file of the other window's list stays that row's alone.
    if (heldByOtherList(path, QStringLiteral("loaded")))
        return;
    // A trial read into local records: an unusable file is refused while the bank is still
    // untouched. Load_Phantom_Bank reads the same bytes again for the real load.
    std::array<Ref, Slots> records;
    if (readBankFile(data, records) <= 0) {
        FileDialogCalls::showMessage(QStringLiteral("The file is not a complete phantom bank: ") + QStringLiteral("\n")
                                     + QDir::toNativeSeparators(path));
        return;
    }
    // The load replaces the bank: its changes are offered for saving first.
    if (!offerSave(bank, LeavingBank::Load))
        return;
    Load_Phantom_Bank(data, bank, path);
}

// Nothing happens, and the clipboard stays as it is, when the current slot is not valid.
template <typename Record>
void PhantomStore<Record>::copyRows(const QList<int> &highlighted)
{
    if (!valid(m_shownBank, m_slot))
        return;
    // Stays true until a row has really been copied, so a failing first row does not use it up. If
    // row 3 fails and rows 7 and 9 succeed, the calls get true, true and false.
    bool reset = true;
    for (int row : highlighted) {
        if (!inSlot(row))
            continue;
        if (Side<Record>::copy(*record(m_shownBank, row), reset))
            reset = false;
    }
    if (reset) {
        // Nothing copyable was highlighted: the clipboard starts empty.
        if constexpr (std::is_same_v<Record, Rodev_program>)
            Declaration_Module::COPY_PROG_COUNT = 0;
        else
            Declaration_Module::COPY_CMB_COUNT = 0;
    }
}

// Writes the clipboard from the current slot onward and stops at the end of the bank: with slot
// 126 and five entries, 126 and 127 are written and the rest is dropped.
template <typename Record>
void PhantomStore<Record>::paste()
{
    using S = Side<Record>;
    auto &clip = S::clipboard();
    if (clip.empty() || !clip[0])
        return;
    for (int k = 0; k < S::clipboardCount(); ++k) {
        const int target = m_slot + k;
        if (target >= Slots)
            break;
        // The count and the list are kept apart, so the index is checked against both. A null
        // entry leaves its target slot unchanged but still takes up its position.
        if (size_t(k) >= clip.size() || !clip[size_t(k)])
            continue;
        // Each slot gets a record object of its own, never the clipboard's, so that editing the
        // slot later does not edit the clipboard.
        auto fresh = std::make_shared<Record>();
        fresh->CopyFrom(*clip[size_t(k)]);
        m_banks[size_t(m_shownBank)][size_t(target)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(target);
    }
}

// Resets the record in place. m_slot needs no check, as selectSlot accepts only numbers in range.
template <typename Record>
void PhantomStore<Record>::initializeSlot()
{
    record(m_shownBank, m_slot)->INITIALIZE();
    m_changed[size_t(m_shownBank)] = true;
    showSlot(m_slot);
}

// Puts a copy of the edit buffer into the current slot. Without an edit buffer the slot still
// loses its record and gets a blank one.
template <typename Record>
void PhantomStore<Record>::addCurrent()
{
    auto fresh = std::make_shared<Record>();
    if (auto edit = Side<Record>::editBuffer())
        fresh->CopyFrom(*edit);
    m_banks[size_t(m_shownBank)][size_t(m_slot)] = fresh;
    m_changed[size_t(m_shownBank)] = true;
    showSlot(m_slot);
}

template <typename Record>
void PhantomStore<Record>::setCategory(int slot, int category)
{
    if (category < 0 || category > 23 || !valid(m_shownBank, slot))
        return;
    record(m_shownBank, slot)->SetCat(category);
    m_changed[size_t(m_shownBank)] = true;
    showSlot(slot);
}

// Characters outside 32 to 126 are dropped before the cut to 16, so they take no room: "Bläss Pad"
// becomes "Blss Pad". The views get no slotRowChanged from here, unlike after setCategory.
template <typename Record>
void PhantomStore<Record>::renameInPlace(int slot, const QString &typed)
{
    if (!valid(m_shownBank, slot))
        return;
    QByteArray name;
    for (QChar c : typed)
        if (c.unicode() >= 32 && c.unicode() <= 126)
            name += char(c.unicode());
    record(m_shownBank, slot)->SetName(name.left(16));
    m_changed[size_t(m_shownBank)] = true;
}

// Fills consecutive slots from the current one. Unlike in paste, a null entry overwrites its slot
// with a blank record. What does not fit is dropped and the result is still true: from slot 120,
// the first 8 of 16 records land in 120 to 127.
template <typename Record>
bool PhantomStore<Record>::fillFromOffspring(const QList<Ref> &offspring)
{
    if (offspring.isEmpty()) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to paste!"));
        return false;
    }
    int slot = m_slot;
    for (const Ref &kid : offspring) {
        if (slot >= Slots)
            break;
        auto fresh = std::make_shared<Record>();
        if (kid)
            fresh->CopyFrom(*kid);
        m_banks[size_t(m_shownBank)][size_t(slot)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(slot);
        ++slot;
    }
    return true;
}

template <typename Record>
void PhantomStore<Record>::markChanged(int bank)
{
    if (inBank(bank))
        m_changed[size_t(bank)] = true;
}

// A number out of range keeps the earlier choice, so m_slot can index a bank at any time.
template <typename Record>
void PhantomStore<Record>::selectSlot(int slot)
{
    if (inSlot(slot))
        m_slot = slot;
}

template <typename Record>
bool PhantomStore<Record>::changed(int bank) const
{
    return inBank(bank) && m_changed[size_t(bank)];
}

// Instantiates the members defined in this file; those of the other files need their own
// instantiations there.
template class PhantomStore<Rodev_program>;
template class PhantomStore<Rodev_Combo>;

namespace {

// Connects a store to the file dialogs' reader, writer and save check for its kind. The callbacks
// hold the store by reference, so it must outlive them; both stores passed below are function
// statics.
template <typename Record>
void install(PhantomStore<Record> &store)
{
    const int kind = Side<Record>::Kind;
    // The bank number handed over is ignored: loadChosenFile loads into the bank shown at that
    // moment.
    Files_Module::setKindReader(
        kind, [&store](const QByteArray &data, int, const QString &path) { store.loadChosenFile(data, path); });
    Files_Module::setKindWriter(kind, [&store](int bank) { return store.Save_Phantom_Bank(bank); });
    Files_Module::setKindSaveCheck(kind, [&store](int bank, const QString &path) { return store.maySaveAs(bank, path); });
}

} // namespace

namespace Phantom_Module_Prg {
PhantomStore<Rodev_program> &store()
{
    // Created on the first call and shared by all callers from then on.
    static PhantomStore<Rodev_program> s;
    return s;
}
void installFileKinds() { install(store()); }
} // namespace Phantom_Module_Prg

namespace Phantom_Module_Cmb {
PhantomStore<Rodev_Combo> &store()
{
    static PhantomStore<Rodev_Combo> s;
    return s;
}
void installFileKinds() { install(store()); }
} // namespace Phantom_Module_Cmb
