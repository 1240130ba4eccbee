/*
 * Runs the parent side of the genetics window. Choosing a bank fills that parent's list, and
 * choosing a row or a layer button rebuilds that parent's data through Genetics::Set_Data. Parent
 * 0 uses the M members and parent 1 the D members; parent() maps the number to them so that both
 * take the same path. The Sel and Set methods only change a parent, while the click handlers for
 * rows and layer buttons also call Generate().
 */
#include "SndMut.h"

#include "GeneticsList.h"
#include "SndMutShared.h"

#include "core/RecordNames.h"
#include "core/Stores.h"
#include "dialogs/Commands.h"
#include "genetics/Parents.h"
#include "platform/SingleWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Declaration_Module;
using namespace SndMutShared;

// ------------------------------------------------------------- presenting

void SndMut::ShowMe()
{
    // Decimal and hex values are mixed here: 0 and 200 are program layers A and B, while 0x200 to
    // 0x500 are combo voices 1 to 4. Any other value keeps the previous LayerNo and skips the
    // relabelling below.
    switch (Program_Module::Layer_ID) {
    case 0:
    case 0x200:
        LayerNo = 0;
        break;
    case 200:
    case 0x300:
        LayerNo = 1;
        break;
    case 0x400:
        LayerNo = 2;
        break;
    case 0x500:
        LayerNo = 3;
        break;
    default:
        break;
    }
    const int layer = Program_Module::Layer_ID;
    const bool programLayer = layer == 0 || layer == 200;
    const bool comboVoice = layer == 0x200 || layer == 0x300 || layer == 0x400 || layer == 0x500;
    if (programLayer || comboVoice) {
        for (GeneticsList *list : {TopCList, KidC, TopPList, KidP})
            list->hide();
        LayLab->setText(programLayer ? QStringLiteral("Work on Layer:") : QStringLiteral("Work on Voice:"));
        showDown(ButL, LayerNo);
        // These captions are more than display text: ButL_Click reads them to decide which command
        // to run.
        ButL[0]->setText(programLayer ? QStringLiteral("A") : QStringLiteral("1"));
        ButL[1]->setText(programLayer ? QStringLiteral("B") : QStringLiteral("2"));
        ButL[2]->setText(QStringLiteral("3"));
        ButL[3]->setText(QStringLiteral("4"));
        ButL[2]->setVisible(comboVoice);
        ButL[3]->setVisible(comboVoice);
    }
    showInFront(*this);
}

// An index outside 0 to 3 matches no button, so all four are told to uncheck.
void SndMut::showDown(std::array<QToolButton *, 4> &buttons, int index)
{
    for (int j = 0; j < 4; ++j)
        buttons[static_cast<size_t>(j)]->setChecked(j == index);
}

void SndMut::presentLayerButtons(std::array<QToolButton *, 4> &buttons, QLabel *label, int bank)
{
    const bool combo = bank == Genetics::ComboBank;
    buttons[0]->setText(combo ? QStringLiteral("1") : QStringLiteral("A"));
    buttons[1]->setText(combo ? QStringLiteral("2") : QStringLiteral("B"));
    buttons[2]->setVisible(combo);
    buttons[3]->setVisible(combo);
    label->setText(combo ? QStringLiteral("Voice:") : QStringLiteral("Layer:"));
}

void SndMut::fillParentList(int n, int bank)
{
    GeneticsList *list = PrList[static_cast<size_t>(n)];
    // Keeps the list from emitting signals while it is emptied and refilled.
    const QSignalBlocker blocker(list);
    list->setRowCount(0);
    // An unknown bank leaves the list empty and the layer buttons as they were.
    if (bank < 0 || bank > Genetics::ComboBank)
        return;
    // An empty slot still gets a row, with an empty name, so that a row number can serve directly
    // as a slot number.
    for (int k = 0; k < BankSlots; ++k) {
        QByteArray name;
        if (isProgramBank(bank)) {
            if (const ProgramRef &program = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(k)])
                name = program->Name();
        } else if (const ComboRef &combo = TRT_COMB[0][static_cast<size_t>(k)]) {
            name = combo->Name();
        }
        list->addRow({Genetics::rowNumber(k), RecordNames::shown(name)});
    }
    presentLayerButtons(n == 0 ? ButM : ButD, n == 0 ? MomV : DadV, bank);
}

// Both parents may show the same bank, so both lists are checked.
void SndMut::showBankName(int bank, int row, const QByteArray &name)
{
    for (int n = 0; n < 2; ++n) {
        if ((n == 0 ? GemBankM : GemBankD) != bank)
            continue;
        if (QTableWidgetItem *cell = PrList[static_cast<size_t>(n)]->item(row, 1))
            cell->setText(RecordNames::shown(name));
    }
}

