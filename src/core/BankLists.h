#pragma once

#include <QByteArray>
#include <QString>

// The rows of the bank lists that show the program banks and the combo bank:
// column 1 the record's name (16 bytes as stored), column 2 its category.

// A bank slot changed: the row of program bank 0-3 / the combo bank (0), slot
// 0-127, now shows this name and category. Every window that lists bank slots
// listens (the bank browser's four program lists and its combo list; the bank
// managers, phantom banks and the like).
struct BankSlotView
{
    static constexpr bool severalListeners = true;
    virtual ~BankSlotView() = default;
    virtual void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) = 0;
    virtual void setComboRow(int bank, int row, const QByteArray &name, const QString &category) = 0;
};

// Registered by the program bank manager: its bank list, which shows the current program bank.
struct ProgramBankManagerListView
{
    virtual ~ProgramBankManagerListView() = default;
    virtual void setBankRow(int row, const QByteArray &name, const QString &category) = 0;
};

// Registered by the combo bank manager: its bank list.
struct ComboBankManagerListView
{
    virtual ~ComboBankManagerListView() = default;
    virtual void setBankRow(int row, const QByteArray &name, const QString &category) = 0;
};

namespace Program_Module {

// Fill a bank with separate copies of the initial program / combo; nothing is
// sent, so every slot of the bank is marked as changed on the computer. The
// edit buffers and selection stay as they are.
void initial_PRG_bank(int bank, bool refresh);
void initial_CMB_bank(int bank, bool refresh);

// The caption a list or LCD shows for a category byte: a byte above 23 is
// damaged and shows no caption.
QString shownCategory(int cat);

// Rewrite one row of the bank lists from the bank store.
void PrgBankList(int bank, int slot);
void CmbBankList(int bank, int slot);

} // namespace Program_Module
