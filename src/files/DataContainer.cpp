#include "DataContainer.h"

#include "FileDialogs.h"
#include "WholeFiles.h"

#include "core/BankLists.h"
#include "core/FactoryBanks.h"
#include "core/MarkerReader.h"
#include "core/Stores.h"

#include <array>
#include <memory>

namespace ZAD_FileL_Module {

namespace {

const QByteArray containerStart = QByteArrayLiteral("Rodev  Data >");
const QByteArray containerEnd = QByteArrayLiteral("< Rodev  Data");

QByteArray programStart(int bank) { return "T4 PrgBnk " + QByteArray::number(bank) + ">"; }
QByteArray programEnd(int bank) { return "<T4 PrgBnk " + QByteArray::number(bank); }
QByteArray comboStart(int bank) { return "T4 CmbBnk " + QByteArray::number(bank) + ">"; }
QByteArray comboEnd(int bank) { return "<T4 CmbBnk " + QByteArray::number(bank); }

bool programBankExists(int bank) { return bank >= 0 && bank < Declaration_Module::ProgramBanks; }
bool comboBankExists(int bank)
{
    return bank >= 0 && bank < static_cast<int>(Declaration_Module::TRT_COMB.size());
}

QString programBankName(int bank)
{
    return QStringLiteral("Program Bank ") + QChar(QLatin1Char('A').unicode() + bank);
}

const QString comboBankName = QStringLiteral("Combo Bank");

constexpr int Slots = Declaration_Module::BankSlots;

// Every slot of the bank gets a fresh record from the bytes between the
// bank's markers, when there are exactly 128 records' worth.
template <typename Record>
bool readBank(std::array<std::shared_ptr<Record>, Slots> &slots, QByteArrayView start, QByteArrayView end,
              QByteArrayView text)
{
    const QByteArrayView d = dataBetween(start, end, text);
    if (d.size() != Slots * Record::Size)
        return false;
    for (int i = 0; i < Slots; ++i) {
        auto record = std::make_shared<Record>();
        record->SetData(d.sliced(i * Record::Size, Record::Size).toByteArray());
        slots[static_cast<size_t>(i)] = std::move(record);
    }
    return true;
}

bool readProgramBank(QByteArrayView text, int bank)
{
    return programBankExists(bank)
        && readBank(Declaration_Module::EVL_PROG[static_cast<size_t>(bank)], programStart(bank), programEnd(bank), text);
}

bool readComboBank(QByteArrayView text, int bank)
{
    return comboBankExists(bank)
        && readBank(Declaration_Module::TRT_COMB[static_cast<size_t>(bank)], comboStart(bank), comboEnd(bank), text);
}

// Appends the bank record to out; false (and out unchanged) for a bank that
// does not exist or a record that does not come out at its length.
bool appendProgramBank(QByteArray &out, int bank)
{
    if (!programBankExists(bank))
        return false;
    auto &slots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    const qsizetype from = out.size();
    out.append(programStart(bank));
    for (int i = 0; i < Slots; ++i) {
        ProgramRef &program = slots[static_cast<size_t>(i)];
        if (!program || !program->OK()) {
            // A slot without a complete record would spoil the whole bank
            // record; it gets the initial program instead.
            program = std::make_shared<Rodev_program>();
            program->INITIALIZE();
            Program_Module::PrgBankList(bank, i);
        }
        out.append(program->Data);
    }
    out.append(programEnd(bank));
    if (out.size() - from == ProgramBankRecordLength)
        return true;
    out.truncate(from);
    return false;
}

bool appendComboBank(QByteArray &out, int bank)
{
    if (!comboBankExists(bank))
        return false;
    auto &slots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    const qsizetype from = out.size();
    out.append(comboStart(bank));
    for (int i = 0; i < Slots; ++i) {
        ComboRef &combo = slots[static_cast<size_t>(i)];
        if (!combo || !combo->OK()) {
            combo = std::make_shared<Rodev_Combo>();
            combo->INITIALIZE();
            Program_Module::CmbBankList(bank, i);
        }
        out.append(combo->Data);
    }
    out.append(comboEnd(bank));
    if (out.size() - from == ComboBankRecordLength)
        return true;
    out.truncate(from);
    return false;
}

void appendAllBanks(QByteArray &out)
{
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        appendProgramBank(out, bank);
    appendComboBank(out, 0);
}

} // namespace

bool Get_Program_Bank(const QByteArray &text, int bank)
{
    return readProgramBank(text, bank);
}

bool Get_Combo_Bank(const QByteArray &text, int bank)
{
    return readComboBank(text, bank);
}

QByteArray Set_Program_Bank(int bank)
{
    QByteArray record;
    record.reserve(ProgramBankRecordLength);
    return appendProgramBank(record, bank) ? record : QByteArray();
}

QByteArray Set_Combo_Bank(int bank)
{
    QByteArray record;
    record.reserve(ComboBankRecordLength);
    return appendComboBank(record, bank) ? record : QByteArray();
}

QByteArray FormatRodev()
{
    QByteArray all;
    all.reserve(ContainerLength);
    appendAllBanks(all);
    return all;
}

QByteArray Save_Rodev_All()
{
    QByteArray all;
    all.reserve(ContainerLength);
    all.append(containerStart);
    appendAllBanks(all);
    all.append(containerEnd);
    return all;
}

bool Save_Rodev(const QString &path)
{
    return ZZZZZ::Save_Settings(path, Save_Rodev_All());
}

namespace {

QStringList loadBanks(QByteArrayView text)
{
    QStringList kept;
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank) {
        if (readProgramBank(text, bank)) {
            for (int row = 0; row < Slots; ++row)
                Program_Module::PrgBankList(bank, row);
        } else {
            kept << programBankName(bank);
        }
    }
    if (readComboBank(text, 0)) {
        for (int row = 0; row < Slots; ++row)
            Program_Module::CmbBankList(0, row);
    } else {
        kept << comboBankName;
    }
    return kept;
}

} // namespace

