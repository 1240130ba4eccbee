/*
 * Decides, for each mode, which part of the sequencer page a changed parameter touches, and calls
 * the page back through SequencerPageTarget. The number alone selects the branch: name and
 * category numbers refresh a display text from the edit buffer, the others go to the panel and
 * mostly to the status line. Texts are read from the record and not from the value passed in, so
 * the record must already hold the change when these functions are called.
 */
#include "SequencerPageRefresh.h"

#include "Stores.h"

namespace Program_Module {

namespace {

constexpr int LayerBBase = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int CategoryOffset = 117;
constexpr int SplitPoint = 99;
constexpr int FirstName = 184;
constexpr int LastName = 199;
constexpr int LastPanelOffset = 114;
constexpr int LastSequencerOffset = 183;

bool within(int number, int first, int last)
{
    return number >= first && number <= last;
}

const ProgramRef &programOf(int part)
{
    // Gives the function something to return by reference for a part out of range; callers test it
    // like an empty slot.
    static const ProgramRef none;
    using Declaration_Module::T4_PRGE;
    if (part < 0 || part >= static_cast<int>(T4_PRGE.size()))
        return none;
    return T4_PRGE[static_cast<size_t>(part)];
}

} // namespace

void PS_Parameter(SequencerPageTarget &page, int part, int number, int value)
{
    // The texts come from part 0 whatever part is passed; part itself only goes on to Disp_Param.
    const ProgramRef &program = programOf(0);
    if (number == CategoryOffset) {
        if (program)
            page.LCD_M_Set_Cat(program->Category());
    } else if (within(number, FirstName, LastName)) {
        if (program)
            page.LCD_M_Set_Prg(program->Name());
    } else if (number == SplitPoint) {
        // Must be tested before the 0-114 range, which contains 99: there the split point would be
        // shown only while the panel is on layer A.
        page.Disp_Param(number, value, part);
        page.statusFrom(page.panelRow(), SplitPoint);
    } else if (within(number, 0, LastPanelOffset)) {
        if (page.panelLayer() == 0) {
            page.Disp_Param(number, value, part);
            page.statusFrom(0, number);
        }
    } else if (within(number, LayerBBase, LayerBBase + LastPanelOffset)) {
        // Number 302 is layer B's offset 102, so the status line is asked for row 1, offset 102.
        // Numbers 115, 116 and 118-183 match no branch and show nothing.
        if (page.panelLayer() == LayerBBase) {
            page.Disp_Param(number, value, part);
            page.statusFrom(1, number - LayerBBase);
        }
    }
}

void CS_Parameter(SequencerPageTarget &page, int part, int number, int value)
{
    for (int v = 1; v <= 4; ++v) {
        const int base = ComboBase + VoiceSpan * (v - 1);
        // Number 0x378 gives v = 2, base 0x300 and offset 120, and is shown only if the panel is
        // on that voice.
        if (within(number, base, base + LastSequencerOffset) && page.panelLayer() == base) {
            page.Disp_Param(number, value, part);
            page.statusFrom(v - 1, number - base);
            return;
        }
    }
    for (int v = 1; v <= 4; ++v) {
        const int base = ComboBase + VoiceSpan * (v - 1);
        // Name offsets start at 184, just past the range of the first loop, so they reach this
        // one.
        if (within(number, base + FirstName, base + LastName) && page.panelLayer() == base) {
            if (const ComboRef &combo = Declaration_Module::T4_CMBE)
                page.LCD_M_Set_Prg(v == 1 ? combo->Name() : combo->VoiceName(base));
            return;
        }
    }
}

void MS_Parameter(SequencerPageTarget &page, int part, int number, int value)
{
    // Unlike program mode, the name comes from the part that changed.
    if (within(number, FirstName, LastName)) {
        if (const ProgramRef &program = programOf(part))
            page.LCD_M_Set_Prg(program->Name());
    } else if (within(number, 0, LastSequencerOffset)) {
        page.Disp_Param(number, value, part);
        page.statusFrom(page.panelRow(), number);
    } else if (within(number, LayerBBase, LayerBBase + LastSequencerOffset)) {
        // No status line here: panelLayer is not consulted, and the panel itself drops what it
        // does not show.
        page.Disp_Param(number, value, part);
    }
}

} // namespace Program_Module
