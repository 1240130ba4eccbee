#pragma once

// The genetics window "Program Genetics": two parents (a bank, a program or
// combo, a layer or voice each), parameter groups kept out of breeding, the
// four breeding methods, the 128 kids and the Top Offspring list, with its
// menu bar MenuGen. In program mode it breeds programs, in combo mode combos;
// in multi mode it breeds nothing. There is one window for the whole run;
// closing it only hides it, so its parents, kids and flags stay.
//
// The window, its menus and events are in SndMut.cpp; its controls in
// SndMutControls.cpp; the parent banks, lists and layers in
// SndMutParents.cpp; breeding, the excluded groups and the offspring lists in
// SndMutBreeding.cpp.

#include "genetics/Breeding.h"
#include "genetics/TopOffspring.h"

#include "platform/MenuTables.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class GeneticsList;
class PBarClass;
class QCheckBox;
class QLabel;
class QMenuBar;
class QMimeData;
class QPushButton;
class QToolButton;
class Rodev_Combo;
class Rodev_program;

class SndMut : public QWidget
{
    Q_OBJECT
public:
    // The one window, created on first use.
    static SndMut *accessor();
    // The window if it was created, else null.
    static SndMut *current();
    // Registers the router's opener (command 503) and the hiding on every
    // mode switch.
    static void install();
    // The table of its menu bar MenuGen.
    static const std::vector<Menus::ItemSpec> &menuTable();
    // True while the application quits, so that closing really closes.
    static void setQuitting(bool quitting);
    ~SndMut() override;

    // Window state, kept while the window is hidden.
    Genetics::ExclusionFlags ExcFPar{};
    int LayerNo = 0;
    int GemBankM = 0;
    int GemBankD = 0;
    int GemProgM = 0;
    int GemProgD = 0;
    int MLay = 0;
    int DLay = 0;
    QByteArray MOMDATA;
    QByteArray DADDATA;
    int GenTypeP = 0;
    int GenTypeC = 0;
    int KdrowP = 0;
    int KdrowC = 0;
    int torow = 0;
    // Makes the generator of each breeding run; by default seeded afresh.
    std::function<Genetics::Generator()> makeGenerator = [] { return Genetics::Generator::fromEntropy(); };
    // Tells the user something (a full Top Offspring list).
    std::function<void(const QString &)> tell;

    // Controls, by their names.
    std::array<QPushButton *, 4> GenR{};
    PBarClass *PBar = nullptr;
    QCheckBox *AutoA = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QPushButton *MBSelect = nullptr;
    QPushButton *DBSelect = nullptr;
    QLabel *LayLab = nullptr;
    std::array<QToolButton *, 4> ButL{};
    QPushButton *ResetC = nullptr;
    QLabel *MomV = nullptr;
    std::array<QToolButton *, 4> ButM{};
    QLabel *DadV = nullptr;
    std::array<QToolButton *, 4> ButD{};
    std::array<GeneticsList *, 2> PrList{};
    QLabel *Label1 = nullptr;
    std::array<QCheckBox *, 21> EXCL{};
    GeneticsList *PPGrid = nullptr;
    GeneticsList *TopPList = nullptr;
    GeneticsList *TopCList = nullptr;
    GeneticsList *KidP = nullptr;
    GeneticsList *KidC = nullptr;
    QPushButton *BevT = nullptr;
    QMenuBar *MenuGen = nullptr;
    QWidget *client = nullptr; // the 889 x 505 area below the menu bar

    // Presents the window for the editor's layer or voice and shows it.
    void ShowMe();
    // Fills the first or second parent list from a bank (0-3 programs A-D,
    // 4 combos).
    void BnkM_Click(int bank);
    void BnkD_Click(int bank);
    // Chooses a bank in the bank choosers' menus (row 0-4).
    void chooseMotherBank(int row);
    void chooseFatherBank(int row);
    // A click on a parent list's row.
    void PrList_CellClick(int list, int row);
    void SelMom(int row);
    void SelDad(int row);
    void SetMomBut(int index);
    void SetDadBut(int index);
    void ButM_Click(int index);
    void ButD_Click(int index);
    void ButL_Click(int index);

    void GenR_Click(int index);
    void Generate();
    void GenerateP(int method);
    void GenerateC(int method);

    void EXCL_Action(int group, bool checked);
    void ResetC_Action();

    void AddToTopOfP(Rodev_program &program);
    void AddToTopOfC(Rodev_Combo &combo);
    void BevT_Action();
    void PushButton1_Action();
    void PushButton2_Action();

    // A chosen menu item: the window's own handlers, then the application's.
    void chooseItem(const QString &name);
    bool _FileDovorovBankManagerLibrarian_Action();
    bool _FilePhantomProgramBanks_Action();
    bool _FileQuit_Action();
    bool _EditClearToKids_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The state and buttons of the first (0) or second (1) parent.
    struct Parent
    {
        int &bank;
        int &slot;
        int &base;
        QByteArray &data;
        std::array<QToolButton *, 4> &buttons;
    };
    Parent parent(int n);
    void selectParent(int n, int row);
    bool bothParentsChosen() const;
    void breed(bool combo, int method);
    void chooseParentLayer(int n, int index);

    // Follows the banks' rows, so that a parent list shows a renamed or
    // received sound's new name.
    struct BankRows;
    std::unique_ptr<BankRows> bankRows_;
    void showBankName(int bank, int row, const QByteArray &name);

    SndMut();
    void buildControls();
    void buildLists();
    void fillParentList(int list, int bank);
    void presentLayerButtons(std::array<QToolButton *, 4> &buttons, QLabel *label, int bank);
    void showDown(std::array<QToolButton *, 4> &buttons, int index);
    void kidChanged(bool combo);
    void topChanged(bool combo);
    void headingPressed(GeneticsList *list, int column);
    QMimeData *dragKid(bool combo, int row);
    QMimeData *dragTop(bool combo, int row);
    void dropOnTop(bool combo, const QMimeData *data);
    void addTopRow(GeneticsList *list, const QByteArray &name);
    void showTopAppend(Genetics::TopAppend result, GeneticsList *list, const QByteArray &name);
    void fillKidList(bool combo);
    void gridChanged(int row, int column);
    void gridClicked(int row, int column);
    void setGridFlag(int offset, bool on);
};
