#pragma once

// What every fuzz target shares. A target is one source file that defines
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
//   QList<QByteArray> Fuzz::seeds();
//
// and is registered in fuzz/CMakeLists.txt with rodev_add_fuzz_target(). Each
// input resets only what the reader can touch, through the module's own
// initialiser (the one start-up uses) or by putting back what was built once
// (the factory records, the edit buffers' initial sounds), then hands the
// bytes to the reader directly, in memory and with no window, and checks what
// must hold afterwards with FUZZ_CHECK. What every input shares is built once.
//
// Started with RODEV_FUZZ_WRITE_SEEDS=<folder> in the environment, a target
// writes its seeds into that folder and ends; scripts/run-fuzz does so before
// each run. Seeds come from the program's own writers.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace Fuzz {

// Defined by each target: the inputs its corpus starts from.
QList<QByteArray> seeds();

// Ends the run as a crash, naming the property that failed, so that the
// fuzzer keeps the input that broke it.
[[noreturn]] void fail(const char *condition, const char *file, int line);

// The input as a byte array without a copy. Like the input itself it has no
// terminating zero: a reader that reads past the end is caught.
QByteArray bytes(const uint8_t *data, size_t size);

// A folder of this process's own (on a memory file system where there is
// one), removed when the process ends. The standard folders (configuration,
// data, cache) lie inside it, so that nothing a reader asks of them reaches
// the user's own. The readers take bytes: no input goes through the disk.
QString scratchFolder();

// The stores, the settings and the MIDI layer's state as start-up leaves them
// before it reads any file: every module's initialiser, the edit buffers made
// anew, the catalogue loaded, the sysex header built. No bank slot holds a
// record, and the preferences folder is not set.
void startState();

// What received MIDI can change, as startState leaves it: the banks, the
// edit buffers, the program, MIDI, note and global parameter state and the
// sysex header. The settings, preferences, catalogue, category names and the
// other stores are only read on that road and are left as they are: much
// cheaper than startState, which must have run once before.
void resetReceivingState();

// startState, then every bank slot filled from the factory banks, as a first
// start leaves them: the records the seeds are made from.
void loadFactoryBanks();

// How many slots of the four program banks and the combo bank hold a record.
int filledSlots();

// Every bank slot, counted in the container's order: slot s of program
// bank b (A-D) is b * 128 + s, slot s of the combo bank 512 + s.
constexpr int AllSlots = 5 * 128;
constexpr int FirstComboSlot = 4 * 128;
using BankRecords = std::array<QByteArray, AllSlots>;

// The bytes of a slot's record, empty for a slot without one.
QByteArray slotBytes(int slot);
// The slot holds a record with these bytes. It keeps its record object when
// nothing else holds it, and the bytes are shared until written to: putting
// back a whole set of banks costs little more than one step a slot.
void putRecord(int slot, const QByteArray &bytes);
// The bytes of a slot's record, to write into: the record's own copy.
QByteArray &recordBytes(int slot);

// The factory banks' records, as a first start loads them; read once. The
// first call leaves the start state: make it before the input's state is set.
const BankRecords &factoryRecords();
void putRecords(const BankRecords &records);
void takeRecords(BankRecords &into);
// True when every slot holds a record with exactly these bytes.
bool recordsAre(const BankRecords &records);

// Every bank slot without a record, as start-up leaves them before it loads.
void clearBanks();
// The slots of one bank without a record: program bank 0-3, or 4 for the
// combo bank.
void clearBank(int bank);

// The four part edit buffers and the combo edit buffer hold the initial
// program and combo again, as start-up leaves them (each buffer keeps its
// record object when nothing else holds it). Call startState() once first.
void resetEditBuffers();

// Lays bytes into records that stand back to back, from `offset` on (counted
// over all of them): once, or repeated to the end of the last record. Only
// the records written into are detached from bytes they share.
void layInto(QList<QByteArray> &records, qsizetype offset, const QByteArray &bytes, bool repeated);

// The file dialogs of loading and saving, answering as the input says and
// keeping every message shown; registered on first use, for the whole run.
struct Dialogs
{
    QStringList messages;
    // What a three-way question gets (FileAnswer), and a yes/no question.
    int answer = 0;
    bool ok = false;
    void clear() { messages.clear(); }
};
Dialogs &dialogs();

// The synth's global dump as it sends it: F0 01 26 0F, 25 values of two
// nibbles (low first), F7; value k is `value(k)`.
QByteArray globalDump(int (*value)(int k));

// Takes an input apart from the front: state bytes, then blocks.
class Reader
{
public:
    explicit Reader(const QByteArray &input)
        : m_input(input)
    {
    }
    bool atEnd() const { return m_at >= m_input.size(); }
    // The next byte, or 0 past the end.
    int byte();
    // The next 16-bit number, low byte first (0 past the end).
    int word();
    // Up to `count` bytes (fewer at the end).
    QByteArray take(qsizetype count);
    QByteArray rest();

private:
    const QByteArray m_input;
    qsizetype m_at = 0;
};

} // namespace Fuzz

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : Fuzz::fail(#condition, __FILE__, __LINE__))
