/*
 * Gives the fuzz targets one shared way to set up the program's global stores, fill and compare
 * bank slots, answer file dialogs and take an input apart. The fuzzer's initialiser first points
 * the standard folders into a scratch folder, then either writes the seeds and ends, or lets the
 * inputs begin. The stores are globals that outlive an input, so the reset functions put back what
 * the previous one changed. What is costly to build (catalogue, factory records, initial edit
 * buffers) is made once in function-local statics and handed out as implicitly shared byte arrays.
 * A full start state must come before the cheaper resets, which rely on what it loaded.
 */
#include "FuzzSupport.h"

#include "files/PreferenceFile.h"
#include "files/SettingsFile.h"
#include "core/Catalogue.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/DataContainer.h"
#include "files/FileDialogs.h"
#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"
#include "transfer/GlobalParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

std::unique_ptr<QTemporaryDir> &scratch()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// Writes the target's seeds as seed-000, seed-001, ... into the folder.
int writeSeeds(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the seed folder %s\n", qPrintable(folder));
        return 1;
    }
    const QList<QByteArray> all = seeds();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The number is padded to three digits, so index 7 gives seed-007. A short write counts as
        // a failure too, so that no truncated seed gets into the corpus.
        QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(all[i]) != all[i].size()) {
            std::fprintf(stderr, "cannot write the seed %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    std::printf("%lld seeds written to %s\n", static_cast<long long>(all.size()), qPrintable(folder));
    return 0;
}

} // namespace

// The abort raises SIGABRT, which the fuzzer reports as a crash. Exit handlers and destructors do
// not run on this road.
void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "\n==FUZZ CHECK FAILED== %s:%d: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

// The array only points at the fuzzer's memory, so it must not be used after the input's run has
// ended. A non-const access such as data() makes it copy the bytes first.
QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Made on the first call and kept for later ones. The returned path ends in a slash, so a caller
// can append a name directly.
QString scratchFolder()
{
    auto &folder = scratch();
    if (!folder) {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/rodev-fuzz-XXXXXX"));
        if (!folder->isValid()) {
            std::fprintf(stderr, "cannot make a scratch folder in %s\n", qPrintable(base));
            std::abort();
        }
        std::atexit([] { scratch().reset(); });
    }
    return folder->path() + QLatin1Char('/');
}

namespace {

// The catalogue as start-up loads it. It never changes afterwards, so it is
// loaded once and put back after each reset of its module (loading it anew
// would cost more than most readers).
struct Catalogue
{
    decltype(Declaration_Module::SndLab) SndLab;
    decltype(Declaration_Module::SndGroup) SndGroup;
    decltype(Declaration_Module::sp_min) sp_min;
    decltype(Declaration_Module::sp_max) sp_max;
    decltype(Declaration_Module::CCCol) CCCol;
};

// The first call writes the labels into the live module and copies them from there, so it has to
// come before that module is reset, not between the reset and the putting back.
const Catalogue &loadedCatalogue()
{
    static const Catalogue catalogue = [] {
        Declarations::LoadLabels();
        using namespace Declaration_Module;
        return Catalogue{SndLab, SndGroup, sp_min, sp_max, CCCol};
    }();
    return catalogue;
}

} // namespace

// The order matters: the catalogue is fetched before its module is reset and put back after it,
// and the edit buffers are opened and the sysex header built only once all the modules have their
// initial values.
void startState()
{
    const Catalogue &catalogue = loadedCatalogue();
    Declaration_Module::initialize();
    Declaration_Module::SndLab = catalogue.SndLab;
    Declaration_Module::SndGroup = catalogue.SndGroup;
    Declaration_Module::sp_min = catalogue.sp_min;
    Declaration_Module::sp_max = catalogue.sp_max;
    Declaration_Module::CCCol = catalogue.CCCol;
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    PGlobals_Module::initialize();
    Pref_Module::initialize();
    ZZZZZ::initializeSettings();
    PRG_Lib_Module::CatLabel = {};
    Program_Module::openEditBuffers();
    Declarations::buildQHEAD();
}

// Declaration_Module's own initialiser is left out on purpose: it would take the catalogue with
// it. Its banks, edit buffers and output buffer are therefore reset one by one.
void resetReceivingState()
{
    clearBanks();
    resetEditBuffers();
    Declaration_Module::MIDIOutXBuffer.clear();
    Program_Module::initialize();
    Declarations::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    PGlobals_Module::initialize();
    // As openEditBuffers leaves them, and the sysex header.
    Program_Module::Rodev_Mode = Program_Module::ModeProgram;
    Program_Module::E_FIX = false;
    Program_Module::CUR_CHANNEL = 0;
    MIDI_Module::Receive_TYPE = -1;
    Declarations::buildQHEAD();
}

