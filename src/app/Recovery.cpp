#include "Recovery.h"

#include "core/ViewRegistry.h"
#include "files/FileDialogs.h"
#include "files/LibraryFiles.h"
#include "files/Libraries.h"
#include "files/LineFiles.h"
#include "files/ListFileState.h"
#include "files/WholeFiles.h"
#include "phantom/PhantomBanks.h"
#include "platform/Logging.h"
#include "core/Stores.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace Recovery {

namespace {

const char *const ListFileName = "recovered.ini";
constexpr int LinesPerCopy = 4;
// Far more than the lists a run can leave: 4 lists and 200 phantom banks.
constexpr int MostCopies = 1000;

// The file names this run wrote.
QStringList &writtenThisRun()
{
    static QStringList names;
    return names;
}

// What each kind of copy is, and how it goes back into its list.
struct Kind
{
    const char *what;
    const char *extension;
    bool phantom;
    // Puts the file's bytes back; true when anything was taken.
    std::function<bool(const QByteArray &data, const Copy &copy)> putBack;
};

// Sounds in a library's categories 0-23.
template <typename Sizes>
int sounds(const Sizes &sizes)
{
    int total = 0;
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        total += sizes[static_cast<size_t>(cat)];
    return total;
}

// After a list took a copy back: it holds changes that no file holds, and
// when it was empty before, the list's own file is its file again.
void backAsChanged(ListFileState &state, bool heldBefore, const Copy &copy)
{
    if (!heldBefore && !copy.original.isEmpty())
        state.saved(copy.original, copy.seen);
    state.changed();
}

// A phantom bank copy goes back into its row. A row that holds changes
// already (another copy of it, opened before) keeps them: the copy takes
// the first free row instead, and comes back without a file when another
// row holds its file.
template <typename Store>
bool phantomBack(Store &store, const QByteArray &data, const Copy &copy)
{
    auto freeRow = [&store](int bank) {
        if (store.changed(bank) || !store.bankPath(bank).isEmpty())
            return false;
        for (int slot = 0; slot < Store::Slots; ++slot) {
            if (store.valid(bank, slot))
                return false;
        }
        return true;
    };
    int bank = copy.bank;
    if (store.changed(bank)) {
        bank = -1;
        for (int row = 0; row < Store::Banks && bank < 0; ++row) {
            if (freeRow(row))
                bank = row;
        }
        if (bank < 0) {
            FileDialogCalls::showMessage(
                QStringLiteral("Every %1 row holds changes already, so the recovery copy \"%2\" cannot come back; "
                               "it stays on offer.")
                    .arg(copy.what, QDir::toNativeSeparators(folder() + copy.file)));
            return false;
        }
    }
    const QString original = store.bankHolding(copy.original, bank) >= 0 ? QString() : copy.original;
    if (store.Load_Phantom_Bank(data, bank, original) <= 0) {
        FileDialogCalls::showMessage(
            QStringLiteral("The recovery copy \"%1\" holds no sound of a phantom bank; it stays on offer.")
                .arg(QDir::toNativeSeparators(folder() + copy.file)));
        return false;
    }
    // The bank's file is as it was when the run saw it, not as the copy is.
    store.setSeen(bank, original.isEmpty() ? WholeFiles::Seen{} : copy.seen);
    store.markChanged(bank);
    return true;
}

const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all{
        {"program library", ".t4l", false,
         [](const QByteArray &data, const Copy &copy) {
             const int before = sounds(PRG_Lib_Module::LIB_SIZE);
             PRG_Lib_Module::Load_LibraryPRG(data);
             if (sounds(PRG_Lib_Module::LIB_SIZE) == before)
                 return false;
             backAsChanged(PRG_Lib_Module::fileState(), before > 0, copy);
             return true;
         }},
        {"combo library", ".t4cl", false,
         [](const QByteArray &data, const Copy &copy) {
             const int before = sounds(CMB_Lib_Module::LIC_SIZE);
             CMB_Lib_Module::Load_LibraryCMB(data);
             if (sounds(CMB_Lib_Module::LIC_SIZE) == before)
                 return false;
             backAsChanged(CMB_Lib_Module::fileState(), before > 0, copy);
             return true;
         }},
        {"program snapshots", ".t4l", false,
         [](const QByteArray &data, const Copy &copy) {
             const bool heldBefore = QSnapShots::SnapPrgCount > 0;
             if (SnapshotFiles::Load_Program_Snaps(data) <= 0)
                 return false;
             backAsChanged(QSnapShots::programFileState(), heldBefore, copy);
             return true;
         }},
        {"combo snapshots", ".t4cl", false,
         [](const QByteArray &data, const Copy &copy) {
             const bool heldBefore = QSnapShots::SnapCmbCount > 0;
             if (SnapshotFiles::Load_Combo_Snaps(data) <= 0)
                 return false;
             backAsChanged(QSnapShots::comboFileState(), heldBefore, copy);
             return true;
         }},
        {"phantom program bank", ".t4b", true,
         [](const QByteArray &data, const Copy &copy) {
             return phantomBack(Phantom_Module_Prg::store(), data, copy);
         }},
        {"phantom combo bank", ".t4cb", true,
         [](const QByteArray &data, const Copy &copy) {
             return phantomBack(Phantom_Module_Cmb::store(), data, copy);
         }},
    };
    return all;
}

