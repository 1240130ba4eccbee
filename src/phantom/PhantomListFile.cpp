// The bank list: which file each bank row holds, read from and written to
// the list file, and no file held by two rows of either list.
#include "PhantomBanks.h"

#include "PhantomFileKeys.h"
#include "PhantomKinds.h"
#include "core/RecordNames.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/LineFiles.h"
#include "files/WholeFiles.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

using PhantomKinds::inBank;
using PhantomKinds::Side;

namespace PhantomFiles {

// Each line comes back from the splitter as one character per file byte; toLatin1 restores those
// bytes so that they can be decoded as UTF-8. Without this step a path with accented letters would
// come out garbled and name another file.
QStringList listLines(const QByteArray &bytes)
{
    QStringList lines;
    const QStringList raw = LineFiles::splitLines(bytes, 1 << 20);
    for (const QString &line : raw)
        lines.append(QString::fromUtf8(line.toLatin1()));
    return lines;
}

QString unlistableText(const QString &path, const QString &what)
{
    // One arg() for all: a marker such as "%2" in the path stays text.
    return QStringLiteral("Nothing was %1: the path \"%2\" holds a line break, which the list of phantom banks "
                          "cannot keep. Rename the file (or its folder) so that its path has none.")
        .arg(what, RecordNames::shown(QDir::toNativeSeparators(path)));
}

} // namespace PhantomFiles

namespace {

// Why a load or save of a file that a row holds was not done: "Nothing was
// saved: "/x/y.t4b" is already the file of bank 3 in the Phantom Program Banks."
QString heldFileText(const QString &what, const QString &path, bool programList, int holder)
{
    // One arg() for all: a marker such as "%2" in the path stays text.
    return QStringLiteral("Nothing was %1: \"%2\" is already the file of bank %3 in the %4.")
        .arg(what, QDir::toNativeSeparators(path), QString::number(holder + 1),
             programList ? QStringLiteral("Phantom Program Banks") : QStringLiteral("Phantom Combo Banks"));
}

} // namespace

// Makes the folder on every call, since a file cannot be created in a folder that is not there, as
// on the program's first run.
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
    // An empty file counts as a list of no banks and goes on, which drops the unchanged banks and
    // keeps the changed ones. Any other failure returns before a row is touched.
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
    // File key to the bank that holds it now. The loop runs downwards because insert replaces an
    // earlier entry: should two rows share a key, the lower row wins.
    QHash<QString, int> held;
    for (int bank = Banks - 1; bank >= 0; --bank)
        if (!m_paths[size_t(bank)].isEmpty())
            held.insert(keys.key(m_paths[size_t(bank)]), bank);
    // rows and from run in parallel: from[i] is the old bank whose contents go to row i, or -1
    // when no bank held that file. Additions and removals must be made to both.
    QStringList rows;
    QList<int> from;
    QSet<QString> listed;
    std::array<bool, Banks> taken{};
    for (const QString &line : lines) {
        int bank = -1;
        // An empty line skips the duplicate test and becomes a row without a file, so the lines
        // after it keep their places.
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
    // Marks where the listed rows end, before the changed banks are appended; only rows below this
    // mark may be dropped later.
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
    // With 99 listed rows and 3 appended ones there are 102, so the last two unchanged listed rows
    // go. This always gets down to 100: an old bank appears at most once in from, so at most 100
    // rows can hold changes. The arrays filled below rely on that limit. Counting down keeps the
    // remaining indexes right after a removal.
    for (int row = listedRows - 1; row >= 0 && rows.size() > Banks; --row) {
        if (from[row] >= 0 && m_changed[size_t(from[row])])
            continue;
        rows.removeAt(row);
        from.removeAt(row);
        ++dropped;
    }

    // Built apart from the members, because banks may trade places: moving row 0 to row 1 in place
    // would overwrite a bank not yet moved. A row that no bank held keeps null records, a clear
    // flag and the state Usable.
    std::array<std::array<Ref, Slots>, Banks> banks;
    std::array<bool, Banks> changed{};
    std::array<QString, Banks> paths;
    std::array<BankFileState, Banks> states{};
    std::array<WholeFiles::Seen, Banks> seen{};
    // Stays 0 when the shown bank has no row in the new order.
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
    // The test for >= 0 is needed because from holds -1 for newly listed files, so contains(-1)
    // could be true and indexOf would then pick an unrelated row.
    const bool previousKept = m_previousBank >= 0 && from.contains(m_previousBank);
    m_previousBank = previousKept ? int(from.indexOf(m_previousBank)) : -1;
    m_banks = std::move(banks);
    m_changed = changed;
    m_paths = std::move(paths);
    m_fileStates = states;
    m_seen = std::move(seen);
    m_shownBank = shown;
    // Comes after all the members are replaced, so that each row is shown from the new order.
    for (int bank = 0; bank < Banks; ++bank)
        showBankRow(bank);
    if (dropped > 0)
        FileDialogCalls::showMessage(
            QStringLiteral("The bank list %1 names %2 banks; only the first %3 are used.")
                .arg(QDir::toNativeSeparators(listFilePath()), QString::number(listedRows),
                     QString::number(listedRows - dropped)));
}

