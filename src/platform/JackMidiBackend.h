#pragma once

#include "platform/MidiBackend.h"
#include "platform/SysexAssembly.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace MidiPlatform {

namespace Jack {
struct Engine;
struct ArmCommand;
enum class Slot : int;
enum class Chosen : int;
} // namespace Jack

// The backend on JACK: one JACK client, "Rodev", holds every port of the
// program, so that the program costs JACK one client's wake-ups. Its ports:
// "outport" (to the synth), "inport" (from the synth), "keyboard" (from a
// controller keyboard, there only while one is connected), and the virtual
// source and destination under their own names ("Rodev:Rodev V-Output Port";
// each also answers to its name as a client of its own,
// "Rodev V-Output Port:Rodev V-Output Port"). None of them is listed as an
// endpoint. Other programs' ports are connected by their full names.
//
// JACK's process callback runs on JACK's real-time thread and only copies:
// what arrives goes into a ring that the GUI thread drains (woken through a
// pipe), what leaves comes from a ring per output that the GUI thread fills.
// A message leaves whole, in the order it was handed over; one handed over
// with a due time (sendAt) leaves in the period that holds that time, at the
// frame of that time, and those handed over after it wait behind it. A
// message for the synth leaves only while the output is connected to the
// synth's port (a monitor that the user connected to it does not count);
// one that finds it unconnected is lost and counted as such (delivery()).
// Input carries the time of its frame.
//
// The server's news (ports registered or gone, connections changed, xruns,
// the server stopping) reaches the GUI thread through the same pipe and goes
// to the news handler. While MIDI is off (the server stopped, or open()
// found none, or one that did not answer), the backend tries once a second,
// off the GUI thread, to open a new client, whatever else is called
// meanwhile; when one opens it says ServiceBack. Only close() and the
// destructor end that.
//
// Where each job stands: JackEngine.* is the realtime engine (the client,
// its ports and rings, the process callback, JACK's notifications);
// JackOpening.cpp opens, closes and reopens the client; JackConnections.cpp
// connects the ports and numbers what leaves (send, delivery);
// JackMidiBackend.cpp takes the input and the news on the GUI thread;
// SysexAssembly.* puts a sysex in pieces together.
class JackMidiBackend : public MidiBackend
{
public:
    // The ring that carries input to the GUI thread, and each output's.
    static constexpr size_t InputRingBytes = 256 * 1024;
    static constexpr size_t OutputRingBytes = 256 * 1024;
    // A sysex that arrives in pieces is put together up to this length.
    static constexpr qsizetype MaxReassembledBytes = 1024 * 1024;
    // The longest the GUI thread waits for a client being opened.
    static constexpr std::chrono::milliseconds OpenWait{3000};
    // How often a backend whose server stopped tries to open a new client.
    static constexpr std::chrono::milliseconds ReopenInterval{1000};

    JackMidiBackend();
    ~JackMidiBackend() override;

    // Starts opening the client, with its synth output and input and the
    // virtual ports of those names (none for an empty name), on a thread of
    // its own, so that the server's part of the work (tens of milliseconds)
    // overlaps what the program does meanwhile; the next open() takes that
    // client (waiting for it at most OpenWait) instead of opening one, and
    // createVirtualSource and createVirtualDestination take its virtual
    // ports. The thread also lists the other programs' ports once, for the
    // first listing after open(). Nothing else runs on that thread.
    static void openAhead(const QString &virtualSource, const QString &virtualDestination);
    // Closes a client opened ahead that no open() has taken; one still being
    // opened is closed when its opening ends.
    static void discardOpenedAhead();

    // Opens the client "Rodev" on the running JACK server (never starting
    // one) with the synth output and input, and activates it (or takes the
    // one openAhead() opened). The opening runs on a thread of its own and is
    // waited for at most OpenWait: a server that does not answer by then
    // fails it with OpenFailure::NotAnswering, and the client it opens later
    // is taken by the retry.
    bool open() override;
    // The same without waiting: the opening (or the one openAhead() began)
    // is looked at every few milliseconds, and Opened or OpenFailed told
    // when it ended (a server that does not answer within OpenWait of its
    // beginning: OpenFailure::NotAnswering).
    bool openWithoutWaiting(std::chrono::milliseconds after) override;
    bool isOpen() const override;
    // Tries now, without waiting, what the once-a-second retry tries (see
    // below), and makes sure that retry runs.
    bool reopenInBackground() override;
    OpenFailure openFailure() const override { return m_openFailure; }
    // The synth output and input, the keyboard input and the virtual source
    // go, after what was handed to the outputs has left; the client stays
    // for the virtual destination, or goes when there is none.
    void close() override;
    bool createVirtualSource(const QString &name) override;
    bool createVirtualDestination(const QString &name) override;
    QList<Endpoint> sources() override;
    QList<Endpoint> destinations() override;
    // Connecting replaces only the connection the backend itself made;
    // connections that others made to its ports stay.
    bool connectSource(Input input, const QString &id) override;
    void disconnectSource(Input input) override;
    bool connectDestination(const QString &id) override;
    void disconnectDestination() override;
    bool sourceConnected(Input input) override;
    bool destinationConnected() override;
    // A connection the backend made that is gone while the port it went to
    // stayed was cut by another program; one whose port went away (also
    // where one of its name came back meanwhile), one never made and one
    // whose connecting failed are to be made.
    Unconnected sourceUnconnected(Input input) const override;
    Unconnected destinationUnconnected() const override;
    // Refused (NoPort) while the synth output is not connected to its
    // destination. Where the output's ring is full, one wait (at most
    // RoomWait) for JACK to take some of it; a ring JACK takes nothing from
    // refuses at once until it does again.
    SendResult send(Output output, const QByteArray &message) override;
    bool timesSends() const override { return true; }
    SendResult sendAt(Output output, const QByteArray &message, MidiClock::time_point due) override;
    void withdrawTimedSends() override;
    // The process callback watches the synth input for the reply awaited
    // and hands the request to the synth output in the very period in
    // which its due frame falls, the period of the reply's own where it
    // falls there; only while the synth's port listens, as every message.
    bool armsRequests() const override { return true; }
    // A message handed over with a due time, and an armed request, is told
    // once the process callback has handed it to the synth output's port,
    // in its order with the input of that period and those before it.
    bool tellsKeptSendsLeaving() const override { return true; }
    SendResult armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                          std::chrono::nanoseconds pause) override;
    void disarmRequest() override;
    int withdrawArmedRequests() override;
    QString lastSendError() const override;
    quint64 lastSendNumber() const override { return m_lastSynthNumber; }
    Delivery delivery(quint64 number) const override;
    quint64 interruptions() const override;

    // The client's name on the server ("Rodev", or the name JACK gave it
    // when another client holds that one); empty while closed.
    QString clientName() const;

