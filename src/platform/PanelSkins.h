#pragma once

// The skin pictures of the voice panels, drawn in code once at their fixed
// sizes and kept for the whole run: the plate corners, the badge of the full
// panel, the logo and the blue view arrows.

#include <QImage>
#include <QSize>

namespace Skin {

// The four corners of a section plate, 10 x 10 each, covering the square
// corners of the plate's two-pixel frame.
inline constexpr QSize PlateCornerSize{10, 10};
const QImage &SkinCrnTL();
const QImage &SkinCrnTR();
const QImage &SkinCrnBL();
const QImage &SkinCrnBR();

// The badge on the full panel's lower left, 130 x 48.
inline constexpr QSize BadgeSize{130, 48};
const QImage &ds8();

// The logo at the head of a panel, drawn at its own size.
inline constexpr QSize LogoSize{236, 30};
const QImage &Rodev();

// The view arrows of an 18 x 18 button face: pointing right (the compact
// view is on) and pointing down (the full view is on).
inline constexpr QSize ArrowSize{18, 18};
const QImage &ButArrBlueRt();
const QImage &ButArrBlueDn();

} // namespace Skin