QStringList Load_Rodev_Data(const QByteArray &text)
{
    return loadBanks(text);
}

bool Load_Rodev_All(const QByteArray &data)
{
    const QStringList kept = loadBanks(dataBetween(containerStart, containerEnd, data));
    if (kept.size() == Declaration_Module::ProgramBanks + 1) {
        FileDialogCalls::showMessage(QStringLiteral("This file holds no Rodev data; nothing was loaded."));
        return false;
    }
    if (!kept.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("These banks could not be read from the file and were left as they were: %1.")
                .arg(kept.join(QStringLiteral(", "))));
    }
    return true;
}

QStringList PreLoad_App(const QByteArray &text, bool report)
{
    using namespace Declaration_Module;
    for (auto &bank : EVL_PROG)
        for (auto &slot : bank)
            slot = std::make_shared<Rodev_program>();
    for (auto &bank : TRT_COMB)
        for (auto &slot : bank)
            slot = std::make_shared<Rodev_Combo>();

    const QByteArrayView inner = dataBetween(containerStart, containerEnd, text);
    const QByteArray &factory = FactoryBanks::text();
    QStringList fromFactory;
    for (int bank = 0; bank < ProgramBanks; ++bank) {
        if (!readProgramBank(inner, bank)) {
            readProgramBank(factory, bank);
            fromFactory << programBankName(bank);
        }
    }
    if (!readComboBank(inner, 0)) {
        readComboBank(factory, 0);
        fromFactory << comboBankName;
    }
    if (report && !text.isEmpty() && !fromFactory.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("The banks saved when the editor last closed could not all be read. "
                           "These banks hold the factory sounds instead: %1.")
                .arg(fromFactory.join(QStringLiteral(", "))));
    }
    return fromFactory;
}

QString autosavePath()
{
    if (Declarations::app_pref_path.isEmpty())
        return {};
    return Declarations::app_pref_path + QStringLiteral("Rodev4.dat");
}

bool PreSave_App()
{
    const QString path = autosavePath();
    if (path.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("The banks could not be saved: the preferences folder is not known."));
        return false;
    }
    return Save_Rodev(path);
}

} // namespace ZAD_FileL_Module
