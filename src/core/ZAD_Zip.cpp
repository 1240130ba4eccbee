#include "ZAD_Zip.h"

#include <QtEndian>

#include <cstring>

namespace ZAD_Zip {

namespace {

// Seven data bytes go into a group of eight: the header holds their top
// bits (bit k that of byte k), the seven bytes follow without them. A last
// group of fewer bytes is one byte longer than they are.
constexpr qsizetype GroupBytes = 7;

void packGroup(const unsigned char *src, qsizetype count, unsigned char *dst)
{
    unsigned char header = 0;
    for (qsizetype k = 0; k < count; ++k) {
        header |= static_cast<unsigned char>((src[k] >> 7) << k);
        dst[1 + k] = src[k] & 0x7F;
    }
    dst[0] = header;
}

void unpackGroup(const unsigned char *src, qsizetype count, unsigned char *dst)
{
    const unsigned header = src[0];
    for (qsizetype k = 0; k < count; ++k)
        dst[k] = static_cast<unsigned char>((src[1 + k] & 0x7F) | (((header >> k) & 1u) << 7));
}

// Where eight bytes can be read and written, a whole group is packed or
// unpacked as one 64-bit word (byte k in bits 8k to 8k + 7, whatever the
// machine's byte order).
constexpr quint64 SevenBytes = 0x00FFFFFFFFFFFFFFull;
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

quint64 load8(const unsigned char *bytes)
{
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    return qFromLittleEndian(word);
}

void store8(quint64 word, unsigned char *bytes)
{
    word = qToLittleEndian(word);
    std::memcpy(bytes, &word, sizeof word);
}

QByteArray pack(const char *data, qsizetype n)
{
    const qsizetype rest = n % GroupBytes;
    QByteArray out(n / GroupBytes * 8 + (rest ? rest + 1 : 0), Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype at = 0;
    // The eighth byte read belongs to the next group, so it must be there.
    for (; at + 8 <= n; at += GroupBytes, dst += 8) {
        const quint64 bytes = load8(src + at) & SevenBytes;
        const quint64 header = ((bytes & TopBits) * GatherTopBits) >> 56;
        store8(header | (bytes & LowSevenBits) << 8, dst);
    }
    for (; at < n; at += GroupBytes, dst += GroupBytes + 1)
        packGroup(src + at, qMin(GroupBytes, n - at), dst);
    return out;
}

// `size` packed bytes into `outSize` data bytes (extra room stays zero).
QByteArray unpack(const char *packed, qsizetype size, qsizetype outSize)
{
    QByteArray out(outSize, '\0');
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(packed);
    qsizetype at = 0;
    qsizetype written = 0;
    // The eighth byte written is a zero where the next group's first goes.
    for (; at + 8 <= size && written + 8 <= outSize; at += 8, written += GroupBytes) {
        const quint64 group = load8(src + at);
        store8((group >> 8 & LowSevenBits) | ((group & 0x7F) * SpreadHeader & TopBits), dst + written);
    }
    for (; at < size; at += GroupBytes + 1, written += GroupBytes)
        unpackGroup(src + at, qMin(GroupBytes, size - at - 1), dst + written);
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
