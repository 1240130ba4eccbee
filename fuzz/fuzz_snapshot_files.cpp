// The snapshot files, as file kinds 31 and 33 hand them to their readers. A
// file is checked whole before the list changes: a refused file leaves both
// snapshot lists exactly as they were; an accepted one appends whole records
// behind the snapshots already there, and the list saved again reads back to
// the same records.
//
// Input: the file's bytes.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/SnapshotFiles.h"

namespace {

Rodev_program heldProgram()
{
    Rodev_program program;
    program.SetData(QByteArray(Rodev_program::Size, '\x11'));
    return program;
}

Rodev_Combo heldCombo()
{
    Rodev_Combo combo;
    combo.SetData(QByteArray(Rodev_Combo::Size, '\x22'));
    return combo;
}

template <typename Ref>
QList<QByteArray> records(const std::vector<Ref> &list, int count)
{
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << list[static_cast<size_t>(i)]->Data;
    return out;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    Rodev_program program;
    program.SetData(QByteArray(Rodev_program::Size, '\x41'));
    Rodev_Combo combo;
    combo.SetData(QByteArray(Rodev_Combo::Size, '\x42'));
    return {
        QByteArray(1, '\0') + "Rodev  Libr >" + program.Data + program.Data + "< Rodev  Libr",
        "RodevC Libr >" + combo.Data + "< RodevC Libr",
        "Rodev  Libr >" + program.Data.left(150) + "< Rodev  Libr",
        ZZZZZ::Format_Rodev_Program(program, 1, 3) + ZZZZZ::Format_Rodev_Program_Edit(program),
        ZZZZZ::Format_Rodev_Combo(combo, 0, 7),
        QByteArray("no markers at all"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = Fuzz::bytes(data, size);
    QSnapShots::initialize();
    QSnapShots::AddSnapShotPRG(heldProgram());
    QSnapShots::AddSnapShotCMB(heldCombo());
    const QList<QByteArray> programsBefore = records(QSnapShots::SnapPrg, QSnapShots::SnapPrgCount);
    const QList<QByteArray> combosBefore = records(QSnapShots::SnapCmb, QSnapShots::SnapCmbCount);

    const int programs = SnapshotFiles::Load_Program_Snaps(file);
    const int combos = SnapshotFiles::Load_Combo_Snaps(file);

    const QList<QByteArray> programsAfter = records(QSnapShots::SnapPrg, QSnapShots::SnapPrgCount);
    const QList<QByteArray> combosAfter = records(QSnapShots::SnapCmb, QSnapShots::SnapCmbCount);
    FUZZ_CHECK(programs >= 0 && programsAfter.size() == 1 + programs);
    FUZZ_CHECK(combos >= 0 && combosAfter.size() == 1 + combos);
    FUZZ_CHECK(programsAfter.first() == programsBefore.first());
    FUZZ_CHECK(combosAfter.first() == combosBefore.first());
    for (const QByteArray &record : programsAfter)
        FUZZ_CHECK(record.size() == Rodev_program::Size);
    for (const QByteArray &record : combosAfter)
        FUZZ_CHECK(record.size() == Rodev_Combo::Size);

    // What was loaded saves and reads back to the same records.
    if (programs > 0) {
        const QByteArray saved = SnapshotFiles::Save_Program_Snaps();
        QSnapShots::clearPrograms();
        FUZZ_CHECK(SnapshotFiles::Load_Program_Snaps(saved) == programsAfter.size());
        FUZZ_CHECK(records(QSnapShots::SnapPrg, QSnapShots::SnapPrgCount) == programsAfter);
    }
    if (combos > 0) {
        const QByteArray saved = SnapshotFiles::Save_Combo_Snaps();
        QSnapShots::clearCombos();
        FUZZ_CHECK(SnapshotFiles::Load_Combo_Snaps(saved) == combosAfter.size());
        FUZZ_CHECK(records(QSnapShots::SnapCmb, QSnapShots::SnapCmbCount) == combosAfter);
    }
    return 0;
}
