#pragma once

// The bank browser: the four program banks side by side (PRX) or the combo
// bank (CRX), one at a time by mode, with a drawn LCD of the current sound,
// the three mode buttons, the status labels of the last parameter sent and
// received, and a menu bar that follows the mode. There is one window for the
// whole run; closing it only hides it.

#include "controls/LCDClass_V.h"

#include <QTableWidget>
#include <QWidget>

#include <array>
#include <memory>

class ButtonClass;
class LabelClass;
class QLabel;
class QMenuBar;
class QVBoxLayout;

// A slot or combo number as the browser shows it: three digits ("001").
QString threeDigits(int number);
// A slot as the LCDs name it: "C:006" for program slot 5 of bank C (a bank
// outside A-D as "?"), "006" for combo slot 5.
QString programLcdLabel(int bank, int slot);
QString comboLcdLabel(int slot);

// A bank list (PrgGrd / CmbGrd): three columns 36, 114 and the rest, rows of
// 18 pixels, single selection, dark cells.
class BankGrid : public QTableWidget
{
    Q_OBJECT
public:
    BankGrid(int bank, bool combo, QWidget *parent);
    const int bank;
    const bool combo;

Q_SIGNALS:
    // A click in column 2 (the category), consumed.
    void categoryClicked(int row);
    // A contextual click in column 0 or 1, consumed.
    void contextClicked(int row);
    // A double click on a row.
    void rowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
};

// What the two panels share: the LCD, its mouse handling and the list handlers.
class BankPanel : public QWidget
{
    Q_OBJECT
public:
    LCDClass_V LCD{290, 4, 188, 41, 0, true};
    QLabel *Prglab = nullptr;

    void ResizeMe();
    // The LCD's press and release in panel coordinates (for tests too).
    bool lcdMouseDown(int x, int y);
    void lcdMouseUp(int x, int y);
    virtual void LCD_Click(int field) = 0;
    virtual std::vector<BankGrid *> grids() const = 0;

protected:
    explicit BankPanel(QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wireGrid(BankGrid *grid);
    virtual void selectionChanged(BankGrid *grid, int row) = 0;
    virtual void categoryClicked(BankGrid *grid, int row) = 0;
    virtual void contextClicked(BankGrid *grid, int row) = 0;
};

class PRXCon : public BankPanel
{
    Q_OBJECT
public:
    explicit PRXCon(QWidget *parent);
    std::array<BankGrid *, 4> PrgGrd{};

    void LCD_P_Set_Cat(const QString &category);
    void LCD_P_Set_Names(const QString &number, const QString &name, const QString &category);
    void LCD_P_Set_Prg(const QString &name);
    void LCD_Click(int field) override;
    std::vector<BankGrid *> grids() const override { return {PrgGrd.begin(), PrgGrd.end()}; }

    // Fills the four lists (the open event).
    void fillLists();
    // The LCD shows the computer's copy of the slot, named by the slot.
    void showSlotOnLcd(int bank, int slot);

protected:
    void selectionChanged(BankGrid *grid, int row) override;
    void categoryClicked(BankGrid *grid, int row) override;
    void contextClicked(BankGrid *grid, int row) override;
};

class CRXCon : public BankPanel
{
    Q_OBJECT
public:
    explicit CRXCon(QWidget *parent);
    std::array<BankGrid *, 1> CmbGrd{};

    void LCD_C_Set_Cat(const QString &category);
    void LCD_C_Set_Prg(const QString &name);
    void LCD_C_Set_Names(const QString &number, const QString &name, const QString &category);
    void LCD_Click(int field) override;
    std::vector<BankGrid *> grids() const override { return {CmbGrd[0]}; }

    void fillList();
    void showSlotOnLcd(int slot);

protected:
    void selectionChanged(BankGrid *grid, int row) override;
    void categoryClicked(BankGrid *grid, int row) override;
    void contextClicked(BankGrid *grid, int row) override;
};

class TMAIN : public QWidget
{
    Q_OBJECT
public:
    // The one window, created hidden on first use.
    static TMAIN *accessor();
    // The window if it was created, else null.
    static TMAIN *current();
    // Shows the window (creating it when needed) and brings it to the front.
    static void showWindow();
    // Rewrites all 640 rows of the lists from the banks.
    static void refreshAllRows();
    // Asks, then puts the factory banks into all four program banks and the
    // combo bank in memory and refreshes every row of the bank lists. Nothing
    // is sent to the synth, so every slot is marked as changed on the computer.
    static void loadFactoryPresets();
    // Registers the bank browser's opener with the splash and its views.
    static void install();

    QWidget *client = nullptr; // the 1000 x 502 area below the menu bar
    PRXCon *PRX = nullptr;
    CRXCon *CRX = nullptr;
    QWidget *Canvas1 = nullptr;
    LabelClass *StatP = nullptr;
    LabelClass *StatR = nullptr;
    std::array<ButtonClass *, 3> ButtM{};

    // The menu bars MenuProg and MenuCombo, built once; the one installed.
    QMenuBar *MenuProg = nullptr;
    QMenuBar *MenuCombo = nullptr;
    QMenuBar *installedBar() const { return installedBar_; }
    void installBar(QMenuBar *bar);

    void ButtM_Click(int index);
    void ReSizeMe();
    // What a mode switch does to this window: lit button, bar, panel.
    void showMode(int mode);
    // A chosen menu item: the window's own handlers, then the application's.
    void chooseItem(const QString &name);
    bool _FileClose_Action();
    bool _OptionsDebugOn_Action();

    // True while the application quits, so that closing really closes.
    static void setQuitting(bool quitting);

    ~TMAIN() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TMAIN();
    QVBoxLayout *layout_ = nullptr;
    QMenuBar *installedBar_ = nullptr;
    struct Registrations;
    std::unique_ptr<Registrations> registrations_;
};

namespace Window_Menus {

// The bank browser's program container made visible (the program bank
// manager's "Program Banks" item, before the application shows the browser).
// The window itself, the container's place and the mode stay as they are.
void MenuShowBank();

} // namespace Window_Menus
