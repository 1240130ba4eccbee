// The all-data container (a .tt4 file, or Rodev4.dat at start). Whatever the
// bytes, "Load All Rodev Data" takes only banks that stand whole in the file
// (start marker, every record, end marker, back to back), leaves the others
// as they were, says which it could not read, and reports nothing loaded only
// when nothing was. The start-up load takes the very same banks from the file
// and every other bank from the factory banks, so that no slot is ever left
// without a record of its length.
//
// Input: a mode byte. Mode 0: the file's bytes follow. Mode 1: the file is
// built from pieces, so that whole bank records (tens of kilobytes) are a
// few input bytes away. Each piece starts with a byte t:
//   t & 3 == 0  a marker text: (t >> 2) % 12 picks the container's start or
//               end marker or a bank's start or end marker;
//   t & 3 == 1  record bytes: a 16-bit count c follows; 8 c + (t >> 2) % 8
//               bytes of the factory banks' records;
//   t & 3 == 2  raw bytes: a length byte and that many bytes follow;
//   t & 3 == 3  a whole bank record as the program writes it, of the factory
//               banks: (t >> 2) % 5 picks program bank A-D or the combo bank.

#include "FuzzSupport.h"

#include "core/FactoryBanks.h"
#include "core/Stores.h"
#include "files/DataContainer.h"

#include <array>