// Rows without a file write nothing, so files in rows 0 and 2 come back as rows 0 and 1 when the
// list is read again.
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
        // A line break inside a path would split it into two entries for the reader.
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty() || listed.contains(keys.key(line)))
            continue;
        listed.insert(keys.key(line));
        // Written as UTF-8, which is how listLines decodes it.
        text += line.toUtf8() + WholeFiles::lineEnd();
    }
    return text;
}

// Shows the failure message itself, so a caller only has to act on the result.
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

// A bank out of range gives an empty path, the same answer as a bank without a file.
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

// Changes neither the records, the changed flag nor the list file on disk. What was seen of the
// earlier file is forgotten, so setSeen has to come after this call, not before it.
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

// Compares file keys, not spellings, so a link to a held file is found as well. The keys are
// worked out afresh on each call, as files may have moved since the last one. Passing -1 as except
// leaves no row out.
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
bool PhantomStore<Record>::maySaveAs(int bank, const QString &path) const
{
    constexpr bool programs = std::is_same_v<Record, Rodev_program>;
    // The first test that fails shows its message and ends the check, so the user sees one reason
    // at most.
    if (!LineFiles::fitsOnALine(path)) {
        FileDialogCalls::showMessage(PhantomFiles::unlistableText(path, QStringLiteral("saved")));
        return false;
    }
    // The bank's own row is left out, so saving a bank over its own file is allowed.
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
    // The row numbers here belong to the other store, so no row is excepted.
    if constexpr (programs)
        holder = Phantom_Module_Cmb::store().bankHolding(path, -1);
    else
        holder = Phantom_Module_Prg::store().bankHolding(path, -1);
    if (holder < 0)
        return false;
    // The holder sits in the other list, hence !programs; the text counts from 1, so row 2 is
    // named as bank 3.
    FileDialogCalls::showMessage(heldFileText(what, path, !programs, holder));
    return true;
}

// The header declares the class as an extern template, and these bodies are visible only here, so
// each member defined above needs a line for each record type or its callers fail to link. Members
// are named one by one because the others are defined elsewhere.
template QString PhantomStore<Rodev_program>::listFilePath() const;
template void PhantomStore<Rodev_program>::readList();
template void PhantomStore<Rodev_program>::readListText(const QByteArray &);
template QByteArray PhantomStore<Rodev_program>::listText() const;
template bool PhantomStore<Rodev_program>::writeList();
template QString PhantomStore<Rodev_program>::bankPath(int) const;
template QString PhantomStore<Rodev_program>::bankFileName(int) const;
template void PhantomStore<Rodev_program>::LogPhantomPath(const QString &, int);
template BankFileState PhantomStore<Rodev_program>::fileState(int) const;
template WholeFiles::Seen PhantomStore<Rodev_program>::seen(int) const;
template void PhantomStore<Rodev_program>::setSeen(int, const WholeFiles::Seen &);
template int PhantomStore<Rodev_program>::bankHolding(const QString &, int) const;
template bool PhantomStore<Rodev_program>::maySaveAs(int, const QString &) const;
template bool PhantomStore<Rodev_program>::heldByOtherList(const QString &, const QString &);

// Keep this block in step with the program one: a new member or a changed signature needs both.
template QString PhantomStore<Rodev_Combo>::listFilePath() const;
template void PhantomStore<Rodev_Combo>::readList();
template void PhantomStore<Rodev_Combo>::readListText(const QByteArray &);
template QByteArray PhantomStore<Rodev_Combo>::listText() const;
template bool PhantomStore<Rodev_Combo>::writeList();
template QString PhantomStore<Rodev_Combo>::bankPath(int) const;
template QString PhantomStore<Rodev_Combo>::bankFileName(int) const;
template void PhantomStore<Rodev_Combo>::LogPhantomPath(const QString &, int);
template BankFileState PhantomStore<Rodev_Combo>::fileState(int) const;
template WholeFiles::Seen PhantomStore<Rodev_Combo>::seen(int) const;
template void PhantomStore<Rodev_Combo>::setSeen(int, const WholeFiles::Seen &);
template int PhantomStore<Rodev_Combo>::bankHolding(const QString &, int) const;
template bool PhantomStore<Rodev_Combo>::maySaveAs(int, const QString &) const;
template bool PhantomStore<Rodev_Combo>::heldByOtherList(const QString &, const QString &);
