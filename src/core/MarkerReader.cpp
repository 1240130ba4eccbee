#include "MarkerReader.h"

namespace ZAD_FileL_Module {

QByteArrayView dataBetween(QByteArrayView startMarker, QByteArrayView endMarker, QByteArrayView data)
{
    // The end marker is looked for from the 15th byte on, wherever the start
    // marker stands.
    constexpr qsizetype endSearchFrom = 14;
    const qsizetype s = data.indexOf(startMarker);
    const qsizetype e = data.size() < endSearchFrom ? -1 : data.indexOf(endMarker, endSearchFrom);
    if (s < 0 || e < 0 || e <= s)
        return {};
    const qsizetype from = s + startMarker.size();
    // An end marker that begins inside the start marker gives nothing.
    if (e < from)
        return {};
    return data.sliced(from, e - from);
}

QByteArray GET_DATA_FROM_FILE(const QByteArray &startMarker, const QByteArray &endMarker,
                              const QByteArray &data)
{
    return dataBetween(startMarker, endMarker, data).toByteArray();
}

} // namespace ZAD_FileL_Module
