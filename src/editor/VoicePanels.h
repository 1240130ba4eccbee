#pragma once

// The editor window's ten voice panels and what the rest of the program asks
// of them:
// - PEA 0-1 (program layers A and B), CEA 0-3 (combo voices 1-4) and MEA 0-3
//   (multi parts 1-4), made as children of the host widget and built in that
//   order at scale 1 and 1148 x 670 (the editor window's open event);
// - the parameter road's panel refresh (ParameterPanelsView): P_Parameter,
//   C_Parameter and M_Parameter pick the panel that shows the changed layer
//   or voice and show the value there only;
// - the whole-record display (EditorRecordDisplayView, which the bank
//   browser's display calls with GONOT set): every control of the mode's
//   panels set from the record, nothing sent.
//
// While it lives it is the registered ParameterPanelsView and
// EditorRecordDisplayView, and the control properties window answers the
// controls' contextual clicks. The window that owns it places and shows the
// panels (Module_Conf) and registers the VoicePanelActions.

#include "core/ParameterViews.h"
#include "core/RecordDisplay.h"
#include "core/ViewRegistry.h"

#include <QPoint>

#include <array>
#include <functional>

class QWidget;
class Voice_Class;

class VoicePanels : public ParameterPanelsView, public EditorRecordDisplayView, public LinkFlagsView
{
public:
    explicit VoicePanels(QWidget *host);
    ~VoicePanels() override;
    VoicePanels(const VoicePanels &) = delete;
    VoicePanels &operator=(const VoicePanels &) = delete;

    std::array<Voice_Class *, 2> PEA{};
    std::array<Voice_Class *, 4> CEA{};
    std::array<Voice_Class *, 4> MEA{};
    // The sequencer page's small panel, when the page has one.
    Voice_Class *EAsm = nullptr;
    // Makes EAsm: the full panel at 0.4 as a child of the sequencer page,
    // at `at` on it, on layer A's controls.
    Voice_Class *makeSequencerPanel(QWidget *page, QPoint at);
    // The sequencer page's own share of a record shown while the page is up
    // (its steps and controls); runs before EAsm shows the record.
    std::function<void()> sequencerPageShown;

    // ParameterPanelsView
    void P_Parameter(int part, int number, int value) override;
    void C_Parameter(int part, int number, int value) override;
    void M_Parameter(int part, int number, int value) override;

    // EditorRecordDisplayView: the parameter page's panels of the mode (or
    // the sequencer page's panel while that page is shown).
    void displayProgramPanels(Rodev_program &program) override;
    void displayComboPanels(Rodev_Combo &combo) override;

    // The record displays of the parameter page.
    void Display_P(Rodev_program &program);
    void Display_P(Rodev_Combo &combo);
    // Every multi panel shows layer A of its own part's edit buffer.
    void displayMultiPanels();
    // LinkFlagsView: the link LEDs of every panel, the sequencer page's small
    // one too, show Program_Module::SyncV again.
    void linkFlagsChanged() override;

    // Every panel, PEA, CEA then MEA.
    std::array<Voice_Class *, 10> all() const;

private:
    Views::Registration<ParameterPanelsView> panelsRegistration_;
    Views::Registration<EditorRecordDisplayView> displayRegistration_;
    Views::Registration<LinkFlagsView> linksRegistration_;
};
