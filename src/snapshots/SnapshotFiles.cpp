/*
 * Turns the snapshot lists into library-layout text and back, with the program and combo sides
 * sharing one implementation. The structs Programs and Combos hold no data; they give the
 * templates save, load and offerSaveAtQuit the markers, sizes, list and file state of a side. The
 * functions outside the inner namespace pick a side, and installFileKinds registers them with
 * Files_Module. load gathers records in a local list first and changes the shared QSnapShots list
 * and its file state only once it knows there is something to add.
 */
#include "SnapshotFiles.h"

#include "QSnapShots.h"

#include "core/DumpMessages.h"
#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "files/LibraryFiles.h"
#include "files/SysexFiles.h"

#include <QList>

namespace SnapshotFiles {

namespace {

// Used only as a template argument, with static members throughout. Combos has to offer the same
// names, since save and load reach both sides through Side.
struct Programs
{
    using Record = Rodev_program;
    static constexpr const char *openMarker = "Rodev  Libr >";
    static constexpr const char *closeMarker = "< Rodev  Libr";
    static constexpr const char *kindName = "program";
    static auto &list() { return QSnapShots::SnapPrg; }
    static int count() { return QSnapShots::SnapPrgCount; }
    static ListFileState &fileState() { return QSnapShots::programFileState(); }
    static constexpr const char *what = "program snapshots";
    static constexpr int kind = Files_Module::Kind::ProgramSnapshots;
    static constexpr int dumpLength = ZZZZZ::ProgramDumpLength;
    static QByteArray ofDump(const QByteArray &message) { return ZAD_FileL_Module::programOfBankDump(message); }
    static void add(const Record &record) { QSnapShots::AddSnapShotPRG(record); }
};

struct Combos
{
    using Record = Rodev_Combo;
    static constexpr const char *openMarker = "RodevC Libr >";
    static constexpr const char *closeMarker = "< RodevC Libr";
    static constexpr const char *kindName = "combo";
    static auto &list() { return QSnapShots::SnapCmb; }
    static int count() { return QSnapShots::SnapCmbCount; }
    static ListFileState &fileState() { return QSnapShots::comboFileState(); }
    static constexpr const char *what = "combo snapshots";
    static constexpr int kind = Files_Module::Kind::ComboSnapshots;
    static constexpr int dumpLength = ZZZZZ::ComboDumpLength;
    static QByteArray ofDump(const QByteArray &message) { return ZAD_FileL_Module::comboOfBankDump(message); }
    static void add(const Record &record) { QSnapShots::AddSnapShotCMB(record); }
};

template <typename Side>
QByteArray save()
{
    QByteArray text(Side::openMarker);
    // Records follow one another with no separator, so a reader can split them only by
    // Record::Size.
    for (int i = 0; i < Side::count(); ++i)
        text += Side::list()[static_cast<size_t>(i)]->GetData();
    // The opening marker is 13 characters and a program record 400 bytes, so one snapshot already
    // gives 413. A text under 20 therefore holds the marker alone, and the empty result tells the
    // caller that there is nothing to write.
    if (text.size() < 20) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return {};
    }
    text += Side::closeMarker;
    return text;
}

// The records of the file, all of them checked before any is added.
template <typename Side>
int load(const QByteArray &data, const QString &path)
{
    QList<QByteArray> records;
    QString ownFile;
    switch (Libraries::libraryRecords(data, QByteArray(Side::openMarker), QByteArray(Side::closeMarker),
                                      Side::Record::Size, records)) {
    case Libraries::LibraryLayout::Damaged:
        FileDialogCalls::showMessage(
            QStringLiteral("This snapshot file is damaged or incomplete; no snapshot was loaded."));
        return 0;
    case Libraries::LibraryLayout::Whole:
        // Only a library-layout file becomes the list's own file. After a bank dump ownFile stays
        // empty.
        ownFile = path;
        break;
    case Libraries::LibraryLayout::Absent: {
        // Only a message of a dump's length is copied and read: a file of
        // millions of other messages costs no more than its scan.
        ZAD_FileL_Module::forEachSysexMessage(data, [&records](QByteArrayView message) {
            if (message.size() == Side::dumpLength) {
                QByteArray record = Side::ofDump(message.toByteArray());
                if (!record.isEmpty())
                    records.append(std::move(record));
            }
            // True keeps the scan going, so a file with several dumps gives a snapshot for each.
            return true;
        });
        break;
    }
    }
    if (records.isEmpty()) {
        FileDialogCalls::showMessage(QStringLiteral("This file holds no %1 snapshots; nothing was loaded.")
                                         .arg(QLatin1String(Side::kindName)));
        return 0;
    }
    // Has to be read before the loop below, because count() grows with the adds and would then be
    // above zero in every case.
    const bool heldBefore = Side::count() > 0;
    typename Side::Record working;
    for (const QByteArray &record : records) {
        working.SetData(record);
        Side::add(working);
    }
    // Comes after the last add, so that the state describes the finished list. With heldBefore
    // true the list holds more than the file does, so it cannot count as saved.
    Side::fileState().loaded(heldBefore, ownFile, WholeFiles::seenOf(data));
    return static_cast<int>(records.size());
}

template <typename Side>
bool offerSaveAtQuit()
{
    return ListFiles::offerSaveAtQuit(Side::fileState(), Side::count() > 0, QLatin1String(Side::what), Side::kind,
                                      [] { return save<Side>(); });
}

} // namespace

