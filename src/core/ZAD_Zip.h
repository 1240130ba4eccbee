#pragma once

#include <QByteArray>

// The ZAD packed format: every 7 data bytes travel as 8 MIDI bytes, a header
// holding their top bits (first byte in bit 0) followed by the 7 bytes with
// bit 7 cleared; a shorter last group has a header and the remaining bytes.
namespace ZAD_Zip {

// Packs 400 (only bytes 0-383 travel), 1024, 256 or 192 bytes into 439, 1171,
// 293 or 220 bytes. Any other length gives the empty result.
QByteArray PackData(const QByteArray &data);

// Unpacks 439, 1171 or 293 bytes into 400 (384 bytes and 16 zeros), 1024 or
// 256 bytes. Any other length gives the empty result.
QByteArray UnPackData(const QByteArray &packed);

} // namespace ZAD_Zip
