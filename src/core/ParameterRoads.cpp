#include "ParameterRoads.h"

#include "PendingRequests.h"
#include "MidiLink.h"
#include "ParameterMaps.h"
#include "ParameterViews.h"
#include "SequencerSteps.h"
#include "Stores.h"
#include "ViewRegistry.h"

#include <algorithm>

namespace Program_Module {

namespace {

constexpr int LayerBBase = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int LastComboNumber = ComboBase + Rodev_Combo::Size - 1; // 0x5FF
constexpr int FirstMirrored = 100;
constexpr int LastMirrored = 183;
constexpr int FirstStepOffset = 120;

bool isPart(int part)
{
    return part >= 0 && part < static_cast<int>(Declaration_Module::T4_PRGE.size());
}

// The base of the block (program layer or combo voice) that holds `number`
// in the current mode, or -1 when the number is not in the mode's record.
int blockBase(int number)
{
    if (Rodev_Mode == ModeCombo) {
        if (number < ComboBase || number > LastComboNumber)
            return -1;
        return ComboBase + (number - ComboBase) / VoiceSpan * VoiceSpan;
    }
    if (number < 0 || number >= Rodev_program::Size)
        return -1;
    return number < LayerBBase ? 0 : LayerBBase;
}

// Writes one byte where the block has one.
void storeByte(QByteArray &data, int at, int value)
{
    if (at >= 0 && at < data.size())
        data[at] = static_cast<char>(value);
}

// True when `number` is offset 0-114 of a layer or voice, so that it goes out
// through the parameter map.
bool goesOutThroughMap(int number)
{
    for (int base : {0, LayerBBase, ComboBase, ComboBase + VoiceSpan, ComboBase + 2 * VoiceSpan, ComboBase + 3 * VoiceSpan}) {
        const int offset = number - base;
        if (offset >= 0 && offset < MapModule::MappedOffsets)
            return true;
    }
    return false;
}

void refresh(int part, int number, int value)
{
    const int mode = Rodev_Mode;
    if (Declarations::Panel_Mode == 0) {
        Views::notify<ParameterPanelsView>([&](ParameterPanelsView &panels) {
            if (mode == ModeProgram)
                panels.P_Parameter(part, number, value);
            else if (mode == ModeCombo)
                panels.C_Parameter(part, number, value);
            else
                panels.M_Parameter(part, number, value);
        });
    } else {
        Views::notify<SequencerPanelView>([&](SequencerPanelView &page) {
            if (mode == ModeProgram)
                page.PS_Parameter(part, number, value);
            else if (mode == ModeCombo)
                page.CS_Parameter(part, number, value);
            else
                page.MS_Parameter(part, number, value);
        });
    }
}

} // namespace

void PRG_Parameter(int part, int number, int value)
{
    using namespace Declaration_Module;
    const bool quiet = Declarations::GONOT;
    const int base = blockBase(number);
    if (base < 0)
        return;

    // 1. Store into the edit buffer of the current mode.
    if (Rodev_Mode == ModeCombo) {
        if (T4_CMBE)
            storeByte(T4_CMBE->Data, number - ComboBase, value);
    } else if (Rodev_Mode == ModeProgram || Rodev_Mode == ModeMulti) {
        if (!isPart(part))
            return;
        if (const ProgramRef &program = T4_PRGE[static_cast<size_t>(part)])
            storeByte(program->Data, number, value);
    } else {
        return;
    }

    // 2. Refresh the page that is shown.
    refresh(part, number, value);

    // 3. Mirror the sequencer parameters on the sequencer page. Its steps go
    // on to the step road, which writes the current part's buffer: only a
    // change of the current part may take that way.
    const int offset = number - base;
    if (offset >= FirstMirrored && offset <= LastMirrored && part == CUR_CHANNEL)
        Views::notify<SequencerPageView>([&](SequencerPageView &page) { page.Display_Voice(offset, value, base); });

    // 4. Send, last.
    if (quiet || Declarations::GONOT)
        return;
    if (!MapModule::MphMap_On && goesOutThroughMap(number))
        MapModule::MphMap();
    const int nrpn = MapModule::outgoingNrpn(number);
    if (nrpn != MapModule::NoNumber) {
        editBufferEdited(Rodev_Mode == ModeCombo ? EditBuffer::Combo : EditBuffer::Program);
        Midi::sendNrpn(nrpn, value);
    }
}

void SEQ_Parameter(int base, int step, int value)
{
    using namespace Declaration_Module;
    if (step < 0 || step >= Seq_Module::Steps)
        return;
    const bool programLayer = base == 0 || base == LayerBBase;
    const bool comboVoice = base >= ComboBase && base <= ComboBase + 3 * VoiceSpan && (base - ComboBase) % VoiceSpan == 0;
    if (!programLayer && !comboVoice)
        return;
    const bool quiet = Declarations::GONOT;
    // The page mirrors the layer or voice it shows, and no other.
    const bool shown = base == Layer_ID;

    if (shown)
        Seq_Module::SEQ_PARM[static_cast<size_t>(step)] = value;

    if (programLayer) {
        if (isPart(CUR_CHANNEL)) {
            if (const ProgramRef &program = T4_PRGE[static_cast<size_t>(CUR_CHANNEL)])
                storeByte(program->Data, base + FirstStepOffset + step, value);
        }
    } else if (T4_CMBE) {
        storeByte(T4_CMBE->Data, base - ComboBase + FirstStepOffset + step, value);
    }

    if (shown)
        Views::notify<SequencerPageView>([&](SequencerPageView &page) { page.Set_SeqSlider(step); });

    if (quiet || Declarations::GONOT)
        return;
    editBufferEdited(programLayer ? EditBuffer::Program : EditBuffer::Combo);
    Midi::sendNrpn(base + FirstStepOffset + step, value);
}

void setLink(int index, bool on)
{
    if (index < 0 || index >= static_cast<int>(SyncV.size()))
        return;
    SyncV[static_cast<size_t>(index)] = on;
    linksChanged();
}

void linksChanged()
{
    Views::notify<LinkFlagsView>([](LinkFlagsView &leds) { leds.linkFlagsChanged(); });
}

void Send_Param_Bulk(const Rodev_program &program, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, Rodev_program::Size - 1);
    for (int i = first; i <= last; ++i)
        PRG_Parameter(CUR_CHANNEL, i, program.byteAt(i));
}

} // namespace Program_Module
