#pragma once

#include <QByteArray>
#include <QString>

// The bank browser window's LCDs, list selection and status labels, reached
// from code without widgets. The list rows themselves follow BankSlotView
// (BankLists.h).

// The LCDs of the program browser (PRX) and the combo browser (CRX).
struct BankBrowserLcdView
{
    virtual ~BankBrowserLcdView() = default;
    // The name line of the program / combo LCD.
    virtual void LCD_P_Set_Prg(const QByteArray &name) = 0;
    virtual void LCD_C_Set_Prg(const QByteArray &name) = 0;
    // Bank and number label, name and category; a text "*" keeps what the
    // LCD shows there.
    virtual void LCD_P_Set_Names(const QString &label, const QByteArray &name, const QString &category) = 0;
    virtual void LCD_C_Set_Names(const QString &label, const QByteArray &name, const QString &category) = 0;
};

// The selected row of the program lists PrgGrd (bank 0-3) and the combo list
// CmbGrd (bank 0); row -1 selects none. A selection made through this view
// must not call the selectors again.
struct BankBrowserSelectionView
{
    virtual ~BankBrowserSelectionView() = default;
    virtual void selectProgramRow(int bank, int row) = 0;
    virtual void selectComboRow(int bank, int row) = 0;
};

// The status labels: StatP the last parameter sent, StatR the last received.
struct BankBrowserStatusView
{
    virtual ~BankBrowserStatusView() = default;
    virtual void setStatP(const QString &text) = 0;
    virtual void setStatR(const QString &text) = 0;
};
