#pragma once

// A fixture for the sequencer: the stores reset, the catalogue's limits
// loaded, the step bytes of every layer and voice known, and what reached the
// synth readable as (NRPN number, value) pairs.

#include "core/Catalogue.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "support/MidiViewFakes.h"

#include <array>
#include <utility>
#include <vector>

namespace TestSequencer {

using Track = std::array<int, 16>;
using Sent = std::vector<std::pair<int, int>>;

// The record and byte of step index 0-63 of the layer or voice at base.
inline QByteArray &recordOf(int base)
{
    using namespace Declaration_Module;
    if (base == 0 || base == 200)
        return T4_PRGE[static_cast<size_t>(Program_Module::CUR_CHANNEL)]->Data;
    return T4_CMBE->Data;
}

inline int byteOf(int base, int index)
{
    const int at = (base < 0x200 ? base : base - 0x200) + 120 + index;
    return static_cast<unsigned char>(recordOf(base).at(at));
}

// Reads the NRPNs out of controller messages 99, 98, 6, 38 as the synth
// received them.
inline Sent nrpns(const QList<QByteArray> &messages)
{
    Sent out;
    for (qsizetype i = 0; i + 3 < messages.size(); i += 4) {
        auto data = [&](qsizetype k) { return static_cast<unsigned char>(messages.at(i + k).at(2)); };
        out.emplace_back(data(0) * 128 + data(1), data(2) * 128 + data(3));
    }
    return out;
}

class Fixture : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        Declarations::LoadLabels();
        // Step i of every layer and voice holds i, so that each byte is known.
        for (int base : {0, 200, 0x200, 0x300, 0x400, 0x500})
            for (int i = 0; i < Seq_Module::Steps; ++i)
                setStepByte(base, i, i);
        Program_Module::Layer_ID = 0;
        Seq_Module::loadSteps(0);
    }

    static void setStepByte(int base, int index, int value)
    {
        const int at = (base < 0x200 ? base : base - 0x200) + 120 + index;
        recordOf(base)[at] = static_cast<char>(value);
    }

    // Puts the values into track t of the shown layer (record and mirror).
    static void setTrack(int track, const Track &values)
    {
        for (int s = 0; s < 16; ++s) {
            setStepByte(Program_Module::Layer_ID, track * 16 + s, values[static_cast<size_t>(s)]);
            Seq_Module::SEQ_PARM[static_cast<size_t>(track * 16 + s)] = values[static_cast<size_t>(s)];
        }
    }

    static Track shownTrack(int track)
    {
        Track t{};
        for (int s = 0; s < 16; ++s)
            t[static_cast<size_t>(s)] = Seq_Module::SEQ_PARM[static_cast<size_t>(track * 16 + s)];
        return t;
    }

    static Track storedTrack(int base, int track)
    {
        Track t{};
        for (int s = 0; s < 16; ++s)
            t[static_cast<size_t>(s)] = byteOf(base, track * 16 + s);
        return t;
    }

    Sent sentNrpns() const { return nrpns(toSynth()); }
};

} // namespace TestSequencer
