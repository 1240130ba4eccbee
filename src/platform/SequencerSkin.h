#pragma once

// The skin pictures of the sequencer's track controls, drawn in code once at
// their fixed sizes and kept for the whole run.

#include <QImage>
#include <QSize>

namespace Skin {

// The face of a step's small reset button, 24 x 13.
inline constexpr QSize LittleButtonSize{24, 13};
const QImage &littlbut();

// A step's LED bar at its full height (value 125), 16 x 134: a column of
// lit segments on dark glass. A step shows the bar's lowest (value + 9)
// rows, so its segments stay in place whatever the value. VLedsm3 is the
// bar of a highlighted step.
inline constexpr QSize LedBarSize{16, 134};
const QImage &VLedsm2();
const QImage &VLedsm3();

} // namespace Skin
