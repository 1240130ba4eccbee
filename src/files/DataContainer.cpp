#include "DataContainer.h"

#include "FileDialogs.h"
#include "MarkerReader.h"
#include "WholeFiles.h"

#include "core/BankLists.h"
#include "core/FactoryBanks.h"
#include "core/Stores.h"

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

} // namespace

bool Get_Program_Bank(const QByteArray &text, int bank)
{
    if (!programBankExists(bank))
        return false;
    const QByteArray d = GET_DATA_FROM_FILE(programStart(bank), programEnd(bank), text);
    if (d.size() != Slots * Rodev_program::Size)
        return false;
    auto &slots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    for (int i = 0; i < Slots; ++i) {
        auto record = std::make_shared<Rodev_program>();
        record->SetData(d.mid(i * Rodev_program::Size, Rodev_program::Size));
        slots[static_cast<size_t>(i)] = std::move(record);
    }
    return true;
}

bool Get_Combo_Bank(const QByteArray &text, int bank)
{
    if (!comboBankExists(bank))
        return false;
    const QByteArray d = GET_DATA_FROM_FILE(comboStart(bank), comboEnd(bank), text);
    if (d.size() != Slots * Rodev_Combo::Size)
        return false;
    auto &slots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    for (int i = 0; i < Slots; ++i) {
        auto record = std::make_shared<Rodev_Combo>();
        record->SetData(d.mid(i * Rodev_Combo::Size, Rodev_Combo::Size));
        slots[static_cast<size_t>(i)] = std::move(record);
    }
    return true;
}

QByteArray Set_Program_Bank(int bank)
{
    if (!programBankExists(bank))
        return {};
    auto &slots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
    QByteArray record = programStart(bank);
    record.reserve(ProgramBankRecordLength);
    for (int i = 0; i < Slots; ++i) {
        ProgramRef &program = slots[static_cast<size_t>(i)];
        if (!program || !program->OK()) {
            // A slot without a complete record would spoil the whole bank
            // record; it gets the initial program instead.
            program = std::make_shared<Rodev_program>();
            program->INITIALIZE();
            Program_Module::PrgBankList(bank, i);
        }
        record.append(program->GetData());
    }
    record.append(programEnd(bank));
    return record.size() == ProgramBankRecordLength ? record : QByteArray();
}

QByteArray Set_Combo_Bank(int bank)
{
    if (!comboBankExists(bank))
        return {};
    auto &slots = Declaration_Module::TRT_COMB[static_cast<size_t>(bank)];
    QByteArray record = comboStart(bank);
    record.reserve(ComboBankRecordLength);
    for (int i = 0; i < Slots; ++i) {
        ComboRef &combo = slots[static_cast<size_t>(i)];
        if (!combo || !combo->OK()) {
            combo = std::make_shared<Rodev_Combo>();
            combo->INITIALIZE();
            Program_Module::CmbBankList(bank, i);
        }
        record.append(combo->GetData());
    }
    record.append(comboEnd(bank));
    return record.size() == ComboBankRecordLength ? record : QByteArray();
}

QByteArray FormatRodev()
{
    QByteArray all;
    all.reserve(ContainerLength);
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        all.append(Set_Program_Bank(bank));
    all.append(Set_Combo_Bank(0));
    return all;
}

QByteArray Save_Rodev_All()
{
    return containerStart + FormatRodev() + containerEnd;
}

bool Save_Rodev(const QString &path)
{
    return ZZZZZ::Save_Settings(path, Save_Rodev_All());
}

QStringList Load_Rodev_Data(const QByteArray &text)
{
    QStringList kept;
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank) {
        if (Get_Program_Bank(text, bank)) {
            for (int row = 0; row < Slots; ++row)
                Program_Module::PrgBankList(bank, row);
        } else {
            kept << programBankName(bank);
        }
    }
    if (Get_Combo_Bank(text, 0)) {
        for (int row = 0; row < Slots; ++row)
            Program_Module::CmbBankList(0, row);
    } else {
        kept << comboBankName;
    }
    return kept;
}

bool Load_Rodev_All(const QByteArray &data)
{
    const QByteArray text = GET_DATA_FROM_FILE(containerStart, containerEnd, data);
    const QStringList kept = Load_Rodev_Data(text);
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

void PreLoad_App(const QByteArray &text)
{
    using namespace Declaration_Module;
    for (auto &bank : EVL_PROG)
        for (auto &slot : bank)
            slot = std::make_shared<Rodev_program>();
    for (auto &bank : TRT_COMB)
        for (auto &slot : bank)
            slot = std::make_shared<Rodev_Combo>();

    const QByteArray inner = GET_DATA_FROM_FILE(containerStart, containerEnd, text);
    const QByteArray &factory = FactoryBanks::text();
    QStringList fromFactory;
    for (int bank = 0; bank < ProgramBanks; ++bank) {
        if (!Get_Program_Bank(inner, bank)) {
            Get_Program_Bank(factory, bank);
            fromFactory << programBankName(bank);
        }
    }
    if (!Get_Combo_Bank(inner, 0)) {
        Get_Combo_Bank(factory, 0);
        fromFactory << comboBankName;
    }
    if (!text.isEmpty() && !fromFactory.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("The banks saved when the editor last closed could not all be read. "
                           "These banks hold the factory sounds instead: %1.")
                .arg(fromFactory.join(QStringLiteral(", "))));
    }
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
