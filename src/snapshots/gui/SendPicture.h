#pragma once

// The send picture SendPh_up that the snapshot lists draw in their "Send"
// column: a small play arrow on a rounded key, drawn in code once, 16 x 16.

#include <QImage>

namespace SnapshotPictures {

const QImage &SendPh_up();

} // namespace SnapshotPictures
