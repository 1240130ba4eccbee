/*
 * Tests received bytes without reading past their end; isSysex checks length and both frame bytes
 * first, then leaves the bytes between to dataBetween.
 */
#include "ReceivedBytes.h"

#include <algorithm>
#include <cstring>

bool ReceivedBytes::dataBetween(qsizetype first, qsizetype end) const
{
    if (first >= end)
        return true;
    // Must precede the raw pointers below, which have no bounds check of their own.
    if (first < 0 || end > m_bytes.size())
        return false;
    // Eight bytes at a time: a dump of a thousand bytes is checked in a
    // hundred and some steps.
    constexpr quint64 TopBits = 0x8080808080808080ull;
    const char *at = m_bytes.data() + first;
    const char *const stop = m_bytes.data() + end;
    quint64 seen = 0;
    for (; stop - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, sizeof word);
        // A top bit set in any byte survives the OR, so byte order is irrelevant.
        seen |= word;
    }
    for (; at < stop; ++at)
        seen |= static_cast<unsigned char>(*at);
    return (seen & TopBits) == 0;
}

bool ReceivedBytes::startsWith(std::initializer_list<int> head) const
{
    qsizetype position = 0;
    return std::all_of(head.begin(), head.end(), [&](int value) { return at(position++) == value; });
}

bool ReceivedBytes::isSysex(qsizetype minimum) const
{
    const qsizetype size = m_bytes.size();
    // F0 F7 alone passes with the default minimum: dataBetween(1, 1) is empty.
    return size >= std::max<qsizetype>(minimum, 2) && at(0) == 0xF0 && last() == 0xF7 && dataBetween(1, size - 1);
}