const Kind *kindOf(const QString &what)
{
    for (const Kind &kind : kinds()) {
        if (what == QLatin1String(kind.what))
            return &kind;
    }
    return nullptr;
}

QString listFilePath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : dir + QLatin1String(ListFileName);
}

// True when the text holds a control character (a NUL, a line break ...),
// which no name or path the program wrote holds.
bool holdsControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

// A name of the folder itself: no folder part, not "." or "..".
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !holdsControl(name);
}

// The row line: the bank's row, and after it what the list saw of its own
// file ("3 2048 <digest in hex>"), when it saw it.
QByteArray rowText(const Copy &copy)
{
    QByteArray text = QByteArray::number(copy.bank);
    if (copy.seen.known)
        text += ' ' + QByteArray::number(copy.seen.size) + ' ' + copy.seen.digest.toHex();
    return text;
}

WholeFiles::Seen seenOnRow(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    bool sized = false;
    const qint64 size = parts[1].toLongLong(&sized);
    const QByteArray digest = QByteArray::fromHex(parts[2].toLatin1());
    if (!sized || size < 0 || digest.size() != 32)
        return {};
    return WholeFiles::Seen{true, size, digest};
}

// What the list file says.
struct Listing
{
    QList<Copy> copies; // every copy it names whole, whether or not its file is there
    bool there = false;  // the list file is there
    bool damaged = false; // a part of it names no copy
};

Listing readListing()
{
    Listing listing;
    QByteArray bytes;
    const QString path = listFilePath();
    if (path.isEmpty() || !LineFiles::readConfigFile(path, bytes))
        return listing;
    listing.there = true;
    const QStringList lines = LineFiles::splitLines(bytes, MostCopies * LinesPerCopy);
    if (bytes.isEmpty() || lines.size() % LinesPerCopy != 0) {
        listing.damaged = true;
        qCWarning(lcApp).noquote() << "The list of recovery copies is cut short:" << lines.size() << "lines";
    }
    auto text = [&lines](qsizetype i) { return QString::fromUtf8(lines.at(i).toLatin1()); };
    for (qsizetype i = 0; i + LinesPerCopy <= lines.size(); i += LinesPerCopy) {
        Copy copy{text(i), LineFiles::leadingNumber(lines.at(i + 1)), text(i + 2), text(i + 3),
                  seenOnRow(lines.at(i + 1))};
        const Kind *kind = kindOf(copy.what);
        const bool bankFits = kind && (kind->phantom ? copy.bank >= 0 && copy.bank < PhantomStore<Rodev_program>::Banks
                                                     : copy.bank == 0);
        if (bankFits && plainName(copy.file) && !holdsControl(copy.original)) {
            listing.copies.append(copy);
        } else {
            listing.damaged = true;
            qCWarning(lcApp).noquote() << "The list of recovery copies names something that is not one; left out:"
                                       << copy.what << copy.file;
        }
    }
    return listing;
}

// Every copy the list file names, whether or not its file is there.
QList<Copy> listed()
{
    return readListing().copies;
}

// A copy's file that the list does not name, as its name says what it is
// ("program library 2.t4l", "phantom combo bank 3.t4cb"): it comes back
// without the file its list was saved to. False for any other name.
bool copyOfName(const QString &name, Copy &copy)
{
    for (const Kind &kind : kinds()) {
        const QString what = QRegularExpression::escape(QLatin1String(kind.what));
        const QString extension = QRegularExpression::escape(QLatin1String(kind.extension));
        const QString row = kind.phantom ? QStringLiteral(" (\\d{1,3})") : QString();
        const QRegularExpression pattern(QStringLiteral("^%1%2( \\d{1,4})?%3$").arg(what, row, extension));
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const int bank = kind.phantom ? match.captured(1).toInt() - 1 : 0;
        if (bank < 0 || bank >= PhantomStore<Rodev_program>::Banks)
            return false;
        copy = Copy{QLatin1String(kind.what), bank, name, QString(), {}};
        return true;
    }
    return false;
}

