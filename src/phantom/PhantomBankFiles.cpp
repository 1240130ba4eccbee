// Phantom bank files: one bank as 128 dumps in the synth's own format, read
// into a bank and written from it.
#include "PhantomBanks.h"

#include "PhantomKinds.h"
#include "ZAD_Zip.h"
#include "files/FileDialogs.h"
#include "files/SysexFiles.h"
#include "files/WholeFiles.h"

using PhantomKinds::inBank;
using PhantomKinds::Side;

// Returns how many messages became records, or -1 when the message count does not fit a bank. The
// callers treat 0 and -1 alike, as an unusable file. No bank is touched, so it also serves as a
// trial read.
template <typename Record>
int PhantomStore<Record>::readBankFile(const QByteArray &data, std::array<Ref, Slots> &records)
{
    using S = Side<Record>;
    records.fill(nullptr);
    int n = ZAD_FileL_Module::SortSysexFile(data, 2 * Slots);
    // A file of 256 messages is accepted too: its first 128 are read and the rest ignored.
    if (n == 2 * Slots)
        n = Slots;
    if (n != Slots)
        return -1;
    const QList<QByteArray> messages = ZAD_FileL_Module::SysexCol;
    int loaded = 0;
    for (int i = 0; i < Slots; ++i) {
        const QByteArray &message = messages[i];
        // A message of the wrong length, or one that does not unpack, leaves its own slot null
        // without shifting those after it.
        if (message.size() != S::MessageLength)
            continue;
        const QByteArray block = ZAD_Zip::UnPackData(message.mid(S::PackedOffset, S::PackedLength));
        if (block.isEmpty())
            continue;
        auto fresh = std::make_shared<Record>();
        fresh->SetData(block);
        records[size_t(i)] = fresh;
        ++loaded;
    }
    return loaded;
}

template <typename Record>
int PhantomStore<Record>::Load_Phantom_Bank(const QByteArray &data, int bank, const QString &path)
{
    if (!inBank(bank))
        return -1;
    std::array<Ref, Slots> records;
    const int loaded = readBankFile(data, records);
    if (loaded <= 0)
        return loaded;
    for (int i = 0; i < Slots; ++i) {
        // Null means the message was skipped: that slot keeps the record it had.
        if (!records[size_t(i)])
            continue;
        m_banks[size_t(bank)][size_t(i)] = records[size_t(i)];
        if (bank == m_shownBank)
            showSlot(i);
    }
    LogPhantomPath(path, bank);
    m_seen[size_t(bank)] = path.isEmpty() ? WholeFiles::Seen{} : WholeFiles::seenOf(data);
    m_changed[size_t(bank)] = false;
    return loaded;
}

// Builds the file's bytes and writes nothing itself; the changed flag is not cleared here. The
// result is empty for a bank out of range or one without a valid slot.
template <typename Record>
QByteArray PhantomStore<Record>::Save_Phantom_Bank(int bank)
{
    if (!inBank(bank))
        return {};
    bool any = false;
    for (int slot = 0; slot < Slots && !any; ++slot)
        any = valid(bank, slot);
    if (!any) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return {};
    }
    // The gaps are filled because readBankFile refuses a file with fewer than 128 messages. The
    // shown bank goes through InstertInitialPrograms, which also redraws the filled rows.
    if (bank == m_shownBank) {
        InstertInitialPrograms();
    } else {
        for (int slot = 0; slot < Slots; ++slot) {
            if (!valid(bank, slot)) {
                record(bank, slot)->INITIALIZE();
                m_changed[size_t(bank)] = true;
            }
        }
    }
    QByteArray image;
    for (int slot = 0; slot < Slots; ++slot)
        image += Side<Record>::message(*record(bank, slot), slot);
    return image;
}

// The template bodies stand in this .cpp, so both record types are instantiated here for callers
// in other files to link.
template int PhantomStore<Rodev_program>::readBankFile(const QByteArray &, std::array<PhantomStore<Rodev_program>::Ref, 128> &);
template int PhantomStore<Rodev_program>::Load_Phantom_Bank(const QByteArray &, int, const QString &);
template QByteArray PhantomStore<Rodev_program>::Save_Phantom_Bank(int);

template int PhantomStore<Rodev_Combo>::readBankFile(const QByteArray &, std::array<PhantomStore<Rodev_Combo>::Ref, 128> &);
template int PhantomStore<Rodev_Combo>::Load_Phantom_Bank(const QByteArray &, int, const QString &);
template QByteArray PhantomStore<Rodev_Combo>::Save_Phantom_Bank(int);
