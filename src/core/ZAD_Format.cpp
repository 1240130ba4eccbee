#include "ZAD_Format.h"

#include "DumpMessages.h"
#include "Stores.h"

namespace ZAD_Format {

QList<QByteArray> Q_BANK_Q;

void newQueue()
{
    Q_BANK_Q = QList<QByteArray>();
}

void Format_Program_Set(const Rodev_program &program, int bank, int number)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Program(program, bank, number);
    if (!dump.isEmpty())
        Q_BANK_Q.append(dump);
}

void Format_Combo_Set(const Rodev_Combo &combo, int bank, int number)
{
    const QByteArray dump = ZZZZZ::Format_Rodev_Combo(combo, bank, number);
    if (!dump.isEmpty())
        Q_BANK_Q.append(dump);
}

void Format_Program_Bank(int bank, bool startNewQueue)
{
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
    for (int i = 0; i < Declaration_Module::BankSlots; ++i) {
        if (const auto &combo = bankSlots[static_cast<size_t>(i)])
            Format_Combo_Set(*combo, bank, i);
    }
}

} // namespace ZAD_Format
