/*
 * Turns files of system-exclusive dumps into program and combo records, and whole banks back into
 * such files. Unless a file is a bare record, its data is cut into messages at F0 and F7, a
 * message is checked for header, command and length, and its packed part is unpacked; a record
 * counts only at the exact size of its kind. Single sounds go on to the edit-buffer senders, bank
 * sounds into the slots of the shared bank tables. Saving fills the shared queue Q_BANK_Q first
 * and then joins it. SysexCol is shared as well, and each split replaces its contents.
 */
#include "SysexFiles.h"

#include "FileDialogs.h"
#include "ReplaceMarked.h"

#include "core/BankLists.h"
#include "core/DumpMessages.h"
#include "core/MarkerReader.h"
#include "core/ReceivedBytes.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "core/ZAD_Zip.h"

namespace ZAD_FileL_Module {

QList<QByteArray> SysexCol;

namespace {

constexpr char SysexStart = '\xF0';
constexpr char SysexEnd = '\xF7';
constexpr int Slots = Declaration_Module::BankSlots;

constexpr char ProgramCommand = '\x02';
constexpr char ProgramEditCommand = '\x03';
constexpr char ComboCommand = '\x22';
constexpr char ComboEditCommand = '\x37';

// The packed record of a dump, or empty when the message is not one of ours
// of that command and length: header F0 01 26, the command, every byte up to
// the final F7 below 80h.
QByteArray packedRecord(const QByteArray &message, char command, int length, int packedFrom)
{
    const ReceivedBytes in(message);
    if (in.length() != length || !in.isSysex() || !in.startsWith({0xF0, 0x01, 0x26, static_cast<unsigned char>(command)}))
        return {};
    // The length leaves out the bytes before packedFrom and the closing F7: for a 446-byte program
    // dump packed from 6, 446 - 1 - 6 = 439 bytes.
    return message.mid(packedFrom, length - 1 - packedFrom);
}

QByteArray programFromDump(const QByteArray &message)
{
    // The two forms differ in command byte and in where the packed part starts: right after the
    // command at 4 in an edit dump, two bytes later in a program dump. Those two bytes are not
    // looked at.
    QByteArray packed = packedRecord(message, ProgramEditCommand, ZZZZZ::ProgramEditDumpLength, 4);
    if (packed.isEmpty())
        packed = packedRecord(message, ProgramCommand, ZZZZZ::ProgramDumpLength, 6);
    return packed.isEmpty() ? QByteArray() : ZAD_Zip::UnPackData(packed);
}

QByteArray comboFromDump(const QByteArray &message)
{
    QByteArray packed = packedRecord(message, ComboEditCommand, ZZZZZ::ComboEditDumpLength, 4);
    if (packed.isEmpty())
        packed = packedRecord(message, ComboCommand, ZZZZZ::ComboDumpLength, 5);
    return packed.isEmpty() ? QByteArray() : ZAD_Zip::UnPackData(packed);
}

// The record of a single-sound file: a bare record of `size` bytes, or one
// more with the leading zero byte, stands as it is; otherwise the file's
// first message, framed again, is read as a dump.
QByteArray singleRecord(const QByteArray &data, int size, QByteArray (*fromDump)(const QByteArray &))
{
    if (data.size() == size)
        return data;
    // A file one byte too long is settled here and never tried as a dump: 401 bytes starting with
    // anything but zero give an empty record.
    if (data.size() == size + 1)
        return data.at(0) == '\0' ? data.mid(1) : QByteArray();
    const QByteArray inner = GET_DATA_FROM_FILE(QByteArray(1, SysexStart), QByteArray(1, SysexEnd), data);
    if (inner.isEmpty())
        return {};
    // Both markers are put back because packedRecord expects F0 in front and counts F0 and F7 in
    // the length it compares.
    return fromDump(SysexStart + inner + SysexEnd);
}

void refused(const char *what)
{
    FileDialogCalls::showMessage(QStringLiteral("This file holds no %1; nothing was loaded.").arg(QLatin1String(what)));
}

// The messages that count in a bank file, or empty for a wrong count.
QList<QByteArray> bankMessages(const QByteArray &data)
{
    // The limit of 256 makes a longer file come back as 257, which fails the test below like any
    // other wrong count.
    const int n = SortSysexFile(data, 2 * Slots);
    if (n != Slots && n != 2 * Slots)
        return {};
    return SysexCol.mid(0, Slots);
}

void reportSkipped(int skipped, const char *sounds)
{
    if (skipped > 0) {
        FileDialogCalls::showMessage(
            QStringLiteral("%1 of the 128 %2 in this file could not be read; their slots were left as they were.")
                .arg(skipped)
                .arg(QLatin1String(sounds)));
    }
}

// The queue's 128 dumps joined, or nothing when they do not all come out.
QByteArray wholeBankOrNothing(int dumpLength, const char *notComplete)
{
    // The total is checked besides the count, since 128 entries could include an empty or short
    // dump. A program bank must come to 128 * 446 = 57088 bytes.
    QByteArray bank = ZAD_Format::Q_BANK_Q.join();
    if (ZAD_Format::Q_BANK_Q.size() != Slots || bank.size() != Slots * dumpLength) {
        FileDialogCalls::showMessage(QLatin1String(notComplete));
        return {};
    }
    return bank;
}

} // namespace

int forEachSysexMessage(const QByteArray &data, const std::function<bool(QByteArrayView)> &each)
{
    // The messages handed out are views into data, so a callback that keeps one must copy it.
    const QByteArrayView all(data);
    int count = 0;
    qsizetype p = 0;
    for (;;) {
        const qsizetype a = all.indexOf(SysexStart, p);
        if (a < 0)
            break;
        // The search looks only for F7, so a second F0 before it stays inside the message. With 00
        // F0 01 F7 F0 02, a is 1 and b is 3, three bytes are handed over and p becomes 4; the F0
        // there has no end, so the count is 1.
        const qsizetype b = all.indexOf(SysexEnd, a + 1);
        if (b < 0)
            break;
        // Counted before the call, so the message at which the callback stops is included in the
        // result.
        ++count;
        if (!each(all.sliced(a, b - a + 1)))
            break;
        p = b + 1;
    }
    return count;
}

int SortSysexFile(const QByteArray &data, int most)
{
    SysexCol = QList<QByteArray>();
    return forEachSysexMessage(data, [most](QByteArrayView message) {
        // The first message too many is counted, not copied.
        if (SysexCol.size() >= most)
            return false;
        SysexCol.append(message.toByteArray());
        return true;
    });
}

bool isProgramFileLength(int length)
{
    switch (length) {
    case 400:
    case 401:
    case 444:
    case 445:
    case 446:
    case 447:
        return true;
    default:
        return false;
    }
}

bool isComboFileLength(int length)
{
    switch (length) {
    case 1024:
    case 1025:
    case 1176:
    case 1177:
    case 1178:
        return true;
    default:
        return false;
    }
}

QByteArray programOfSingleFile(const QByteArray &data)
{
    if (!isProgramFileLength(static_cast<int>(data.size())))
        return {};
    // The length test above looks at the file only; what a dump unpacks to is measured here again
    // before it is accepted.
    const QByteArray record = singleRecord(data, Rodev_program::Size, programFromDump);
    return record.size() == Rodev_program::Size ? record : QByteArray();
}

QByteArray comboOfSingleFile(const QByteArray &data)
{
    if (!isComboFileLength(static_cast<int>(data.size())))
        return {};
    const QByteArray record = singleRecord(data, Rodev_Combo::Size, comboFromDump);
    return record.size() == Rodev_Combo::Size ? record : QByteArray();
}

QByteArray programOfBankDump(const QByteArray &message)
{
    // A message that packedRecord refuses goes through the unpacking as an empty array; the size
    // test below decides for both cases.
    const QByteArray record =
        ZAD_Zip::UnPackData(packedRecord(message, ProgramCommand, ZZZZZ::ProgramDumpLength, 6));
    return record.size() == Rodev_program::Size ? record : QByteArray();
}

QByteArray comboOfBankDump(const QByteArray &message)
{
    const QByteArray record = ZAD_Zip::UnPackData(packedRecord(message, ComboCommand, ZZZZZ::ComboDumpLength, 5));
    return record.size() == Rodev_Combo::Size ? record : QByteArray();
}

bool Filter_Program_Single(const QByteArray &data)
{
    // The length test lives here alone: Load_Program_Single_File called directly also takes a file
    // of another length if its first message is a valid dump.
    if (isProgramFileLength(static_cast<int>(data.size())))
        return Load_Program_Single_File(data);
    refused("Rodev program");
    return false;
}

bool Load_Program_Single_File(const QByteArray &data)
{
    const QByteArray record = singleRecord(data, Rodev_program::Size, programFromDump);
    if (record.size() != Rodev_program::Size) {
        refused("Rodev program");
        return false;
    }
    Rodev_program program;
    program.SetData(record);
    ZZZZZ::Send_Edit_Program(program, true);
    return true;
}

bool Load_Combo_Single(const QByteArray &data)
{
    const QByteArray record = comboOfSingleFile(data);
    if (record.isEmpty()) {
        refused("Rodev combo");
        return false;
    }
    Rodev_Combo combo;
    combo.SetData(record);
    ZZZZZ::Send_Edit_Combo(combo, true);
    return true;
}

bool Load_Program_Bank(const QByteArray &data, int bank)
{
    // A bank out of range returns without a message and before the split, so SysexCol keeps its
    // contents.
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
        return false;
    const QList<QByteArray> messages = bankMessages(data);
    if (messages.isEmpty()) {
        refused("Rodev program bank");
        return false;
    }
    // The slots the file replaces: those of its valid dumps. Marked ones are
    // asked about first.
    QList<QByteArray> records;
    ReplaceMarked::Bank replaced{false, bank, {}};
    // This first pass only unpacks, so a refusal in mayReplace leaves the bank untouched. An
    // unreadable message still adds an empty record, which keeps record i in line with slot i.
    for (int i = 0; i < Slots; ++i) {
        records << programOfBankDump(messages.at(i));
        replaced.slots.set(static_cast<size_t>(i), !records.last().isEmpty());
    }
    if (replaced.slots.any() && !ReplaceMarked::mayReplace({replaced}))
        return false;
    auto &slots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    int skipped = 0;
    for (int i = 0; i < Slots; ++i) {
        const QByteArray &record = records.at(i);
        if (record.isEmpty()) {
            ++skipped;
            continue;
        }
        ProgramRef &program = slots[static_cast<size_t>(i)];
        // An empty slot gets a new object; a filled one keeps its object and has the contents
        // replaced, so other holders of the same pointer see the new program.
        if (!program)
            program = std::make_shared<Rodev_program>();
        program->SetData(record);
        SlotMarks::setProgramMark(bank, i, true);
        Program_Module::PrgBankList(bank, i);
    }
    // With every message unreadable no slot was touched and no question asked, so the file is
    // refused as a whole. With 3 unreadable, 125 slots are loaded, the 3 are reported and the
    // result is true.
    if (skipped == Slots) {
        refused("Rodev program bank");
        return false;
    }
    reportSkipped(skipped, "programs");
    return true;
}

bool Load_Combo_Bank(const QByteArray &data, int bank)
{
    // The limit is the size of the combo table itself, which also keeps the indexing below in
    // range.
    if (bank < 0 || bank >= static_cast<int>(Declaration_Module::TRT_COMB.size()))
        return false;
    const QList<QByteArray> messages = bankMessages(data);
    if (messages.isEmpty()) {
        refused("Rodev combo bank");
        return false;
    }
    QList<QByteArray> records;
    ReplaceMarked::Bank replaced{true, bank, {}};
    for (int i = 0; i < Slots; ++i) {
        records << comboOfBankDump(messages.at(i));
        replaced.slots.set(static_cast<size_t>(i), !records.last().isEmpty());
    }
    // Must stay ahead of the second loop, which overwrites the slots in place and keeps no copy of
    // the old combos.
    if (replaced.slots.any() && !ReplaceMarked::mayReplace({replaced}))
        return false;
    auto &slots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    int skipped = 0;
    for (int i = 0; i < Slots; ++i) {
        const QByteArray &record = records.at(i);
        if (record.isEmpty()) {
            ++skipped;
            continue;
        }
        ComboRef &combo = slots[static_cast<size_t>(i)];
        if (!combo)
            combo = std::make_shared<Rodev_Combo>();
        combo->SetData(record);
        SlotMarks::setComboMark(bank, i, true);
        Program_Module::CmbBankList(bank, i);
    }
    if (skipped == Slots) {
        refused("Rodev combo bank");
        return false;
    }
    reportSkipped(skipped, "combos");
    return true;
}

QByteArray Save_Program_Bank(int bank)
{
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
        return {};
    // Every slot must hold a complete record: a dump is built only from one.
    for (const ProgramRef &program : Declaration_Module::EVL_PROG[static_cast<size_t>(bank)]) {
        // The null test comes first because OK() is called through the pointer.
        if (!program || !program->OK()) {
            FileDialogCalls::showMessage(QStringLiteral("Program Bank not complete!"));
            return {};
        }
    }
    // Has to run before wholeBankOrNothing, which takes no bank number and joins whatever the
    // queue holds.
    ZAD_Format::Format_Program_Bank(bank, true);
    return wholeBankOrNothing(ZZZZZ::ProgramDumpLength, "Program Bank not complete!");
}

QByteArray Save_Combo_Bank(int bank)
{
    // This empty result comes without a message, unlike the one for an incomplete bank.
    if (bank < 0 || bank >= static_cast<int>(Declaration_Module::TRT_COMB.size()))
        return {};
    for (const ComboRef &combo : Declaration_Module::TRT_COMB[static_cast<size_t>(bank)]) {
        if (!combo || !combo->OK()) {
            FileDialogCalls::showMessage(QStringLiteral("Combo Bank not complete!"));
            return {};
        }
    }
    ZAD_Format::Format_Combo_Bank(bank, true);
    return wholeBankOrNothing(ZZZZZ::ComboDumpLength, "Combo Bank not complete!");
}

} // namespace ZAD_FileL_Module
