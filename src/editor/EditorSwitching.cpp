/*
 * Keeps the editor window's panels in step with the chosen layer or voice, page and view. The
 * layer and page choices go into the shared Layer_ID and Panel_Mode before the window is looked
 * up, so they hold even with no editor open. SetMe and placeMiniPanel run before the record is
 * displayed, so it lands on panels that already have their target. Going back to page 0 runs
 * through Switch_View, which reads Layer_ID and may reset it to one that fits the current mode.
 */
#include "EditorSwitching.h"

#include "EditX.h"
#include "ToolBarClass.h"
#include "Voice_Class.h"

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Stores.h"

#include <QScrollBar>

namespace Module_Conf {

namespace {

using Program_Module::Layer_ID;
using Program_Module::Rodev_Mode;

void displayProgram()
{
    if (const ProgramRef &program = Declaration_Module::T4_PRGE[static_cast<size_t>(Program_Module::CUR_CHANNEL)])
        program->Display();
}

void displayCombo()
{
    if (Declaration_Module::T4_CMBE)
        Declaration_Module::T4_CMBE->Display();
}

bool isComboVoice(int layerId)
{
    return layerId == 0x200 || layerId == 0x300 || layerId == 0x400 || layerId == 0x500;
}

// The sequencer page's small panel on the layer or voice being edited, then
// the record shown again.
void retargetPage(EditX &editor)
{
    HostedSequencerPage *page = editor.SQQ;
    if (Rodev_Mode == Program_Module::ModeProgram) {
        // A Layer_ID left from the other mode, such as 0x300 in program mode, leaves the mini
        // panel where it is; the record is displayed all the same.
        if (page && (Layer_ID == 0 || Layer_ID == 200))
            page->placeMiniPanel(Layer_ID);
        displayProgram();
    } else if (Rodev_Mode == Program_Module::ModeCombo) {
        if (page && isComboVoice(Layer_ID))
            page->placeMiniPanel(Layer_ID);
        displayCombo();
    }
}

} // namespace

void Switch_Layers(int layerId)
{
    Layer_ID = layerId;
    EditX *editor = EditX::current();
    if (!editor)
        return;
    if (Declarations::Panel_Mode == 0) {
        if (Rodev_Mode == Program_Module::ModeProgram) {
            // With H_O_R set on the first panel, only Layer_ID changes: no panel gets a new target
            // and nothing is displayed again.
            if (editor->PEA[0]->H_O_R)
                return;
            editor->PEA[0]->SetMe(0, layerId, false);
            displayProgram();
        } else if (Rodev_Mode == Program_Module::ModeCombo) {
            if (editor->CEA[0]->H_O_R)
                return;
            editor->CEA[0]->SetMe(0, layerId, false);
            displayCombo();
        }
    } else if (Declarations::Panel_Mode == 1) {
        if (editor->SQQ)
            editor->SQQ->InitializeMe();
        retargetPage(*editor);
    }
}

void Switch_Panels(int page)
{
    Declarations::Panel_Mode = page;
    EditX *editor = EditX::current();
    if (!editor)
        return;
    if (page == 0) {
        if (editor->SQQ) {
            editor->SQQ->CloseMe();
            editor->SQQ->HideMe();
        }
        // The view is carried over from the first panel's H_O_R; without a first panel the full
        // view is used.
        Voice_Class *first = editor->firstPanel();
        Switch_View(first && first->H_O_R);
    } else if (page == 1) {
        for (Voice_Class *panel : editor->modePanels())
            panel->HideMe();
        retargetPage(*editor);
        editor->ToolBarC->SeeMore->setVisible(false);
        if (editor->SQQ) {
            editor->SQQ->InitializeMe();
            editor->SQQ->RestoreMe();
        }
    }
}

void Switch_View(bool wide)
{
    EditX *editor = EditX::current();
    if (!editor)
        return;
    QScrollBar *seeMore = editor->ToolBarC->SeeMore;
    seeMore->setVisible(wide);
    {
        // Signals are held back so that resetting the bar runs no valueChanged handler before the
        // panels below are placed.
        const QSignalBlocker quiet(seeMore);
        seeMore->setValue(0);
    }
    if (Rodev_Mode == Program_Module::ModeProgram) {
        if (!wide && Layer_ID != 0 && Layer_ID != 200)
            Layer_ID = 0;
        auto &pea = editor->PEA;
        pea[0]->SetMe(0, wide ? 0 : Layer_ID, wide);
        pea[0]->move(0, 23);
        if (wide) {
            pea[1]->SetMe(1, 200, true);
            pea[1]->move(0, 195);
        } else {
            // Besides being hidden, the second panel is parked far above the visible area, with
            // its x kept.
            pea[1]->move(pea[1]->x(), -9977);
        }
        pea[0]->setVisible(true);
        pea[1]->setVisible(wide);
        displayProgram();
    } else if (Rodev_Mode == Program_Module::ModeCombo) {
        if (!wide && !isComboVoice(Layer_ID))
            Layer_ID = 0x200;
        auto &cea = editor->CEA;
        cea[0]->SetMe(0, wide ? 0x200 : Layer_ID, wide);
        if (wide) {
            for (int i = 1; i < 4; ++i)
                cea[static_cast<size_t>(i)]->SetMe(i, 0x200 + 0x100 * i, true);
        }
        // The strips stand 172 pixels apart, at y 23, 195, 367 and 539.
        for (int i = 0; i < 4; ++i)
            cea[static_cast<size_t>(i)]->move(0, 23 + 172 * i);
        cea[0]->setVisible(true);
        for (int i = 1; i < 4; ++i)
            cea[static_cast<size_t>(i)]->setVisible(wide);
        displayCombo();
    }
}

} // namespace Module_Conf