QByteArray Save_Program_Snaps()
{
    return save<Programs>();
}

QByteArray Save_Combo_Snaps()
{
    return save<Combos>();
}

int Load_Program_Snaps(const QByteArray &data, const QString &path)
{
    return load<Programs>(data, path);
}

int Load_Combo_Snaps(const QByteArray &data, const QString &path)
{
    return load<Combos>(data, path);
}

bool offerSavesAtQuit()
{
    // The && means that a refusal at the programs ends the questions: the combos are not asked
    // about and false goes back at once.
    return offerSaveAtQuit<Programs>() && offerSaveAtQuit<Combos>();
}

QList<ListFiles::UnsavedList> unsavedAtQuit()
{
    QList<ListFiles::UnsavedList> lists;
    // The entry points to the live file state but holds the text as it is now, so a snapshot added
    // later is missing from it.
    if (ListFiles::asksAtQuit(Programs::fileState(), Programs::count() > 0))
        lists.append({QLatin1String(Programs::what), &Programs::fileState(), save<Programs>()});
    if (ListFiles::asksAtQuit(Combos::fileState(), Combos::count() > 0))
        lists.append({QLatin1String(Combos::what), &Combos::fileState(), save<Combos>()});
    return lists;
}

void installFileKinds()
{
    namespace Kind = Files_Module::Kind;
    Files_Module::setKindReader(Kind::ProgramSnapshots,
                                [](const QByteArray &data, int, const QString &path) { Load_Program_Snaps(data, path); });
    Files_Module::setKindReader(Kind::ComboSnapshots,
                                [](const QByteArray &data, int, const QString &path) { Load_Combo_Snaps(data, path); });
    Files_Module::setKindWriter(Kind::ProgramSnapshots, [](int) { return Save_Program_Snaps(); });
    Files_Module::setKindWriter(Kind::ComboSnapshots, [](int) { return Save_Combo_Snaps(); });
    Files_Module::setKindSaved(Kind::ProgramSnapshots,
                               [](int, const QString &path) {
                                   // FILEMANSeen is read when the handler runs, not when it is
                                   // installed.
                                   QSnapShots::programFileState().saved(path, Files_Module::FILEMANSeen);
                               });
    Files_Module::setKindSaved(Kind::ComboSnapshots,
                               [](int, const QString &path) {
                                   QSnapShots::comboFileState().saved(path, Files_Module::FILEMANSeen);
                               });
}

} // namespace SnapshotFiles
