#pragma once

// A recording fake of the displays that the parameter and step roads refresh:
// the parameter panels, the sequencer page's panel and the sequencer page.

#include "core/ParameterRoads.h"
#include "core/ParameterViews.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "support/FakeMidiBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace TestMidi {

struct FakeParameterViews : ParameterPanelsView, SequencerPanelView, SequencerPageView
{
    struct Refresh
    {
        std::string member;
        int part, number, value;
        int storedByte;    // the edit buffer's byte at the number when the refresh ran
        int messagesSent;  // messages that had left for the synth by then
        bool gonot;
    };
    std::vector<Refresh> refreshes;
    std::vector<std::tuple<int, int, int>> voiceDisplays; // offset, value, base
    std::vector<int> sliders;

    // What had left for the synth; none without a world.
    std::shared_ptr<FakeMidiWorld> world;
    // Display_Voice acts as the sequencer page does: a step of the layer or
    // voice that the page shows goes on to the step road.
    bool actAsPage = false;
    // The refresh shows under a ShowingGuard of its own.
    bool ownGuard = false;

    void P_Parameter(int part, int number, int value) override { record("P", part, number, value); }
    void C_Parameter(int part, int number, int value) override { record("C", part, number, value); }
    void M_Parameter(int part, int number, int value) override { record("M", part, number, value); }
    void PS_Parameter(int part, int number, int value) override { record("PS", part, number, value); }
    void CS_Parameter(int part, int number, int value) override { record("CS", part, number, value); }
    void MS_Parameter(int part, int number, int value) override { record("MS", part, number, value); }

    void Display_Voice(int offset, int value, int base) override
    {
        voiceDisplays.emplace_back(offset, value, base);
        if (actAsPage && base == Program_Module::Layer_ID && offset >= 120 && offset <= 183)
            Program_Module::SEQ_Parameter(base, offset - 120, value);
    }
    void Set_SeqSlider(int step) override { sliders.push_back(step); }

    static int editBufferByte(int part, int number)
    {
        using namespace Declaration_Module;
        if (Program_Module::Rodev_Mode == Program_Module::ModeCombo)
            return T4_CMBE ? T4_CMBE->byteAt(number - 0x200) : -1;
        if (part < 0 || part > 3 || !T4_PRGE[static_cast<size_t>(part)])
            return -1;
        return T4_PRGE[static_cast<size_t>(part)]->byteAt(number);
    }

private:
    void record(const char *member, int part, int number, int value)
    {
        const int sent = world ? static_cast<int>(world->sentToSynth().size()) : 0;
        refreshes.push_back({member, part, number, value, editBufferByte(part, number), sent, Declarations::GONOT});
        if (ownGuard) {
            const Declarations::ShowingGuard showing;
        }
    }
};

// The four controller messages of one NRPN, as the synth receives them.
inline QList<QByteArray> nrpnMessages(int channel, int number, int value)
{
    const char status = static_cast<char>(0xB0 + channel);
    auto cc = [&](int controller, int data) {
        return QByteArray{} + status + static_cast<char>(controller) + static_cast<char>(data);
    };
    return {cc(99, number / 128), cc(98, number % 128), cc(6, value / 128), cc(38, value % 128)};
}

} // namespace TestMidi