// Only the bank and the list change here. The parent's slot and data stay until a row or a layer
// button is chosen.
void SndMut::BnkM_Click(int bank)
{
    GemBankM = bank;
    fillParentList(0, bank);
}

void SndMut::BnkD_Click(int bank)
{
    GemBankD = bank;
    fillParentList(1, bank);
}

void SndMut::chooseMotherBank(int row)
{
    // The row serves as bank number and as index into the name table, so it is checked before
    // either use.
    if (row < 0 || row > Genetics::ComboBank)
        return;
    BnkM_Click(row);
    MBSelect->setText(QStringLiteral("MOMMY: ") + QString::fromLatin1(motherBanks[row]));
}

void SndMut::chooseFatherBank(int row)
{
    if (row < 0 || row > Genetics::ComboBank)
        return;
    BnkD_Click(row);
    DBSelect->setText(QStringLiteral("DADDY: ") + QString::fromLatin1(fatherBanks[row]));
}

// ---------------------------------------------------------------- parents

void SndMut::PrList_CellClick(int list, int row)
{
    if (row < 0)
        return;
    if (list == 0)
        SelMom(row);
    else
        SelDad(row);
    Generate();
}

SndMut::Parent SndMut::parent(int n)
{
    if (n == 0)
        return {GemBankM, GemProgM, MLay, MOMDATA, ButM};
    return {GemBankD, GemProgD, DLay, DADDATA, ButD};
}

void SndMut::SelMom(int row)
{
    selectParent(0, row);
}

void SndMut::SelDad(int row)
{
    selectParent(1, row);
}

// Stores the slot, auditions the record if asked, makes the layer fit the kind of bank, and loads
// the data last because it depends on all three values. The audition needs AutoA checked, the
// editor in the mode that matches the bank, and a filled slot.
void SndMut::selectParent(int n, int row)
{
    if (row < 0)
        return;
    Parent p = parent(n);
    p.slot = row;
    // Program bases are 0 and 200, combo bases start at 0x200 (512). With a program bank, a base
    // of 0x300 is therefore reset to the first layer, while 200 stays as layer B.
    if (isProgramBank(p.bank)) {
        if (AutoA->isChecked() && programMode() && row < BankSlots) {
            if (const ProgramRef program = EVL_PROG[static_cast<size_t>(p.bank)][static_cast<size_t>(row)])
                auditionProgram(*program);
        }
        // A voice left from a combo parent becomes layer A.
        if (p.base > 200)
            chooseParentLayer(n, 0);
    } else if (p.bank == Genetics::ComboBank) {
        if (AutoA->isChecked() && comboMode() && row < BankSlots) {
            if (const ComboRef combo = TRT_COMB[0][static_cast<size_t>(row)])
                auditionCombo(*combo);
        }
        // A layer left from a program parent becomes voice 1.
        if (p.base < 0x200)
            chooseParentLayer(n, 0);
    }
    // Needed even though chooseParentLayer loads data too, since that call is skipped when the
    // base already fits the bank.
    p.data = Genetics::Set_Data(p.bank, p.slot, p.base);
}

void SndMut::SetMomBut(int index)
{
    chooseParentLayer(0, index);
}

void SndMut::SetDadBut(int index)
{
    chooseParentLayer(1, index);
}

void SndMut::chooseParentLayer(int n, int index)
{
    Parent p = parent(n);
    // The base must be updated before Set_Data, which takes it together with the bank and slot.
    p.base = Genetics::parentBase(p.bank, index, p.base);
    showDown(p.buttons, index);
    p.data = Genetics::Set_Data(p.bank, p.slot, p.base);
}

void SndMut::ButM_Click(int index)
{
    SetMomBut(index);
    Generate();
}

void SndMut::ButD_Click(int index)
{
    SetDadBut(index);
    Generate();
}

void SndMut::ButL_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    LayerNo = index;
    showDown(ButL, index);
    // The caption tells layers from voices: A and B run command 900 with 0 or 1, and 1 to 4 run
    // command 901 with 0 to 3. Caption 3, for example, gives '3' - '1' = 2.
    const QString caption = ButL[static_cast<size_t>(index)]->text();
    if (caption == QLatin1String("A") || caption == QLatin1String("B"))
        Commands::run(900, caption == QLatin1String("A") ? 0 : 1, 0);
    else if (caption.size() == 1 && caption.at(0) >= QLatin1Char('1') && caption.at(0) <= QLatin1Char('4'))
        Commands::run(901, caption.at(0).unicode() - '1', 0);
    showInFront(*this);
    Generate();
}
