#pragma once

// The editor window: the one window in which programs (layers A and B),
// combos (voices 1-4) and multis (parts 1-4) are edited. It hosts the ten
// voice panels (PEA 0-1, CEA 0-3, MEA 0-3), the sequencer page (SQQ) and the
// toolbar (ToolBarC) under the editor menu bar of the mode. Which panels
// show, where, and which page is up follow from Rodev_Mode, Layer_ID and
// Panel_Mode through the mode switch and Module_Conf's layer, page and view
// switches. The window itself builds its panels and switches to program mode
// when it is made, asks the synth for its edit buffer each time it becomes
// the active window (100 ms later), turns keys into editor commands, and
// quits the program when it is closed (after asking).
//
// One window for the whole run, made hidden on first use by its accessor.

#include "ToolBarClass.h"
#include "ToolBarMenus.h"
#include "VoicePanelSlot.h"

#include "banks/ModeSwitch.h"
#include "banks/TMAIN.h"
#include "core/ParameterViews.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QMenuBar;
class SeqAE;
class SequencerPageKnob;
class QVBoxLayout;

class EditX : public QWidget,
              public EditorModeView,
              public LayerSwitchHandler,
              public ParameterPanelsView,
              public EditorRecordDisplayView,
              public EditorPageCommands
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1148;
    static constexpr int ClientHeight = 692;

    // The window, made (hidden, in program mode) on first use.
    static EditX *accessor();
    // The window if it was made, else null.
    static EditX *current();
    // Shows the window, making it when needed, and brings it to the front.
    static void showWindow();

    ~EditX() override;

    QWidget *client = nullptr; // the area below the menu bar
    std::array<VoicePanelSlot *, 2> PEA{};
    std::array<VoicePanelSlot *, 4> CEA{};
    std::array<VoicePanelSlot *, 4> MEA{};
    SeqAE *SQQ = nullptr;
    ToolBarClass *ToolBarC = nullptr;

    // The panels of the current mode, and the first of them (whose H_O_R
    // tells the view).
    std::vector<VoicePanelSlot *> modePanels() const;
    VoicePanelSlot *firstPanel() const;

    // The application's menu bar of the mode, shown in this window.
    void installBar(QMenuBar *bar);
    QMenuBar *installedBar() const { return m_bar; }

    // EditorPageCommands: between the voice panels and the sequencer page;
    // between the full and the wide view (the toolbar's view arrow).
    void SwitchPanels() override;
    void TBarArr_Click() override;
    // The link flag of voice 0-3, shown on the mode's first panel and the
    // sequencer page.
    void SyncMode(int index, bool on);

    // The key handler: key is the key's text (Home 1, End 4, PageUp 11,
    // PageDown 12, else the typed character). True when the wide view took
    // PageUp or PageDown.
    bool Event_KeyDown(const QString &key);
    // The window became the active one.
    void Event_Activate();
    // True keeps the window open: the user is asked unless the program is
    // quitting already.
    bool Event_CancelClose(bool appQuitting);
    // The window closes: the program quits.
    void Event_Close();

    // The key text Event_KeyDown takes for a Qt key and its typed text.
    static QString keyText(int qtKey, const QString &typed);

    // EditorModeView
    void setModeButtons(int lit) override;
    void hidePanelsForMode(int mode) override;
    void Switch_Panels(int page) override;
    // LayerSwitchHandler
    void Switch_Layers(int layerId) override;
    // ParameterPanelsView
    void P_Parameter(int part, int number, int value) override;
    void C_Parameter(int part, int number, int value) override;
    void M_Parameter(int part, int number, int value) override;
    // EditorRecordDisplayView
    void displayProgramPanels(Rodev_program &program) override;
    void displayComboPanels(Rodev_Combo &combo) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    EditX();
    void Event_Open();
    bool pageKey(bool up);

    QVBoxLayout *m_layout = nullptr;
    QMenuBar *m_bar = nullptr;
    Views::Registration<EditorModeView> m_modeRegistration;
    Views::Registration<LayerSwitchHandler> m_layerRegistration;
    Views::Registration<ParameterPanelsView> m_panelsRegistration;
    Views::Registration<EditorRecordDisplayView> m_displayRegistration;
    Views::Registration<EditorPageCommands> m_pageCommandsRegistration;
    // The sequencer page's own controls, handed to the page.
    std::vector<std::unique_ptr<SequencerPageKnob>> m_pageKnobs;
};
