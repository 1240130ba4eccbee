#pragma once

// The "MIDI Setup" window: the synth's input and output ports and the
// controller keyboard's port, MIDI clock thru, the synth's global MIDI
// channel, "Poll" (device inquiry) and "Reset" (close and reopen every MIDI
// port), with a status line that the device inquiry and the sysex dispatch
// write.
//
// The window is only a face. The two timers that other code starts whether
// the window is shown or not live for the whole run apart from it: the
// received-parameter follow-up is the parameter drain (ParameterDrainHandler,
// started by the receive dispatch), and the note release of the computer
// keyboard is NoteReleaseTimer. Closing the window therefore never drops a
// pending drain and never leaves a note hanging, and neither of them creates
// the window.

#include "core/ViewRegistry.h"
#include "midi/MidiSetupViews.h"
#include "midi/MidiViews.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class MIDI_IO : public QDialog, public MidiSetupStatusView, public MidiSetupChannelView, public MidiSetupPortsView
{
    Q_OBJECT
public:
    // The window, created invisible when none exists.
    static MIDI_IO *accessor();
    // The window now open (shown or not), or null.
    static MIDI_IO *current();
    // What the menu item "MIDI Setup" and the router's code 502 do: shows the
    // window (creating it when needed) and brings it to the front; the ports
    // are listed afresh and the synth is polled.
    static void showWindow();
    // Makes the key-state tracker answer the note release's question which
    // computer keys are held. Called once at start-up.
    static void install();

    // Rows of the channel pop-up: "All Channels", then channels 1-16.
    static constexpr int ChannelRows = 17;
    // The note under the output ports.
    static QString outputNoteText();

    QLabel *Stat = nullptr;
    QTabWidget *TabPanel1 = nullptr;
    QTreeWidget *cbi = nullptr; // synth input: source r of the port layer at row r
    QTreeWidget *Cbo = nullptr; // synth output: destination r at row r
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    // Under the output ports: the program sends to the port chosen there only.
    QLabel *OutNote = nullptr;
    QTreeWidget *cbk = nullptr; // controller keyboard: source r at row r
    QCheckBox *ChKbd = nullptr;
    QCheckBox *MIDIClock1 = nullptr;
    QLabel *StaticText3 = nullptr;
    // Member 2 of the pop-up array qSc: 2 is the MIDI channel's index among
    // the global parameters, the same member the Global Settings window uses.
    QComboBox *qSc = nullptr;
    QPushButton *GtReset = nullptr;
    QPushButton *Gtt = nullptr;
    QPushButton *Welcl = nullptr;

    // Lists the ports afresh, connects again a chosen port that has come
    // back, and fills the lists (on activation).
    void Event_Activate();
    // Refills the three lists from the port layer's last listing; a row is
    // chosen only while its port is connected.
    void DisplayDevices();
    // Closes and reopens the MIDI ports, then refreshes the window and polls.
    void MidiReset();

    void cbi_Change();
    void Cbo_Change();
    void cbk_Change();
    void ChKbd_Action();
    void MIDIClock1_Action();
    void qSc_Change();
    void Gtt_Action();
    void GtReset_Action();
    void Welcl_Action();

    // MidiSetupStatusView
    void setStat(const QString &text) override;
    // MidiSetupChannelView
    void selectGlobalChannel(int row) override;
    // MidiSetupPortsView: the lists show the ports as they are now.
    void portsChanged() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    ~MIDI_IO() override;

private:
    MIDI_IO();

    // Creation and reset: the clock box shows ClockOn and the pop-up the
    // current part's channel, with GONOT set.
    void showOptions();
    void listAndPoll();
    // Selects the rows of the connected ports (by their numbers) without
    // acting on the change.
    void showConnectedRows();
    void showTab(int index);
    void forget();

    QList<QWidget *> m_tabControls[2];
    Views::Registration<MidiSetupStatusView> m_statusRegistration;
    Views::Registration<MidiSetupChannelView> m_channelRegistration;
    Views::Registration<MidiSetupPortsView> m_portsRegistration;
};
