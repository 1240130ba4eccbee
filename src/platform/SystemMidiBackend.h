#pragma once

#include "platform/MidiBackend.h"

#include <memory>

namespace MidiPlatform {

enum class MidiApi;

// The computer's MIDI service as chooseMidiApi() names it: JACK through the
// program's own JACK backend, ALSA and the platforms' own services through
// RtMidi. When ALSA is there but does not open (and no service was asked for
// by name), JACK is tried. Every call goes to the backend that opened. Where
// JACK was the service tried last and found none, the failure is NoServer.
class SystemMidiBackend : public MidiBackend
{
public:
    SystemMidiBackend();
    ~SystemMidiBackend() override;

    // Closes a JACK client being opened, or opened, that no open() took.
    static void discardOpenedAhead();

    bool open() override;
    // Where the service chosen is JACK, its backend opens without waiting;
    // the others do not (false), for open().
    bool openWithoutWaiting(std::chrono::milliseconds after) override;
    bool isOpen() const override;
    OpenFailure openFailure() const override;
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
    Link destinationLink() override;
    Unconnected sourceUnconnected(Input input) const override;
    Unconnected destinationUnconnected() const override;
    // The backend of the service chosen reopens by itself, where its first
    // open() failed as where its service stopped since (JACK): MIDI is on
    // once it tells ServiceBack.
    bool reopenInBackground() override;
    SendResult send(Output output, const QByteArray &message) override;
    QString lastSendError() const override;
    bool timesSends() const override;
    SendResult sendAt(Output output, const QByteArray &message, MidiClock::time_point due) override;
    void withdrawTimedSends() override;
    bool tellsKeptSendsLeaving() const override;
    bool armsRequests() const override;
    SendResult armRequest(const QByteArray &request, const QByteArray &replyHead, int replyLength,
                          std::chrono::nanoseconds pause) override;
    void disarmRequest() override;
    int withdrawArmedRequests() override;
    quint64 lastSendNumber() const override;
    Delivery delivery(quint64 number) const override;
    quint64 interruptions() const override;

    // The service that opened; None before open() and when none did.
    MidiApi api() const;

private:
    // The backend of that service, made anew, its input and news routed
    // here; null for none.
    MidiBackend *makeBackend(MidiApi api);
    bool openOn(MidiApi api);
    static OpenFailure failureOn(MidiApi api, OpenFailure failure);

    std::unique_ptr<MidiBackend> m_backend;
    MidiApi m_api;
    OpenFailure m_failure = OpenFailure::None;
};

} // namespace MidiPlatform
