// Saving a phantom bank: the question before a changed bank is left or
// replaced, and the writes into the bank's own file or one chosen in the
// save dialog.
#include "PhantomBanks.h"

#include "PhantomKinds.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/SysexFiles.h"

using PhantomKinds::inBank;
using PhantomKinds::Side;

namespace {

// What NO does to a changed bank before what is to follow.
QString whatNoDoes(LeavingBank leaving)
{
    switch (leaving) {
    case LeavingBank::Switch:
        return QStringLiteral("NO keeps them unsaved; quitting asks again.");
    case LeavingBank::Quit:
        return QStringLiteral("NO quits without saving them.");
    case LeavingBank::Remove:
        return QStringLiteral("NO removes the bank without saving them.");
    case LeavingBank::Load:
        return QStringLiteral("NO loads the new contents without saving them.");
    }
    return {};
}

// The question before a changed bank is replaced or left, naming the bank as
// its window lists it: "Save changes in bank 3 ("Mine") of the Phantom
// Program Banks? NO quits without saving them.", without the file's name for
// a bank that has none yet.
QString saveQuestion(int bank, bool programList, const QString &fileName, LeavingBank leaving)
{
    const QString file = fileName.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(fileName);
    return QStringLiteral("Save changes in bank %1%2 of the %3? %4")
        .arg(bank + 1)
        .arg(file, programList ? QStringLiteral("Phantom Program Banks") : QStringLiteral("Phantom Combo Banks"),
             whatNoDoes(leaving));
}

} // namespace

template <typename Record>
Files_Module::SaveOver PhantomStore<Record>::saveBankTo(int bank, const QString &path)
{
    const QByteArray image = Save_Phantom_Bank(bank);
    if (image.isEmpty() || path.isEmpty())
        return Files_Module::SaveOver::Failed;
    const Files_Module::SaveOver saved = Files_Module::Save_Over(path, image, m_seen[size_t(bank)]);
    if (saved == Files_Module::SaveOver::Written)
        m_changed[size_t(bank)] = false;
    return saved;
}

template <typename Record>
bool PhantomStore<Record>::offerSave(int bank, LeavingBank leaving)
{
    if (!inBank(bank) || !m_changed[size_t(bank)])
        return true;
    const QString question =
        saveQuestion(bank, std::is_same_v<Record, Rodev_program>, bankFileName(bank).trimmed(), leaving);
    const int answer = FileDialogCalls::askOKNoCancel(question);
    if (answer == FileAnswer::Cancel)
        return false;
    if (answer != FileAnswer::OK)
        return true;
    // The bank's own file as the list names it now, never a path
    // remembered from an earlier selection.
    const QString path = m_paths[size_t(bank)];
    bool nothing = true;
    for (int slot = 0; slot < Slots && nothing; ++slot)
        nothing = !valid(bank, slot);
    if (nothing) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return true;
    }
    // A new bank has no file yet, and a bank whose file was missing or could
    // not be read is never written over that file unasked: the save dialog
    // gives either one a file. A cancelled dialog stops what asked, as a
    // cancelled question does.
    if (path.isEmpty() || m_fileStates[size_t(bank)] != BankFileState::Usable)
        return saveBankAs(bank);
    switch (saveBankTo(bank, path)) {
    case Files_Module::SaveOver::Written:
        break;
    case Files_Module::SaveOver::SaveAs:
        // Another program changed the file since, and the user keeps it.
        return saveBankAs(bank);
    case Files_Module::SaveOver::Cancelled:
        return false;
    case Files_Module::SaveOver::Failed:
        // A file that cannot be written (a stick pulled out since, a folder
        // made read-only): the save dialog offers another.
        FileDialogCalls::showMessage(QStringLiteral(" Bad file path - changes NOT saved!"));
        return saveBankAs(bank);
    }
    FileDialogCalls::showMessage(QStringLiteral("Changes saved"));
    return true;
}

template <typename Record>
bool PhantomStore<Record>::saveAs()
{
    return saveBankAs(m_shownBank);
}

template <typename Record>
bool PhantomStore<Record>::saveBankAs(int bank)
{
    const bool changedBefore = m_changed[size_t(bank)];
    ZAD_FileL_Module::FILEMANFileName.clear();
    if (!Files_Module::F_SAVE(Side<Record>::Kind, QString(), bank, QByteArray())) {
        m_changed[size_t(bank)] = changedBefore || m_changed[size_t(bank)];
        return false;
    }
    m_changed[size_t(bank)] = false;
    LogPhantomPath(ZAD_FileL_Module::FILEMANFileName, bank);
    m_seen[size_t(bank)] = Files_Module::FILEMANSeen;
    return true;
}

template Files_Module::SaveOver PhantomStore<Rodev_program>::saveBankTo(int, const QString &);
template bool PhantomStore<Rodev_program>::offerSave(int, LeavingBank);
template bool PhantomStore<Rodev_program>::saveAs();
template bool PhantomStore<Rodev_program>::saveBankAs(int);

template Files_Module::SaveOver PhantomStore<Rodev_Combo>::saveBankTo(int, const QString &);
template bool PhantomStore<Rodev_Combo>::offerSave(int, LeavingBank);
template bool PhantomStore<Rodev_Combo>::saveAs();
template bool PhantomStore<Rodev_Combo>::saveBankAs(int);
