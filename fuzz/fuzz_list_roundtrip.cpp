// Every list file the program writes reads back as written: the program and
// combo library files (.t4l, .t4cl), the program and combo snapshot files,
// the sequence template file (.t4s) and the phantom bank lists. Whatever
// bytes the sounds and templates hold (names that read like the files' own
// markers, 00 and FF included) and whatever texts the paths hold, the file
// written loads back into an empty list with every entry as it was, and
// written again it gives the same file. The files stay in memory, the
// sound files with one zero byte first as on the disk.
//
// Input: one byte: bits 0-2 the file (modulo 6: program library, combo
// library, program snapshots, combo snapshots, sequence templates, phantom
// bank list), bit 3 the bytes repeated to the end (the combo side, for the
// phantom bank list), bits 4-7 one less than the number of entries. Then
// three bytes of an offset into the entries' bytes back to back (low first),
// then the bytes to put there; the entries start as factory sounds, and
// templates as those sounds' templates. For the phantom bank list the rest
// is the paths instead: each a length byte and its bytes (UTF-8), one a bank.

#include "FuzzSupport.h"

#include "core/SequenceTemplates.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/SequenceTemplateFile.h"
#include "phantom/PhantomBanks.h"
#include "phantom/PhantomFileKeys.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"

#include <QSet>

#include <array>