private:
    using Engine = Jack::Engine;
    using Slot = Jack::Slot;
    using Chosen = Jack::Chosen;

    Unconnected whyUnconnected(Chosen which, const QString &connected) const;

    // Takes over an engine that opened: its wake-up, a clean state.
    void takeEngine(std::unique_ptr<Engine> engine);
    bool createVirtual(Slot slot, const QString &name);

    bool registerPort(Slot slot, const QString &name, bool output);
    void unregisterPort(Slot slot);
    // Waits (bounded) until what was handed to that output has left.
    void drainOutput(Slot slot);
    // Waits (bounded) until both outputs have emptied, and logs what did not leave.
    void drainAndCount();
    // The messages still in the output's ring.
    int messagesLeft(Slot slot) const;
    // Takes the server's news and everything that arrived, in arrival
    // order, and hands it over.
    void takeInput();
    // Forgets the sysex in progress of each input.
    void resetAssemblies();
    // The last synth message that counts as delivered where it left and no
    // news of its connection going followed for a while (see
    // Jack::Engine::graphInProcess).
    quint64 settledUpTo() const;
    void closeClient();
    // Keeps what the present client knows of deliveries and xruns.
    void retireEngine();
    QList<Endpoint> endpoints(unsigned long flags) const;
    // Disconnects our port from theirs, where the backend had connected it.
    void disconnectPair(Slot slot, const QString &theirs);
    bool connectInput(Slot slot, const QString &previous, const QString &id);
    // While MIDI is off (the server stopped, or did not answer or was not
    // there at open()): a new client when one opens, tried once a second.
    void tryReopen();
    void startReopening();
    void stopReopening();
    // The opening that openWithoutWaiting() began, looked at: taken and
    // told once it ended.
    void takeOpening();
    void stopOpening();
    // The server stopped: told once, and reopening begins.
    void serverStopped();
    // Closes the client whose server went away, where it is still there.
    void closeDeadClient();

    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<QSocketNotifier> m_wake;
    std::unique_ptr<QTimer> m_reopen;
    std::unique_ptr<QTimer> m_opening;
    // When the opening begins, or began.
    std::chrono::steady_clock::time_point m_openingFrom;
    bool m_openingBegun = false;
    // Per input: a sysex begun in one event and not yet ended.
    std::array<SysexAssembly, 3> m_assembly{SysexAssembly(MaxReassembledBytes), SysexAssembly(MaxReassembledBytes),
                                            SysexAssembly(MaxReassembledBytes)};
    // The endpoints each connection port was connected to; empty for none.
    QString m_synthSource;
    QString m_keyboardSource;
    QString m_destination;
    // The virtual ports' names, for a client opened again.
    QString m_virtualSourceName;
    QString m_virtualDestinationName;
    QString m_sendError;
    OpenFailure m_openFailure = OpenFailure::None;
    bool m_shutDownTold = false;
    // Per output: its ring was full and JACK took nothing for RoomWait.
    std::array<bool, 2> m_stalled{};
    std::array<size_t, 2> m_stalledAt{};
    // Numbers the messages handed to the outputs, from 1; the synth
    // output's last one is also its delivery number.
    quint64 m_lastSequence = 0;
    quint64 m_lastSynthNumber = 0;
    // The generation of the last arm command (a request armed or withdrawn).
    quint64 m_armGeneration = 0;
    // Those of the requests armed since the last withdrawal (to wait for
    // their replies, or with their reply come already), in order, and that
    // of the last withdrawal.
    std::vector<quint64> m_armedSinceWithdrawal;
    quint64 m_lastWithdrawal = 0;
    // Tells the process callback to arm, or to withdraw (an empty request).
    bool pushArmCommand(const Jack::ArmCommand &command);
    // What clients closed before the present one did: every message up to
    // m_retiredUpTo has left or was lost, up to m_retiredLostUpTo.
    quint64 m_retiredUpTo = 0;
    quint64 m_retiredLostUpTo = 0;
    // The xruns of clients closed before the present one.
    quint64 m_retiredInterruptions = 0;
    // Where the process callback cannot ask the graph: the synth messages
    // that left up to the last look and when that was, and those settled.
    struct Settling
    {
        quint64 upTo;
        MidiClock::time_point at;
    };
    mutable std::optional<Settling> m_settling;
    mutable quint64 m_settledUpTo = 0;
};

} // namespace MidiPlatform
