#include "ReceivedBytes.h"

#include <algorithm>

bool ReceivedBytes::dataBetween(qsizetype first, qsizetype end) const
{
    if (first >= end)
        return true;
    if (first < 0 || end > m_bytes.size())
        return false;
    return std::all_of(m_bytes.begin() + first, m_bytes.begin() + end,
                       [](char byte) { return static_cast<unsigned char>(byte) <= 0x7F; });
}

bool ReceivedBytes::startsWith(std::initializer_list<int> head) const
{
    qsizetype position = 0;
    return std::all_of(head.begin(), head.end(), [&](int value) { return at(position++) == value; });
}

bool ReceivedBytes::isSysex(qsizetype minimum) const
{
    const qsizetype size = m_bytes.size();
    return size >= std::max<qsizetype>(minimum, 2) && at(0) == 0xF0 && last() == 0xF7 && dataBetween(1, size - 1);
}
