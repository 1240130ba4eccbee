// Whatever bytes the banks hold, the autosave file written at quit
// (Rodev4.dat) loads back at the next start byte for byte, every bank from
// the file and none from the factory banks, and written again it gives the
// same file; the same container saved as an all-data file (.tt4) loads back
// as whole through "Load All Rodev Data". A name or a record that holds the text of a marker, or bytes
// 00 and FF, must not spoil any bank. The file stays in memory: it is what
// the writer hands to the disk (one zero byte, then the container) and what
// start-up hands from the disk to the reader.
//
// Input: one mode byte and a three-byte offset into the 336,000 record bytes
// of the four program banks and the combo bank (in the container's order),
// then the bytes to put there. With bit 0 of the mode set they are repeated
// over all the banks from that offset on; otherwise they stand there once.
// Bit 1 of the mode reads the file as an all-data file instead.
// The banks start as the factory banks.

#include "FuzzSupport.h"

#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "files/DataContainer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype ProgramBytes = 4 * 128 * 400;
constexpr qsizetype AllRecordBytes = ProgramBytes + 128 * 1024;

qsizetype slotStart(int slot)
{
    return slot < Fuzz::FirstComboSlot ? slot * 400 : ProgramBytes + (slot - Fuzz::FirstComboSlot) * 1024;
}

qsizetype slotSize(int slot)
{
    return slot < Fuzz::FirstComboSlot ? 400 : 1024;
}

// The slot that holds record byte `at` of all records back to back.
int slotOf(qsizetype at)
{
    return at < ProgramBytes ? static_cast<int>(at / 400)
                             : Fuzz::FirstComboSlot + static_cast<int>((at - ProgramBytes) / 1024);
}

struct Slots
{
    int first = 0;
    int end = 0; // one past the last
};

// Puts the bytes into the records from the offset on (counted over all
// records back to back), once or repeated to the end; the slots written.
Slots writeIntoRecords(qsizetype offset, const QByteArray &bytes, bool repeated)
{
    if (bytes.isEmpty())
        return {};
    // Repeated, the bytes go in as a run of whole copies long enough that
    // a record takes a few pieces, however short the bytes are.
    const QByteArray run = repeated ? bytes.repeated(qMax<qsizetype>(1, 2048 / bytes.size())) : bytes;
    const qsizetype end = repeated ? AllRecordBytes : qMin(AllRecordBytes, offset + bytes.size());
    const Slots written{slotOf(offset), slotOf(end - 1) + 1};
    for (int slot = written.first; slot < written.end; ++slot) {
        const qsizetype start = slotStart(slot);
        char *to = Fuzz::recordBytes(slot).data();
        for (qsizetype at = qMax(offset, start); at < qMin(end, start + slotSize(slot));) {
            const qsizetype from = (at - offset) % run.size();
            const qsizetype part = std::min({start + slotSize(slot) - at, end - at, run.size() - from});
            std::memcpy(to + (at - start), run.constData() + from, static_cast<size_t>(part));
            at += part;
        }
    }
    return written;
}

QByteArray input(int mode, qsizetype offset, const QByteArray &bytes)
{
    return QByteArray(1, static_cast<char>(mode)) + static_cast<char>(offset & 0xFF)
        + static_cast<char>((offset >> 8) & 0xFF) + static_cast<char>((offset >> 16) & 0xFF) + bytes;
}

// Where slot s of program bank b (or of the combo bank, b = 4) starts.
qsizetype slotAt(int b, int s)
{
    return b < 4 ? (b * 128 + s) * 400 : ProgramBytes + s * 1024;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    constexpr int nameOffset = 184;
    QList<QByteArray> all;
    const QList<QByteArray> markers{"Rodev  Data >", "< Rodev  Data", "T4 PrgBnk 0>", "<T4 PrgBnk 0",
                                    "T4 PrgBnk 1>", "<T4 PrgBnk 1", "<T4 PrgBnk 3", "T4 CmbBnk 0>",
                                    "<T4 CmbBnk 0"};
    for (const QByteArray &marker : markers) {
        all << input(0, slotAt(0, 0) + nameOffset, marker) << input(0, slotAt(1, 127) + nameOffset, marker)
            << input(0, slotAt(4, 3) + nameOffset, marker);
    }
    all << input(0, slotAt(2, 0), "< Rodev  Data")                   // at the start of a record's data
        << input(0, AllRecordBytes - 13, "< Rodev  Data")           // at the very end of the last record
        << input(1, 0, "T4 PrgBnk 2><T4 PrgBnk 2< Rodev  Data")     // all over every bank
        << input(1, 7, QByteArray(1, '\0'))
        << input(1, 0, QByteArray("\xF0\xF7\xFF\x80", 4))
        << input(2, slotAt(4, 127) + nameOffset, "< Rodev  Data") << input(3, 0, "T4 CmbBnk 0>");
    return all;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The banks start as the factory banks. After an input every slot holds
    // what was written (or the run has stopped), so only the slots that the
    // last input wrote into need the factory record again.
    static const Fuzz::BankRecords &factory = Fuzz::factoryRecords();
    static const bool filled = (Fuzz::putRecords(factory), true);
    static Fuzz::BankRecords before = factory;
    FUZZ_CHECK(filled);
    static Slots last;
    for (int slot = last.first; slot < last.end; ++slot) {
        Fuzz::putRecord(slot, factory[static_cast<size_t>(slot)]);
        before[static_cast<size_t>(slot)] = factory[static_cast<size_t>(slot)];
    }

    Fuzz::Reader reader(Fuzz::bytes(data, size));
    const int mode = reader.byte();
    const qsizetype offset = (reader.byte() | reader.byte() << 8 | reader.byte() << 16) % AllRecordBytes;
    last = writeIntoRecords(offset, reader.rest(), mode & 1);
    for (int slot = last.first; slot < last.end; ++slot)
        before[static_cast<size_t>(slot)] = Fuzz::slotBytes(slot);

    // Quit: the container that the autosave writes after its zero byte.
    const QByteArray container = ZAD_FileL_Module::Save_Rodev_All();
    FUZZ_CHECK(container.size() == ZAD_FileL_Module::ContainerLength);

    // Start again from it (the reader finds the container by its start
    // marker, after the zero byte or without it), or load it as a saved
    // all-data file; then quit again.
    if (mode & 2) {
        // A file loaded before marked its slots; with nothing marked the
        // load replaces the banks without asking.
        SlotMarks::initialize();
        Fuzz::dialogs().clear();
        FUZZ_CHECK(ZAD_FileL_Module::Load_Rodev_All(container));
        FUZZ_CHECK(Fuzz::dialogs().messages.isEmpty());
    } else {
        FUZZ_CHECK(ZAD_FileL_Module::PreLoad_App(container, false).isEmpty());
    }
    FUZZ_CHECK(Fuzz::recordsAre(before));
    FUZZ_CHECK(ZAD_FileL_Module::Save_Rodev_All() == container);
    return 0;
}
