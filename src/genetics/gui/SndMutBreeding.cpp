/*
 * Breeds kids from the two chosen parents and handles what is done with them afterwards: choosing,
 * auditioning, dragging and collecting them in the Top Offspring list. A method button leads
 * through Generate() to breed(), which fills the kid arrays and then the visible list. Kid and Top
 * lists can be sorted, so rows are translated back to array indexes by the number they show. The
 * exclusion flags in ExcFPar steer the breeding and are kept in step with the grid's tick boxes.
 * Programs and combos take parallel paths, told apart by a bool.
 */
#include "SndMut.h"

#include "GeneticsList.h"
#include "SndMutShared.h"

#include "controls/PBarClass.h"
#include "core/ModeViews.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "dialogs/Commands.h"
#include "files/Libraries.h"
#include "genetics/Parents.h"
#include "genetics/TopOffspring.h"
#include "platform/SoundDrags.h"

#include <QCheckBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace Declaration_Module;
using namespace SndMutShared;

// --------------------------------------------------------------- breeding

void SndMut::GenR_Click(int index)
{
    // The method is remembered separately for each mode, so a later Generate() repeats the one
    // last used there. Multi mode leaves before anything is bred.
    if (programMode())
        GenTypeP = index;
    else if (comboMode())
        GenTypeC = index;
    else
        return;
    Generate();
}

bool SndMut::bothParentsChosen() const
{
    return PrList[0]->selectedRow() >= 0 && PrList[1]->selectedRow() >= 0;
}

void SndMut::Generate()
{
    if (!bothParentsChosen())
        return;
    if (programMode())
        GenerateP(GenTypeP);
    else if (comboMode())
        GenerateC(GenTypeC);
}

void SndMut::GenerateP(int method)
{
    breed(false, method);
}

void SndMut::GenerateC(int method)
{
    breed(true, method);
}

void SndMut::breed(bool combo, int method)
{
    Genetics::Generator generator = makeGenerator();
    // Done before every run because the grid, the group boxes and Reset can all change any flag in
    // ExcFPar since the last one.
    Genetics::setFixedExclusions(ExcFPar);
    // Checked again although Generate() has done so, since GenerateP() and GenerateC() are public
    // and can be called directly.
    if (!bothParentsChosen())
        return;
    const auto run = combo ? Genetics::GenerateC : Genetics::GenerateP;
    // The callback moves the progress bar while the kids are made. If the run reports false, the
    // kid list keeps the rows it had.
    if (!run(method, MOMDATA, DADDATA, ExcFPar, LayerNo, generator, [this](int k) { PBar->SetValue(k); }))
        return;
    fillKidList(combo);
}

