#include "PhantomBanks.h"

#include "Clipboards.h"
#include "DumpMessages.h"
#include "Stores.h"
#include "ViewRegistry.h"
#include "ZAD_Format.h"
#include "ZAD_Zip.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/LineFiles.h"
#include "files/SysexFiles.h"
#include "files/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

template <typename Record>
struct Side;

template <>
struct Side<Rodev_program>
{
    using View = PhantomProgramView;
    static constexpr int MessageLength = ZZZZZ::ProgramDumpLength;
    static constexpr int PackedOffset = 6;
    static constexpr int PackedLength = 439;
    static constexpr int Kind = Files_Module::Kind::PhantomProgramBank;
    static constexpr const char *ListFile = "t4phanprg.ini";
    static QByteArray message(const Rodev_program &r, int slot) { return ZZZZZ::Format_Rodev_Program(r, 0, slot); }
    static void queue(const Rodev_program &r, int target, int slot) { ZAD_Format::Format_Program_Set(r, target, slot); }
    static int transmitType(int target) { return target + 1; }
    static std::shared_ptr<Rodev_program> source(int bank, int slot)
    {
        if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
            return nullptr;
        return Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)];
    }
    static std::shared_ptr<Rodev_program> editBuffer() { return Program_Module::currentPartProgram(); }
    static bool copy(const Rodev_program &r, bool reset) { return ModPop::CopyProgram(r, reset); }
    static std::vector<std::shared_ptr<Rodev_program>> &clipboard() { return Declaration_Module::COPY_PRG; }
    static int clipboardCount() { return Declaration_Module::COPY_PROG_COUNT; }
};

template <>
struct Side<Rodev_Combo>
{
    using View = PhantomComboView;
    static constexpr int MessageLength = ZZZZZ::ComboDumpLength;
    static constexpr int PackedOffset = 5;
    static constexpr int PackedLength = 1171;
    static constexpr int Kind = Files_Module::Kind::PhantomComboBank;
    static constexpr const char *ListFile = "t4phancmb.ini";
    static QByteArray message(const Rodev_Combo &r, int slot) { return ZZZZZ::Format_Rodev_Combo(r, 0, slot); }
    static void queue(const Rodev_Combo &r, int target, int slot) { ZAD_Format::Format_Combo_Set(r, target, slot); }
    static int transmitType(int) { return 9; }
    static std::shared_ptr<Rodev_Combo> source(int bank, int slot)
    {
        if (bank != 0)
            return nullptr;
        return Declaration_Module::TRT_COMB[0][size_t(slot)];
    }
    static std::shared_ptr<Rodev_Combo> editBuffer() { return Declaration_Module::T4_CMBE; }
    static bool copy(const Rodev_Combo &r, bool reset) { return ModPop::CopyCombo(r, reset); }
    static std::vector<std::shared_ptr<Rodev_Combo>> &clipboard() { return Declaration_Module::COPY_CMB; }
    static int clipboardCount() { return Declaration_Module::COPY_CMB_COUNT; }
};

bool inBank(int bank) { return bank >= 0 && bank < 100; }

// Why a load or save of a file that a row holds was not done: "Nothing was
// saved: "/x/y.t4b" is already the file of bank 3 in the Phantom Program Banks."
QString heldFileText(const QString &what, const QString &path, bool programList, int holder)
{
    return QStringLiteral("Nothing was %1: \"%2\" is already the file of bank %3 in the %4.")
        .arg(what, QDir::toNativeSeparators(path))
        .arg(holder + 1)
        .arg(programList ? QStringLiteral("Phantom Program Banks") : QStringLiteral("Phantom Combo Banks"));
}
bool inSlot(int slot) { return slot >= 0 && slot < 128; }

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