void loadFactoryBanks()
{
    startState();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
}

int filledSlots()
{
    using namespace Declaration_Module;
    int count = 0;
    for (const auto &bank : EVL_PROG)
        for (const ProgramRef &program : bank)
            count += program ? 1 : 0;
    for (const auto &bank : TRT_COMB)
        for (const ComboRef &combo : bank)
            count += combo ? 1 : 0;
    return count;
}

namespace {

// Takes slots 0 to 511 only: slot 300 is bank 2, place 44.
ProgramRef &programSlot(int slot)
{
    return Declaration_Module::EVL_PROG[static_cast<size_t>(slot / 128)][static_cast<size_t>(slot % 128)];
}

// Takes slots 512 to 639 only: slot 515 is place 3 of the combo bank.
ComboRef &comboSlot(int slot)
{
    return Declaration_Module::TRT_COMB[0][static_cast<size_t>(slot - FirstComboSlot)];
}

// Replaces a record that something else also holds, so that writing here cannot change the other
// holder's sound. The new record does not take over the old bytes: a caller that writes only a
// part must have put the whole record there before.
template <typename Record>
QByteArray &ownBytes(std::shared_ptr<Record> &record)
{
    if (!record || record.use_count() > 1)
        record = std::make_shared<Record>();
    return record->Data;
}

} // namespace

QByteArray slotBytes(int slot)
{
    if (slot < FirstComboSlot) {
        const ProgramRef &program = programSlot(slot);
        return program ? program->Data : QByteArray();
    }
    const ComboRef &combo = comboSlot(slot);
    return combo ? combo->Data : QByteArray();
}

QByteArray &recordBytes(int slot)
{
    return slot < FirstComboSlot ? ownBytes(programSlot(slot)) : ownBytes(comboSlot(slot));
}

void putRecord(int slot, const QByteArray &bytes)
{
    recordBytes(slot) = bytes;
}

const BankRecords &factoryRecords()
{
    static const BankRecords records = [] {
        loadFactoryBanks();
        BankRecords made;
        takeRecords(made);
        // The bytes collected in made are shared arrays with their own reference, so they survive
        // this reset of the stores.
        startState();
        return made;
    }();
    return records;
}

void putRecords(const BankRecords &records)
{
    for (int slot = 0; slot < AllSlots; ++slot)
        putRecord(slot, records[static_cast<size_t>(slot)]);
}

// A slot without a record is taken as an empty array. Putting it back gives the slot a record with
// no bytes, not an empty slot.
void takeRecords(BankRecords &into)
{
    for (int slot = 0; slot < AllSlots; ++slot)
        into[static_cast<size_t>(slot)] = slotBytes(slot);
}

// A missing record fails the comparison even where the expected bytes are empty.
bool recordsAre(const BankRecords &records)
{
    for (int slot = 0; slot < AllSlots; ++slot) {
        const QByteArray &expected = records[static_cast<size_t>(slot)];
        if (slot < FirstComboSlot) {
            const ProgramRef &program = programSlot(slot);
            if (!program || program->Data != expected)
                return false;
        } else {
            const ComboRef &combo = comboSlot(slot);
            if (!combo || combo->Data != expected)
                return false;
        }
    }
    return true;
}

void clearBank(int bank)
{
    using namespace Declaration_Module;
    // An emptied bank holds nothing that only the computer holds: its marks
    // go with its sounds, so that the next load into it is not asked about.
    if (bank < ProgramBanks) {
        for (ProgramRef &slot : EVL_PROG[static_cast<size_t>(bank)])
            slot.reset();
        SlotMarks::setProgramBankMarks(bank, false);
    } else {
        for (ComboRef &slot : TRT_COMB[0])
            slot.reset();
        SlotMarks::setComboBankMarks(0, false);
    }
}

void resetEditBuffers()
{
    using namespace Declaration_Module;
    static const QByteArray program = [] {
        Rodev_program initial;
        initial.INITIALIZE();
        return initial.Data;
    }();
    static const QByteArray combo = [] {
        Rodev_Combo initial;
        initial.INITIALIZE();
        return initial.Data;
    }();
    for (ProgramRef &part : T4_PRGE)
        ownBytes(part) = program;
    ownBytes(T4_CMBE) = combo;
}

void clearBanks()
{
    using namespace Declaration_Module;
    for (auto &bank : EVL_PROG)
        for (ProgramRef &slot : bank)
            slot.reset();
    for (auto &bank : TRT_COMB)
        for (ComboRef &slot : bank)
            slot.reset();
    SlotMarks::initialize();
}

