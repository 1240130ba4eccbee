// Every sound file the program writes reads back as written: the program
// and combo bank files (.t4b, .t4cb), the single program and combo files
// (.t4p, .t4_c) and the phantom program and combo bank files. Whatever
// bytes the sounds hold (names that read like markers or sysex, 00 and FF
// included), the file written loads back into the same place with every
// sound as it was (a program's last 16 bytes do not travel in a dump and
// come back as zeros), and written again it gives the same file. The files
// stay in memory (a single-sound file with its zero byte first, as on the
// disk: its length tells the reader what it holds).
//
// Input: one byte: bits 0-2 the file (modulo 6: program bank, combo bank,
// single program, single combo, phantom program bank, phantom combo bank),
// bit 3 the bytes repeated to the end, bits 4-5 the program bank (bank
// files) or, with bit 6, a phantom bank other than the one shown. Then
// three bytes of an offset into the sounds' bytes back to back (low first),
// then the bytes to put there. The sounds start as factory sounds.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/SysexFiles.h"
#include "phantom/PhantomBanks.h"

#include <type_traits>

namespace {

enum File { ProgramBank, ComboBank, SingleProgram, SingleCombo, PhantomPrograms, PhantomCombos, Files };

constexpr int Slots = Declaration_Module::BankSlots;
constexpr int ProgramDumpCarries = 384;

QByteArray withZero(const QByteArray &data)
{
    return QByteArray(1, '\0') + data;
}

// True when the bytes are what a dump gives back of the record: all of a
// combo; of a program the bytes a dump carries, then zeros.
bool cameBack(const QByteArray &bytes, const QByteArray &record, bool program)
{
    if (!program)
        return bytes == record;
    if (bytes.size() != Rodev_program::Size || record.size() != Rodev_program::Size)
        return false;
    const QByteArrayView now(bytes);
    if (now.first(ProgramDumpCarries) != QByteArrayView(record).first(ProgramDumpCarries))
        return false;
    for (const char c : now.sliced(ProgramDumpCarries))
        if (c != '\0')
            return false;
    return true;
}

bool allCameBack(const QList<QByteArray> &slots, const QList<QByteArray> &records, bool programs)
{
    for (qsizetype s = 0; s < records.size(); ++s)
        if (!cameBack(slots[s], records[s], programs))
            return false;
    return slots.size() == records.size();
}

// The factory sounds the input starts from: a program bank, the combo bank.
QList<QByteArray> factoryBank(int bank)
{
    const Fuzz::BankRecords &factory = Fuzz::factoryRecords();
    const int first = bank * Slots;
    return QList<QByteArray>(factory.begin() + first, factory.begin() + first + Slots);
}

// The records of a bank slot by slot; an empty entry for a slot without one.
QList<QByteArray> bankSlots(int bank)
{
    QList<QByteArray> records;
    for (int s = 0; s < Slots; ++s)
        records.append(Fuzz::slotBytes(bank * Slots + s));
    return records;
}

void putBank(int bank, const QList<QByteArray> &records)
{
    for (int s = 0; s < Slots; ++s)
        Fuzz::putRecord(bank * Slots + s, records[s]);
}

// A bank file is its messages; the zero byte before them on the disk is
// skipped with every other byte outside a message, and is left out here.
void bankFile(int bank, bool programs, const QList<QByteArray> &records)
{
    using namespace ZAD_FileL_Module;
    putBank(bank, records);
    const QByteArray saved = programs ? Save_Program_Bank(bank) : Save_Combo_Bank(0);
    FUZZ_CHECK(saved.size() == Slots * (programs ? ZZZZZ::ProgramDumpLength : ZZZZZ::ComboDumpLength));
    Fuzz::clearBank(bank);
    FUZZ_CHECK(programs ? Load_Program_Bank(saved, bank) : Load_Combo_Bank(saved, 0));
    FUZZ_CHECK(allCameBack(bankSlots(bank), records, programs));
    FUZZ_CHECK((programs ? Save_Program_Bank(bank) : Save_Combo_Bank(0)) == saved);
}

void singleProgram(const QByteArray &record)
{
    using namespace Declaration_Module;
    Fuzz::resetEditBuffers();
    T4_PRGE[0]->Data = record;
    const QByteArray written = withZero(ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0]));
    Fuzz::resetEditBuffers();
    FUZZ_CHECK(ZAD_FileL_Module::Filter_Program_Single(written));
    FUZZ_CHECK(cameBack(T4_PRGE[0]->Data, record, true));
    FUZZ_CHECK(withZero(ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0])) == written);
}

