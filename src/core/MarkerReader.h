#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ZAD_FileL_Module {

// The bytes strictly between the first occurrence of startMarker and the first
// occurrence of endMarker at or after offset 14 of data. Empty when either
// marker is missing or the end marker does not lie after the start marker's
// last byte.
QByteArray GET_DATA_FROM_FILE(const QByteArray &startMarker, const QByteArray &endMarker,
                              const QByteArray &data);

// The same rule without copying: a view into data.
QByteArrayView dataBetween(QByteArrayView startMarker, QByteArrayView endMarker, QByteArrayView data);

} // namespace ZAD_FileL_Module