namespace PhantomFiles {

QStringList listLines(const QByteArray &bytes)
{
    QStringList lines;
    const QStringList raw = LineFiles::splitLines(bytes, 1 << 20);
    for (const QString &line : raw)
        lines.append(QString::fromUtf8(line.toLatin1()));
    return lines;
}

QString FileKeys::key(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (const auto known = m_keys.constFind(path); known != m_keys.constEnd())
        return *known;
    QString absolute = QDir::fromNativeSeparators(path);
    if (!QDir::isAbsolutePath(absolute)) {
        if (m_currentFolder.isEmpty())
            m_currentFolder = QDir::currentPath();
        absolute = m_currentFolder + QLatin1Char('/') + absolute;
    }
    QString key;
    // ".." after a link leads where the link's target is, not where the
    // words say: the file system itself answers.
    if (absolute.contains(QLatin1String("/..")))
        key = QFileInfo(absolute).canonicalFilePath();
    if (key.isEmpty()) {
        // The file in its folder's own form, the folder looked up once for
        // all its files; a file that is a link is where the link leads. A
        // folder that is not there (a stick unplugged) leaves the path as
        // it is, cleaned.
        const QString clean = QDir::cleanPath(absolute);
        const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
        // The root of the file system or of a drive keeps its slash.
        QString folder = clean.left(std::max<qsizetype>(slash, 0));
        if (folder.isEmpty() || folder.endsWith(QLatin1Char(':')))
            folder += QLatin1Char('/');
        auto found = m_folders.constFind(folder);
        if (found == m_folders.constEnd())
            found = m_folders.insert(folder, slash < 0 ? QString() : QFileInfo(folder).canonicalFilePath());
        if (found->isEmpty()) {
            key = clean;
        } else {
            key = found->endsWith(QLatin1Char('/')) ? *found + clean.mid(slash + 1)
                                                    : *found + QLatin1Char('/') + clean.mid(slash + 1);
            const QFileInfo file(key);
            if (file.isSymLink()) {
                const QString target = file.canonicalFilePath();
                if (!target.isEmpty())
                    key = target;
            }
        }
    }
    bool identified = false;
#ifdef Q_OS_UNIX
    // Two names of one file that no path tells apart (a hard link, another
    // spelling in a folder that does not tell letter case apart) are the
    // same device and inode.
    struct stat status;
    if (::stat(QFile::encodeName(key).constData(), &status) == 0) {
        key = QStringLiteral("file %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
        identified = true;
    }
#endif
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (!identified)
        key = key.toCaseFolded();
#endif
    Q_UNUSED(identified);
    m_keys.insert(path, key);
    return key;
}

QString fileKey(const QString &path)
{
    return FileKeys().key(path);
}

} // namespace PhantomFiles

template <typename Record>
void PhantomStore<Record>::initialize()
{
    for (auto &bank : m_banks)
        for (auto &slot : bank)
            slot.reset();
    m_changed.fill(false);
    for (QString &path : m_paths)
        path.clear();
    m_fileStates.fill(BankFileState::Usable);
    m_seen.fill({});
    m_shownBank = 0;
    m_previousBank = -1;
    m_slot = 0;
}

template <typename Record>
QString PhantomStore<Record>::listFilePath() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QLatin1String(Side<Record>::ListFile));
}

template <typename Record>
void PhantomStore<Record>::readList()
{
    QByteArray bytes;
    const WholeFiles::ReadStatus status = WholeFiles::read(listFilePath(), bytes, PhantomFiles::MaxListFileBytes);
    if (status != WholeFiles::ReadStatus::Read && status != WholeFiles::ReadStatus::Empty)
        return;
    if (status == WholeFiles::ReadStatus::Empty)
        bytes.clear();
    readListText(bytes);
}

