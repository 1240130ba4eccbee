/*
 * Owns the state the sequencer windows share and translates between step indices and record bytes.
 * Reads run from loadSteps through storedStep and layerByte to the edit buffers, with -1 passed
 * back for a byte that does not exist. Writes run through writeStep, which holds the value within
 * the step's limits and hands it to SEQ_Parameter; no function here changes a record directly.
 */
#include "SequencerSteps.h"

#include "Catalogue.h"
#include "ParameterRecord.h"
#include "ParameterRoads.h"
#include "Stores.h"
#include "ViewRegistry.h"

#include <algorithm>

namespace Seq_Module {

std::array<int, Steps> SEQ_PARM{};
std::optional<QList<QByteArray>> SEQ_COL;
int SeqFunSeq = 0;
int SeqFunFrom = 0;
int SeqFunTo = 0;
std::optional<QList<QByteArray>> SeqFunUndo;

namespace {

constexpr int LayerBBase = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;

bool isStep(int index)
{
    return index >= 0 && index < Steps;
}

} // namespace

void initialize()
{
    SEQ_PARM = {};
    SEQ_COL.reset();
    SeqFunSeq = 0;
    SeqFunFrom = 0;
    SeqFunTo = 0;
    SeqFunUndo.reset();
    Declaration_Module::SeqFun_Win = 0;
    Declaration_Module::GrMode = 0;
}

void dropFunctionsHistory()
{
    // Noted before the reset, which would erase the answer. The view is told last, when the stack
    // is already gone, and only if it held an entry.
    const bool hadHistory = SeqFunUndo && !SeqFunUndo->isEmpty();
    SeqFunUndo.reset();
    if (hadHistory)
        Views::notify<FunctionsHistoryView>([](FunctionsHistoryView &window) { window.functionsHistoryDropped(); });
}

bool isLayerBase(int base)
{
    if (base == 0 || base == LayerBBase)
        return true;
    // 0x400 lies 0x200 above the first voice, a whole number of spans, and passes; 0x480 leaves a
    // remainder of 0x80 and fails.
    return base >= ComboBase && base <= ComboBase + 3 * VoiceSpan && (base - ComboBase) % VoiceSpan == 0;
}

int stepTop(int index)
{
    if (!isStep(index))
        return 0;
    // The catalogue is asked by layer offset: index 20, track 2's fifth step, is offset 140.
    return Parameters::ofLayer(FirstStepOffset + index).maximum;
}

int stepBottom(int index)
{
    if (!isStep(index))
        return 0;
    return Parameters::ofLayer(FirstStepOffset + index).minimum;
}

int clampStep(int index, int value)
{
    // For an index that is no step both limits are 0, so the result is 0. On track 2 a rest (127)
    // comes down to 126.
    const int top = stepTop(index);
    if (value > top)
        value = top;
    const int bottom = stepBottom(index);
    if (value < bottom)
        value = bottom;
    return value;
}

int layerByte(int base, int offset)
{
    using namespace Declaration_Module;
    constexpr int LayerBytes = 200;
    // The 200-byte limit holds for voices too, so the bytes of a voice from 200 on are not
    // reachable here.
    if (offset < 0 || offset >= LayerBytes || !isLayerBase(base))
        return -1;
    if (base == 0 || base == LayerBBase) {
        const int part = Program_Module::CUR_CHANNEL;
        if (part < 0 || part >= static_cast<int>(T4_PRGE.size()))
            return -1;
        const ProgramRef &program = T4_PRGE[static_cast<size_t>(part)];
        const int at = base + offset;
        // byteAt would answer 0 past the end; testing the size first lets callers tell a missing
        // byte from a stored 0.
        if (!program || at >= program->Data.size())
            return -1;
        return program->byteAt(at);
    }
    // Voices lie end to end in the combo record: base 0x400 with offset 120 is byte 512 + 120 =
    // 632.
    const int at = base - ComboBase + offset;
    if (!T4_CMBE || at >= T4_CMBE->Data.size())
        return -1;
    return T4_CMBE->byteAt(at);
}

int storedStep(int base, int index)
{
    if (!isStep(index))
        return -1;
    return layerByte(base, FirstStepOffset + index);
}

bool loadSteps(int base)
{
    if (!isLayerBase(base))
        return false;
    for (int i = 0; i < Steps; ++i) {
        const int value = storedStep(base, i);
        // A missing byte (-1) is shown as step value 0, so without a record all steps become 0 and
        // the result is still true.
        SEQ_PARM[static_cast<size_t>(i)] = std::max(value, 0);
    }
    return true;
}

void writeStep(int base, int index, int value)
{
    if (!isStep(index))
        return;
    Program_Module::SEQ_Parameter(base, index, clampStep(index, value));
}

QString stepCaption(int value, bool asNote)
{
    // Notes and numbers end at 125, so 126 and 127 get their fixed captions even when asNote is
    // set.
    if (value >= 0 && value <= HighestValue)
        return asNote ? Declarations::seqStepName(value) : QString::number(value);
    if (value == ResetValue)
        return QStringLiteral("RST");
    if (value == RestValue)
        return QStringLiteral("OFF");
    return {};
}

bool isPitchDestination(int destination)
{
    return destination >= 1 && destination <= 3;
}

} // namespace Seq_Module

namespace Declaration_Module {

int SeqFun_Win = 0;
int GrMode = 0;

} // namespace Declaration_Module
