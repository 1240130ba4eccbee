#include "platform/SysexAssembly.h"

#include <utility>

namespace MidiPlatform {

namespace {

bool isRealTime(unsigned char byte)
{
    return byte >= 0xF8;
}

} // namespace

QList<QByteArray> SysexAssembly::take(const QByteArray &event, bool gapBefore)
{
    if (event.isEmpty())
        return {};
    // A piece lost before this one: the sysex in progress cannot be whole,
    // and the pieces of it still to come continue nothing.
    if (gapBefore)
        m_partial.clear();
    const auto first = static_cast<unsigned char>(event.front());
    if (event.size() == 1 && isRealTime(first))
        return {event}; // real time runs through a sysex
    const bool continues = first < 0x80 || first == 0xF7;
    if (!continues && first != 0xF0) {
        // Any other status ends a sysex in progress, which never ended.
        m_partial.clear();
        return {event};
    }
    // A piece of no message in progress is dropped.
    const bool taken = first == 0xF0 || !m_partial.isEmpty();
    if (first == 0xF0)
        m_partial.clear();
    // The bytes of the sysex; real-time bytes among them go on by themselves.
    QList<QByteArray> messages;
    bool ends = false;
    QByteArray bytes;
    bytes.reserve(event.size());
    for (const char c : event) {
        const auto byte = static_cast<unsigned char>(c);
        if (isRealTime(byte)) {
            messages.append(QByteArray(1, c));
            continue;
        }
        bytes.append(c);
        if (byte == 0xF7) {
            ends = true;
            break;
        }
    }
    if (!taken)
        return messages;
    // Past its cap the sysex is dropped, and its later pieces with it.
    if (m_partial.size() + bytes.size() > m_maxBytes) {
        m_partial.clear();
        return messages;
    }
    m_partial += bytes;
    if (ends)
        messages.append(std::exchange(m_partial, QByteArray()));
    return messages;
}

} // namespace MidiPlatform