template <typename Record>
void PhantomStore<Record>::readListText(const QByteArray &bytes)
{
    const QStringList lines = bytes.isEmpty() ? QStringList() : PhantomFiles::listLines(bytes);

    // The rows as the list names them. A file listed twice keeps its first
    // row only, so that two banks never write one file. Each row takes over
    // the records and the changed flag of the bank that held its file.
    PhantomFiles::FileKeys keys;
    QHash<QString, int> held;
    for (int bank = Banks - 1; bank >= 0; --bank)
        if (!m_paths[size_t(bank)].isEmpty())
            held.insert(keys.key(m_paths[size_t(bank)]), bank);
    QStringList rows;
    QList<int> from;
    QSet<QString> listed;
    std::array<bool, Banks> taken{};
    for (const QString &line : lines) {
        int bank = -1;
        if (!line.isEmpty()) {
            const QString key = keys.key(line);
            if (listed.contains(key))
                continue;
            listed.insert(key);
            bank = held.value(key, -1);
            if (bank >= 0)
                taken[size_t(bank)] = true;
        }
        rows.append(line);
        from.append(bank);
    }
    const int listedRows = int(rows.size());
    // A changed bank whose file the list does not name (or that has no file
    // yet) stays, after the listed rows.
    for (int bank = 0; bank < Banks; ++bank) {
        if (!taken[size_t(bank)] && m_changed[size_t(bank)]) {
            rows.append(m_paths[size_t(bank)]);
            from.append(bank);
        }
    }
    // Past the last row: listed rows that hold no changes give way, from
    // the end of the list.
    int dropped = 0;
    for (int row = listedRows - 1; row >= 0 && rows.size() > Banks; --row) {
        if (from[row] >= 0 && m_changed[size_t(from[row])])
            continue;
        rows.removeAt(row);
        from.removeAt(row);
        ++dropped;
    }

    std::array<std::array<Ref, Slots>, Banks> banks;
    std::array<bool, Banks> changed{};
    std::array<QString, Banks> paths;
    std::array<BankFileState, Banks> states{};
    std::array<WholeFiles::Seen, Banks> seen{};
    int shown = 0;
    for (int row = 0; row < rows.size(); ++row) {
        paths[size_t(row)] = rows[row];
        const int bank = from[row];
        if (bank < 0)
            continue;
        banks[size_t(row)] = std::move(m_banks[size_t(bank)]);
        changed[size_t(row)] = m_changed[size_t(bank)];
        states[size_t(row)] = m_fileStates[size_t(bank)];
        seen[size_t(row)] = m_seen[size_t(bank)];
        if (bank == m_shownBank)
            shown = row;
    }
    const bool previousKept = m_previousBank >= 0 && from.contains(m_previousBank);
    m_previousBank = previousKept ? int(from.indexOf(m_previousBank)) : -1;
    m_banks = std::move(banks);
    m_changed = changed;
    m_paths = std::move(paths);
    m_fileStates = states;
    m_seen = std::move(seen);
    m_shownBank = shown;
    for (int bank = 0; bank < Banks; ++bank)
        showBankRow(bank);
    if (dropped > 0)
        FileDialogCalls::showMessage(
            QStringLiteral("The bank list %1 names %2 banks; only the first %3 are used.")
                .arg(QDir::toNativeSeparators(listFilePath()))
                .arg(listedRows)
                .arg(listedRows - dropped));
}

template <typename Record>
QByteArray PhantomStore<Record>::listText() const
{
    // Each file once, as the reader takes it: a second row naming a file
    // already listed would be dropped when the list is read again.
    QByteArray text;
    QSet<QString> listed;
    PhantomFiles::FileKeys keys;
    for (const QString &path : m_paths) {
        QString line = path;
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty() || listed.contains(keys.key(line)))
            continue;
        listed.insert(keys.key(line));
        text += line.toUtf8() + WholeFiles::lineEnd();
    }
    return text;
}

template <typename Record>
bool PhantomStore<Record>::writeList()
{
    const QByteArray text = listText();
    QString error;
    if (LineFiles::writeWholeFile(listFilePath(), text, &error))
        return true;
    FileDialogCalls::showMessage(WholeFiles::writeFailureText(listFilePath(), error));
    return false;
}

template <typename Record>
QString PhantomStore<Record>::bankPath(int bank) const
{
    return inBank(bank) ? m_paths[size_t(bank)] : QString();
}

template <typename Record>
QString PhantomStore<Record>::bankFileName(int bank) const
{
    return bankPath(bank).isEmpty() ? QString() : ZAD_FileL_Module::GetFileName(bankPath(bank));
}

template <typename Record>
void PhantomStore<Record>::LogPhantomPath(const QString &path, int bank)
{
    if (!inBank(bank))
        return;
    m_paths[size_t(bank)] = path;
    m_fileStates[size_t(bank)] = BankFileState::Usable;
    m_seen[size_t(bank)] = {};
    showBankRow(bank);
}

template <typename Record>
BankFileState PhantomStore<Record>::fileState(int bank) const
{
    return inBank(bank) ? m_fileStates[size_t(bank)] : BankFileState::Usable;
}

template <typename Record>
WholeFiles::Seen PhantomStore<Record>::seen(int bank) const
{
    return inBank(bank) ? m_seen[size_t(bank)] : WholeFiles::Seen{};
}

