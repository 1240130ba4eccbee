/*
 * Keeps copies of programs and combos in two growing lists. Programs and Combos name the globals
 * and types of each side, and the templates add, valid and clear do the work for both. An add
 * stores a copy, raises the count, marks the file state, then tells the list window and beeps.
 * Look-ups go through valid, which goes by the count as well as the list's length. install must
 * run before the sound places and the command router can reach the store.
 */
#include "QSnapShots.h"

#include "core/SoundPlaces.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"

namespace QSnapShots {

std::vector<ProgramRef> SnapPrg;
int SnapPrgCount = 0;
std::vector<ComboRef> SnapCmb;
int SnapCmbCount = 0;
int Win_Open_SNP = 0;
int Win_Open_SNC = 0;

namespace {

struct Programs
{
    using Record = Rodev_program;
    using Ref = ProgramRef;
    using Rows = ProgramSnapshotRows;
    static auto &list() { return SnapPrg; }
    static int &count() { return SnapPrgCount; }
    static ListFileState &fileState() { return programFileState(); }
};

struct Combos
{
    using Record = Rodev_Combo;
    using Ref = ComboRef;
    using Rows = ComboSnapshotRows;
    static auto &list() { return SnapCmb; }
    static int &count() { return SnapCmbCount; }
    static ListFileState &fileState() { return comboFileState(); }
};

template <typename Side>
void add(const typename Side::Record &sound)
{
    auto &list = Side::list();
    int &count = Side::count();
    // The list holds exactly the snapshots: a cleared list is cut back here.
    list.resize(static_cast<size_t>(count) + 1);
    auto record = std::make_shared<typename Side::Record>();
    record->CopyFrom(sound);
    list[static_cast<size_t>(count)] = std::move(record);
    const int index = count;
    // Raised before the notices, so the window can already fetch the new snapshot; valid refuses
    // an index at or above the count.
    ++count;
    Side::fileState().changed();
    Views::notify<typename Side::Rows>([&](typename Side::Rows &rows) { rows.snapshotAdded(index); });
    Views::notify<SnapshotBeep>([](SnapshotBeep &signal) { signal.beep(); });
}

template <typename Side>
typename Side::Ref valid(int index)
{
    // The count and the list are separate globals, so both bounds are checked. After initialize,
    // index 0 fails on the count of 0 though the list has two entries.
    if (index < 0 || index >= Side::count() || index >= static_cast<int>(Side::list().size()))
        return nullptr;
    const typename Side::Ref &record = Side::list()[static_cast<size_t>(index)];
    return record && record->OK() ? record : nullptr;
}

template <typename Side>
void clear()
{
    // The records stay in the list, out of reach of valid, until the next add cuts it.
    Side::count() = 0;
    Side::fileState().startedAnew();
    Views::notify<typename Side::Rows>([](typename Side::Rows &rows) { rows.snapshotsCleared(); });
}

// The places "SNP" and "SNC": bank 0, slot = snapshot index.
struct ProgramPlaces : SoundPlaceOwner
{
    ProgramRef program(int bank, int slot) override { return bank == 0 ? QSnapShots::program(slot) : nullptr; }
    // The name is not used here: this only marks the list changed and has the row shown anew.
    void renamed(int, int slot, const QString &) override
    {
        programFileState().changed();
        Views::notify<ProgramSnapshotRows>([&](ProgramSnapshotRows &rows) { rows.snapshotShown(slot); });
    }
};

struct ComboPlaces : SoundPlaceOwner
{
    ComboRef combo(int bank, int slot) override { return bank == 0 ? QSnapShots::combo(slot) : nullptr; }
    void renamed(int, int slot, const QString &) override
    {
        comboFileState().changed();
        Views::notify<ComboSnapshotRows>([&](ComboSnapshotRows &rows) { rows.snapshotShown(slot); });
    }
};

// What the command router's code 800 reaches.
struct RouterStore : SnapshotStore
{
    // The QSnapShots:: prefix is needed: without it the call would find this method itself and
    // never end.
    void AddSnapShotPRG(const Rodev_program &program) override { QSnapShots::AddSnapShotPRG(program); }
    void AddSnapShotCMB(const Rodev_Combo &combo) override { QSnapShots::AddSnapShotCMB(combo); }
};

} // namespace

ListFileState &programFileState()
{
    static ListFileState state;
    return state;
}

ListFileState &comboFileState()
{
    static ListFileState state;
    return state;
}

void initialize()
{
    programFileState() = ListFileState();
    comboFileState() = ListFileState();
    SnapPrg.assign(2, nullptr);
    SnapCmb.assign(2, nullptr);
    SnapPrgCount = 0;
    SnapCmbCount = 0;
    Win_Open_SNP = 0;
    Win_Open_SNC = 0;
}

void AddSnapShotPRG(const Rodev_program &program)
{
    add<Programs>(program);
}

void AddSnapShotCMB(const Rodev_Combo &combo)
{
    add<Combos>(combo);
}

ProgramRef program(int index)
{
    return valid<Programs>(index);
}

ComboRef combo(int index)
{
    return valid<Combos>(index);
}

void clearPrograms()
{
    clear<Programs>();
}

void clearCombos()
{
    clear<Combos>();
}

void install()
{
    // The statics are built on the first call only. The owners come before their registrations, so
    // at exit, in reverse order, they are destroyed after them.
    static ProgramPlaces programPlaces;
    static ComboPlaces comboPlaces;
    static const SoundPlaces::Registration programRegistration{QStringLiteral("SNP"), &programPlaces};
    static const SoundPlaces::Registration comboRegistration{QStringLiteral("SNC"), &comboPlaces};
    static RouterStore routerStore;
    static Views::Registration<SnapshotStore> storeRegistration;
    if (!Views::registered<SnapshotStore>())
        storeRegistration.reset(&routerStore);
}

} // namespace QSnapShots