namespace {

enum File { ProgramLibrary, ComboLibrary, ProgramSnapshots, ComboSnapshots, Templates, PhantomList, Files };

constexpr int Slots = Declaration_Module::BankSlots;
constexpr int Banks = 100;

QByteArray withZero(const QByteArray &data)
{
    return QByteArray(1, '\0') + data;
}

QList<QByteArray> factorySounds(bool programs, int count)
{
    const Fuzz::BankRecords &factory = Fuzz::factoryRecords();
    const int first = programs ? 2 * Slots + 17 : Fuzz::FirstComboSlot + 40;
    return QList<QByteArray>(factory.begin() + first, factory.begin() + first + count);
}

// The library's categories, entry by entry.
template <typename Ref>
std::array<QList<QByteArray>, Libraries::Categories> categories(const std::array<std::vector<Ref>, 32> &store,
                                                                 const std::array<int, 32> &sizes)
{
    std::array<QList<QByteArray>, Libraries::Categories> all;
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        for (int i = 0; i < sizes[static_cast<size_t>(cat)]; ++i)
            all[static_cast<size_t>(cat)].append(store[static_cast<size_t>(cat)][static_cast<size_t>(i)]->Data);
    return all;
}

void programLibrary(const QList<QByteArray> &sounds)
{
    using namespace PRG_Lib_Module;
    PRG_Lib_Module::initialize();
    for (const QByteArray &sound : sounds) {
        Rodev_program program;
        program.SetData(sound);
        FUZZ_CHECK(AddPresetToLibLg(program, Libraries::fileCategory(program.Cat())));
    }
    const auto held = categories(LIB_PRG, LIB_SIZE);
    const QByteArray saved = Save_Library();
    PRG_Lib_Module::initialize();
    FUZZ_CHECK(Load_Program_Library(withZero(saved)));
    FUZZ_CHECK(categories(LIB_PRG, LIB_SIZE) == held);
    FUZZ_CHECK(Save_Library() == saved);
}

void comboLibrary(const QList<QByteArray> &sounds)
{
    using namespace CMB_Lib_Module;
    CMB_Lib_Module::initialize();
    for (const QByteArray &sound : sounds) {
        Rodev_Combo combo;
        combo.SetData(sound);
        FUZZ_CHECK(AddPresetToLibLg(combo, Libraries::fileCategory(combo.Cat())));
    }
    const auto held = categories(LIB_CMB, LIC_SIZE);
    const QByteArray saved = Save_Library();
    CMB_Lib_Module::initialize();
    FUZZ_CHECK(Load_Combo_Library(withZero(saved)));
    FUZZ_CHECK(categories(LIB_CMB, LIC_SIZE) == held);
    FUZZ_CHECK(Save_Library() == saved);
}

template <typename Ref>
QList<QByteArray> snapshots(const std::vector<Ref> &list, int count)
{
    QList<QByteArray> all;
    for (int i = 0; i < count; ++i)
        all.append(list[static_cast<size_t>(i)]->Data);
    return all;
}

void programSnapshots(const QList<QByteArray> &sounds)
{
    using namespace QSnapShots;
    clearPrograms();
    for (const QByteArray &sound : sounds) {
        Rodev_program program;
        program.SetData(sound);
        AddSnapShotPRG(program);
    }
    const QByteArray saved = SnapshotFiles::Save_Program_Snaps();
    clearPrograms();
    FUZZ_CHECK(SnapshotFiles::Load_Program_Snaps(withZero(saved)) == sounds.size());
    FUZZ_CHECK(snapshots(SnapPrg, SnapPrgCount) == sounds);
    FUZZ_CHECK(SnapshotFiles::Save_Program_Snaps() == saved);
}

void comboSnapshots(const QList<QByteArray> &sounds)
{
    using namespace QSnapShots;
    clearCombos();
    for (const QByteArray &sound : sounds) {
        Rodev_Combo combo;
        combo.SetData(sound);
        AddSnapShotCMB(combo);
    }
    const QByteArray saved = SnapshotFiles::Save_Combo_Snaps();
    clearCombos();
    FUZZ_CHECK(SnapshotFiles::Load_Combo_Snaps(withZero(saved)) == sounds.size());
    FUZZ_CHECK(snapshots(SnapCmb, SnapCmbCount) == sounds);
    FUZZ_CHECK(SnapshotFiles::Save_Combo_Snaps() == saved);
}

// The templates of the sounds, whatever bytes they hold; their steps are
// data bytes, as the template reader takes them.
void templates(const QList<QByteArray> &sounds, const QList<QByteArray> &bytesOver, qsizetype offset, bool repeated)
{
    QList<QByteArray> items;
    for (const QByteArray &sound : sounds) {
        Rodev_program program;
        program.SetData(sound);
        items.append(Seq_Module::templateOf(program));
    }
    Fuzz::layInto(items, offset, bytesOver.isEmpty() ? QByteArray() : bytesOver.first(), repeated);
    for (QByteArray &item : items)
        for (int step = 0; step < Seq_Module::Steps; ++step)
            item[Seq_Module::TemplateStepsAt + step] = static_cast<char>(item.at(Seq_Module::TemplateStepsAt + step) & 0x7F);
    Seq_Module::replaceTemplates(items);
    const QByteArray saved = ZAD_FileL_Module::Save_Sequence_Templates();
    Seq_Module::clearTemplates();
    FUZZ_CHECK(ZAD_FileL_Module::Load_Sequence_Templates(withZero(saved)));
    FUZZ_CHECK(Seq_Module::SEQ_COL && *Seq_Module::SEQ_COL == items);
    FUZZ_CHECK(ZAD_FileL_Module::Save_Sequence_Templates() == saved);
}

template <typename Record>
QStringList listedPaths(const PhantomStore<Record> &store)
{
    QStringList paths;
    for (int bank = 0; bank < Banks; ++bank)
        if (!store.bankPath(bank).isEmpty())
            paths << store.bankPath(bank);
    return paths;
}

// The paths given to the banks; the list keeps them without line breaks,
// each file once, and drops the empty ones (the banks below move up).
template <typename Record>
void phantomList(PhantomStore<Record> &store, Fuzz::Reader &input)
{
    QStringList kept;
    QSet<QString> files;
    for (int bank = 0; bank < Banks; ++bank) {
        const QString path = input.atEnd() ? QString() : QString::fromUtf8(input.take(input.byte()));
        store.LogPhantomPath(path, bank);
        QString line = path;
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r'));
        if (!line.isEmpty() && !files.contains(PhantomFiles::fileKey(line))) {
            files.insert(PhantomFiles::fileKey(line));
            kept << line;
        }
    }
    const QByteArray saved = store.listText();
    for (int bank = 0; bank < Banks; ++bank)
        store.LogPhantomPath(QString(), bank);
    store.readListText(saved);
    FUZZ_CHECK(listedPaths(store) == kept);
    FUZZ_CHECK(store.listText() == saved);
}

QByteArray input(int flags, qsizetype offset, const QByteArray &bytes)
{
    return QByteArray(1, static_cast<char>(flags)) + static_cast<char>(offset & 0xFF)
        + static_cast<char>((offset >> 8) & 0xFF) + static_cast<char>((offset >> 16) & 0xFF) + bytes;
}

QByteArray paths(const QList<QByteArray> &texts)
{
    QByteArray out;
    for (const QByteArray &text : texts)
        out += static_cast<char>(text.size()) + text;
    return out;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    constexpr int Repeated = 8;
    const QList<QByteArray> markers{"< Rodev  Libr", "Rodev  Libr >", "< RodevC Libr", "RodevC Libr >",
                                    "< Rodev  Data", "Rodev  Data >"};
    QList<QByteArray> all;
    for (int file = 0; file < PhantomList; ++file) {
        for (const QByteArray &marker : markers)
            all << input(file | 3 << 4, 184, marker);
        all << input(file | Repeated | 5 << 4, 0, QByteArray("\xFF\x00\x80\x7F", 4))
            << input(file | 15 << 4, 117, QByteArray(1, '\x17'));
    }
    all << input(PhantomList, 0, QByteArray()).left(1)
               + paths({"/home/user/Phantom/One.t4b", "", "C:\\Banks\\Two.t4b", "line\nbreak", "\r\n"})
        << input(PhantomList | Repeated, 0, QByteArray()).left(1) + paths({"Ünï/cödé.t4cb", "\xFF\xFE"});
    return all;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started =
        (Fuzz::factoryRecords(), PRG_Lib_Module::initialize(), CMB_Lib_Module::initialize(), QSnapShots::initialize(),
         Seq_Module::initialize(), Phantom_Module_Prg::store().initialize(), Phantom_Module_Cmb::store().initialize(),
         true);
    FUZZ_CHECK(started);
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int flags = input.byte();
    const int file = (flags & 7) % Files;
    const bool repeated = flags & 8;
    const int count = 1 + (flags >> 4);
    if (file == PhantomList) {
        if (repeated)
            phantomList(Phantom_Module_Cmb::store(), input);
        else
            phantomList(Phantom_Module_Prg::store(), input);
        return 0;
    }
    const qsizetype offset = input.byte() | input.byte() << 8 | input.byte() << 16;
    const QByteArray bytes = input.rest();

    const bool programs = file != ComboLibrary && file != ComboSnapshots;
    QList<QByteArray> sounds = factorySounds(programs, count);
    if (file == Templates) {
        templates(sounds, {bytes}, offset % (count * Seq_Module::TemplateSize), repeated);
        return 0;
    }
    const qsizetype all = count * (programs ? Rodev_program::Size : Rodev_Combo::Size);
    Fuzz::layInto(sounds, offset % all, bytes, repeated);
    switch (file) {
    case ProgramLibrary:
        programLibrary(sounds);
        break;
    case ComboLibrary:
        comboLibrary(sounds);
        break;
    case ProgramSnapshots:
        programSnapshots(sounds);
        break;
    default:
        comboSnapshots(sounds);
        break;
    }
    return 0;
}
