// Whatever bytes the banks hold, the autosave file written at quit
// (Rodev4.dat) loads back at the next start byte for byte, every bank from
// the file and none from the factory banks. A name or a record that holds
// the text of a marker must not spoil any bank.
//
// Input: one mode byte and a three-byte offset into the 336,000 record bytes
// of the four program banks and the combo bank (in the container's order),
// then the bytes to put there. With bit 0 of the mode set they are repeated
// over all the banks from that offset on; otherwise they stand there once.
// The banks start as the factory banks.

#include "FuzzSupport.h"

#include "core/Stores.h"
#include "files/DataContainer.h"

namespace {

constexpr qsizetype ProgramBytes = 4 * 128 * 400;
constexpr qsizetype AllRecordBytes = ProgramBytes + 128 * 1024;

// Every record's bytes, in the container's order.
QList<QByteArray> allRecords()
{
    QList<QByteArray> all;
    all.reserve(5 * 128);
    for (const auto &bank : Declaration_Module::EVL_PROG)
        for (const auto &slot : bank)
            all.append(slot->Data);
    for (const auto &slot : Declaration_Module::TRT_COMB[0])
        all.append(slot->Data);
    return all;
}

// Puts the bytes into the records from the offset on (counted over all
// records back to back), once or repeated to the end.
void writeIntoRecords(qsizetype offset, const QByteArray &bytes, bool repeated)
{
    if (bytes.isEmpty())
        return;
    qsizetype recordStart = 0;
    qsizetype written = 0;
    const qsizetype wanted = repeated ? AllRecordBytes - offset : bytes.size();
    const char *from = bytes.constData();
    auto fill = [&](QByteArray &record) {
        const qsizetype recordEnd = recordStart + record.size();
        if (recordEnd > offset && written < wanted) {
            char *to = record.data();
            for (qsizetype at = qMax(offset, recordStart); at < recordEnd && written < wanted; ++at, ++written)
                to[at - recordStart] = from[written % bytes.size()];
        }
        recordStart = recordEnd;
    };
    for (auto &bank : Declaration_Module::EVL_PROG)
        for (auto &slot : bank)
            fill(slot->Data);
    for (auto &slot : Declaration_Module::TRT_COMB[0])
        fill(slot->Data);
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
        << input(1, 0, QByteArray("\xF0\xF7\xFF\x80", 4));
    return all;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Fuzz::startState(), Declarations::setAppPrefPath(Fuzz::scratchFolder()));
    FUZZ_CHECK(started);
    Fuzz::Reader reader(Fuzz::bytes(data, size));
    const int mode = reader.byte();
    const qsizetype offset = (reader.byte() | reader.byte() << 8 | reader.byte() << 16) % AllRecordBytes;
    const QByteArray bytes = reader.rest();

    Declaration_Module::initialize();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false); // the factory banks
    writeIntoRecords(offset, bytes, mode & 1);
    const QList<QByteArray> before = allRecords();

    // Quit, then start again.
    FUZZ_CHECK(ZAD_FileL_Module::PreSave_App());
    const QByteArray file = Fuzz::readFile(ZAD_FileL_Module::autosavePath());
    FUZZ_CHECK(file.size() == 1 + ZAD_FileL_Module::ContainerLength);
    Declaration_Module::initialize();
    const QStringList fromFactory = ZAD_FileL_Module::PreLoad_App(file, false);
    FUZZ_CHECK(fromFactory.isEmpty());
    FUZZ_CHECK(allRecords() == before);
    return 0;
}
