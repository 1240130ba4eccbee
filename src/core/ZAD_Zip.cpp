#include "ZAD_Zip.h"

namespace ZAD_Zip {

namespace {

QByteArray pack(const char *data, qsizetype n)
{
    const qsizetype rest = n % 7;
    QByteArray out(n / 7 * 8 + (rest ? rest + 1 : 0), Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype at = 0; at < n; at += 7) {
        const qsizetype count = qMin<qsizetype>(7, n - at);
        unsigned char header = 0;
        for (qsizetype k = 0; k < count; ++k) {
            header |= static_cast<unsigned char>((src[at + k] >> 7) << k);
            dst[1 + k] = src[at + k] & 0x7F;
        }
        dst[0] = header;
        dst += count + 1;
    }
    return out;
}

// `size` packed bytes into `outSize` data bytes (extra room stays zero).
QByteArray unpack(const char *packed, qsizetype size, qsizetype outSize)
{
    QByteArray out(outSize, '\0');
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(packed);
    for (qsizetype at = 0; at < size; at += 8) {
        const qsizetype count = qMin<qsizetype>(7, size - at - 1);
        const unsigned header = src[at];
        for (qsizetype k = 0; k < count; ++k)
            dst[k] = static_cast<unsigned char>((src[at + 1 + k] & 0x7F) | (((header >> k) & 1u) << 7));
        dst += count;
    }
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
