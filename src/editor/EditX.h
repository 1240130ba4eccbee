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
#include "VoicePanelActions.h"

#include "core/HostedSequencerPage.h"
#include "core/ModeViews.h"
#include "core/ParameterViews.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "midi/MidiViews.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenuBar;
class SequencerPageKnob;
class QTimer;
class QVBoxLayout;
class Voice_Class;
class VoicePanels;

class EditX : public QWidget,
              public EditorModeView,
              public LayerSwitchHandler,
              public EditorPageCommands,
              public VoicePanelActions,
              public SynthOutputView
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1148;
    // The toolbar (23) over the four combo strips of the wide view (172
    // each), so that every panel of every mode shows whole.
    static constexpr int ClientHeight = 23 + 4 * 172;

    // The window, made (hidden, in program mode) on first use.
    static EditX *accessor();
    // The window if it was made, else null.
    static EditX *current();
    // Shows the window, making it when needed, and brings it to the front.
    static void showWindow();
    // Makes the sequencer page for the window, which hosts it as SQQ;
    // installed before the window is made. Without one the window has no
    // sequencer page.
    static std::function<HostedSequencerPage *(QWidget *parent)> makeSequencerPage;

    ~EditX() override;

    // The area below the menu bar, in a scroll area that scrolls it only
    // where the screen is too small for the whole window.
    QWidget *client = nullptr;
    // The status line under it, shown while no output port to the synth is
    // open: nothing played or turned reaches the synth then, and it says
    // where to choose the ports.
    QLabel *SynthStatus = nullptr;
    // The voice panels, owned by `panels` (children of `client`).
    std::array<Voice_Class *, 2> PEA{};
    std::array<Voice_Class *, 4> CEA{};
    std::array<Voice_Class *, 4> MEA{};
    HostedSequencerPage *SQQ = nullptr; // the sequencer page, or null without one
    ToolBarClass *ToolBarC = nullptr;

    // The panels of the current mode, and the first of them (whose H_O_R
    // tells the view).
    std::vector<Voice_Class *> modePanels() const;
    Voice_Class *firstPanel() const;
    // The voice panels with their parameter refresh and record display.
    VoicePanels &panels() const { return *m_panels; }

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
    // VoicePanelActions (SwitchPanels above)
    void Access(int code, int arg, int arg2) override;
    void Switch_View(bool compact) override;
    void Set_RenameP(int part) override;
    void Set_RenameC() override;
    void CategoryPop(const QString &tag) override;
    // SynthOutputView: the status line follows the port to the synth.
    void synthOutputChanged(bool open) override;
    // Shows the text in the status line for StatusNoteMs; then the line
    // follows the port again.
    void synthOutputNote(const QString &text) override;
    static constexpr int StatusNoteMs = 8000;

    // What the status line says while the synth is not connected, and why
    // (MIDI_OSX_Module::synthNotConnectedText).
    static QString notConnectedText();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    EditX();
    // Places the page made for SQQ and hands it its small voice panel and
    // its own controls.
    void hostSequencerPage();
    void Event_Open();
    bool pageKey(bool up);

    QVBoxLayout *m_layout = nullptr;
    // Ends a note shown in the status line; made with the first note.
    QTimer *m_noteEnd = nullptr;
    void showStatusLine(bool visible);
    QMenuBar *m_bar = nullptr;
    Views::Registration<EditorModeView> m_modeRegistration;
    Views::Registration<LayerSwitchHandler> m_layerRegistration;
    Views::Registration<EditorPageCommands> m_pageCommandsRegistration;
    Views::Registration<VoicePanelActions> m_actionsRegistration;
    Views::Registration<SynthOutputView> m_outputRegistration;
    // The panels register the parameter refresh and the record display.
    std::unique_ptr<VoicePanels> m_panels;
    // The sequencer page's small voice panel, as the page sees it.
    std::unique_ptr<SequencerMiniPanel> m_miniPanel;
    // The sequencer page's own controls, handed to the page.
    std::vector<std::unique_ptr<SequencerPageKnob>> m_pageKnobs;
};
