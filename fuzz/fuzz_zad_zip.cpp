// Unpacking: whatever the bytes, a packed record of one of the three lengths
// unpacks to its record length and anything else to nothing; packing a record
// and unpacking it gives the record back (a program's last 16 bytes do not
// travel and come back as zeros).

#include "FuzzSupport.h"

#include "core/FactoryBanks.h"
#include "core/ZAD_Zip.h"

namespace {

qsizetype unpackedLength(qsizetype packed)
{
    switch (packed) {
    case 439:
        return 400;
    case 1171:
        return 1024;
    case 293:
        return 256;
    default:
        return 0;
    }
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    const QByteArray program = FactoryBanks::programBankSection(0).left(400);
    const QByteArray combo = FactoryBanks::comboBankSection(0).left(1024);
    return {ZAD_Zip::PackData(program), ZAD_Zip::PackData(combo), ZAD_Zip::PackData(program.left(256)),
            program, combo, program.left(192)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);

    const QByteArray unpacked = ZAD_Zip::UnPackData(input);
    FUZZ_CHECK(unpacked.size() == unpackedLength(input.size()));
    if (!unpacked.isEmpty()) {
        // Every group's top bits come from its header: packing again gives
        // the input with bit 7 of every data byte cleared and the headers'
        // unused bits dropped, and that unpacks to the same record.
        const QByteArray again = ZAD_Zip::PackData(unpacked);
        FUZZ_CHECK(again.size() == input.size());
        FUZZ_CHECK(ZAD_Zip::UnPackData(again) == unpacked);
    }

    const QByteArray packed = ZAD_Zip::PackData(input);
    if (!packed.isEmpty()) {
        const QByteArray back = ZAD_Zip::UnPackData(packed);
        if (input.size() == 400)
            FUZZ_CHECK(back == input.left(384) + QByteArray(16, '\0'));
        else if (input.size() == 192)
            FUZZ_CHECK(back.isEmpty()); // 220 bytes is no packed length of a record
        else
            FUZZ_CHECK(back == input);
        for (const char c : packed)
            FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    }
    return 0;
}
