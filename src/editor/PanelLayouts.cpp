/*
 * Holds the fixed tables of the strip's control groups and of both backgrounds' plates, and moves
 * one row of controls between the two layouts. Both moves walk the same group table, so whatever
 * the strip shifts, the way back restores. Parking is separate and marks a control through its
 * Left alone.
 */
#include "PanelLayouts.h"

#include "Par_Module.h"

#include <array>

namespace Par_Module {

namespace {

// The ranges do not overlap, so a control is moved by one group at most. The offsets match the
// plates: AMP goes from (13, 337) by (1706, -327) to (1719, 10), its place in StripPlates, so a
// moved plate needs its group changed too.
constexpr std::array<LayoutGroup, 14> StripGroups{{
    {20, 31, 1133, -164},  // LOW PASS FILTER
    {32, 41, 1706, -327},  // AMP
    {62, 70, 2279, -490},  // ENVELOPE 3
    {71, 73, 2840, -164},  // modulator 1
    {74, 76, 2840, -175},  // modulator 2
    {77, 79, 3030, -313},  // modulator 3
    {80, 82, 3030, -324},  // modulator 4
    {83, 86, 3033, -154},  // mod wheel and pressure
    {87, 90, 3228, -276},  // breath and velocity
    {91, 92, 3423, -398},  // foot controller
    {42, 61, 2279, -490},  // LFO
    {93, 95, 3419, -356},  // UNISON
    {111, 114, 3695, -164}, // ASSIGN
    {96, 98, 3555, -164},  // PUSH IT!
}};

// A null caption marks an entry that is no plate, while an empty one is a plate without a title;
// readers must tell the two apart.
constexpr std::array<Plate, 11> FullPlates{{
    {"", {885, 11, 250, 154}},
    {"LOW PASS FILTER", {13, 174, 562, 154}},
    {"AMP", {13, 337, 562, 154}},
    {"ENVELOPE 3", {13, 500, 562, 154}},
    {"LFO", {587, 500, 549, 154}},
    {"MODULATORS", {587, 174, 200, 317}},
    {"CONTROLS", {798, 174, 200, 317}},
    {" UNISON", {1008, 366, 128, 124}},
    {"OSCILLATORS", {13, 11, 562, 154}},
    {nullptr, {414, 594, 130, 48}}, // the badge, not a plate
    {"", {1009, 174, 128, 183}},    // the push-it box
}};

constexpr std::array<Plate, 11> StripPlates{{
    {"", {885, 10, 250, 154}},
    {"OSCILLATORS", {13, 11, 562, 154}},
    {"LOW PASS FILTER", {1146, 10, 562, 154}},
    {"AMP", {1719, 10, 562, 154}},
    {"ENVELOPE 3", {2292, 10, 562, 154}},
    {"LFO", {2866, 10, 549, 154}},
    {"MODULATORS", {3427, 10, 384, 154}},
    {"CONTROLS", {3822, 10, 595, 154}},
    {" UNISON", {4427, 10, 128, 154}},
    {" ASSIGN", {4704, 10, 128, 154}},
    {"PUSH IT!", {4565, 10, 128, 154}},
}};

template <typename Move>
void forEachGroupControl(int row, Move &&move)
{
    // Both ends of a range count, and slots without a control are skipped, so calling this before
    // the table is built moves nothing.
    for (const LayoutGroup &group : StripGroups)
        for (int offset = group.first; offset <= group.last; ++offset)
            if (KvrCon *control = panelControl(row, offset))
                move(*control, group);
}

} // namespace

std::span<const LayoutGroup> stripGroups()
{
    return StripGroups;
}

std::span<const Plate> fullPanelPlates()
{
    return FullPlates;
}

std::span<const Plate> stripPlates()
{
    return StripPlates;
}

void InitializeParametersT4H(int row)
{
    forEachGroupControl(row, [](KvrCon &control, const LayoutGroup &group) { control.ChBounds(group.dx, group.dy); });
}

void InitializeParametersT4V(int row)
{
    forEachGroupControl(row, [](KvrCon &control, const LayoutGroup &) { control.ChBoundsR(); });
}

void park(KvrCon &control)
{
    control.Left = ParkedLeft;
}

bool isParked(const KvrCon &control)
{
    // An exact comparison: any other write to Left ends the parked state.
    return control.Left == ParkedLeft;
}

} // namespace Par_Module