// The copies whose files are there.
QList<Copy> withFiles(QList<Copy> copies)
{
    const QString dir = folder();
    copies.removeIf([&dir](const Copy &copy) { return !QFileInfo(dir + copy.file).isFile(); });
    return copies;
}

// The copies' files in the folder that the list does not name.
QList<Copy> unlisted(const QList<Copy> &named)
{
    QList<Copy> found;
    const QString dir = folder();
    if (dir.isEmpty())
        return found;
    for (const QString &name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
        Copy copy;
        const bool isNamed = std::any_of(named.begin(), named.end(), [&name](const Copy &c) { return c.file == name; });
        if (!isNamed && copyOfName(name, copy))
            found.append(copy);
    }
    return found;
}

// One line of the list file: UTF-8, without line breaks.
QByteArray line(const QString &text)
{
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    return clean.toUtf8() + '\n';
}

// Writes the list file; with no copy left, the list file and the empty
// folder go.
bool writeList(const QList<Copy> &copies)
{
    const QString path = listFilePath();
    if (path.isEmpty())
        return false;
    if (copies.isEmpty()) {
        QFile::remove(path);
        QDir().rmdir(folder());
        return true;
    }
    QByteArray text;
    for (const Copy &copy : copies)
        text += line(copy.what) + rowText(copy) + '\n' + line(copy.file) + line(copy.original);
    QString error;
    if (LineFiles::writeWholeFile(path, text, &error))
        return true;
    qCWarning(lcApp).noquote() << error;
    return false;
}

// Removes the copy's file and its entry in the list file.
void remove(const QString &file)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    QFile::remove(dir + file);
    QList<Copy> copies = listed();
    copies.removeIf([&file](const Copy &copy) { return copy.file == file; });
    writeList(copies);
    writtenThisRun().removeAll(file);
}

// "program library.t4l", "phantom combo bank 3.t4cb", with a number added
// when a copy left on offer has that name.
QString freeName(const Kind &kind, int bank, const QList<Copy> &taken)
{
    QString base = QLatin1String(kind.what);
    if (kind.phantom)
        base += QLatin1Char(' ') + QString::number(bank + 1);
    const QString extension = QLatin1String(kind.extension);
    auto used = [&taken](const QString &name) {
        return std::any_of(taken.begin(), taken.end(), [&name](const Copy &copy) { return copy.file == name; });
    };
    QString name = base + extension;
    for (int n = 2; used(name); ++n)
        name = base + QLatin1Char(' ') + QString::number(n) + extension;
    return name;
}

// A path that a line of the list file keeps as it is; none otherwise (the
// list's save then asks for a file).
QString keptPath(const QString &path)
{
    return LineFiles::fitsOnALine(path) ? path : QString();
}

// One copy to write: its list, its bank row, its bytes and its list's file.
struct Pending
{
    const Kind *kind;
    int bank;
    QByteArray image;
    QString original;
    WholeFiles::Seen seen;
};

template <typename Store>
void phantomCopies(Store &store, const char *what, QList<Pending> &pending)
{
    const Kind *kind = kindOf(QLatin1String(what));
    for (int bank = 0; bank < Store::Banks; ++bank) {
        if (!store.changed(bank))
            continue;
        bool any = false;
        for (int slot = 0; slot < Store::Slots && !any; ++slot)
            any = store.valid(bank, slot);
        if (!any)
            continue;
        const QByteArray image = store.Save_Phantom_Bank(bank);
        if (image.isEmpty())
            continue;
        // A bank detached from its file (missing or unreadable) is saved only
        // through the save dialog: it comes back without a file.
        const QString original =
            store.fileState(bank) == BankFileState::Usable ? keptPath(store.bankPath(bank)) : QString();
        pending.append({kind, bank, image, original, store.seen(bank)});
    }
}

// "the recovery copy of the program snapshots", "... of phantom program
// bank 3 ("Bass.t4b")".
QString copyName(const Pending &copy)
{
    QString name = QStringLiteral("the recovery copy of ");
    if (copy.kind->phantom)
        name += QLatin1String(copy.kind->what) + QLatin1Char(' ') + QString::number(copy.bank + 1);
    else
        name += QStringLiteral("the ") + QLatin1String(copy.kind->what);
    if (!copy.original.isEmpty())
        name += QStringLiteral(" (\"%1\")").arg(QFileInfo(copy.original).fileName());
    return name;
}

