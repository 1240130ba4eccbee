#pragma once

#include <QFont>
#include <QString>

namespace Skin {

// The font a layout names ("Arial", "Helvetica", "System", "MS Sans Serif",
// or empty for the system font) as the application's sans font, at a size in
// pixels (the layouts' point sizes are taken as pixels).
QFont font(const QString &family, int pixelSize, bool bold = false, bool italic = false);

} // namespace Skin
