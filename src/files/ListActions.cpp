/*
 * Carries out the menu actions of the program and combo lists. Both entry points hand action, bank
 * and slot to one template, run, whose Side parameter supplies the stores, clipboard, senders and
 * file kind of that sort of sound. Copying goes from a bank, phantom bank, library or edit buffer
 * into the shared clipboard, and pasting writes from there into bank slots through the senders.
 * Positions are zero-based throughout, and lookups that find no sound give null, which the actions
 * treat as nothing to do.
 */
#include "ListActions.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "Libraries.h"
#include "ReplaceMarked.h"

#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/Selection.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

namespace ModPop {

namespace {

using namespace Declaration_Module;

// Checks both numbers before they are cast to indexes, so a negative or too large position gives
// null, just as an empty slot does. The number of banks is deduced from the array.
template <typename Ref, size_t Banks>
Ref slotOf(const std::array<std::array<Ref, BankSlots>, Banks> &banks, int bank, int slot)
{
    if (bank < 0 || bank >= static_cast<int>(Banks) || slot < 0 || slot >= BankSlots)
        return nullptr;
    return banks[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
}

// The program side of the templates below. Combos must offer the same names, since run is
// instantiated with both.
struct Programs
{
    using Record = Rodev_program;
    using Ref = ProgramRef;
    static constexpr int FileKind = Files_Module::Kind::SingleProgram;
    static constexpr const char *sounds = "programs";
    static constexpr bool combo = false;

    static Ref inBank(int bank, int slot) { return slotOf(EVL_PROG, bank, slot); }
    // Goes through inBank, so a current position outside the banks yields null rather than a read
    // past the array.
    static Ref current() { return inBank(Program_Module::Cur_SBn, Program_Module::Cur_SPr); }
    static bool &currentKnown() { return Program_Module::ProgramSlotKnown; }
    static Ref editBuffer()
    {
        const int part = Program_Module::CUR_CHANNEL;
        return part >= 0 && part < static_cast<int>(T4_PRGE.size()) ? T4_PRGE[static_cast<size_t>(part)] : nullptr;
    }
    static Ref inPhantomBank(int bank, int slot) { return SoundPlaces::ownedProgram(QStringLiteral("PHP"), bank, slot); }
    static Ref inLibrary(int cat, int index) { return PRG_Lib_Module::entry(cat, index); }
    static auto &clipboard() { return COPY_PRG; }
    static int &count() { return COPY_PROG_COUNT; }
    static bool copy(const Record &record, bool reset) { return CopyProgram(record, reset); }
    static void pasteSingle() { Window_Menus::Menu_Paste_Program_Single(); }
    static void write(Record &record, int bank, int slot) { ZZZZZ::Send_Write_Program(record, bank, slot); }
    static void sendEdit(Record &record) { ZZZZZ::Send_Edit_Program(record, true); }
    static QByteArray editDump(const Record &record) { return ZZZZZ::Format_Rodev_Program_Edit(record); }
    static void rename(const Ref &record, int bank, int slot)
    {
        // The lambda captures by reference, so it may only run while this call lasts.
        Views::notify<RenameDialogView>(
            [&](RenameDialogView &dialog) { dialog.Set_RenameP(record, bank, slot, QStringLiteral("BN")); });
    }
};

struct Combos
{
    using Record = Rodev_Combo;
    using Ref = ComboRef;
    static constexpr int FileKind = Files_Module::Kind::SingleCombo;
    static constexpr const char *sounds = "combos";
    static constexpr bool combo = true;

    static Ref inBank(int bank, int slot) { return slotOf(TRT_COMB, bank, slot); }
    static Ref current() { return inBank(Program_Module::Cur_CBn, Program_Module::Cur_CPr); }
    static bool &currentKnown() { return Program_Module::ComboSlotKnown; }
    static Ref editBuffer() { return T4_CMBE; }
    static Ref inPhantomBank(int bank, int slot) { return SoundPlaces::ownedCombo(QStringLiteral("PHC"), bank, slot); }
    static Ref inLibrary(int cat, int index) { return CMB_Lib_Module::entry(cat, index); }
    static auto &clipboard() { return COPY_CMB; }
    static int &count() { return COPY_CMB_COUNT; }
    static bool copy(const Record &record, bool reset) { return CopyCombo(record, reset); }
    static void pasteSingle() { Window_Menus::Menu_Paste_Combo_Single(); }
    static void write(Record &record, int bank, int slot) { ZZZZZ::Send_Write_Combo(record, bank, slot); }
    static void sendEdit(Record &record) { ZZZZZ::Send_Edit_Combo(record, true); }
    static QByteArray editDump(const Record &record) { return ZZZZZ::Format_Rodev_Combo_Edit(record); }
    static void rename(const Ref &record, int bank, int slot)
    {
        Views::notify<RenameDialogView>(
            [&](RenameDialogView &dialog) { dialog.Set_RenameC(record, bank, slot, QStringLiteral("CN")); });
    }
};

// Appends a copy of the sound, when there is one, to the clipboard.
template <typename Side>
void append(const typename Side::Ref &record)
{
    // An empty slot or a record whose data is not of full size is passed over without a message.
    if (!record || record->Data.size() != Side::Record::Size)
        return;
    if (!Side::copy(*record, false))
        FileDialogCalls::showMessage(QStringLiteral("The clipboard is full: it holds %1 %2, and no more can be copied.")
                                         .arg(ClipboardLimit)
                                         .arg(QLatin1String(Side::sounds)));
}

// Writes clipboard entries 0 .. count - 1 into the bank from `slot` on; the
// bank ends at slot 128. A paste of one sound replaces the slot the user
// chose; one that reaches further asks first about the marked slots among
// those it replaces.
template <typename Side>
void paste(int bank, int slot)
{
    // The start slot must lie in the bank and hold a sound; otherwise nothing is pasted and
    // nothing is asked.
    if (!Side::inBank(bank, slot))
        return;
    const auto &clipboard = Side::clipboard();
    // The smaller of the two numbers keeps the index inside the clipboard array, whatever the
    // separate counter says.
    const int count = std::min(Side::count(), static_cast<int>(clipboard.size()));
    ReplaceMarked::Bank replaced{Side::combo, bank, {}};
    // Collects the slots that the write loop below will replace, so both must map entry i to slot
    // + i and pass over empty entries. With slot 126 and 4 filled entries, only 126 and 127 are
    // set.
    for (int i = 0; i < count && slot + i < BankSlots; ++i)
        replaced.slots.set(static_cast<size_t>(slot + i), clipboard[static_cast<size_t>(i)] != nullptr);
    // Asked before the first write, so a refusal leaves the whole bank unchanged. What counts is
    // the slots replaced, not the entries: three entries pasted at slot 127 replace one slot and
    // raise no question.
    if (replaced.slots.count() > 1 && !ReplaceMarked::mayReplace({replaced}))
        return;
    int target = slot;
    int written = 0;
    int dropped = 0;
    // The target moves on for an empty entry too, so gaps in the clipboard stay gaps and the slots
    // there keep their sounds.
    for (int i = 0; i < count; ++i, ++target) {
        const auto &entry = clipboard[static_cast<size_t>(i)];
        if (!entry)
            continue;
        if (target < BankSlots) {
            Side::write(*entry, bank, target);
            ++written;
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        // Users see slots numbered from 1, hence slot + 1. Four filled entries pasted at slot 126
        // give written 2 and dropped 2, reported as 2 of the 4, into slots 127 to 128.
        const QString where = written == 1 ? QStringLiteral("was pasted, into slot 128")
                                           : QStringLiteral("were pasted, into slots %1 to 128").arg(slot + 1);
        FileDialogCalls::showMessage(QStringLiteral("The bank ends at slot 128: %1 of the %2 %3 in the clipboard %4.")
                                         .arg(written)
                                         .arg(written + dropped)
                                         .arg(QLatin1String(Side::sounds), where));
    }
}

template <typename Side>
void save(const typename Side::Ref &record)
{
    // The file content is the sound's edit dump, made here before F_SAVE is called, whether the
    // sound came from a bank or the edit buffer.
    if (record)
        Files_Module::F_SAVE(Side::FileKind, QString::fromLatin1(record->Name()), 0, Side::editDump(*record));
}

// What bank and slot mean depends on the action: the library copy reads them as category and
// index, and the edit buffer, load and single paste actions ignore them.
template <typename Side>
void run(int action, int bank, int slot)
{
    using Record = typename Side::Record;
    switch (action) {
    case ListAction::Copy:
        append<Side>(Side::inBank(bank, slot));
        break;
    case ListAction::CopyEditBuffer:
        // Passes reset as true, unlike append, which adds behind the sounds already copied.
        if (const auto record = Side::editBuffer())
            Side::copy(*record, true);
        break;
    case ListAction::PasteSingle:
        Side::pasteSingle();
        break;
    case ListAction::Paste:
        paste<Side>(bank, slot);
        break;
    case ListAction::Save:
        save<Side>(Side::inBank(bank, slot));
        break;
    case ListAction::Load:
    case ListAction::LoadAlso:
        Files_Module::F_LOAD(Side::FileKind, QString(), 0, 0);
        break;
    case ListAction::InitializeSlot:
        // This lookup also serves as the range check: a position outside the banks, or a slot
        // without a sound, sends nothing.
        if (Side::inBank(bank, slot)) {
            Record initial;
            initial.INITIALIZE();
            Side::write(initial, bank, slot);
        }
        break;
    // The braces confine the record to this case; without them the later labels would jump past
    // its initialization, which does not compile.
    case ListAction::InitializeEditBuffer: {
        Record initial;
        initial.INITIALIZE();
        Side::sendEdit(initial);
        break;
    }
    case ListAction::Rename:
        if (const auto record = Side::inBank(bank, slot))
            Side::rename(record, bank, slot);
        break;
    case ListAction::EditCurrent:
        // Without a sound in the current slot, neither the flag nor the edit buffer is touched.
        if (const auto record = Side::current()) {
            // The current slot goes into the edit buffer: it is where the
            // edit buffer now comes from.
            Side::currentKnown() = true;
            Side::sendEdit(*record);
        }
        break;
    case ListAction::SaveEditBuffer:
        save<Side>(Side::editBuffer());
        break;
    case ListAction::CopyPhantom:
        append<Side>(Side::inPhantomBank(bank, slot));
        break;
    case ListAction::CopyLibrary:
        // Here bank carries the library category and slot the index within it.
        append<Side>(Side::inLibrary(bank, slot));
        break;
    default:
        break;
    }
}

} // namespace

void ProgramListMenu(int action, int bank, int slot)
{
    run<Programs>(action, bank, slot);
}

void ComboListMenu(int action, int bank, int slot)
{
    run<Combos>(action, bank, slot);
}

} // namespace ModPop
