#pragma once

#include "platform/MidiBackend.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

class QSocketNotifier;

namespace MidiPlatform {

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
// with a due time (sendAt) leaves in the first period that starts at or
// after that time, and those handed over after it wait behind it.
class JackMidiBackend : public MidiBackend
{
public:
    // The ring that carries input to the GUI thread, and each output's.
    static constexpr size_t InputRingBytes = 256 * 1024;
    static constexpr size_t OutputRingBytes = 256 * 1024;
    // A sysex that arrives in pieces is put together up to this length.
    static constexpr qsizetype MaxReassembledBytes = 1024 * 1024;

    JackMidiBackend();
    ~JackMidiBackend() override;

    // Starts opening the client, with its synth output and input and the
    // virtual ports of those names (none for an empty name), on a thread of
    // its own, so that the server's part of the work (tens of milliseconds)
    // overlaps what the program does meanwhile; the next open() takes that
    // client (waiting for it if need be) instead of opening one, and
    // createVirtualSource and createVirtualDestination take its virtual
    // ports. Nothing else runs on that thread.
    static void openAhead(const QString &virtualSource, const QString &virtualDestination);
    // Closes a client opened ahead that no open() has taken.
    static void discardOpenedAhead();

    // Opens the client "Rodev" on the running JACK server (never starting
    // one) with the synth output and input, and activates it (or takes the
    // one openAhead() opened).
    bool open() override;
    // The synth output and input, the keyboard input and the virtual source
    // go, after what was handed to the outputs has left; the client stays
    // for the virtual destination, or goes when there is none.
    void close() override;
    bool createVirtualSource(const QString &name) override;
    bool createVirtualDestination(const QString &name) override;
    QList<Endpoint> sources() override;
    QList<Endpoint> destinations() override;
    bool connectSource(Input input, const QString &id) override;
    void disconnectSource(Input input) override;
    bool connectDestination(const QString &id) override;
    void disconnectDestination() override;
    bool sourceConnected(Input input) override;
    bool destinationConnected() override;
    SendResult send(Output output, const QByteArray &message) override;
    bool timesSends() const override { return true; }
    SendResult sendAt(Output output, const QByteArray &message, MidiClock::time_point due) override;
    void withdrawTimedSends() override;
    QString lastSendError() const override;

    // The client's name on the server ("Rodev", or the name JACK gave it
    // when another client holds that one); empty while closed.
    QString clientName() const;

    // Shared with JACK's threads.
    struct Engine;

private:
    enum class Slot { SynthIn, KeyboardIn, VirtualIn, SynthOut, VirtualOut, Count };

    // The client with its synth output and input, active, and the virtual
    // ports named; null when no server answers.
    static std::unique_ptr<Engine> openEngine(const QString &virtualSource, const QString &virtualDestination);
    bool createVirtual(Slot slot, const QString &name);

    bool registerPort(Slot slot, const QString &name, bool output);
    void unregisterPort(Slot slot);
    // Waits (bounded) until what was handed to that output has left.
    void drainOutput(Slot slot);
    // The JACK name of one of our ports, or empty.
    QString portName(Slot slot) const;
    // Takes everything that arrived, in arrival order, and hands it over.
    void takeInput();
    void closeClient();
    QList<Endpoint> endpoints(unsigned long flags) const;
    bool connectInput(Slot slot, const QString &id);

    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<QSocketNotifier> m_wake;
    // Per input: a sysex begun in one event and not yet ended.
    std::array<QByteArray, 3> m_partial;
    // The endpoints each connection port was connected to; empty for none.
    QString m_synthSource;
    QString m_keyboardSource;
    QString m_destination;
    QString m_sendError;
    bool m_shutDownLogged = false;
    // Numbers the messages handed to the outputs, from 1.
    quint64 m_lastSequence = 0;
};

} // namespace MidiPlatform
