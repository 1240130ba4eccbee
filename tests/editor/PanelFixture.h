#pragma once

// The editor's ten voice panels on a test host, over the real parameter road,
// the real record display of the bank browser and a fake synth. What the
// panels ask of the editor around them is recorded.

#include "ControlFixture.h"

#include "core/RecordDisplay.h"
#include "core/ShowingGuard.h"
#include "core/ViewRegistry.h"
#include "editor/ControlViews.h"
#include "editor/VoicePanelActions.h"
#include "editor/VoicePanels.h"
#include "editor/Voice_Class.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

struct FakePanelActions : VoicePanelActions, SplitPointPickerView
{
    std::vector<std::string> calls;
    void Access(int code, int arg, int) override { calls.push_back("Access " + std::to_string(code) + " " + std::to_string(arg)); }
    void Switch_View(bool compact) override { calls.push_back(compact ? "Switch_View compact" : "Switch_View full"); }
    void SwitchPanels() override { calls.emplace_back("SwitchPanels"); }
    void Set_RenameP(int part) override { calls.push_back("Set_RenameP " + std::to_string(part)); }
    void Set_RenameC() override { calls.emplace_back("Set_RenameC"); }
    void CategoryPop(const QString &tag) override { calls.push_back("CategoryPop " + tag.toStdString()); }
    void ShowMe(int parameter, int left, int top) override
    {
        calls.push_back("Picker " + std::to_string(parameter) + " " + std::to_string(left) + " " + std::to_string(top));
    }
};

// The bank browser's share of showing a record, as far as the panels see it:
// the editor's panels shown with nothing sent.
struct ShowOnPanels : RecordDisplayView
{
    EditorRecordDisplayView *panels = nullptr;
    void displayProgram(Rodev_program &program) override
    {
        const Declarations::ShowingGuard showing;
        panels->displayProgramPanels(program);
    }
    void displayCombo(Rodev_Combo &combo) override
    {
        const Declarations::ShowingGuard showing;
        panels->displayComboPanels(combo);
    }
};

class PanelFixture : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->setGeometry(100, 50, 1148, 700);
        panels = std::make_unique<VoicePanels>(host.get());
        actionsRegistration.reset(&actions);
        pickerRegistration.reset(&actions);
        display.panels = panels.get();
        displayRegistration.reset(&display);
        showOnly({panels->PEA[0]});
    }

    void TearDown() override
    {
        actionsRegistration.reset();
        pickerRegistration.reset();
        displayRegistration.reset();
        panels.reset();
        host.reset();
        ControlFixture::TearDown();
    }

    // Shows these panels and hides the others, as a mode switch does.
    void showOnly(std::initializer_list<Voice_Class *> shown)
    {
        for (Voice_Class *panel : panels->all())
            panel->HideMe();
        for (Voice_Class *panel : shown) {
            panel->move(0, 23);
            panel->show();
        }
    }

    // A click at a panel-unit point of a panel at scale 1.
    static void click(Voice_Class &panel, QPoint at)
    {
        panel.E_MouseDown(at.x(), at.y());
        panel.E_MouseUp(at.x(), at.y());
    }

    static ProgramRef program() { return Declaration_Module::T4_PRGE[0]; }
    static ComboRef combo() { return Declaration_Module::T4_CMBE; }

    FakePanelActions actions;
    ShowOnPanels display;
    Views::Registration<VoicePanelActions> actionsRegistration;
    Views::Registration<SplitPointPickerView> pickerRegistration;
    Views::Registration<RecordDisplayView> displayRegistration;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<VoicePanels> panels;
};
