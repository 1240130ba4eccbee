#pragma once

// The "Rodev '08 OS Update" sender: on Start it sends MIDI_Module::SYSEXSTR
// to the synth message by message with a progress bar, then waits
// 0.000352 s a byte (the send time included, whole seconds) with the
// program's other windows disabled, counting the seconds left on its status
// line, settles for 2 s, sends a device inquiry and closes. Started while
// the MIDI service opens, it waits for it at most 2 s before the first
// message, and stops where the service does not open.

#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>

class PacedProgressBar;
class QPushButton;
class QTimer;
class StatusText;

class M_UP : public QDialog
{
    Q_OBJECT
public:
    // A new sender, shown modally until it closes; with nothing loaded it
    // says "Nothing loaded..." and sends nothing.
    static void run();
    // The window now open, or null.
    static M_UP *current();

    static constexpr int StartDelayMs = 500;
    static constexpr int SettleMs = 2000;
    // The longest wait for the MIDI service to open and send a message held
    // for it.
    static constexpr int LongestOpeningWaitMs = 2000;

    StatusText *Stat = nullptr;
    QPushButton *PushButton1 = nullptr; // "Cancel"
    QPushButton *StartCom = nullptr;
    PacedProgressBar *PBar = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerE = nullptr;
    // One message per turn of the event loop, so that the progress shows.
    QTimer *SendTimer = nullptr;
    // The wait after the send: one tick a second.
    QTimer *WaitTimer = nullptr;
    // The wait for the MIDI service to open and send the message it holds.
    QTimer *OpeningTimer = nullptr;

    // False (and a message shown) when there is nothing to send.
    bool Event_Open();
    void StartCom_Action();
    void PushButton1_Action();
    void Timer1_Action();
    void SendOS();
    void TimerE_Action();

    // True from the first message sent until the wait has ended.
    bool busy() const { return busy_; }

    ~M_UP() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    M_UP();
    void sendNext();
    // A message did not go out: the update ends there and says why.
    void stopSending(const QString &why);
    // The message held while the MIDI service opens left for the synth, or
    // never leaves, or is still held when the wait for it has run out.
    void heldLeft(quint64 number);
    void heldNeverLeft(quint64 number);
    void openingWaitEnded();
    void waitTick();
    void waitEnded();
    void setOtherWindowsEnabled(bool enabled);

    QList<QByteArray> messages_;
    int next_ = 0;
    int waitLeft_ = 0;
    qint64 startSecond_ = 0;
    // The number of the message held while the MIDI service opens, if any:
    // nothing more is sent until it has left.
    std::optional<quint64> held_;
    bool busy_ = false;
    QList<QPointer<QWidget>> disabled_;
};
