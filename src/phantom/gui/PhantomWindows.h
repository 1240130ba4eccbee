#pragma once

// The two phantom bank windows, "Phantom Program Banks" (PhanPrg) and
// "Phantom Combo Banks" (PhanCmb): the bank list (pathList, 100 rows, one per
// bank with its file), the 128 slots of the shown bank (LPrGrid), the buttons
// "Add Current Program" / "Add Current Combo" and "Edit", a status text and a
// menu bar of their own. The banks themselves live in the stores of
// PhantomBanks.h for the whole run; a window only shows one of them.
//
// The program window closes for real from its close box; the combo window
// only hides itself unless the application quits. Closing writes the bank
// list file.

#include <QWidget>

#include <memory>

class ManagerGrid;
class QLabel;
class QMenuBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

class PhantomBankWindow : public QWidget
{
    Q_OBJECT
public:
    ~PhantomBankWindow() override;

    // What differs between the program and the combo side.
    struct Side;

    QWidget *client = nullptr; // the area below the menu bar
    QMenuBar *PhanBar = nullptr;
    ManagerGrid *LPrGrid = nullptr;
    ManagerGrid *pathList = nullptr;
    QPushButton *PushButton1 = nullptr; // "Edit"
    QPushButton *PushButton2 = nullptr; // "Add Current Program" / "Add Current Combo"
    QLabel *Stat = nullptr;
    QTimer *TimerStat = nullptr;
    // The row whose name the last double click made editable.
    int lastRow = 0;

    // The bank list's selection changed (pathList_Change).
    void pathList_Change();
    // A press in a cell of the grid: selects the slot, picks a category,
    // auditions (LPrGrid_CellClick).
    void LPrGrid_CellClick(int row, int column);
    // A contextual click on a grid row: selects the slot of a named row
    // (highlighting it when it is outside the highlight) and shows the
    // context menu, whose items act on that slot.
    void LPrGrid_ContextClick(int row, QPoint globalPos);
    void LPrGrid_DoubleClick(int row);
    void PushButton1_Action();
    void PushButton2_Action();

    // The edit commands of the Edit menu and the context menu.
    void mnuCopy();
    void mnuPaste();
    void mnuRename();
    void mnuInit();

    // Runs the menu item of that name (the indexed families carry their index
    // as the last character: "LoadFromProgramBank1", "MIDIDumpBanktoBank2").
    void chooseItem(const QString &name);
    // The context menu's items as it would show them now.
    QStringList contextCaptions() const;

protected:
    explicit PhantomBankWindow(std::unique_ptr<Side> side);
    void Event_Open();
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenuBar();
    void buildControls();
    void applyLayout();
    void runContextItem(int tag);
    // Shows a bank row's file and path as the name rule says.
    void showBankFile(int bank, const QString &file, const QString &path);
    friend struct PhantomWindowFollowers;

    std::unique_ptr<Side> side_;
    QVBoxLayout *layout_ = nullptr;
    bool selecting_ = false;
    bool showingRow_ = false;
    struct Registrations;
    std::unique_ptr<Registrations> registrations_;
};

class PhanPrg : public PhantomBankWindow
{
    Q_OBJECT
public:
    // The one window: created, opened and shown on first use.
    static PhanPrg *accessor();
    // The window if it exists, else null.
    static PhanPrg *current();

private:
    PhanPrg();
};

class PhanCmb : public PhantomBankWindow
{
    Q_OBJECT
public:
    static PhanCmb *accessor();
    static PhanCmb *current();

private:
    PhanCmb();
};

namespace PhantomWindows {
// Registers the windows' openers with the command router (code 508), the
// readers and writers of the phantom bank files and the sound places "PHP"
// and "PHC"; done once at start.
void install();
// True while the application quits, so that the combo window really closes.
void setQuitting(bool quitting);
} // namespace PhantomWindows
