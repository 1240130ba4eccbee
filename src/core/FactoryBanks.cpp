#include "FactoryBanks.h"

#include "MarkerReader.h"

#include <QFile>

#include <array>

namespace FactoryBanks {

const QByteArray &text()
{
    static const QByteArray contents = [] {
        QFile file(QStringLiteral(":/factorybanks"));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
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
