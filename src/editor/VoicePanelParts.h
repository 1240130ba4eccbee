#pragma once

// What the voice panel's own files share.

#include "ButtonClass_V.h"

#include <QRect>

namespace VoicePanelParts {

// The layer ID of voice 1's panel.
inline constexpr int Voice1 = 0x200;
// The split point's parameter and the panel's count of parameter controls.
inline constexpr int SplitPoint = 99;
inline constexpr int ControlCount = 115;

// A button's area in the panel's own (unscaled) coordinates.
inline QRect buttonArea(const ButtonClass_V &b)
{
    return {b.LEFT, b.TOP, b.width, b.Height};
}

} // namespace VoicePanelParts