void addUnkept(Unkept *unkept, const QString &what, const QString &why)
{
    qCWarning(lcApp).noquote() << why;
    if (!unkept)
        return;
    unkept->what << what;
    if (!unkept->why.contains(why))
        unkept->why << why;
}

// The notes this run wrote.
QStringList &notesThisRun()
{
    static QStringList paths;
    return paths;
}

const char *const NoteHeading = "Rodev changes not kept 1";
const char *const NoteFilter = "unkept-*.txt";
// What a note holds: at most this many lines of at most this many
// characters each (a line names what was not kept, or why, with a path).
constexpr int MostNoteLines = 400;
constexpr int MostNoteLineCharacters = 1000;

// A line of a note as it is written and read: cut to the most a line holds.
QString noteLine(const QString &text)
{
    return text.size() > MostNoteLineCharacters ? text.left(MostNoteLineCharacters) + QStringLiteral("...") : text;
}

QByteArray noteBytes(const QDateTime &ended, const Unkept &unkept)
{
    // The whats first, then the whys, within the lines a note holds.
    constexpr int MostWhats = MostNoteLines - 3;
    const qsizetype whats = qMin(unkept.what.size(), qsizetype(MostWhats));
    QByteArray text = line(QLatin1String(NoteHeading)) + line(ended.toString(Qt::ISODate)) + line(QString::number(whats));
    for (qsizetype i = 0; i < whats; ++i)
        text += line(noteLine(unkept.what.at(i)));
    for (qsizetype i = 0; i < unkept.why.size() && 3 + whats + i < MostNoteLines; ++i)
        text += line(noteLine(unkept.why.at(i)));
    return text;
}

// A note's contents; false when the bytes are not one. `cut` is true when
// the bytes are not the whole note (the file is longer than was read) or
// hold more lines than a note does: what is read of it is taken.
bool readNote(const QByteArray &bytes, QDateTime &ended, Unkept &unkept, bool &cut)
{
    QStringList lines = LineFiles::splitLines(bytes, MostNoteLines + 1);
    if (lines.size() > MostNoteLines) {
        lines.removeLast();
        cut = true;
    }
    if (lines.size() < 3 || lines.at(0) != QLatin1String(NoteHeading))
        return false;
    auto text = [&lines](qsizetype i) { return noteLine(QString::fromUtf8(lines.at(i).toLatin1())); };
    ended = QDateTime::fromString(lines.at(1), Qt::ISODate);
    bool number = false;
    const int whats = lines.at(2).toInt(&number);
    const qsizetype read = lines.size() - 3;
    if (!ended.isValid() || !number || whats < 1 || whats > MostNoteLines - 3 || (whats > read && !cut) || read < 1)
        return false;
    for (qsizetype i = 0; i < qMin(qsizetype(whats), read); ++i)
        unkept.what << text(3 + i);
    for (qsizetype i = 3 + whats; i < lines.size(); ++i)
        unkept.why << text(i);
    return true;
}

// Said once for every damaged note a start finds.
QString damagedNoteText(const QString &path)
{
    return QStringLiteral("An earlier run of Rodev left a note of changes it could not keep, \"%1\", but the note is "
                          "damaged, so what it named is not known. Check the lists and banks you changed before that "
                          "run ended. The note was removed.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
}

QString prefsNoteFolder()
{
    return Declarations::app_pref_path;
}

// Said when the folder holds copies that the list does not name.
QString unlistedText(bool listThere)
{
    return QStringLiteral("The list of recovery copies \"%1\" is %2, so it does not name every copy in its folder. "
                          "Each copy found there is offered as its file name says; opened, it comes back without the "
                          "file its list was saved to, and saving it asks for a file.")
        .arg(QDir::toNativeSeparators(listFilePath()), listThere ? QStringLiteral("damaged") : QStringLiteral("missing"));
}

} // namespace

void initialize()
{
    writtenThisRun().clear();
    notesThisRun().clear();
}

QString folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Recovered/");
}