namespace {

constexpr int Banks = 5; // program banks A-D, then the combo bank
constexpr int Slots = Declaration_Module::BankSlots;
// Two whole containers: the walk's resynchronising after damaged sections,
// sections twice and in any order all fit. The readers' time grows with the
// file's length (the search for a section's start after a damaged one).
constexpr qsizetype LargestFile = 2 * (ZAD_FileL_Module::ContainerLength + 1);

const char *const bankNames[Banks] = {"Program Bank A", "Program Bank B", "Program Bank C", "Program Bank D",
                                      "Combo Bank"};

QByteArray startMarker(int k)
{
    return k < 4 ? "T4 PrgBnk " + QByteArray::number(k) + ">" : QByteArray("T4 CmbBnk 0>");
}

QByteArray endMarker(int k)
{
    return k < 4 ? "<T4 PrgBnk " + QByteArray::number(k) : QByteArray("<T4 CmbBnk 0");
}

qsizetype recordSize(int k)
{
    return k < 4 ? Rodev_program::Size : Rodev_Combo::Size;
}

// The twelve marker texts of the container.
const QList<QByteArray> &markers()
{
    static const QList<QByteArray> all = [] {
        QList<QByteArray> list{"Rodev  Data >", "< Rodev  Data"};
        for (int k = 0; k < Banks; ++k)
            list << startMarker(k) << endMarker(k);
        return list;
    }();
    return all;
}

// The bank records the writer makes of the factory banks, and the factory
// banks' record bytes back to back.
struct Known
{
    std::array<QByteArray, Banks> written;
    QByteArray recordBytes;
};

const Known &known()
{
    static const Known k = [] {
        Known made;
        const Fuzz::BankRecords &factory = Fuzz::factoryRecords();
        Fuzz::putRecords(factory);
        for (int b = 0; b < Banks; ++b)
            made.written[static_cast<size_t>(b)] =
                b < 4 ? ZAD_FileL_Module::Set_Program_Bank(b) : ZAD_FileL_Module::Set_Combo_Bank(0);
        for (const QByteArray &record : factory)
            made.recordBytes += record;
        Fuzz::clearBanks();
        return made;
    }();
    return k;
}

// Builds the file into `file`, whose room is kept from one input to the next.
void buildFile(Fuzz::Reader &reader, QByteArray &file)
{
    file.resize(0);
    while (!reader.atEnd() && file.size() < LargestFile) {
        const int t = reader.byte();
        switch (t & 3) {
        case 0:
            file += markers().at((t >> 2) % markers().size());
            break;
        case 1: {
            const qsizetype count = qsizetype(reader.word()) * 8 + (t >> 2) % 8;
            const QByteArray &bytes = known().recordBytes;
            for (qsizetype left = count; left > 0;) {
                const qsizetype part = qMin(left, bytes.size());
                file += QByteArrayView(bytes).first(part);
                left -= part;
            }
            break;
        }
        case 2:
            file += reader.take(reader.byte());
            break;
        default:
            file += known().written[static_cast<size_t>((t >> 2) % Banks)];
            break;
        }
    }
}

int firstSlot(int k)
{
    return k * Slots;
}

// How many slots of bank k hold a record.
int filledSlotsOf(int k)
{
    int filled = 0;
    for (int s = 0; s < Slots; ++s)
        filled += Fuzz::slotBytes(firstSlot(k) + s).isNull() ? 0 : 1;
    return filled;
}

// True when the slots of bank k hold exactly the records at `data` in the file.
bool slotsHold(int k, QByteArrayView file, qsizetype data)
{
    for (int s = 0; s < Slots; ++s) {
        const QByteArray record = Fuzz::slotBytes(firstSlot(k) + s);
        if (record.size() != recordSize(k) || QByteArrayView(record) != file.sliced(data + s * recordSize(k), recordSize(k)))
            return false;
    }
    return true;
}

// Where the records of bank k start in the file, when the bank stands whole
// there (start marker, records, end marker) holding exactly what its slots
// hold; -1 otherwise.
qsizetype wholeBankAt(QByteArrayView file, int k)
{
    const QByteArray start = startMarker(k);
    const QByteArray end = endMarker(k);
    const qsizetype length = Slots * recordSize(k);
    for (qsizetype at = file.indexOf(start); at >= 0; at = file.indexOf(start, at + 1)) {
        const qsizetype data = at + start.size();
        if (data + length + end.size() <= file.size() && file.sliced(data + length, end.size()) == QByteArrayView(end)
            && slotsHold(k, file, data))
            return data;
    }
    return -1;
}

bool factoryIn(int k)
{
    const Fuzz::BankRecords &factory = Fuzz::factoryRecords();
    for (int s = 0; s < Slots; ++s) {
        if (Fuzz::slotBytes(firstSlot(k) + s) != factory[static_cast<size_t>(firstSlot(k) + s)])
            return false;
    }
    return true;
}

QByteArray pieces(std::initializer_list<QByteArray> parts)
{
    QByteArray all(1, '\1');
    for (const QByteArray &part : parts)
        all += part;
    return all;
}

QByteArray marker(int m)
{
    return QByteArray(1, static_cast<char>(m << 2));
}

QByteArray section(int k)
{
    return QByteArray(1, static_cast<char>(k << 2 | 3));
}

QByteArray records(qsizetype count)
{
    return QByteArray(1, static_cast<char>((count % 8) << 2 | 1)) + static_cast<char>((count / 8) & 0xFF)
        + static_cast<char>((count / 8) >> 8);
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    // The writer's own container, whole.
    Fuzz::loadFactoryBanks();
    const QByteArray written = QByteArray(1, '\0') + ZAD_FileL_Module::Save_Rodev_All();
    const QByteArray whole = pieces({marker(0), section(0), section(1), section(2), section(3), section(4), marker(1)});
    return {
        whole,
        pieces({marker(0), section(0), section(1), records(20000)}),                 // cut short inside bank C
        pieces({marker(0), section(0), marker(4), records(51199), marker(5), section(2), section(3), section(4),
                marker(1)}),                                                      // bank B one byte short
        pieces({marker(0), marker(2), records(184), marker(5), records(51200 - 196), marker(3), section(1),
                section(2), section(3), section(4), marker(1)}),                    // a name reads "<T4 PrgBnk 1"
        pieces({marker(0), section(4), section(2), marker(1)}),                        // another order
        QByteArray(1, '\0') + written.left(96),                                   // the writer's first bytes
        QByteArray(1, '\0') + written.left(14) + written.right(13),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Known &once = known(); // before anything of the input
    Q_UNUSED(once);
    Fuzz::Reader reader(Fuzz::bytes(data, size));
    const bool built = reader.byte() & 1;
    static QByteArray room;
    if (built) {
        room.reserve(LargestFile + 600000); // the largest piece beyond it
        buildFile(reader, room);
    }
    const QByteArray file = built ? room : reader.rest();
    Fuzz::Dialogs &log = Fuzz::dialogs();
    log.clear();

    // "Load All Rodev Data" on empty banks: a bank is taken whole or not at all.
    Fuzz::clearBanks();
    const bool loaded = ZAD_FileL_Module::Load_Rodev_All(file);
    std::array<qsizetype, Banks> at{};
    int readCount = 0;
    for (int k = 0; k < Banks; ++k) {
        const int filled = filledSlotsOf(k);
        FUZZ_CHECK(filled == 0 || filled == Slots);
        at[static_cast<size_t>(k)] = filled == 0 ? -1 : wholeBankAt(file, k);
        if (filled == 0)
            continue;
        ++readCount;
        FUZZ_CHECK(at[static_cast<size_t>(k)] >= 0);
    }
    FUZZ_CHECK(loaded == (readCount > 0));
    FUZZ_CHECK(log.messages.size() == (readCount == Banks ? 0 : 1));
    if (readCount > 0 && readCount < Banks) {
        for (int k = 0; k < Banks; ++k)
            FUZZ_CHECK(log.messages[0].contains(QLatin1String(bankNames[k])) == (at[static_cast<size_t>(k)] < 0));
    }

    // The start-up load takes the same banks and the factory banks for the rest.
    const QStringList fromFactory = ZAD_FileL_Module::PreLoad_App(file, false);
    FUZZ_CHECK(fromFactory.size() == Banks - readCount);
    for (int k = 0; k < Banks; ++k) {
        const qsizetype from = at[static_cast<size_t>(k)];
        FUZZ_CHECK(fromFactory.contains(QLatin1String(bankNames[k])) == (from < 0));
        FUZZ_CHECK(from < 0 ? factoryIn(k) : slotsHold(k, file, from));
    }
    return 0;
}
