#pragma once

#include <QByteArray>
#include <QList>

namespace MidiPlatform {

// Puts one input's messages together from the events a MIDI service hands
// over, where a sysex may come in several events: its first piece begins
// with F0, the later ones are data bytes, and the last one ends with F7 (or
// is F7 alone). Real-time bytes (F8-FF) go on by themselves, also from
// inside a sysex. A piece of no sysex in progress is dropped; any other
// status ends a sysex in progress, which never ended and is dropped; a sysex
// that lost a piece on the way, or grows past its cap, is dropped whole with
// the pieces of it still to come, until the next F0. No server, no clock:
// only the order of the events.
class SysexAssembly
{
public:
    explicit SysexAssembly(qsizetype maxBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // The messages that this event completes, in order. `gapBefore`: events
    // of this input were lost just before this one.
    QList<QByteArray> take(const QByteArray &event, bool gapBefore);
    // Forgets a sysex in progress.
    void reset() { m_partial.clear(); }

private:
    qsizetype m_maxBytes;
    // The sysex being put together; empty while none is.
    QByteArray m_partial;
};

} // namespace MidiPlatform
