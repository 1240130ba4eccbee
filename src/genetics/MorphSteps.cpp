/*
 * Computes the steps between a base sound and a target, and sends a chosen step. The bases, the
 * steps and the check boxes are shared globals, and nothing here recomputes the steps by itself:
 * after a change, the caller runs SetFilt where the boxes matter, then MorphFunP or MorphFunC.
 * That order counts, because SetFilt rewrites the flags including the fixed ones, and the morph
 * functions set those again before they compute. Both hand computeSteps a rule that says which
 * bytes move.
 */
#include "MorphSteps.h"

#include "core/BankBrowserViews.h"
#include "core/DumpMessages.h"
#include "core/ParameterRoads.h"
#include "core/SequencerSteps.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

#include <cmath>
#include <vector>

namespace MorpherModule {

ProgramRef MRHP;
ComboRef MRHC;
std::array<ProgramRef, 128> MorphersP;
std::array<ComboRef, 128> MorphersC;
std::array<int, 11> UseCurMph{};
int Morph_Cnt = 0;
int Morph_CHn = 0;

namespace {

constexpr int UnitSize = 200; // offsets 0-199 of a layer or voice
constexpr int VoiceSize = Rodev_Combo::VoiceSize;

struct Preserve
{
    // The index into UseCurMph, not the position in the list below.
    int box;
    // First and last offset of each range, both included.
    std::vector<std::pair<int, int>> ranges;
};

const std::vector<Preserve> &preserveBoxes()
{
    static const std::vector<Preserve> boxes = {
        {0, {{99, 104}, {120, 183}}}, // "Preserve base Sequencer"
        {6, {{0, 1}, {6, 7}}},        // "Preserve Freq/Tune"
        {3, {{0, 14}, {17, 17}}},     // "Preserve base Oscillators"
        {1, {{70, 81}}},              // "Preserve base Mod Sources/Dest"
        {4, {{82, 94}}},              // "Preserve base Controls Setting"
    };
    return boxes;
}

// Steps 0-100 from base to target into steps: each byte i for which moves(i)
// holds goes its way, every other byte stays the base's.
template <typename Record, typename Moves>
void computeSteps(const Record &base, const Record &target, std::array<std::shared_ptr<Record>, 128> &steps, Moves moves)
{
    // Entries beyond step 100 are left as they are.
    for (int s = 0; s < StepCount; ++s) {
        QByteArray data(Record::Size, '\0');
        for (int i = 0; i < Record::Size; ++i) {
            const int from = base.byteAt(i);
            data[i] = static_cast<char>(moves(i) ? morphByte(from, target.byteAt(i), s) : from);
        }
        // A fresh record per step, so a step that someone still holds does not change under them.
        auto step = std::make_shared<Record>();
        step->SetData(data);
        steps[static_cast<size_t>(s)] = std::move(step);
    }
}

} // namespace

void initialize()
{
    MRHP.reset();
    MRHC.reset();
    MorphersP = {};
    MorphersC = {};
    UseCurMph = {};
    Morph_Cnt = 0;
    Morph_CHn = 0;
}

int morphByte(int base, int target, int step)
{
    const double q = step / 100.0;
    const double p = static_cast<double>(target - base) * q;
    const double r = base + p;
    // From 10 to 21, step 50 gives 15.5 and so 16; from 20 to 9 it gives 14.5 and so 15. For steps
    // 0 to 100 the result stays between the two bytes and fits a byte again.
    return static_cast<int>(std::lround(r));
}

void setFixedExclusions(MorphFlags &flags)
{
    for (int i : {100, 101, 117, 118, 119})
        flags[static_cast<size_t>(i)] = 1;
}

void MorphFunP(MorphFlags &ExcFPar, int bank, int slot)
{
    using namespace Declaration_Module;
    setFixedExclusions(ExcFPar);
    // Without a base the earlier steps stay in place, but the flags above have been updated
    // already.
    if (!MRHP)
        return;
    const Rodev_program &base = *MRHP;
    ProgramRef target;
    if (bank >= 0 && bank < ProgramBanks && slot >= 0 && slot < BankSlots)
        target = EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    // With the base as its own target each step is a plain copy of it. The local reference keeps a
    // real target alive while the steps are computed.
    const Rodev_program &to = target ? *target : base;
    // The same flag governs an offset in both layers.
    computeSteps(base, to, MorphersP, [&](int i) { return ExcFPar[static_cast<size_t>(i % UnitSize)] == 0; });
}

void MorphFunC(MorphFlags &ExcFPar, const std::array<bool, 4> &moves, int slot)
{
    using namespace Declaration_Module;
    setFixedExclusions(ExcFPar);
    if (!MRHC)
        return;
    const Rodev_Combo &base = *MRHC;
    ComboRef target;
    if (slot >= 0 && slot < BankSlots)
        target = TRT_COMB[0][static_cast<size_t>(slot)];
    const Rodev_Combo &to = target ? *target : base;
    // Bytes 200-255 of each voice lie outside the morph.
    computeSteps(base, to, MorphersC, [&](int i) {
        const int offset = i % VoiceSize;
        // The offset test must come first, since the flags have only 201 entries. With voices of
        // 256 bytes, byte 600 is offset 88 of voice index 2 and moves only if moves[2] is true and
        // flag 88 is 0.
        return offset < UnitSize && moves[static_cast<size_t>(i / VoiceSize)] && ExcFPar[static_cast<size_t>(offset)] == 0;
    });
}

void SetFilt(MorphFlags &ExcFPar, bool combo)
{
    if (combo)
        return;
    // The flags are collected from zero, so unchecking a box frees its offsets, while one that
    // another checked box also covers stays set.
    std::array<int, 201> scratch{};
    for (const Preserve &box : preserveBoxes()) {
        if (UseCurMph[static_cast<size_t>(box.box)] != 1)
            continue;
        for (const auto &[first, last] : box.ranges) {
            for (int i = first; i <= last; ++i)
                scratch[static_cast<size_t>(i)] = 1;
        }
    }
    // Overwrites flags set by other means as well, the fixed exclusions among them.
    for (int i = 0; i < UnitSize; ++i)
        ExcFPar[static_cast<size_t>(i)] = scratch[static_cast<size_t>(i)];
}

void SendProgramStep(Rodev_program &step, bool copy)
{
    using namespace Program_Module;
    const int part = CUR_CHANNEL;
    const bool partValid = part >= 0 && part < static_cast<int>(Declaration_Module::T4_PRGE.size());
    const ProgramRef editBuffer = partValid ? Declaration_Module::T4_PRGE[static_cast<size_t>(part)] : nullptr;
    // The parameter road stores program numbers only in program and multi mode.
    if (!E_FIX || Rodev_Mode == ModeCombo || !editBuffer) {
        // The whole step goes out when the option is off, in combo mode, or when there is no edit
        // buffer to compare with.
        ZZZZZ::Send_Edit_Program(step, copy);
        return;
    }
    constexpr int LastSent = 383; // a dump carries the first 384 bytes
    // The differences must be collected before the copy below, which would make the edit buffer
    // equal to the step and leave nothing to send.
    std::vector<int> changed;
    for (int i = 0; i <= LastSent; ++i) {
        if (step.byteAt(i) != editBuffer->byteAt(i))
            changed.push_back(i);
    }
    Declaration_Module::MIDIOutXBuffer = ZZZZZ::Format_Rodev_Program_Edit(step);
    if (copy) {
        editBuffer->CopyFrom(step);
        Seq_Module::dropFunctionsHistory();
        editBuffer->Display();
    } else {
        // The edit buffer keeps its sound here, so only the display is told the step's name.
        const QByteArray name = step.Name();
        Views::notify<BankBrowserLcdView>([&](BankBrowserLcdView &lcd) { lcd.LCD_P_Set_Prg(name); });
    }
    // A step equal to the edit buffer in these bytes sends no parameter change at all.
    for (int i : changed)
        PRG_Parameter(part, i, step.byteAt(i));
}

void SendComboStep(Rodev_Combo &step, bool copy)
{
    // Combos have no single-parameter way here: E_FIX is not consulted.
    ZZZZZ::Send_Edit_Combo(step, copy);
}

} // namespace MorpherModule
