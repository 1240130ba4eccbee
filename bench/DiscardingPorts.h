#pragma once

// The port layer open on a MIDI service that takes every message and does
// nothing with it, so that the port itself is left out of a figure.

#include "midi/PortLayer.h"
#include "platform/MidiBackend.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchMidi {

class DiscardingBackend : public MidiPlatform::MidiBackend
{
public:
    bool open() override { return true; }
    void close() override {}
    bool createVirtualSource(const QString &) override { return true; }
    bool createVirtualDestination(const QString &) override { return true; }
    QList<MidiPlatform::Endpoint> sources() override { return {}; }
    QList<MidiPlatform::Endpoint> destinations() override { return {}; }
    void connectSource(MidiPlatform::Input, const QString &) override {}
    void disconnectSource(MidiPlatform::Input) override {}
    void connectDestination(const QString &) override {}
    void disconnectDestination() override {}
    void send(MidiPlatform::Output, const QByteArray &message) override { benchmark::DoNotOptimize(message.size()); }
};

// Opens the ports on the discarding service, with the MIDI settings kept in
// a temporary configuration folder.
inline void openDiscardingPorts()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<DiscardingBackend>(); });
    MIDI_OSX_Module::Initialize_MIDI_OSX();
}

} // namespace BenchMidi