QList<Copy> writeCopies(Unkept *unkept)
{
    // What is to be kept: the lists quitting would ask about, then the
    // changed phantom banks.
    QList<Pending> pending;
    QList<ListFiles::UnsavedList> lists = Libraries::unsavedAtQuit();
    lists += SnapshotFiles::unsavedAtQuit();
    for (const ListFiles::UnsavedList &list : lists) {
        const Kind *kind = kindOf(list.what);
        if (kind && !list.contents.isEmpty())
            pending.append({kind, 0, list.contents, keptPath(list.state->file()), list.state->seen()});
    }
    phantomCopies(Phantom_Module_Prg::store(), "phantom program bank", pending);
    phantomCopies(Phantom_Module_Cmb::store(), "phantom combo bank", pending);
    if (pending.isEmpty()) {
        // Nothing to keep: what this run kept before is kept by its lists' files.
        for (const QString &file : QStringList(writtenThisRun()))
            remove(file);
        return {};
    }

    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        const QString why = dir.isEmpty()
            ? QStringLiteral("No recovery copies could be written: the data folder is not known.")
            : QStringLiteral("No recovery copies could be written: the folder \"%1\" could not be made.")
                  .arg(QDir::toNativeSeparators(QDir::cleanPath(dir)));
        for (const Pending &copy : pending)
            addUnkept(unkept, copyName(copy), why);
        return {};
    }
    // The copies this run wrote before stay until the new ones are written.
    const QStringList earlier = writtenThisRun();
    QList<Copy> taken = onOffer();
    QList<Copy> written;
    for (const Pending &copy : pending) {
        const QString name = freeName(*copy.kind, copy.bank, taken);
        QString error;
        if (!WholeFiles::writeWithLeadingZero(dir + name, copy.image, &error)) {
            addUnkept(unkept, copyName(copy), WholeFiles::writeFailureText(dir + name, error));
            continue;
        }
        const Copy kept{QLatin1String(copy.kind->what), copy.bank, name, copy.original, copy.seen};
        written.append(kept);
        taken.append(kept);
    }
    for (const Copy &copy : written)
        writtenThisRun().append(copy.file);
    if (!writeList(taken)) {
        for (const Pending &copy : pending)
            addUnkept(unkept, copyName(copy), QStringLiteral("The list of recovery copies \"%1\" could not be written.")
                                                  .arg(QDir::toNativeSeparators(listFilePath())));
        return {};
    }
    // The new set is whole: the earlier one goes.
    if (written.size() == pending.size()) {
        for (const QString &file : earlier)
            remove(file);
    }
    for (const Copy &copy : written)
        qCInfo(lcApp).noquote() << "Kept a recovery copy of the" << copy.what << "in" << dir + copy.file;
    return written;
}

QStringList notePaths()
{
    QStringList paths;
    if (!prefsNoteFolder().isEmpty())
        paths << prefsNoteFolder();
    if (!folder().isEmpty())
        paths << folder();
    return paths;
}

