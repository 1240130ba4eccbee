#pragma once

// The bank manager and librarian window, one implementation for both kinds of
// sound: the program bank manager (MBANK, four program banks) and the combo
// bank manager (CBANK, the one combo bank). One bank on the left (the bank
// list PrGrid with the bank buttons), the 24-category library on the right
// (category names CatN, counts CatNu, the list LbGrid of the shown category),
// the transfer buttons between them and the command buttons along the top.
// Sounds move between bank and library by the transfer buttons, the menus and
// drag and drop. There is one window of each kind for the whole run; closing
// it only hides it.
//
// What differs between the kinds (the record, its stores and senders, the
// number of banks, the drag type, captions and codes) is the Shelf: a
// ProgramShelf or a ComboShelf, both kept beside the implementation
// (BankManagerShared.h). The implementation is spread over files by what it
// does: the window and its events (BankManager.cpp), its controls
// (BankManagerControls.cpp), the bank and library panes
// (BankManagerPanes.cpp), drag and drop (BankManagerDrags.cpp), the command
// buttons and transfers (BankManagerTransfers.cpp) and the menus
// (BankManagerMenus.cpp).
//
// Every command and drop that writes into a bank writes into the bank that the
// list shows (shownBank), at the slot of the row the user chose in it.

#include <QWidget>

#include <array>
#include <memory>

class CategoryLabel;
class ManagerGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

struct ProgramShelf;
struct ComboShelf;

template <typename Shelf>
class BankManager : public QWidget
{
public:
    // Window properties.
    bool NoGo = false;
    int RenTxTNo = 0;
    int Cur_MoveTo = 0;

    QWidget *client = nullptr; // the 910 x 566 area below the menu bar
    QMenuBar *MenuBank = nullptr;
    QCheckBox *AutoA = nullptr;
    QCheckBox *AutoL = nullptr;
    std::array<CategoryLabel *, 24> CatN{};
    std::array<QLabel *, 24> CatNu{};
    ManagerGrid *LbGrid = nullptr;
    ManagerGrid *PrGrid = nullptr;
    QLineEdit *EditCat = nullptr;
    QLabel *CatArr = nullptr;
    QPushButton *PushB1 = nullptr;
    QPushButton *PushB2 = nullptr;
    std::array<QPushButton *, 8> PushB{};
    std::array<QToolButton *, 3> SSCommand1{};
    std::array<QRadioButton *, 2> RadioButton1{};
    // One button per bank, only where there is more than one bank.
    std::array<QToolButton *, 4> BankButton{};
    QWidget *ChangeTrans = nullptr;

    // The bank that the bank list shows.
    int shownBank() const { return shownBank_; }
    // The slot of the bank row the user chose (the first selected row), -1
    // when none is selected.
    int chosenSlot() const;

    // Bank pane.
    void Bank_DisplayAll();
    void BankButton_Action(int index);
    void Change_BankSelection(int row);
    void RenameB();
    void CopyFromBank();
    void PasteToBank();
    void InitializeChosenSlot();
    // Acts on the answer to "Would you like to save changes to the Rodev
    // Bank?": false means stop (Cancel, or a save that was not written).
    bool Bank_Warning();

    // Library pane.
    void CatN_MouseDown(int index);
    // Opens the rename field over category `index`'s label, holding the
    // category's stored name; every key stores the field's text as its name.
    void CatN_DblClick(int index);
    void CatNu_MouseDown(int index);
    void Change_LibSelection(int row);
    void mnuLCopyAction();
    void mnuLDelAction();
    void mnuLPasteAction();
    void RenameL();
    void CopyFromTopToLib();

    // Drag and drop: the drag starts (true when a drag starts) and the drops.
    bool PrGrid_DragRow(int row);
    bool LbGrid_DragRow(int row);
    void CatN_DropObject(int index, const QString &tag);
    void LbGrid_DropObject(const QString &tag);
    void PrGrid_DropObject(const QString &tag, int row);
    void RadioButton1_Action();

    // Command buttons and transfer column.
    void PushB_Action(int index);
    void PushB1_Action();
    void PushB2_Action();
    void SSCommand1_Action(int index);
    // A press on the window outside its controls (window coordinates).
    void transferColumnClick(int x, int y);

    // Menu commands, by item name (the window's handlers, then the
    // application's). True when the window's handler reports it handled.
    void chooseItem(const QString &name);
    bool runHandler(const QString &name, bool &handled);
    void mnuLFUBAction();
    void BankNewBankAction();
    void LoadFactoryPresetsAction();

    ~BankManager() override;

protected:
    BankManager();
    // Opens the new window: shown in front and activated.
    void openNew();
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Event_Open();
    void Event_Activate();
    void buildControls();
    void buildMenuBar();
    void setBankRow(int slot);
    void storeCategoryName(const QString &text);
    void closeCategoryField();
    void showLibraryCategory(int cat, int rows);
    template <typename> friend struct ManagerLibraryPane;
    template <typename> friend struct ManagerFollowers;

    int shownBank_ = 0;
    QVBoxLayout *layout_ = nullptr;
    struct Registrations;
    std::unique_ptr<Registrations> registrations_;
};