template <typename Record>
void PhantomStore<Record>::setSeen(int bank, const WholeFiles::Seen &seen)
{
    if (inBank(bank))
        m_seen[size_t(bank)] = seen;
}

template <typename Record>
int PhantomStore<Record>::bankHolding(const QString &path, int except) const
{
    if (path.isEmpty())
        return -1;
    PhantomFiles::FileKeys keys;
    const QString key = keys.key(path);
    for (int bank = 0; bank < Banks; ++bank) {
        if (bank != except && !m_paths[size_t(bank)].isEmpty() && keys.key(m_paths[size_t(bank)]) == key)
            return bank;
    }
    return -1;
}

template <typename Record>
typename PhantomStore<Record>::Ref PhantomStore<Record>::record(int bank, int slot)
{
    if (!inBank(bank) || !inSlot(slot))
        return nullptr;
    Ref &ref = m_banks[size_t(bank)][size_t(slot)];
    if (!ref)
        ref = std::make_shared<Record>();
    return ref;
}

template <typename Record>
bool PhantomStore<Record>::valid(int bank, int slot)
{
    Ref ref = record(bank, slot);
    return ref && ref->OK();
}

template <typename Record>
void PhantomStore<Record>::showSlot(int slot)
{
    if (!inSlot(slot))
        return;
    Ref ref = record(m_shownBank, slot);
    const bool ok = ref->OK();
    const QString name = ok ? QString::fromLatin1(ref->Name()) : QString();
    const QString category = ok ? ref->Category() : QString();
    Views::notify<typename Side<Record>::View>(
        [&](PhantomBankView &view) { view.slotRowChanged(slot, name, category, ok); });
}

template <typename Record>
void PhantomStore<Record>::showBankRow(int bank)
{
    Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.bankRowChanged(bank); });
}

template <typename Record>
void PhantomStore<Record>::PhanList(int bank, int slot)
{
    if (bank == m_shownBank && valid(bank, slot))
        showSlot(slot);
}

template <typename Record>
int PhantomStore<Record>::readBankFile(const QByteArray &data, std::array<Ref, Slots> &records)
{
    using S = Side<Record>;
    records.fill(nullptr);
    int n = ZAD_FileL_Module::SortSysexFile(data, 2 * Slots);
    if (n == 2 * Slots)
        n = Slots;
    if (n != Slots)
        return -1;
    const QList<QByteArray> messages = ZAD_FileL_Module::SysexCol;
    int loaded = 0;
    for (int i = 0; i < Slots; ++i) {
        const QByteArray &message = messages[i];
        if (message.size() != S::MessageLength)
            continue;
        const QByteArray block = ZAD_Zip::UnPackData(message.mid(S::PackedOffset, S::PackedLength));
        if (block.isEmpty())
            continue;
        auto fresh = std::make_shared<Record>();
        fresh->SetData(block);
        records[size_t(i)] = fresh;
        ++loaded;
    }
    return loaded;
}

template <typename Record>
int PhantomStore<Record>::Load_Phantom_Bank(const QByteArray &data, int bank, const QString &path)
{
    if (!inBank(bank))
        return -1;
    std::array<Ref, Slots> records;
    const int loaded = readBankFile(data, records);
    if (loaded <= 0)
        return loaded;
    for (int i = 0; i < Slots; ++i) {
        if (!records[size_t(i)])
            continue;
        m_banks[size_t(bank)][size_t(i)] = records[size_t(i)];
        if (bank == m_shownBank)
            showSlot(i);
    }
    LogPhantomPath(path, bank);
    m_seen[size_t(bank)] = path.isEmpty() ? WholeFiles::Seen{} : WholeFiles::seenOf(data);
    m_changed[size_t(bank)] = false;
    return loaded;
}

template <typename Record>
QByteArray PhantomStore<Record>::Save_Phantom_Bank(int bank)
{
    if (!inBank(bank))
        return {};
    bool any = false;
    for (int slot = 0; slot < Slots && !any; ++slot)
        any = valid(bank, slot);
    if (!any) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return {};
    }
    if (bank == m_shownBank) {
        InstertInitialPrograms();
    } else {
        for (int slot = 0; slot < Slots; ++slot) {
            if (!valid(bank, slot)) {
                record(bank, slot)->INITIALIZE();
                m_changed[size_t(bank)] = true;
            }
        }
    }
    QByteArray image;
    for (int slot = 0; slot < Slots; ++slot)
        image += Side<Record>::message(*record(bank, slot), slot);
    return image;
}

