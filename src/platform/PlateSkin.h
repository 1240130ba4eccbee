#pragma once

// The corner pieces of the panels' section plates, drawn in code once at
// their fixed size (10 x 10) and kept for the whole run: each rounds its
// corner of the plate's two-pixel frame.

#include <QImage>
#include <QSize>

namespace Skin {

inline constexpr QSize PlateCornerSize{10, 10};
const QImage &SkinCrnTL();
const QImage &SkinCrnTR();
const QImage &SkinCrnBL();
const QImage &SkinCrnBR();

} // namespace Skin
