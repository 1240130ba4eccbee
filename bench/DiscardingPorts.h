#pragma once

// The port layer open on a MIDI service that takes every message and does
// nothing with it, so that the port itself is left out of a figure.

#include "midi/PortLayer.h"
#include "PortlessBackend.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchMidi {

class DiscardingBackend : public PortlessBackend
{
public:
    MidiPlatform::SendResult send(MidiPlatform::Output, const QByteArray &message) override
    {
        benchmark::DoNotOptimize(message.size());
        return MidiPlatform::SendResult::Sent;
    }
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