void singleCombo(const QByteArray &record)
{
    using namespace Declaration_Module;
    Fuzz::resetEditBuffers();
    T4_CMBE->Data = record;
    const QByteArray written = withZero(ZZZZZ::Format_Rodev_Combo_Edit(*T4_CMBE));
    Fuzz::resetEditBuffers();
    FUZZ_CHECK(ZAD_FileL_Module::Load_Combo_Single(written));
    FUZZ_CHECK(T4_CMBE->Data == record);
    FUZZ_CHECK(withZero(ZZZZZ::Format_Rodev_Combo_Edit(*T4_CMBE)) == written);
}

template <typename Record>
QList<QByteArray> phantomSlots(PhantomStore<Record> &store, int bank)
{
    QList<QByteArray> records;
    for (int s = 0; s < Slots; ++s)
        records.append(store.record(bank, s)->Data);
    return records;
}

template <typename Record>
void phantomBank(PhantomStore<Record> &store, int bank, const QList<QByteArray> &records)
{
    const QString path = QStringLiteral("/phantom/bank");
    store.ClearPhantomBank(bank);
    for (int s = 0; s < Slots; ++s)
        store.record(bank, s)->Data = records[s];
    const QByteArray saved = store.Save_Phantom_Bank(bank);
    FUZZ_CHECK(!saved.isEmpty());
    store.ClearPhantomBank(bank);
    FUZZ_CHECK(store.Load_Phantom_Bank(saved, bank, path) == Slots);
    FUZZ_CHECK(allCameBack(phantomSlots(store, bank), records, std::is_same_v<Record, Rodev_program>));
    FUZZ_CHECK(store.bankPath(bank) == path && !store.changed(bank));
    FUZZ_CHECK(store.Save_Phantom_Bank(bank) == saved);
}

QByteArray input(int flags, qsizetype offset, const QByteArray &bytes)
{
    return QByteArray(1, static_cast<char>(flags)) + static_cast<char>(offset & 0xFF)
        + static_cast<char>((offset >> 8) & 0xFF) + static_cast<char>((offset >> 16) & 0xFF) + bytes;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    constexpr int Repeated = 8;
    const QByteArray marker = "< Rodev  Data";
    const QByteArray sysex("\xF0\x01\x26\x02\xF7", 5);
    QList<QByteArray> all;
    for (int file = 0; file < Files; ++file) {
        all << input(file, 184, marker) << input(file | Repeated, 3, sysex)
            << input(file | Repeated, 0, QByteArray("\xFF\x00\x80\x7F", 4));
    }
    all << input(ProgramBank | 2 << 4, 127 * 400 + 184, "<T4 PrgBnk 2") << input(PhantomPrograms | 64, 390, "tail");
    return all;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Fuzz::factoryRecords(), Phantom_Module_Prg::store().initialize(),
                                 Phantom_Module_Cmb::store().initialize(), true);
    FUZZ_CHECK(started);
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int flags = input.byte();
    const int file = (flags & 7) % Files;
    const bool repeated = flags & 8;
    const int bank = (flags >> 4) & 3;
    const int phantomBankNo = (flags & 64) ? 1 + (flags >> 4) % 99 : 0;
    const qsizetype offset = input.byte() | input.byte() << 8 | input.byte() << 16;
    const QByteArray bytes = input.rest();

    const bool programs = file == ProgramBank || file == SingleProgram || file == PhantomPrograms;
    QList<QByteArray> records = factoryBank(programs ? bank : Declaration_Module::ProgramBanks);
    if (file == SingleProgram || file == SingleCombo)
        records = records.mid(bank * 31 % Slots, 1);
    const qsizetype all = records.size() * (programs ? Rodev_program::Size : Rodev_Combo::Size);
    Fuzz::layInto(records, offset % all, bytes, repeated);

    switch (file) {
    case ProgramBank:
        bankFile(bank, true, records);
        break;
    case ComboBank:
        bankFile(Declaration_Module::ProgramBanks, false, records);
        break;
    case SingleProgram:
        singleProgram(records.first());
        break;
    case SingleCombo:
        singleCombo(records.first());
        break;
    case PhantomPrograms:
        phantomBank(Phantom_Module_Prg::store(), phantomBankNo, records);
        break;
    default:
        phantomBank(Phantom_Module_Cmb::store(), phantomBankNo, records);
        break;
    }
    return 0;
}
