#pragma once

// The "Transmit" window: sends the prepared queue ZAD_Format::Q_BANK_Q to the
// synth, one message per tick of a repeating 50 ms timer, with progress (each
// dump that reached the synth's port leaves its sound in its bank slot on the
// computer; the next goes out once it has); at the end it shows the end text,
// selects the current sound on the synth again 100 ms later and closes. A
// transmit that the MIDI service interrupted says so and stays open. Whoever opens it fills the queue and sets
// MIDI_Module::Receive_TYPE first.

#include "transfer/StatusText.h"

#include <QDialog>

#include <optional>

class QLabel;
class PacedProgressBar;
class QPushButton;
class QTimer;

class M_TRN : public QDialog
{
    Q_OBJECT
public:
    // The window now open, or a new one (not yet shown).
    static M_TRN *accessor();
    // The window now open, or null.
    static M_TRN *current();
    // Shows the window in front.
    void Show();

    static constexpr int TickMs = 50;
    // The ticks an item handed to the MIDI service may take to leave before
    // the transmit stops.
    static constexpr int LongestDeliveryWaitTicks = 40;
    static constexpr int ClosingStepMs = 100;

    // The number (from 1) of the next queue item to send.
    int TRNINcR = 0;

    QLabel *SType = nullptr;
    PacedProgressBar *PBar = nullptr;
    // The status text, wrapped; the window grows for a long one.
    StatusText *Stat = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *StartCom = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    void Event_Activate();
    void StartCom_Action();
    void StartCom_Click();
    void Fire_Sysex();
    void Timer1_Action();
    void Timer2_Action();
    void PushButton1_Action();
    void Event_Close();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    M_TRN();
    // The queue item handed over last, until it has left: its index, its
    // delivery number, the MIDI service's interruptions when it was handed
    // over, and the ticks waited for it.
    struct InFlight
    {
        int index;
        quint64 number;
        quint64 interruptionsAt;
        int waitedTicks;
    };
    // The item in flight has left (it now counts as sent), or the transmit
    // stopped: false while it waits or after stopping.
    bool confirmInFlight(int total);
    // The item in flight is no longer waited for; where it has not left
    // (held while the MIDI service opens, or kept by the service), it does
    // not leave: its slot stays marked.
    void withdrawInFlight();
    void stopTransmit(const QString &text);
    // The item counted as sent last is sure only where no interruption of
    // the MIDI service was told from its hand-over until the next item has
    // left or was lost (or the transmit ends): JACK tells of one a moment
    // after it, and the periods a late client missed lose what left in them.
    // One that was told makes it unsure after all: its slot is marked again
    // and it leaves the count of what was sent.
    void settleLastSent();

    bool closed_ = false;
    std::optional<InFlight> inFlight_;
    // The item counted as sent last, while it may still turn unsure: its
    // index and the interruptions when it was handed over.
    std::optional<std::pair<int, quint64>> lastSent_;
    // The items sent with no interruption told across them.
    int sureSent_ = 0;
    quint64 interruptionsAtStart_ = 0;
    bool interrupted_ = false;
};
