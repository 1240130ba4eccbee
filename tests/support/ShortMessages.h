#pragma once

#include "support/MidiViewFakes.h"

#include <QList>

namespace TestPiano {

// Three-byte messages written one after another as hex pairs:
// "90 24 64 80 24 64" is a note-on and its note-off.
inline QList<QByteArray> messages(const char *bytes)
{
    QList<QByteArray> list;
    const QByteArray all = TestMidi::hex(bytes);
    for (qsizetype i = 0; i + 2 < all.size(); i += 3)
        list.append(all.mid(i, 3));
    return list;
}

} // namespace TestPiano
