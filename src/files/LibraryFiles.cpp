/*
 * Turns chosen files into library records, and the libraries back into file contents. The dialog
 * code in Files_Module calls in through the handlers that installFileKinds sets. A load tries
 * three readers in turn, for a whole library, a bank dump and a single sound, and the Outcome of
 * each tells whether the next may try. The readers of many records first collect them with their
 * categories, then check the room and only then append, so a refused or cancelled load changes
 * nothing.
 */
#include "LibraryFiles.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "LibrarySides.h"
#include "SysexFiles.h"
#include "WholeFiles.h"

#include <array>
#include <string>
#include <utility>

namespace {

using LibrarySides::Combos;
using LibrarySides::Programs;

constexpr int BankSlots = Declaration_Module::BankSlots;

// The reader takes whatever the writers can write: a library file of either
// kind with every category full, its markers and the leading zero byte.
template <typename Side>
constexpr qint64 largestLibraryFile()
{
    // The records alone come to 24 x 10001 x 400 = 96,009,600 bytes for programs and 24 x 10001 x
    // 1024 = 245,784,576 for combos.
    return 1 + qint64(std::char_traits<char>::length(Side::openMarker))
        + qint64(std::char_traits<char>::length(Side::closeMarker))
        + qint64(Libraries::Categories) * Libraries::CategoryLimit * Side::Record::Size;
}
// Raising a category limit or record size beyond what the loader accepts stops the build here,
// before the editor can save a library that it could not load again.
static_assert(largestLibraryFile<Programs>() <= WholeFiles::LoadCap);
static_assert(largestLibraryFile<Combos>() <= WholeFiles::LoadCap);

// What a reader made of a file.
enum class Outcome {
    NotMine,   // not of the reader's kind: the next reader may try
    Refused,   // of its kind but unusable; a message has said why, nothing changed
    Cancelled, // the user cancelled; nothing changed
    Loaded,    // sounds were added
};

// One record to file and the category it goes to.
using Filing = QList<std::pair<QByteArray, int>>;

template <typename Side>
QString nothingLoaded()
{
    return QStringLiteral("This file holds no %1; nothing was loaded.").arg(QLatin1String(Side::noSounds));
}

// True when every category can take its share of the filing; otherwise a
// message names the first that cannot.
template <typename Side>
bool fits(const Filing &filing)
{
    // The array is indexed without a check, so every category in the filing must already lie in
    // 0-23.
    std::array<int, Libraries::Categories> adds{};
    for (const auto &item : filing)
        ++adds[static_cast<size_t>(item.second)];
    for (int cat = 0; cat < Libraries::Categories; ++cat) {
        // Exactly 10001 still fits: a category of 9950 takes 51 more, while 60 would make 10010
        // and refuse the whole file.
        if (Side::sizes()[static_cast<size_t>(cat)] + adds[static_cast<size_t>(cat)] > Libraries::CategoryLimit) {
            FileDialogCalls::showMessage(
                QStringLiteral("The library category \"%1\" cannot take the %2 of this file: it would hold more "
                               "than %3. Nothing was loaded.")
                    .arg(PRG_Lib_Module::CatLabel[static_cast<size_t>(cat)], QLatin1String(Side::sounds),
                         QString::number(Libraries::CategoryLimit)));
            return false;
        }
    }
    return true;
}

// Files every record (checked beforehand to fit), then shows the counts and
// the current category again.
template <typename Side>
void file(const Filing &filing)
{
    // The results of append are not looked at, because fits has already passed. The display waits
    // until all records are in, so a large file causes one refresh and not one for each record.
    for (const auto &[data, cat] : filing)
        LibrarySides::append<Side>(data, cat);
    Side::dispNumsInCat();
    Side::displayCat(Side::current());
}

// After a load that added sounds: the library is its file's when it held
// nothing before, else it holds more than any file (ListFileState).
template <typename Side>
Outcome noteLoad(Outcome outcome, bool heldBefore, const QString &ownFile, const QByteArray &data = {})
{
    // The callers read heldBefore ahead of the filing, since afterwards the library is no longer
    // empty. Bank dumps and single sounds come with an empty path, as such a file is not the
    // library's own.
    if (outcome == Outcome::Loaded)
        Side::fileState().loaded(heldBefore, ownFile, WholeFiles::seenOf(data));
    return outcome;
}

template <typename Side>
Outcome readLibrary(const QByteArray &data, const QString &path = QString())
{
    using Record = typename Side::Record;
    const bool heldBefore = LibrarySides::holdsAny<Side>();
    QList<QByteArray> records;
    switch (Libraries::libraryRecords(data, QByteArray(Side::openMarker), QByteArray(Side::closeMarker), Record::Size,
                                      records)) {
    case Libraries::LibraryLayout::Absent:
        return Outcome::NotMine;
    case Libraries::LibraryLayout::Damaged:
        FileDialogCalls::showMessage(QStringLiteral("This library file is damaged or incomplete; nothing was loaded."));
        return Outcome::Refused;
    case Libraries::LibraryLayout::Whole:
        break;
    }
    // Markers with nothing between them make a whole but empty library; NotMine then lets readAny
    // try the other readers.
    if (records.isEmpty())
        return Outcome::NotMine;
    Filing filing;
    filing.reserve(records.size());
    // Each record is exactly Record::Size bytes, so the category byte is there to read. The cast
    // keeps bytes above 127 from turning negative: 7 files into 7, 200 into 0.
    for (const QByteArray &record : records)
        filing.append({record, Libraries::fileCategory(static_cast<unsigned char>(record.at(Record::CategoryOffset)))});
    if (!fits<Side>(filing))
        return Outcome::Refused;
    file<Side>(filing);
    return noteLoad<Side>(Outcome::Loaded, heldBefore, path, data);
}

template <typename Side>
Outcome readBank(const QByteArray &data)
{
    using Record = typename Side::Record;
    const bool heldBefore = LibrarySides::holdsAny<Side>();
    // A result of 128 or 256 is accepted, and in both cases only the first 128 entries of the
    // shared SysexCol are read.
    const int n = ZAD_FileL_Module::SortSysexFile(data, 2 * BankSlots);
    if (n != BankSlots && n != 2 * BankSlots)
        return Outcome::NotMine;
    QList<QByteArray> records;
    for (int i = 0; i < BankSlots; ++i) {
        QByteArray record = Side::ofBankDump(ZAD_FileL_Module::SysexCol.at(i));
        if (!record.isEmpty())
            records.append(std::move(record));
    }
    if (records.isEmpty())
        return Outcome::NotMine;

    // The question comes once there is a usable record and before anything changes. OK sorts by
    // each record's own category byte, No puts all into the current category: with 2 current, a
    // record whose byte is 5 goes to 5 or to 2. Any other answer cancels.
    const int answer = FileDialogCalls::askOKNoCancel(QLatin1String(Side::sortQuestion));
    if (answer != FileAnswer::OK && answer != FileAnswer::No)
        return Outcome::Cancelled;
    Filing filing;
    filing.reserve(records.size());
    for (const QByteArray &record : records) {
        const int cat = answer == FileAnswer::OK
            ? Libraries::fileCategory(static_cast<unsigned char>(record.at(Record::CategoryOffset)))
            : Side::current();
        filing.append({record, cat});
    }
    if (!fits<Side>(filing))
        return Outcome::Refused;
    file<Side>(filing);

    // With 125 readable records, 3 are reported as skipped; the load still counts as Loaded.
    const int skipped = BankSlots - static_cast<int>(records.size());
    if (skipped > 0) {
        FileDialogCalls::showMessage(
            QStringLiteral("%1 of the 128 %2 in this file could not be read; the others were added to the library.")
                .arg(skipped)
                .arg(QLatin1String(Side::sounds)));
    }
    return noteLoad<Side>(Outcome::Loaded, heldBefore, QString());
}

template <typename Side>
Outcome readSingle(const QByteArray &data)
{
    using Record = typename Side::Record;
    const QByteArray bytes = Side::ofSingleFile(data);
    if (bytes.isEmpty())
        return Outcome::NotMine;
    Record record;
    record.SetData(bytes);
    const bool heldBefore = LibrarySides::holdsAny<Side>();
    // A full category refuses it with a message.
    const bool added = Side::addItem(record, Libraries::fileCategory(record.Cat()));
    return noteLoad<Side>(added ? Outcome::Loaded : Outcome::Refused, heldBefore, QString());
}

template <typename Side>
void readAny(const QByteArray &data, const QString &path)
{
    // The chain stops at the first reader that claims the file. Refused and Cancelled claim it
    // too, so a damaged library is not tried again as a bank and no second message follows.
    if (readLibrary<Side>(data, path) != Outcome::NotMine || readBank<Side>(data) != Outcome::NotMine
        || readSingle<Side>(data) != Outcome::NotMine)
        return;
    FileDialogCalls::showMessage(nothingLoaded<Side>());
}

template <typename Side>
QByteArray saveLibrary()
{
    using Record = typename Side::Record;
    int records = 0;
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        records += Side::sizes()[static_cast<size_t>(cat)];
    // The empty result tells F_SAVE that there are no contents, so no save dialog opens.
    if (records == 0) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return {};
    }
    QByteArray text(Side::openMarker);
    text.reserve(text.size() * 2 + records * Record::Size);
    for (int cat = 0; cat < Libraries::Categories; ++cat) {
        const auto &entries = Side::store()[static_cast<size_t>(cat)];
        // Nothing in the file separates the categories. Records follow one another by category and
        // then by place, and a reader finds the category again from each record's own byte.
        for (int i = 0; i < Side::sizes()[static_cast<size_t>(cat)]; ++i)
            text += entries[static_cast<size_t>(i)]->Data;
    }
    text += Side::closeMarker;
    return text;
}

} // namespace

