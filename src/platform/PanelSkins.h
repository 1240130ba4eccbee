#pragma once

// The skin pictures of the voice panels, drawn in code once at their fixed
// sizes and kept for the whole run: the badge of the full panel and the logo.
// The plate corners are in PlateSkin.h, the view arrows in SkinPictures.h.

#include <QImage>
#include <QSize>

namespace Skin {

// The badge on the full panel's lower left, 130 x 48.
inline constexpr QSize BadgeSize{130, 48};
const QImage &ds8();

// The logo at the head of a panel, drawn at its own size.
inline constexpr QSize LogoSize{236, 30};
const QImage &Rodev();

} // namespace Skin
