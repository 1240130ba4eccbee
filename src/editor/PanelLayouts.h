#pragma once

// The two layouts of a voice panel's parameter controls, as data:
// - the full panel (1148 x 670): every control at its home place;
// - the compact strip (4840 x 172): each section's controls moved together by
//   one fixed offset from home.
// The section plates that the background paints are listed here too, so that
// the places of the controls and of the plates can be checked together.
//
// A control that a layout does not show is parked far left of the panel
// (Left = ParkedLeft), where it is neither drawn nor hit; it comes back only
// by a move home or home plus an offset, never from where it was parked.

#include <QRect>
#include <QSize>
#include <QString>

#include <span>

class KvrCon;

namespace Par_Module {

inline constexpr QSize FullPanelSize{1148, 670};
inline constexpr QSize StripSize{4840, 172};
inline constexpr int ParkedLeft = -2222;

// One group of the strip layout: the offsets first..last move by (dx, dy).
struct LayoutGroup
{
    int first;
    int last;
    int dx;
    int dy;
};

// The groups, in the order they are applied.
std::span<const LayoutGroup> stripGroups();

// One section plate of a background: its caption (empty for a plain plate)
// and its rectangle in panel units.
struct Plate
{
    const char *caption;
    QRect area;
};

// The plates in the order they are painted (later ones over earlier ones).
std::span<const Plate> fullPanelPlates();
std::span<const Plate> stripPlates();

// Moves row `row` (0-3) of KVRPAR into the strip layout (every group to home
// plus its offset) or back to the full one (every group home). Controls 0-19
// and 99-110 are not touched, nothing is repainted.
void InitializeParametersT4H(int row);
void InitializeParametersT4V(int row);

// Parks a control: Left = ParkedLeft; Top, size and Visible unchanged.
void park(KvrCon &control);
bool isParked(const KvrCon &control);

} // namespace Par_Module