QString noteText(const QDateTime &ended, const Unkept &unkept, bool cut)
{
    QString what = unkept.what.value(0);
    for (qsizetype i = 1; i < unkept.what.size(); ++i)
        what += (i + 1 == unkept.what.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + unkept.what.at(i);
    const QString day = ended.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = ended.toString(QStringLiteral("hh:mm"));
    // Said first, where the box shows it however much follows.
    QString text = cut ? QStringLiteral("The note of the run ended on %1 at %2 is longer than Rodev reads: its last "
                                        "lines are not shown. The changes of that run could not be kept: %3.")
                             .arg(day, time, what)
                       : QStringLiteral("The changes of the run ended on %1 at %2 could not be kept: %3.")
                             .arg(day, time, what);
    if (!unkept.why.isEmpty())
        text += QStringLiteral("\n\n") + unkept.why.join(QLatin1Char('\n'));
    return text;
}

bool keepNote(const Unkept &unkept)
{
    // This run's earlier note goes once the new one is written (or when
    // there is nothing to say any more).
    const QStringList earlier = notesThisRun();
    notesThisRun().clear();
    bool kept = unkept.isEmpty();
    if (!unkept.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray bytes = noteBytes(now, unkept);
        const QString name = QStringLiteral("unkept-%1.txt").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
        for (const QString &dir : notePaths()) {
            QString error;
            if (!QDir().mkpath(dir) || !LineFiles::writeWholeFile(dir + name, bytes, &error)) {
                qCWarning(lcApp).noquote() << "The note of what could not be kept could not be written in"
                                           << QDir::toNativeSeparators(dir) << error;
                continue;
            }
            notesThisRun() << dir + name;
            kept = true;
        }
    }
    for (const QString &path : earlier) {
        if (!notesThisRun().contains(path))
            QFile::remove(path);
    }
    if (!unkept.isEmpty() && !kept)
        qCWarning(lcApp).noquote() << noteText(QDateTime::currentDateTime(), unkept);
    return kept;
}

void tellNotes()
{
    QStringList said;
    for (const QString &dir : notePaths()) {
        const QDir place(dir);
        for (const QString &name : place.entryList({QLatin1String(NoteFilter)}, QDir::Files, QDir::Name)) {
            const QString path = place.filePath(name);
            if (notesThisRun().contains(path))
                continue;
            QByteArray bytes;
            QDateTime ended;
            Unkept unkept;
            bool cut = QFileInfo(path).size() > LineFiles::MaxConfigFileBytes;
            if (LineFiles::readConfigFile(path, bytes) && readNote(bytes, ended, unkept, cut)) {
                const QString text = noteText(ended, unkept, cut);
                if (!said.contains(text)) {
                    FileDialogCalls::showMessage(text);
                    said << text;
                }
            } else {
                // What it named is not known: that a run left it is said.
                qCWarning(lcApp).noquote() << "Not a note of changes not kept; removed:" << QDir::toNativeSeparators(path);
                const QString text = damagedNoteText(path);
                if (!said.contains(text)) {
                    FileDialogCalls::showMessage(text);
                    said << text;
                }
            }
            QFile::remove(path);
        }
    }
    // A folder of copies that holds nothing more goes.
    if (!folder().isEmpty() && listed().isEmpty())
        QDir().rmdir(folder());
}

QList<Copy> onOffer()
{
    const QList<Copy> named = withFiles(listed());
    return named + unlisted(named);
}

QString offerText(const Copy &copy)
{
    const Kind *kind = kindOf(copy.what);
    QString list;
    if (!copy.original.isEmpty())
        list = QStringLiteral("the %1 \"%2\"").arg(copy.what, QFileInfo(copy.original).fileName());
    else if (kind && kind->phantom)
        list = QStringLiteral("a %1 without a file to save it to").arg(copy.what);
    else
        list = QStringLiteral("the %1").arg(copy.what);
    const QDateTime when = QFileInfo(folder() + copy.file).lastModified();
    return QStringLiteral("On %1 at %2 Rodev was ended from outside (by a logout, a shutdown or a signal) while "
                          "%3 held changes that no file holds. They were kept in a recovery copy.\n\n"
                          "Open takes them back; quitting then asks to save them. Discard deletes the copy. Later "
                          "offers it again at the next start.")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd")), when.toString(QStringLiteral("hh:mm")), list);
}

bool open(const Copy &copy)
{
    const Kind *kind = kindOf(copy.what);
    const QString path = folder() + copy.file;
    QByteArray data;
    QString why = QStringLiteral("it is not a copy of a list Rodev keeps");
    if (!kind || WholeFiles::read(path, data, WholeFiles::LoadCap, &why) != WholeFiles::ReadStatus::Read) {
        FileDialogCalls::showMessage(QStringLiteral("The recovery copy \"%1\" could not be read (%2); it stays on offer.")
                                         .arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    if (!kind->putBack(data, copy))
        return false;
    remove(copy.file);
    return true;
}

void discard(const Copy &copy)
{
    remove(copy.file);
}

void offerCopies()
{
    if (FileDialogCalls::nothingAsked())
        return;
    tellNotes();
    // Copies that the list does not name (it is damaged or missing) are
    // offered too, and the list is written anew so that it names them.
    const Listing listing = readListing();
    const QList<Copy> named = withFiles(listing.copies);
    const QList<Copy> found = unlisted(named);
    const QList<Copy> copies = named + found;
    if (!found.isEmpty() || listing.damaged)
        writeList(copies);
    if (!found.isEmpty())
        FileDialogCalls::showMessage(unlistedText(listing.there));
    for (const Copy &copy : copies) {
        if (FileDialogCalls::nothingAsked())
            return;
        int answer = RecoveryOfferView::Later;
        const QString text = offerText(copy);
        Views::notify<RecoveryOfferView>([&](RecoveryOfferView &view) { answer = view.offer(text); });
        if (answer == RecoveryOfferView::Open)
            open(copy);
        else if (answer == RecoveryOfferView::Discard)
            discard(copy);
    }
}

void forgetThisRunsCopies()
{
    for (const QString &file : QStringList(writtenThisRun()))
        remove(file);
    keepNote(Unkept());
}

} // namespace Recovery
