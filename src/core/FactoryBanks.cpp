#include "FactoryBanks.h"

#include "MarkerReader.h"

#include <QResource>

#include <array>

namespace FactoryBanks {

const QByteArray &text()
{
    // Read where it lies in the program (it is kept uncompressed), or
    // uncompressed once.
    static const QByteArray contents = [] {
        const QResource resource(QStringLiteral(":/factorybanks"));
        if (!resource.isValid())
            return QByteArray();
        if (resource.compressionAlgorithm() != QResource::NoCompression)
            return resource.uncompressedData();
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    }();
    return contents;
}

namespace {

QByteArray findProgramBank(int bank)
{
    const QByteArray n = QByteArray::number(bank);
    return ZAD_FileL_Module::GET_DATA_FROM_FILE("T4 PrgBnk " + n + ">", "<T4 PrgBnk " + n, text());
}

QByteArray findComboBank(int bank)
{
    const QByteArray n = QByteArray::number(bank);
    return ZAD_FileL_Module::GET_DATA_FROM_FILE("T4 CmbBnk " + n + ">", "<T4 CmbBnk " + n, text());
}

} // namespace

// The synth's banks are found once and then shared: every new record's
// initial sound is read from them.
QByteArray programBankSection(int bank)
{
    static const std::array<QByteArray, 4> banks = {findProgramBank(0), findProgramBank(1), findProgramBank(2),
                                                    findProgramBank(3)};
    return bank >= 0 && bank < static_cast<int>(banks.size()) ? banks[static_cast<size_t>(bank)]
                                                               : findProgramBank(bank);
}

QByteArray comboBankSection(int bank)
{
    static const QByteArray combos = findComboBank(0);
    return bank == 0 ? combos : findComboBank(bank);
}

} // namespace FactoryBanks
