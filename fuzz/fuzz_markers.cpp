// The marker reader that cuts every text-marked format out of a file: the
// bytes strictly between the first start marker and the first end marker
// found from the 15th byte on, or nothing. Whatever the markers and the
// data, the result lies inside the data, follows the first start marker
// directly and ends where that end marker begins; the copying and the
// viewing readers agree.
//
// Input: one byte choosing the markers (0-5: the container's and the five
// banks' own; otherwise two lengths and the markers follow), then the data.

#include "FuzzSupport.h"

#include "core/MarkerReader.h"

#include <utility>

namespace {

constexpr qsizetype EndSearchFrom = 14;

std::pair<QByteArray, QByteArray> ownMarkers(int which)
{
    switch (which) {
    case 0:
        return {"Rodev  Data >", "< Rodev  Data"};
    case 5:
        return {"T4 CmbBnk 0>", "<T4 CmbBnk 0"};
    default:
        return {"T4 PrgBnk " + QByteArray::number(which - 1) + ">", "<T4 PrgBnk " + QByteArray::number(which - 1)};
    }
}

QByteArray withOwnMarkers(int which, const QByteArray &data)
{
    return QByteArray(1, static_cast<char>(which)) + data;
}

QByteArray withMarkers(const QByteArray &start, const QByteArray &end, const QByteArray &data)
{
    return QByteArray(1, '\xFF') + static_cast<char>(start.size()) + static_cast<char>(end.size()) + start + end
        + data;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    const QByteArray bank(400, 'p');
    return {
        withOwnMarkers(0, QByteArray(1, '\0') + "Rodev  Data >" + bank + "< Rodev  Data"),
        withOwnMarkers(2, "Rodev  Data >T4 PrgBnk 1>" + bank + "<T4 PrgBnk 1<T4 PrgBnk 1"),
        withOwnMarkers(5, "T4 CmbBnk 0><T4 CmbBnk 0"),
        withMarkers(QByteArray(1, '\xF0'), QByteArray(1, '\xF7'), QByteArray("\xF0\x01\x26\x03payload\xF7", 12)),
        withMarkers("S>", "<E", "S>abc<Edefghijklmn<Etail"),
        withMarkers("ABCDEFGHIJKLMNOPQ", "PQ", "ABCDEFGHIJKLMNOPQ"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Reader reader(Fuzz::bytes(data, size));
    const int which = reader.byte();
    QByteArray start;
    QByteArray end;
    if (which <= 5) {
        std::tie(start, end) = ownMarkers(which);
    } else {
        const int startLength = reader.byte() % 20;
        const int endLength = reader.byte() % 20;
        start = reader.take(startLength);
        end = reader.take(endLength);
    }
    const QByteArray text = reader.rest();

    const QByteArray result = ZAD_FileL_Module::GET_DATA_FROM_FILE(start, end, text);
    const QByteArrayView view = ZAD_FileL_Module::dataBetween(start, end, text);
    FUZZ_CHECK(view == QByteArrayView(result));

    const qsizetype s = text.indexOf(start);
    const qsizetype e = text.size() < EndSearchFrom ? -1 : text.indexOf(end, EndSearchFrom);
    if (!view.isEmpty()) {
        // A view into the text itself, right after the first start marker
        // and right before the first end marker from the 15th byte on.
        FUZZ_CHECK(view.data() >= text.constData() && view.data() + view.size() <= text.constData() + text.size());
        const qsizetype at = view.data() - text.constData();
        FUZZ_CHECK(s >= 0 && at == s + start.size());
        FUZZ_CHECK(e >= 0 && e == at + view.size());
    } else if (s >= 0 && e >= s + start.size()) {
        // Nothing only when the markers meet.
        FUZZ_CHECK(e == s + start.size());
    }
    return 0;
}