// Walks the records with start and stop as positions counted over all of them. With two records of
// 400 bytes, 20 bytes laid once at 390 end at 410: the first record gets 10 at its place 390, the
// second the other 10 at its place 0. Bytes that would pass the last record are dropped.
void layInto(QList<QByteArray> &records, qsizetype offset, const QByteArray &bytes, bool repeated)
{
    if (bytes.isEmpty() || offset < 0)
        return;
    // Repeated, the bytes go in as a run of whole copies long enough that a
    // record takes a few pieces, however short the bytes are.
    const QByteArray run = repeated ? bytes.repeated(qMax<qsizetype>(1, 2048 / bytes.size())) : bytes;
    qsizetype total = 0;
    for (const QByteArray &record : records)
        total += record.size();
    const qsizetype end = repeated ? total : qMin(total, offset + bytes.size());
    qsizetype start = 0;
    for (QByteArray &record : records) {
        const qsizetype stop = start + record.size();
        // data() detaches a record from its shared bytes, so it is called only for records that
        // overlap the range.
        if (stop > offset && start < end) {
            char *to = record.data();
            for (qsizetype at = qMax(offset, start); at < qMin(end, stop);) {
                // The run is made of whole copies, so wrapping at its end keeps the pattern in
                // step: 3 bytes give a run of 2046, and position 2046 after the offset starts
                // again at the first byte.
                const qsizetype from = (at - offset) % run.size();
                const qsizetype part = std::min({stop - at, end - at, run.size() - from});
                std::memcpy(to + (at - start), run.constData() + from, static_cast<size_t>(part));
                at += part;
            }
        }
        start = stop;
        if (start >= end)
            break;
    }
}

namespace {

// The answers are read from the shared state at each question, so a target can change them between
// two loads.
struct ScriptedDialogs : FileDialogs
{
    QString chooseOpenPath(const QString &, const FileTypes::FileType &) override { return {}; }
    QString chooseSavePath(const QString &, const FileTypes::FileType &, const QString &) override { return {}; }
    void showMessage(const QString &text) override { dialogs().messages.append(text); }
    bool askOK(const QString &) override { return dialogs().ok; }
    int askOKNoCancel(const QString &) override { return dialogs().answer; }
    int askOverwrite(const QString &) override
    {
        return dialogs().ok ? OverwriteAnswer::Overwrite : OverwriteAnswer::Cancel;
    }
};

} // namespace

Dialogs &dialogs()
{
    static Dialogs state;
    static ScriptedDialogs answering;
    // Declared after the object it registers, so at exit the registration is destroyed first.
    static const Views::Registration<FileDialogs> registration{&answering};
    return state;
}

// A value of 0x5A goes out as 0A 05. Only the low eight bits are sent, and the masks keep data
// bytes below 0x80, so none can look like the closing F7. The function is called twice for each k
// and must return the same both times.
QByteArray globalDump(int (*value)(int k))
{
    QByteArray dump("\xF0\x01\x26\x0F", 4);
    for (int k = 0; k < PGlobals_Module::DumpValues; ++k) {
        dump += static_cast<char>(value(k) & 0x0F);
        dump += static_cast<char>((value(k) >> 4) & 0x0F);
    }
    dump += '\xF7';
    return dump;
}

int Reader::byte()
{
    // The cast below keeps the result in 0 to 255: F0 is read as 240, not as a negative number.
    if (atEnd())
        return 0;
    // at(), not []: the input is not copied to be read.
    return static_cast<unsigned char>(m_input.at(m_at++));
}

int Reader::word()
{
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated. Bytes 34 12 give 0x1234.
    const int low = byte();
    return low | byte() << 8;
}

QByteArray Reader::take(qsizetype count)
{
    const QByteArray part = m_input.mid(m_at, count);
    // Advances by what was really taken, so the position never passes the end of the input.
    m_at += part.size();
    return part;
}

QByteArray Reader::rest()
{
    return take(m_input.size() - m_at);
}

} // namespace Fuzz

// libFuzzer calls this once, before the first input, so the folders are redirected before a seed
// or a target can ask for them.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Blocks the size of a bank or a container (a few hundred kilobytes)
    // come from the heap and go back to it, rather than each being mapped
    // and unmapped again by the system for every input.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Whatever a reader asks of the standard folders (a phantom bank list's
    // folder, the preferences folder) lies in the scratch folder, never in
    // the user's own.
    const QByteArray scratch = Fuzz::scratchFolder().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", scratch + "config");
    qputenv("XDG_DATA_HOME", scratch + "data");
    qputenv("XDG_CACHE_HOME", scratch + "cache");

    const QByteArray folder = qgetenv("RODEV_FUZZ_WRITE_SEEDS");
    // Ends through exit, with 0 or 1 as the writer's result, so the scratch folder's exit handler
    // still runs and the script can see a failure.
    if (!folder.isEmpty())
        std::exit(Fuzz::writeSeeds(QString::fromLocal8Bit(folder)));
    return 0;
}
