#pragma once

// The editor's controls over the real parameter road and a fake synth: fresh
// stores, the catalogue loaded, the control table built, program mode, the
// wheel stepping up when scrolled down and knobs turning in circles.

#include "files/PreferenceFile.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "editor/Par_Module.h"
#include "support/MidiViewFakes.h"

#include <utility>
#include <vector>

class ControlFixture : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        Declarations::LoadLabels();
        Par_Module::InitializeParameters();
        Pref_Module::initialize();
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 0;
        world->clearSent();
    }

    void TearDown() override
    {
        Pref_Module::initialize();
        MidiFixture::TearDown();
    }

    // The parameter changes that reached the synth, as (number, value), read
    // back from their four controller messages.
    std::vector<std::pair<int, int>> sentParameters() const
    {
        std::vector<std::pair<int, int>> sent;
        const QList<QByteArray> messages = toSynth();
        for (qsizetype i = 0; i + 3 < messages.size(); i += 4) {
            auto data = [&](qsizetype k) { return static_cast<unsigned char>(messages[i + k].at(2)); };
            sent.emplace_back(data(0) * 128 + data(1), data(2) * 128 + data(3));
        }
        return sent;
    }

    // A parameter change as the synth receives it.
    static std::pair<int, int> sent(int number, int value) { return {MapModule::outgoingNrpn(number), value}; }

    static KvrCon &panelControl(int offset, int row = 0) { return *Par_Module::panelControl(row, offset); }
    static KvrCon &pageControl(int offset, int row = 0) { return *Par_Module::sequencerControl(row, offset); }
};