template <typename Record>
void PhantomStore<Record>::emptySlots(int bank)
{
    for (int slot = 0; slot < Slots; ++slot) {
        m_banks[size_t(bank)][size_t(slot)] = std::make_shared<Record>();
        if (bank == m_shownBank)
            Views::notify<typename Side<Record>::View>(
                [&](PhantomBankView &view) { view.slotRowChanged(slot, QString(), QString(), false); });
    }
    m_changed[size_t(bank)] = false;
}

template <typename Record>
void PhantomStore<Record>::ClearPhantomBank(int bank)
{
    if (!inBank(bank))
        return;
    emptySlots(bank);
    LogPhantomPath(QString(), bank);
}

template <typename Record>
bool PhantomStore<Record>::removeShownBank()
{
    if (!offerSave(m_shownBank, LeavingBank::Remove))
        return false;
    ClearPhantomBank(m_shownBank);
    return true;
}

template <typename Record>
void PhantomStore<Record>::InstertInitialPrograms()
{
    for (int slot = 0; slot < Slots; ++slot) {
        if (valid(m_shownBank, slot))
            continue;
        auto fresh = std::make_shared<Record>();
        fresh->INITIALIZE();
        m_banks[size_t(m_shownBank)][size_t(slot)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(slot);
    }
}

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
bool PhantomStore<Record>::ChangePhanBank(int bank)
{
    if (!inBank(bank))
        return false;
    if (m_previousBank == -1) {
        m_shownBank = m_previousBank = bank;
        Display_Phantom();
        return true;
    }
    if (bank == m_previousBank)
        return true;
    const int previous = m_previousBank;
    if (!offerSave(previous, LeavingBank::Switch)) {
        Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.selectBankRow(previous); });
        return false;
    }
    m_shownBank = m_previousBank = bank;
    Display_Phantom();
    return true;
}

template <typename Record>
void PhantomStore<Record>::Display_Phantom()
{
    const int bank = m_shownBank;
    const QString path = m_paths[size_t(bank)];
    auto showAll = [&] {
        for (int slot = 0; slot < Slots; ++slot)
            showSlot(slot);
    };
    // A changed bank shows what it holds: its changes were neither saved nor
    // dropped on purpose ("No" keeps them for the quit question), and its
    // file may be gone. Reading the file again would drop them unasked.
    if (m_changed[size_t(bank)]) {
        showAll();
        return;
    }
    if (path.isEmpty()) {
        ClearPhantomBank(bank);
        return;
    }
    // A file that is missing or cannot be read stays listed, on disk and in
    // the list file, and the bank is detached from it until it is read.
    auto detach = [&](BankFileState state) {
        m_fileStates[size_t(bank)] = state;
        showBankRow(bank);
    };
    QByteArray data;
    QString why;
    if (WholeFiles::read(path, data, WholeFiles::LoadCap, &why) != WholeFiles::ReadStatus::Read) {
        // Only a file that is not there is missing; one that is there and
        // cannot be read (a link to a FIFO, an empty file) says why.
        const bool missing = !QFileInfo::exists(path);
        FileDialogCalls::showMessage(missing ? QStringLiteral("Cannot locate file: ") + QStringLiteral("\n")
                                                   + QDir::toNativeSeparators(path)
                                             : QStringLiteral("The file is not a complete phantom bank: ")
                                                   + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                                   + QStringLiteral("\n(") + why + QStringLiteral(")"));
        emptySlots(bank);
        detach(missing ? BankFileState::Missing : BankFileState::Unreadable);
        return;
    }
    ZAD_FileL_Module::FILEMANFileName = path;
    if (Load_Phantom_Bank(data, bank, path) <= 0) {
        // The bank shows what it holds.
        FileDialogCalls::showMessage(QStringLiteral("The file is not a complete phantom bank: ") + QStringLiteral("\n")
                                     + QDir::toNativeSeparators(path));
        detach(BankFileState::Unreadable);
    }
    showAll();
}