namespace Libraries {

// Cuts the body between the markers into equal records. With a 10-byte opening marker at offset 1
// and the closing marker at 811, the body is 800 bytes from 11 on, and a record size of 400 gives
// records at 11 and 411. Bytes outside the markers are ignored. The list stays empty unless the
// result is Whole.
LibraryLayout libraryRecords(const QByteArray &data, const QByteArray &openMarker, const QByteArray &closeMarker,
                             int recordSize, QList<QByteArray> &records)
{
    records.clear();
    const qsizetype open = data.indexOf(openMarker);
    if (open < 0)
        return LibraryLayout::Absent;
    const qsizetype from = open + openMarker.size();
    // The last closing marker ends the body: a sound's name may hold the
    // marker's text, and the records stand whole before the real one.
    const qsizetype close = data.lastIndexOf(closeMarker);
    // A missing closing marker gives -1, which is below from. The record size is tested before the
    // remainder is taken, so there is no division by zero.
    if (close < from || recordSize <= 0 || (close - from) % recordSize != 0)
        return LibraryLayout::Damaged;
    records.reserve((close - from) / recordSize);
    for (qsizetype at = from; at < close; at += recordSize)
        records.append(data.mid(at, recordSize));
    return LibraryLayout::Whole;
}

// This has to run after Files_Module::initialize, which leaves every kind without handlers. The
// handlers ignore the bank argument, because a library is loaded and saved as a whole.
void installFileKinds()
{
    namespace Kind = Files_Module::Kind;
    Files_Module::setKindReader(Kind::ProgramsIntoLibrary, [](const QByteArray &data, int, const QString &path) {
        PRG_Lib_Module::Load_LibraryPRG(data, path);
    });
    Files_Module::setKindReader(Kind::CombosIntoLibrary, [](const QByteArray &data, int, const QString &path) {
        CMB_Lib_Module::Load_LibraryCMB(data, path);
    });
    Files_Module::setKindWriter(Kind::ProgramLibrary, [](int) { return PRG_Lib_Module::Save_Library(); });
    Files_Module::setKindWriter(Kind::ComboLibrary, [](int) { return CMB_Lib_Module::Save_Library(); });
    // FILEMANSeen is read when the handler runs, after the write, so it describes the file just
    // saved.
    Files_Module::setKindSaved(Kind::ProgramLibrary,
                               [](int, const QString &path) { PRG_Lib_Module::fileState().saved(path, Files_Module::FILEMANSeen); });
    Files_Module::setKindSaved(Kind::ComboLibrary,
                               [](int, const QString &path) { CMB_Lib_Module::fileState().saved(path, Files_Module::FILEMANSeen); });
}

bool offerSavesAtQuit()
{
    // When the first call gives false, the combo library is not offered at all. The lambdas put
    // off building the contents until they are asked for.
    return ListFiles::offerSaveAtQuit(PRG_Lib_Module::fileState(), LibrarySides::holdsAny<Programs>(),
                                      QStringLiteral("program library"), Files_Module::Kind::ProgramLibrary,
                                      [] { return PRG_Lib_Module::Save_Library(); })
        && ListFiles::offerSaveAtQuit(CMB_Lib_Module::fileState(), LibrarySides::holdsAny<Combos>(),
                                      QStringLiteral("combo library"), Files_Module::Kind::ComboLibrary,
                                      [] { return CMB_Lib_Module::Save_Library(); });
}

QList<ListFiles::UnsavedList> unsavedAtQuit()
{
    QList<ListFiles::UnsavedList> lists;
    // Unlike in offerSavesAtQuit, the contents are built at once, so each entry holds the library
    // as it stands at this call.
    if (ListFiles::asksAtQuit(PRG_Lib_Module::fileState(), LibrarySides::holdsAny<Programs>()))
        lists.append({QStringLiteral("program library"), &PRG_Lib_Module::fileState(), PRG_Lib_Module::Save_Library()});
    if (ListFiles::asksAtQuit(CMB_Lib_Module::fileState(), LibrarySides::holdsAny<Combos>()))
        lists.append({QStringLiteral("combo library"), &CMB_Lib_Module::fileState(), CMB_Lib_Module::Save_Library()});
    return lists;
}

} // namespace Libraries

