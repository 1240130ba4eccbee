#include "FactoryBanks.h"

#include "MarkerReader.h"

#include <QFile>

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

QByteArray programBankSection(int bank)
{
    const QByteArray n = QByteArray::number(bank);
    return ZAD_FileL_Module::GET_DATA_FROM_FILE("T4 PrgBnk " + n + ">", "<T4 PrgBnk " + n, text());
}

QByteArray comboBankSection(int bank)
{
    const QByteArray n = QByteArray::number(bank);
    return ZAD_FileL_Module::GET_DATA_FROM_FILE("T4 CmbBnk " + n + ">", "<T4 CmbBnk " + n, text());
}

} // namespace FactoryBanks