template <typename Record>
int PhantomStore<Record>::DumpPhantomBank(int target, int bank)
{
    using S = Side<Record>;
    MIDI_Module::Receive_TYPE = S::transmitType(target);
    ZAD_Format::newQueue();
    if (!inBank(bank))
        return 0;
    int queued = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        if (!valid(bank, slot))
            continue;
        S::queue(*record(bank, slot), target, slot);
        ++queued;
    }
    return queued;
}

template <typename Record>
bool PhantomStore<Record>::LoadFromBankToPhantom(int source)
{
    using S = Side<Record>;
    const int bank = m_shownBank;
    // The fill replaces the bank: its changes are offered for saving first.
    if (!offerSave(bank, LeavingBank::Load))
        return false;
    auto &slots = m_banks[size_t(bank)];
    const auto before = slots;
    const bool changedBefore = m_changed[size_t(bank)];
    for (int slot = 0; slot < Slots; ++slot) {
        auto fresh = std::make_shared<Record>();
        if (auto from = S::source(source, slot))
            fresh->CopyFrom(*from);
        slots[size_t(slot)] = fresh;
        showSlot(slot);
    }
    if (saveAs())
        return true;
    // Not saved: the bank keeps its records, its file and its flag.
    slots = before;
    m_changed[size_t(bank)] = changedBefore;
    for (int slot = 0; slot < Slots; ++slot) {
        Ref ref = record(bank, slot);
        const bool ok = ref->OK();
        Views::notify<typename S::View>([&](PhantomBankView &view) {
            view.slotRowChanged(slot, ok ? QString::fromLatin1(ref->Name()) : QString(),
                                ok ? ref->Category() : QString(), ok);
        });
    }
    return false;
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

template <typename Record>
void PhantomStore<Record>::loadFile()
{
    Files_Module::F_LOAD(Side<Record>::Kind, QString(), m_shownBank, 0);
}

template <typename Record>
void PhantomStore<Record>::loadChosenFile(const QByteArray &data, const QString &path)
{
    const int bank = m_shownBank;
    // A file belongs to one row: another row that holds it is shown instead
    // (switching there asks about this bank's changes as any switch does).
    if (const int holder = bankHolding(path, bank); holder >= 0) {
        if (ChangePhanBank(holder))
            Views::notify<typename Side<Record>::View>([&](PhantomBankView &view) { view.selectBankRow(holder); });
        return;
    }
    // A file of the other window's list stays that row's alone.
    if (heldByOtherList(path, QStringLiteral("loaded")))
        return;
    std::array<Ref, Slots> records;
    if (readBankFile(data, records) <= 0) {
        FileDialogCalls::showMessage(QStringLiteral("The file is not a complete phantom bank: ") + QStringLiteral("\n")
                                     + QDir::toNativeSeparators(path));
        return;
    }
    // The load replaces the bank: its changes are offered for saving first.
    if (!offerSave(bank, LeavingBank::Load))
        return;
    Load_Phantom_Bank(data, bank, path);
}

template <typename Record>
bool PhantomStore<Record>::maySaveAs(int bank, const QString &path) const
{
    constexpr bool programs = std::is_same_v<Record, Rodev_program>;
    if (const int holder = bankHolding(path, bank); holder >= 0) {
        FileDialogCalls::showMessage(heldFileText(QStringLiteral("saved"), path, programs, holder));
        return false;
    }
    return !heldByOtherList(path, QStringLiteral("saved"));
}

template <typename Record>
bool PhantomStore<Record>::heldByOtherList(const QString &path, const QString &what)
{
    constexpr bool programs = std::is_same_v<Record, Rodev_program>;
    int holder = -1;
    if constexpr (programs)
        holder = Phantom_Module_Cmb::store().bankHolding(path, -1);
    else
        holder = Phantom_Module_Prg::store().bankHolding(path, -1);
    if (holder < 0)
        return false;
    FileDialogCalls::showMessage(heldFileText(what, path, !programs, holder));
    return true;
}

template <typename Record>
void PhantomStore<Record>::copyRows(const QList<int> &highlighted)
{
    if (!valid(m_shownBank, m_slot))
        return;
    bool reset = true;
    for (int row : highlighted) {
        if (!inSlot(row))
            continue;
        if (Side<Record>::copy(*record(m_shownBank, row), reset))
            reset = false;
    }
    if (reset) {
        // Nothing copyable was highlighted: the clipboard starts empty.
        if constexpr (std::is_same_v<Record, Rodev_program>)
            Declaration_Module::COPY_PROG_COUNT = 0;
        else
            Declaration_Module::COPY_CMB_COUNT = 0;
    }
}

template <typename Record>
void PhantomStore<Record>::paste()
{
    using S = Side<Record>;
    auto &clip = S::clipboard();
    if (clip.empty() || !clip[0])
        return;
    for (int k = 0; k < S::clipboardCount(); ++k) {
        const int target = m_slot + k;
        if (target >= Slots)
            break;
        if (size_t(k) >= clip.size() || !clip[size_t(k)])
            continue;
        auto fresh = std::make_shared<Record>();
        fresh->CopyFrom(*clip[size_t(k)]);
        m_banks[size_t(m_shownBank)][size_t(target)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(target);
    }
}

template <typename Record>
void PhantomStore<Record>::initializeSlot()
{
    record(m_shownBank, m_slot)->INITIALIZE();
    m_changed[size_t(m_shownBank)] = true;
    showSlot(m_slot);
}

template <typename Record>
void PhantomStore<Record>::addCurrent()
{
    auto fresh = std::make_shared<Record>();
    if (auto edit = Side<Record>::editBuffer())
        fresh->CopyFrom(*edit);
    m_banks[size_t(m_shownBank)][size_t(m_slot)] = fresh;
    m_changed[size_t(m_shownBank)] = true;
    showSlot(m_slot);
}

template <typename Record>
void PhantomStore<Record>::setCategory(int slot, int category)
{
    if (category < 0 || category > 23 || !valid(m_shownBank, slot))
        return;
    record(m_shownBank, slot)->SetCat(category);
    m_changed[size_t(m_shownBank)] = true;
    showSlot(slot);
}

template <typename Record>
void PhantomStore<Record>::renameInPlace(int slot, const QString &typed)
{
    if (!valid(m_shownBank, slot))
        return;
    QByteArray name;
    for (QChar c : typed)
        if (c.unicode() >= 32 && c.unicode() <= 126)
            name += char(c.unicode());
    record(m_shownBank, slot)->SetName(name.left(16));
    m_changed[size_t(m_shownBank)] = true;
}

template <typename Record>
bool PhantomStore<Record>::fillFromOffspring(const QList<Ref> &offspring)
{
    if (offspring.isEmpty()) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to paste!"));
        return false;
    }
    int slot = m_slot;
    for (const Ref &kid : offspring) {
        if (slot >= Slots)
            break;
        auto fresh = std::make_shared<Record>();
        if (kid)
            fresh->CopyFrom(*kid);
        m_banks[size_t(m_shownBank)][size_t(slot)] = fresh;
        m_changed[size_t(m_shownBank)] = true;
        showSlot(slot);
        ++slot;
    }
    return true;
}

template <typename Record>
void PhantomStore<Record>::markChanged(int bank)
{
    if (inBank(bank))
        m_changed[size_t(bank)] = true;
}

template <typename Record>
void PhantomStore<Record>::selectSlot(int slot)
{
    if (inSlot(slot))
        m_slot = slot;
}

template <typename Record>
bool PhantomStore<Record>::changed(int bank) const
{
    return inBank(bank) && m_changed[size_t(bank)];
}

template class PhantomStore<Rodev_program>;
template class PhantomStore<Rodev_Combo>;

namespace {

template <typename Record>
void install(PhantomStore<Record> &store)
{
    const int kind = Side<Record>::Kind;
    Files_Module::setKindReader(
        kind, [&store](const QByteArray &data, int, const QString &path) { store.loadChosenFile(data, path); });
    Files_Module::setKindWriter(kind, [&store](int bank) { return store.Save_Phantom_Bank(bank); });
    Files_Module::setKindSaveCheck(kind, [&store](int bank, const QString &path) { return store.maySaveAs(bank, path); });
}

} // namespace

namespace Phantom_Module_Prg {
PhantomStore<Rodev_program> &store()
{
    static PhantomStore<Rodev_program> s;
    return s;
}
void installFileKinds() { install(store()); }
} // namespace Phantom_Module_Prg

namespace Phantom_Module_Cmb {
PhantomStore<Rodev_Combo> &store()
{
    static PhantomStore<Rodev_Combo> s;
    return s;
}
void installFileKinds() { install(store()); }
} // namespace Phantom_Module_Cmb