namespace PRG_Lib_Module {

void Load_LibraryPRG(const QByteArray &data, const QString &path) { readAny<Programs>(data, path); }
// In these direct forms only Loaded gives true; a file of another kind, a refusal and a cancel all
// give false. No path is passed on, so the library does not take the file as its own.
bool Load_Program_Library(const QByteArray &data) { return readLibrary<Programs>(data) == Outcome::Loaded; }
bool Load_ProgramLibraryBank_File(const QByteArray &data) { return readBank<Programs>(data) == Outcome::Loaded; }
bool Load_Program_Single_to_Lib(const QByteArray &data) { return readSingle<Programs>(data) == Outcome::Loaded; }
QByteArray Save_Library() { return saveLibrary<Programs>(); }

} // namespace PRG_Lib_Module

namespace CMB_Lib_Module {

void Load_LibraryCMB(const QByteArray &data, const QString &path) { readAny<Combos>(data, path); }
bool Load_Combo_Library(const QByteArray &data) { return readLibrary<Combos>(data) == Outcome::Loaded; }
bool Load_ComboLibraryBank_File(const QByteArray &data) { return readBank<Combos>(data) == Outcome::Loaded; }
bool Load_Combo_Single_to_Lib(const QByteArray &data) { return readSingle<Combos>(data) == Outcome::Loaded; }
QByteArray Save_Library() { return saveLibrary<Combos>(); }

} // namespace CMB_Lib_Module
