// The phantom bank files and their bank lists, as the phantom windows read
// them. A bank file that is not a phantom bank of the store's kind changes
// nothing; otherwise exactly the slots whose messages are whole sound dumps
// get a new, valid record, and a bank that took any keeps the file's path as
// its own and counts as unchanged. A bank list gives the banks paths without
// line breaks, at most one a bank, and what the list holds then is written
// as one path a line, which reads back to the same paths.
//
// Input: one byte: bit 0 programs (0) or combos (1); bit 1 a bank file (0)
// or a bank list (1); bits 2-7 the bank the file is loaded into (modulo 100;
// bank 0 is the one shown). Then the file's bytes.

#include "FuzzSupport.h"

#include "core/Stores.h"
#include "files/WholeFiles.h"
#include "phantom/PhantomBanks.h"

#include <array>

namespace {

constexpr int Banks = 100;
constexpr int Slots = 128;

const QString BankPath = QStringLiteral("/phantom/bank.t4b");

template <typename Record>
void checkBankFile(PhantomStore<Record> &store, int bank, const QByteArray &file)
{
    store.ClearPhantomBank(bank);
    store.LogPhantomPath(QStringLiteral("/phantom/before"), bank);
    store.markChanged(bank);
    std::array<std::shared_ptr<Record>, Slots> before;
    for (int slot = 0; slot < Slots; ++slot)
        before[static_cast<size_t>(slot)] = store.record(bank, slot);

    const int loaded = store.Load_Phantom_Bank(file, bank, BankPath);

    int replaced = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        const auto now = store.record(bank, slot);
        if (now == before[static_cast<size_t>(slot)])
            continue;
        ++replaced;
        FUZZ_CHECK(store.valid(bank, slot));
    }
    FUZZ_CHECK(loaded >= -1 && loaded <= Slots);
    FUZZ_CHECK(replaced == qMax(loaded, 0));
    FUZZ_CHECK(store.bankPath(bank) == (loaded > 0 ? BankPath : QStringLiteral("/phantom/before")));
    FUZZ_CHECK(store.changed(bank) == (loaded <= 0));
}

// The paths the banks hold, without the empty ones: what a list keeps.
template <typename Record>
QStringList listedPaths(const PhantomStore<Record> &store)
{
    QStringList paths;
    for (int bank = 0; bank < Banks; ++bank) {
        if (!store.bankPath(bank).isEmpty())
            paths << store.bankPath(bank);
    }
    return paths;
}

template <typename Record>
void clearPaths(PhantomStore<Record> &store)
{
    for (int bank = 0; bank < Banks; ++bank)
        store.LogPhantomPath(QString(), bank);
}

template <typename Record>
void checkList(PhantomStore<Record> &store, const QByteArray &file)
{
    clearPaths(store);
    Fuzz::dialogs().clear();
    store.readListText(file);
    for (int bank = 0; bank < Banks; ++bank) {
        const QString path = store.bankPath(bank);
        FUZZ_CHECK(!path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r')));
    }
    FUZZ_CHECK(Fuzz::dialogs().messages.size() <= 1);

    // Written and read again: the same paths, without the empty ones.
    const QStringList paths = listedPaths(store);
    const QByteArray text = store.listText();
    FUZZ_CHECK(text.count(WholeFiles::lineEnd()) == paths.size());
    FUZZ_CHECK(text.isEmpty() || text.endsWith(WholeFiles::lineEnd()));
    clearPaths(store);
    store.readListText(text);
    FUZZ_CHECK(listedPaths(store) == paths);
    FUZZ_CHECK(store.listText() == text);
}

QByteArray chosen(int side, int list, int bank, const QByteArray &file)
{
    return QByteArray(1, static_cast<char>(side | list << 1 | bank << 2)) + file;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    // Banks as the phantom windows save them, filled from the synth's banks.
    auto &store = Phantom_Module_Prg::store();
    auto &comboStore = Phantom_Module_Cmb::store();
    store.initialize();
    comboStore.initialize();
    for (int slot = 0; slot < Slots; ++slot) {
        store.record(0, slot)->CopyFrom(*EVL_PROG[2][slot]);
        comboStore.record(0, slot)->CopyFrom(*TRT_COMB[0][slot]);
    }
    const QByteArray programs = QByteArray(1, '\0') + store.Save_Phantom_Bank(0);
    const QByteArray combos = QByteArray(1, '\0') + comboStore.Save_Phantom_Bank(0);
    store.LogPhantomPath(QStringLiteral("/home/user/Phantom/Bank One.t4b"), 0);
    store.LogPhantomPath(QStringLiteral("/home/user/Phantom/Ünïcödé bank.t4b"), 1);
    store.LogPhantomPath(QStringLiteral("C:\\Banks\\Bank 3.t4b"), 3);
    const QByteArray list = store.listText();
    return {
        chosen(0, 0, 0, programs),
        chosen(1, 0, 0, combos),
        chosen(0, 0, 5, programs.left(programs.size() / 2) + programs.left(programs.size() / 2)),
        chosen(0, 0, 0, combos),
        chosen(0, 1, 0, list),
        chosen(1, 1, 0, list + "\r\nD:/x.t4cb\rlast line without end"),
        chosen(0, 1, 0, QByteArray("a\n").repeated(101)),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started =
        (Fuzz::startState(), Phantom_Module_Prg::store().initialize(), Phantom_Module_Cmb::store().initialize(), true);
    FUZZ_CHECK(started);
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int choice = input.byte();
    const bool combos = choice & 1;
    const bool list = choice & 2;
    const int bank = (choice >> 2) % Banks;
    const QByteArray file = input.rest();
    if (combos) {
        auto &store = Phantom_Module_Cmb::store();
        list ? checkList(store, file) : checkBankFile(store, bank, file);
    } else {
        auto &store = Phantom_Module_Prg::store();
        list ? checkList(store, file) : checkBankFile(store, bank, file);
    }
    return 0;
}
