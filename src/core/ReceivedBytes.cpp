#include "ReceivedBytes.h"

#include <algorithm>

bool ReceivedBytes::dataBetween(qsizetype first, qsizetype end) const
{
    for (qsizetype position = first; position < end; ++position) {
        if (!isData(position))
            return false;
    }
    return true;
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
