// The program and combo library readers, as file kinds 6 and 28 hand them a
// file: a library file, a bank file or a single-sound file goes into the
// library, always behind what it holds. Whatever the bytes, what the library
// held stays as it was; every sound added is a whole record whose category
// byte is the category that holds it; a file that adds nothing says why
// (unless the user cancelled the question); a library file adds its records
// in file order, each into the category its own byte names; and a file that
// would overfill a category adds nothing at all.
//
// The library holds one sound in category 0 and, in category 7, three fewer
// than a category can take, so that a file of four or more sounds of
// category 7 overfills it. The held sounds are made once; each input puts
// back the counts (entries at and above a count are never read).
//
// Input: one byte: bit 0 programs (0) or combos (1); bits 1-2 the answer to
// the question whether to sort a bank's sounds into their own categories
// (0 Cancel, 1 OK, 2 No, 3 OK); bits 3-7 the current category (modulo 24).
// Then the file's bytes.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/FileDialogs.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/SysexFiles.h"

#include <array>

namespace {

constexpr int Categories = Libraries::Categories;
constexpr int Crowded = 7;
constexpr int CrowdedHeld = Libraries::CategoryLimit - 3;

// What one library side needs here.
struct ProgramSide
{
    using Record = Rodev_program;
    static auto &store() { return PRG_Lib_Module::LIB_PRG; }
    static auto &sizes() { return PRG_Lib_Module::LIB_SIZE; }
    static int &current() { return PRG_Lib_Module::Cur_Cat; }
    static void read(const QByteArray &file) { PRG_Lib_Module::Load_LibraryPRG(file); }
    static bool add(const Record &record, int cat) { return PRG_Lib_Module::AddPresetToLibLg(record, cat); }
    static const char *open() { return "Rodev  Libr >"; }
    static const char *close() { return "< Rodev  Libr"; }
};

struct ComboSide
{
    using Record = Rodev_Combo;
    static auto &store() { return CMB_Lib_Module::LIB_CMB; }
    static auto &sizes() { return CMB_Lib_Module::LIC_SIZE; }
    static int &current() { return CMB_Lib_Module::Cur_CCat; }
    static void read(const QByteArray &file) { CMB_Lib_Module::Load_LibraryCMB(file); }
    static bool add(const Record &record, int cat) { return CMB_Lib_Module::AddPresetToLibLg(record, cat); }
    static const char *open() { return "RodevC Libr >"; }
    static const char *close() { return "< RodevC Libr"; }
};

template <typename Side>
struct Held
{
    std::array<int, Libraries::StoreCategories> sizes{};
    std::shared_ptr<typename Side::Record> first;
    std::shared_ptr<typename Side::Record> lastCrowded;
};

template <typename Side>
const Held<Side> &held()
{
    static const Held<Side> made = [] {
        typename Side::Record record;
        record.INITIALIZE();
        Side::add(record, 0);
        for (int i = 0; i < CrowdedHeld; ++i)
            Side::add(record, Crowded);
        Held<Side> h;
        h.sizes = Side::sizes();
        h.first = Side::store()[0][0];
        h.lastCrowded = Side::store()[Crowded][CrowdedHeld - 1];
        return h;
    }();
    return made;
}

template <typename Side>
void check(const QByteArray &file, int answer)
{
    using Record = typename Side::Record;
    const Held<Side> &h = held<Side>();
    Side::sizes() = h.sizes;
    Fuzz::Dialogs &dialogs = Fuzz::dialogs();
    dialogs.clear();

    Side::read(file);

    // What was held is still there, and only whole records were added.
    FUZZ_CHECK(Side::store()[0][0] == h.first && Side::store()[Crowded][CrowdedHeld - 1] == h.lastCrowded);
    FUZZ_CHECK(h.first->Data.size() == Record::Size && h.lastCrowded->Data.size() == Record::Size);
    std::array<QList<QByteArray>, Categories> added;
    int addedCount = 0;
    for (int cat = 0; cat < Libraries::StoreCategories; ++cat) {
        const int before = h.sizes[static_cast<size_t>(cat)];
        const int now = Side::sizes()[static_cast<size_t>(cat)];
        FUZZ_CHECK(now >= before && now <= Libraries::CategoryLimit);
        FUZZ_CHECK(cat < Categories || now == 0);
        for (int i = before; i < now; ++i) {
            const auto &record = Side::store()[static_cast<size_t>(cat)][static_cast<size_t>(i)];
            FUZZ_CHECK(record && record->Data.size() == Record::Size && record->Cat() == cat);
            added[static_cast<size_t>(cat)].append(record->Data);
            ++addedCount;
        }
    }
    if (addedCount == 0)
        FUZZ_CHECK(dialogs.messages.size() == 1 || (answer == FileAnswer::Cancel && dialogs.messages.isEmpty()));

    // A whole library file: its records in file order, each in the category
    // its own byte names, or nothing when they would not all fit.
    QList<QByteArray> records;
    if (Libraries::libraryRecords(file, Side::open(), Side::close(), Record::Size, records)
            == Libraries::LibraryLayout::Whole
        && !records.isEmpty()) {
        std::array<QList<QByteArray>, Categories> expected;
        for (const QByteArray &data : records) {
            const int cat = Libraries::fileCategory(static_cast<unsigned char>(data.at(Record::CategoryOffset)));
            QByteArray filed = data;
            filed[Record::CategoryOffset] = static_cast<char>(cat);
            expected[static_cast<size_t>(cat)].append(filed);
        }
        const bool fits = h.sizes[Crowded] + expected[Crowded].size() <= Libraries::CategoryLimit;
        FUZZ_CHECK(fits ? added == expected : addedCount == 0);
        FUZZ_CHECK(fits ? dialogs.messages.isEmpty() : dialogs.messages.size() == 1);
    }
}

QByteArray chosen(int side, int answer, int current, const QByteArray &file)
{
    return QByteArray(1, static_cast<char>(side | answer << 1 | current << 3)) + file;
}

QByteArray withZero(const QByteArray &data)
{
    return QByteArray(1, '\0') + data;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    PRG_Lib_Module::initialize();
    CMB_Lib_Module::initialize();
    for (int slot = 0; slot < 6; ++slot) {
        PRG_Lib_Module::AddPresetToLibLg(*EVL_PROG[1][slot], slot * 5 % 24);
        CMB_Lib_Module::AddPresetToLibLg(*TRT_COMB[0][slot], slot * 7 % 24);
    }
    const QByteArray programs = withZero(PRG_Lib_Module::Save_Library());
    const QByteArray combos = withZero(CMB_Lib_Module::Save_Library());

    // Four programs of category 7, one of them named like the closing marker.
    Rodev_program crowding = *EVL_PROG[0][3];
    crowding.SetCat(Crowded);
    QByteArray four = "Rodev  Libr >" + crowding.Data.repeated(3);
    crowding.SetName("< Rodev  Libr");
    four += crowding.Data + "< Rodev  Libr";

    return {
        chosen(0, 0, 3, programs),
        chosen(1, 0, 0, combos),
        chosen(0, 0, 0, withZero(four)),
        chosen(0, 1, 2, withZero(ZAD_FileL_Module::Save_Program_Bank(2))),
        chosen(0, 2, 9, withZero(ZAD_FileL_Module::Save_Program_Bank(0))),
        chosen(1, 1, 0, withZero(ZAD_FileL_Module::Save_Combo_Bank(0))),
        chosen(0, 0, 0, withZero(ZZZZZ::Format_Rodev_Program_Edit(*EVL_PROG[3][100]))),
        chosen(1, 0, 0, withZero(ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][64], 0, 64))),
        chosen(0, 0, 0, programs.left(200)),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Fuzz::startState(), PRG_Lib_Module::initialize(), CMB_Lib_Module::initialize(),
                                 held<ProgramSide>(), held<ComboSide>(), true);
    FUZZ_CHECK(started);
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int choice = input.byte();
    const int answers[] = {FileAnswer::Cancel, FileAnswer::OK, FileAnswer::No, FileAnswer::OK};
    const int answer = answers[(choice >> 1) & 3];
    Fuzz::dialogs().answer = answer;
    const QByteArray file = input.rest();
    if (choice & 1) {
        ComboSide::current() = (choice >> 3) % Categories;
        check<ComboSide>(file, answer);
    } else {
        ProgramSide::current() = (choice >> 3) % Categories;
        check<ProgramSide>(file, answer);
    }
    return 0;
}
