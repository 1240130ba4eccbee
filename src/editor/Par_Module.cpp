/*
 * Builds and owns the control tables of the voice panels and the sequencer page, one set of
 * controls per row. InitializeParameters first makes the controls, then fills them from the
 * definition lists, and last raises the panel controls. Until it has run, the lookups return null.
 */
#include "Par_Module.h"

#include "core/ParameterRecord.h"

namespace Par_Module {

std::array<ControlRow, Rows> KVRPAR;
std::array<ControlRow, Rows> STQPAR;

namespace {

constexpr int FirstSequencerSlot = 101;
constexpr int LastSequencerSlot = 110;

// A control of the table, made on first use and set up afresh afterwards.
KvrCon &freshControl(ControlRow &row, int slot, int rowNumber)
{
    // An existing control is reset in place rather than replaced, so pointers to it stay valid
    // when the tables are set up again.
    std::unique_ptr<KvrCon> &control = row[static_cast<size_t>(slot)];
    if (!control)
        control = std::make_unique<KvrCon>();
    else
        *control = KvrCon();
    control->Constructor(rowNumber);
    return *control;
}

void define(KvrCon &control, const ControlDefinition &d)
{
    // The range comes from the parameter's record, not from the definition, which gives only
    // place, caption and kind.
    const ParameterRecord parameter = Parameters::ofLayer(d.index);
    control.InitBounds(d.left, d.top, d.width, d.height, d.visible);
    control.InitParams(d.index, QString::fromLatin1(d.caption), parameter.minimum, parameter.maximum, d.kind, d.param,
                       d.valueLabWidth, 0, 0);
}

KvrCon *find(const std::array<ControlRow, Rows> &table, int row, int offset)
{
    // Null also comes back for an index in range whose slot was never made, such as sequencer slot
    // 50, so callers must test the result.
    if (row < 0 || row >= Rows || offset < 0 || offset >= Slots)
        return nullptr;
    return table[static_cast<size_t>(row)][static_cast<size_t>(offset)].get();
}

} // namespace

void InitializeParameters()
{
    for (int r = 0; r < Rows; ++r) {
        ControlRow &panel = KVRPAR[static_cast<size_t>(r)];
        ControlRow &page = STQPAR[static_cast<size_t>(r)];
        // Made before any definition is applied, because the loops below dereference the slots
        // without a test; a definition's index must therefore name a slot made here.
        for (int slot = 0; slot < PanelControlCount; ++slot)
            freshControl(panel, slot, r);
        for (int slot = FirstSequencerSlot; slot <= LastSequencerSlot; ++slot)
            freshControl(page, slot, r);

        for (const ControlDefinition &d : panelDefinitions())
            define(*panel[static_cast<size_t>(d.index)], d);
        // Runs once over freshly reset controls, so a second setup does not raise them twice. Home
        // and current top change together; the sequencer controls, defined afterwards, keep their
        // tops.
        for (int slot = 0; slot < PanelControlCount; ++slot) {
            KvrCon &control = *panel[static_cast<size_t>(slot)];
            control.mTop = control.Top - PanelRaise;
            control.Top = control.mTop;
        }
        for (const ControlDefinition &d : sequencerDefinitions())
            define(*page[static_cast<size_t>(d.index)], d);
    }
}

KvrCon *panelControl(int row, int offset)
{
    return find(KVRPAR, row, offset);
}

KvrCon *sequencerControl(int row, int offset)
{
    return find(STQPAR, row, offset);
}

} // namespace Par_Module