void SndMut::fillKidList(bool combo)
{
    GeneticsList *list = combo ? KidC : KidP;
    {
        // Rows replaced by the program are no choice of the user's.
        const QSignalBlocker blocker(list);
        list->setRowCount(0);
        // A slot without a kid still gets a row, with an empty name, so that there is one row for
        // each array index and the numbers stay right.
        for (int k = 0; k < Genetics::KidCount; ++k) {
            QByteArray name;
            if (combo) {
                if (const ComboRef &kid = MW_KidC[static_cast<size_t>(k)])
                    name = kid->Name();
            } else if (const ProgramRef &kid = MW_KidP[static_cast<size_t>(k)]) {
                name = kid->Name();
            }
            list->addRow({Genetics::rowNumber(k), RecordNames::shown(name)});
        }
    }
    // The list starts out only 18 pixels high, so it gets its full height and scroll bar here; the
    // button for adding a kid first appears now as well.
    PBar->Reset();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->resize(list->width(), KidListHeight);
    list->show();
    BevT->show();
    BevT->raise();
    // With the focus on the list, the arrow keys can step through the kids straight away.
    list->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------ exclusions

void SndMut::setGridFlag(int offset, bool on)
{
    // The flag is what breeding reads, so it is set even if the grid has no such cell. The blocker
    // keeps the tick from coming back through gridChanged().
    ExcFPar[static_cast<size_t>(offset)] = on;
    if (QTableWidgetItem *box = PPGrid->item(offset, 1)) {
        const QSignalBlocker blocker(PPGrid);
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        PPGrid->viewport()->update();
    }
}

// Sets every offset of the group to the box's state, so unticking a group also clears flags that
// were ticked singly in the grid. It works one way only: changing grid rows leaves the group box
// as it is.
void SndMut::EXCL_Action(int group, bool checked)
{
    for (int i : Genetics::groupOffsets(group))
        setGridFlag(i, checked);
}

void SndMut::ResetC_Action()
{
    for (int i = 0; i < Genetics::ParentDataSize; ++i)
        setGridFlag(i, false);
    for (QCheckBox *box : EXCL) {
        // The flags are already cleared, and each box's toggled signal would otherwise run
        // EXCL_Action() over its group again.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
}

void SndMut::gridChanged(int row, int column)
{
    // Column 1 holds the tick box; changes to the number or the parameter name have no bearing on
    // the flags.
    if (column != 1 || row < 0 || row >= Genetics::ParentDataSize)
        return;
    if (const QTableWidgetItem *box = PPGrid->item(row, 1))
        ExcFPar[static_cast<size_t>(row)] = box->checkState() == Qt::Checked;
}

void SndMut::gridClicked(int row, int column)
{
    // A tick in column 1 already arrives through gridChanged(). Handling it here too would undo
    // it: a flag just set from false to true would flip back to false. Clicks on the other columns
    // toggle the row.
    if (column == 1 || row < 0 || row >= Genetics::ParentDataSize)
        return;
    setGridFlag(row, !ExcFPar[static_cast<size_t>(row)]);
}

// ------------------------------------------------------- offspring lists

void SndMut::kidChanged(bool combo)
{
    // A change made while the program shows something (a sort) is no choice.
    if (Declarations::GONOT)
        return;
    GeneticsList *list = combo ? KidC : KidP;
    const int row = list->selectedRow();
    if (row < 0)
        return;
    // The shown number, not the row, leads to the kid: after a sort, the top row may show 17 and
    // then means index 16.
    const int kid = list->rowNumber(row) - 1;
    if (kid < 0 || kid >= Genetics::KidCount)
        return;
    (combo ? KdrowC : KdrowP) = kid;
    // The choice is stored before this test, because BevT_Action() needs it even when auditioning
    // is off.
    if (!AutoA->isChecked())
        return;
    if (combo) {
        if (const ComboRef record = MW_KidC[static_cast<size_t>(kid)]; record && record->OK())
            auditionCombo(*record);
    } else if (const ProgramRef record = MW_KidP[static_cast<size_t>(kid)]; record && record->OK()) {
        auditionProgram(*record);
    }
}

void SndMut::topChanged(bool combo)
{
    if (Declarations::GONOT)
        return;
    GeneticsList *list = combo ? TopCList : TopPList;
    const int row = list->selectedRow();
    if (row < 0)
        return;
    const int entry = list->rowNumber(row) - 1;
    if (entry < 0)
        return;
    // Kept as the entry's index, not its row, so sorting the list does not change what it refers
    // to.
    torow = entry;
    if (!AutoA->isChecked())
        return;
    if (combo) {
        if (const ComboRef record = entryAt(TopCKids, TopCKidsCount, entry); record && record->OK())
            auditionCombo(*record);
    } else if (const ProgramRef record = entryAt(TopPKids, TopPKidsCount, entry); record && record->OK()) {
        auditionProgram(*record);
    }
}

void SndMut::headingPressed(GeneticsList *list, int column)
{
    // Whatever the sort does to the selection is not a choice; once sorted,
    // the next choice is the user's again.
    const Declarations::ShowingGuard showing;
    list->sortBy(column);
}

QMimeData *SndMut::dragKid(bool combo, int row)
{
    GeneticsList *list = combo ? KidC : KidP;
    const int kid = list->rowNumber(row) - 1;
    const bool inBrood = kid >= 0 && kid < Genetics::KidCount;
    if (combo) {
        // Cleared first, so that sounds left from an earlier drag are not counted in with this
        // one.
        CMB_Lib_Module::drag_Cmb_count = 0;
        if (!inBrood || !CMB_Lib_Module::DragCombo(MW_KidC[static_cast<size_t>(kid)].get()))
            return nullptr;
    } else {
        Program_Module::drag_prg_count = 0;
        if (!inBrood || !PRG_Lib_Module::DragProgram(MW_KidP[static_cast<size_t>(kid)].get()))
            return nullptr;
    }
    return SoundDrags::make(combo ? SoundDrags::Kind::Combo : SoundDrags::Kind::Program, SoundDrags::Kid);
}

QMimeData *SndMut::dragTop(bool combo, int row)
{
    // The entry whose number stands in the dragged row.
    GeneticsList *list = combo ? TopCList : TopPList;
    const int entry = list->rowNumber(row) - 1;
    if (combo) {
        CMB_Lib_Module::drag_Cmb_count = 0;
        if (!CMB_Lib_Module::DragCombo(entryAt(TopCKids, TopCKidsCount, entry).get()))
            return nullptr;
    } else {
        Program_Module::drag_prg_count = 0;
        if (!PRG_Lib_Module::DragProgram(entryAt(TopPKids, TopPKidsCount, entry).get()))
            return nullptr;
    }
    // This tag is not among those dropOnTop() takes, so dragging an entry back onto its own list
    // does not duplicate it.
    return SoundDrags::make(combo ? SoundDrags::Kind::Combo : SoundDrags::Kind::Program, SoundDrags::TopOffspring);
}

void SndMut::dropOnTop(bool combo, const QMimeData *data)
{
    // Nothing at all before a sound of this kind was ever dragged.
    if (combo ? CMB_Lib_Module::drag_Cmb.empty() : PRG_Lib_Module::drag_prg.empty())
        return;
    // A reference, so that clearing it at the end uses up the drag and a second drop appends
    // nothing.
    int &count = combo ? CMB_Lib_Module::drag_Cmb_count : Program_Module::drag_prg_count;
    const QString tag = QString::fromLatin1(data->data(combo ? SoundDrags::ComboType : SoundDrags::ProgramType));
    if (tag == SoundDrags::BankPreset || tag == SoundDrags::Kid || tag == SoundDrags::LibraryPanel) {
        for (int i = 0; i < count; ++i) {
            // A full list stops the drop where it is; the buffer stays.
            if ((combo ? TopCKidsCount : TopPKidsCount) >= TopKidsLimit) {
                if (tell)
                    tell(Genetics::topFullMessage());
                return;
            }
            if (combo) {
                if (const ComboRef record = entryAt(CMB_Lib_Module::drag_Cmb, count, i))
                    AddToTopOfC(*record);
            } else if (const ProgramRef record = entryAt(PRG_Lib_Module::drag_prg, count, i)) {
                AddToTopOfP(*record);
            }
        }
    }
    count = 0;
}

void SndMut::addTopRow(GeneticsList *list, const QByteArray &name)
{
    // The number comes from the row count before the row is added, which matches the new entry's
    // index as long as rows and entries are added and cleared together.
    list->addRow({Genetics::rowNumber(list->rowCount()), RecordNames::shown(name)});
    const int h = list->rowCount() * ListRowHeight + 22;
    // The list grows with its rows and needs no scroll bar while it stays below 292 pixels; from
    // there on its height is fixed and the bar is shown.
    if (h < 292) {
        list->resize(list->width(), h);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        list->resize(list->width(), KidListHeight);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    list->show();
}

void SndMut::showTopAppend(Genetics::TopAppend result, GeneticsList *list, const QByteArray &name)
{
    // A row is added only if the sound was really stored, which keeps rows and entries in step.
    // Results other than Appended and Full pass without a message.
    if (result == Genetics::TopAppend::Appended)
        addTopRow(list, name);
    else if (result == Genetics::TopAppend::Full && tell)
        tell(Genetics::topFullMessage());
}

void SndMut::AddToTopOfP(Rodev_program &program)
{
    showTopAppend(Genetics::AddToTopOfP(program), TopPList, program.Name());
}

void SndMut::AddToTopOfC(Rodev_Combo &combo)
{
    showTopAppend(Genetics::AddToTopOfC(combo), TopCList, combo.Name());
}

void SndMut::BevT_Action()
{
    if (programMode()) {
        // Works from the index kidChanged() stored, not from the list's selection, and checks it
        // against the brood size before using it.
        if (KdrowP >= 0 && KdrowP < Genetics::KidCount) {
            if (const ProgramRef kid = MW_KidP[static_cast<size_t>(KdrowP)]; kid && kid->OK())
                AddToTopOfP(*kid);
        }
    } else if (comboMode()) {
        if (KdrowC >= 0 && KdrowC < Genetics::KidCount) {
            if (const ComboRef kid = MW_KidC[static_cast<size_t>(KdrowC)]; kid && kid->OK())
                AddToTopOfC(*kid);
        }
    }
}

void SndMut::PushButton1_Action()
{
    Module_Conf::Switch_Edit();
}

void SndMut::PushButton2_Action()
{
    if (programMode())
        Commands::run(701, 0, 0);
    else if (comboMode())
        Commands::run(700, 0, 0);
}
