#include "ZAD_Zip.h"

#include <QtEndian>

#include <cstring>

namespace ZAD_Zip {

namespace {

// Seven data bytes go into a group of eight: the header holds their top
// bits (bit k that of byte k), the seven bytes follow without them. A last
// group of fewer bytes is one byte longer than they are.
constexpr qsizetype GroupBytes = 7;

// A whole group is packed and unpacked as one 64-bit word of its seven
// bytes (byte k in bits 8k to 8k + 7), whatever the machine's byte order.
constexpr quint64 LowSevenBits = 0x007F7F7F7F7F7F7Full;
constexpr quint64 TopBits = 0x0080808080808080ull;

// Multiplying by these moves single bits without any two meeting (so
// without carries): bit 8k + 7 to bit 56 + k, and bit k to bit 8k + 7.
constexpr quint64 multiplier(int first, int step)
{
    quint64 m = 0;
    for (int k = 0; k < GroupBytes; ++k)
        m |= quint64(1) << (first + step * k);
    return m;
}
constexpr quint64 GatherTopBits = multiplier(49, -7);
constexpr quint64 SpreadHeader = multiplier(7, 7);

quint64 loadGroup(const unsigned char *bytes)
{
    unsigned char word[8] = {};
    std::memcpy(word, bytes, GroupBytes);
    return qFromLittleEndian<quint64>(word);
}

void storeGroup(quint64 value, unsigned char *bytes)
{
    unsigned char word[8];
    qToLittleEndian(value, word);
    std::memcpy(bytes, word, GroupBytes);
}

void packGroup(const unsigned char *src, qsizetype count, unsigned char *dst)
{
    unsigned char header = 0;
    for (qsizetype k = 0; k < count; ++k) {
        header |= static_cast<unsigned char>((src[k] >> 7) << k);
        dst[1 + k] = src[k] & 0x7F;
    }
    dst[0] = header;
}

void packWholeGroup(const unsigned char *src, unsigned char *dst)
{
    const quint64 bytes = loadGroup(src);
    dst[0] = static_cast<unsigned char>(((bytes & TopBits) * GatherTopBits) >> 56);
    storeGroup(bytes & LowSevenBits, dst + 1);
}

void unpackGroup(const unsigned char *src, qsizetype count, unsigned char *dst)
{
    const unsigned header = src[0];
    for (qsizetype k = 0; k < count; ++k)
        dst[k] = static_cast<unsigned char>((src[1 + k] & 0x7F) | (((header >> k) & 1u) << 7));
}

void unpackWholeGroup(const unsigned char *src, unsigned char *dst)
{
    const quint64 header = src[0] & 0x7F;
    storeGroup((loadGroup(src + 1) & LowSevenBits) | ((header * SpreadHeader) & TopBits), dst);
}

QByteArray pack(const char *data, qsizetype n)
{
    const qsizetype rest = n % GroupBytes;
    QByteArray out(n / GroupBytes * 8 + (rest ? rest + 1 : 0), Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype at = 0;
    for (; at + GroupBytes <= n; at += GroupBytes, dst += GroupBytes + 1)
        packWholeGroup(src + at, dst);
    if (at < n)
        packGroup(src + at, n - at, dst);
    return out;
}

// `size` packed bytes into `outSize` data bytes (extra room stays zero).
QByteArray unpack(const char *packed, qsizetype size, qsizetype outSize)
{
    QByteArray out(outSize, '\0');
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(packed);
    qsizetype at = 0;
    for (; at + GroupBytes + 1 <= size; at += GroupBytes + 1, dst += GroupBytes)
        unpackWholeGroup(src + at, dst);
    if (at < size)
        unpackGroup(src + at, size - at - 1, dst);
    return out;
}

} // namespace

QByteArray PackData(const QByteArray &data)
{
    switch (data.size()) {
    case 400:
        return pack(data.constData(), 384);
    case 1024:
    case 256:
    case 192:
        return pack(data.constData(), data.size());
    default:
        return {};
    }
}

QByteArray UnPackData(const QByteArray &packed)
{
    switch (packed.size()) {
    case 439:
        return unpack(packed.constData(), packed.size(), 400);
    case 1171:
        return unpack(packed.constData(), packed.size(), 1024);
    case 293:
        return unpack(packed.constData(), packed.size(), 256);
    default:
        return {};
    }
}

} // namespace ZAD_Zip
