/*
 * Queues sound dumps for sending and, once they are sent, brings the computer's banks in line with
 * them. The format functions append each dump to the public Q_BANK_Q and a matching entry to the
 * private queuedSounds, so one index serves both lists. Item_Sent and slotsReplacedBySending act
 * on an index only where both lists hold the same dump, because other code can change Q_BANK_Q
 * directly.
 */
#include "ZAD_Format.h"

#include "BankLists.h"
#include "DumpMessages.h"
#include "SlotMarks.h"
#include "Stores.h"

namespace ZAD_Format {

QList<QByteArray> Q_BANK_Q;

namespace {

// What each queued dump carries, beside Q_BANK_Q and in its order: the dump
// itself (to recognise the item), the sound's bytes and the slot it writes.
struct QueuedSound
{
    QByteArray dump;
    QByteArray data;
    bool combo = false;
    int bank = 0;
    int slot = 0;
};
QList<QueuedSound> queuedSounds;

// The slot takes a record of its own with the bytes, unless it holds them already.
template <typename Record>
bool takeInto(std::shared_ptr<Record> &slot, const QByteArray &data)
{
    if (slot && slot->Data == data)
        return false;
    // A new record replaces the old one instead of being written into it, so other holders of the
    // old shared pointer keep their sound unchanged.
    auto record = std::make_shared<Record>();
    record->SetData(data);
    slot = std::move(record);
    return true;
}

} // namespace

void newQueue()
{
    Q_BANK_Q = QList<QByteArray>();
    queuedSounds.clear();
}

void Format_Program_Set(const Rodev_program &program, int bank, int number)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(program, bank, number);
    if (dump.isEmpty())
        return;
    // Items that something else put into the queue count too: the lists stay in step.
    queuedSounds.resize(Q_BANK_Q.size());
    Q_BANK_Q.append(dump);
    queuedSounds.append(QueuedSound{dump, program.Data, false, bank, number});
}

void Format_Combo_Set(const Rodev_Combo &combo, int bank, int number)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Combo(combo, bank, number);
    if (dump.isEmpty())
        return;
    // Brings the lists to one length before both appends: with two foreign items queued first, two
    // blank entries are added and this sound gets index 2 in both.
    queuedSounds.resize(Q_BANK_Q.size());
    Q_BANK_Q.append(dump);
    queuedSounds.append(QueuedSound{dump, combo.Data, true, 0, number});
}

void Item_Sent(int index, bool reached)
{
    using namespace Declaration_Module;
    if (index < 0 || index >= queuedSounds.size() || index >= Q_BANK_Q.size())
        return;
    const QueuedSound &item = queuedSounds.at(index);
    // An empty dump marks a blank filler entry; a differing one means that the queue was changed
    // at this index. Neither tells which slot was written.
    if (item.dump.isEmpty() || item.dump != Q_BANK_Q.at(index))
        return;
    if (item.slot < 0 || item.slot >= BankSlots)
        return;
    const auto slot = static_cast<size_t>(item.slot);
    if (item.combo) {
        if (takeInto(TRT_COMB[0][slot], item.data))
            Program_Module::CmbBankList(0, item.slot);
        SlotMarks::setComboMark(0, item.slot, !reached);
    } else if (item.bank >= 0 && item.bank < ProgramBanks) {
        if (takeInto(EVL_PROG[static_cast<size_t>(item.bank)][slot], item.data))
            Program_Module::PrgBankList(item.bank, item.slot);
        SlotMarks::setProgramMark(item.bank, item.slot, !reached);
    }
}

QList<QueuedSlot> slotsReplacedBySending()
{
    using namespace Declaration_Module;
    QList<QueuedSlot> replaced;
    // Each item is compared with the bank as it stands now, not as earlier items would leave it,
    // so a slot queued twice can be listed twice.
    for (qsizetype index = 0; index < queuedSounds.size() && index < Q_BANK_Q.size(); ++index) {
        const QueuedSound &item = queuedSounds.at(index);
        if (item.dump.isEmpty() || item.dump != Q_BANK_Q.at(index) || item.slot < 0 || item.slot >= BankSlots)
            continue;
        const auto slot = static_cast<size_t>(item.slot);
        bool differs = false;
        if (item.combo) {
            const ComboRef &held = TRT_COMB[0][slot];
            differs = !held || held->Data != item.data;
        } else if (item.bank >= 0 && item.bank < ProgramBanks) {
            const ProgramRef &held = EVL_PROG[static_cast<size_t>(item.bank)][slot];
            differs = !held || held->Data != item.data;
        }
        if (differs)
            replaced.append(QueuedSlot{item.combo, item.combo ? 0 : item.bank, item.slot});
    }
    return replaced;
}

void Format_Program_Bank(int bank, bool startNewQueue)
{
    // Comes before the bank check, so an invalid bank still leaves a new, empty queue when one was
    // asked for.
    if (startNewQueue)
        newQueue();
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
        return;
    const auto &bankSlots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    for (int i = 0; i < Declaration_Module::BankSlots; ++i) {
        if (const auto &program = bankSlots[static_cast<size_t>(i)])
            Format_Program_Set(*program, bank, i);
    }
}

void Format_Combo_Bank(int bank, bool startNewQueue)
{
    if (startNewQueue)
        newQueue();
    if (bank < 0 || bank >= static_cast<int>(Declaration_Module::TRT_COMB.size()))
        return;
    const auto &bankSlots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    // Each slot's own index is passed on, so skipped slots do not shift the rest: filled slots 0
    // and 5 give two items numbered 0 and 5.
    for (int i = 0; i < Declaration_Module::BankSlots; ++i) {
        if (const auto &combo = bankSlots[static_cast<size_t>(i)])
            Format_Combo_Set(*combo, bank, i);
    }
}

} // namespace ZAD_Format
