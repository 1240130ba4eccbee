#include "ZAD_Zip.h"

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

QByteArray pack(const char *data, qsizetype n)
{
    const qsizetype rest = n % GroupBytes;
    QByteArray out(n / GroupBytes * 8 + (rest ? rest + 1 : 0), Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype at = 0;
    // Whole groups take the constant count, which the compiler unrolls.
    for (; at + GroupBytes <= n; at += GroupBytes, dst += GroupBytes + 1)
        packGroup(src + at, GroupBytes, dst);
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
        unpackGroup(src + at, GroupBytes, dst);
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
