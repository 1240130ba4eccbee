#pragma once

// A MIDI service that is there but offers no ports and takes every message
// without doing anything with it: no synth connected, and no port cost in a
// figure.

#include "platform/MidiBackend.h"

namespace BenchMidi {

class PortlessBackend : public MidiPlatform::MidiBackend
{
public:
    bool open() override { return true; }
    void close() override {}
    bool createVirtualSource(const QString &) override { return true; }
    bool createVirtualDestination(const QString &) override { return true; }
    QList<MidiPlatform::Endpoint> sources() override { return {}; }
    QList<MidiPlatform::Endpoint> destinations() override { return {}; }
    bool connectSource(MidiPlatform::Input, const QString &) override { return false; }
    void disconnectSource(MidiPlatform::Input) override {}
    bool connectDestination(const QString &) override { return false; }
    void disconnectDestination() override {}
    bool sourceConnected(MidiPlatform::Input) override { return false; }
    bool destinationConnected() override { return false; }
    MidiPlatform::SendResult send(MidiPlatform::Output, const QByteArray &) override
    {
        return MidiPlatform::SendResult::Sent;
    }
    QString lastSendError() const override { return {}; }
};

} // namespace BenchMidi
