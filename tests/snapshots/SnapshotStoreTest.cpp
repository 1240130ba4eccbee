/*
 * Checks the snapshot store by adding, clearing and reading back snapshots, and by comparing what
 * it announces. One recorder receives both beeps and row announcements and turns them into text
 * lines in a shared log, so a test can compare the order of events as a plain list. The fixture
 * registers it for beeps alone; a test that wants an open window registers it for rows as well.
 * The later tests reach the store from outside, through the command router and through the place
 * lookup that the rename dialog relies on.
 */
#include "app/Access_Module.h"
#include "core/SoundPlaces.h"
#include "snapshots/QSnapShots.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

// The window's rows and the beeps, as the store announces them.
struct Signals : ProgramSnapshotRows, SnapshotBeep
{
    QStringList log;
    void snapshotAdded(int index) override { log << QStringLiteral("row %1").arg(index); }
    void snapshotShown(int index) override { log << QStringLiteral("shown %1").arg(index); }
    void snapshotsCleared() override { log << QStringLiteral("cleared"); }
    void beep() override { log << QStringLiteral("beep"); }
};

class SnapshotStore_ : public TestMidi::MidiFixture
{
protected:
    Signals signals_;
    // Declared after the recorder, so it is destroyed first and the registration ends while the
    // recorder still exists. The optional lets SetUp make the registration once the base fixture
    // is ready.
    std::optional<TestMidi::Registration<SnapshotBeep>> beeps;

    void SetUp() override
    {
        MidiFixture::SetUp();
        // The lists and counters are static and outlive a test, so they are emptied before each
        // one.
        QSnapShots::initialize();
        QSnapShots::install();
        beeps.emplace(&signals_);
    }
};

TEST_F(SnapshotStore_, AddsCopiesOldestFirstThatLaterEditsNeverReach)
{
    Rodev_program sound = *TestRecords::patternProgram(1);
    const QByteArray first = sound.Data;
    QSnapShots::AddSnapShotPRG(sound);
    EXPECT_EQ(QSnapShots::SnapPrgCount, 1);
    EXPECT_EQ(QSnapShots::SnapPrg.size(), 1u);

    sound.SetName("Changed");
    QSnapShots::AddSnapShotPRG(sound);
    // Byte 5 is changed after the second add, so the stored snapshot must still hold the old value
    // there.
    sound.Data[5] = 99;

    ASSERT_EQ(QSnapShots::SnapPrgCount, 2);
    EXPECT_EQ(QSnapShots::program(0)->Data, first);
    // Names are padded with spaces to 16 bytes: 7 letters and 9 spaces here.
    EXPECT_EQ(QSnapShots::program(1)->Name(), QByteArray("Changed         "));
    EXPECT_NE(QSnapShots::program(1)->Data.at(5), 99);
    EXPECT_EQ(QSnapShots::SnapCmbCount, 0) << "program and combo snapshots are apart";
    EXPECT_EQ(signals_.log, QStringList({"beep", "beep"})) << "no window: nothing but the beep";
}

TEST_F(SnapshotStore_, ReadsNothingOutsideTheListOrOfARecordNotWhole)
{
    for (int i = 0; i < 3; ++i)
        QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(i));
    // A record of 10 bytes is still added and counted, but combo(3) returns null for it although
    // index 3 lies inside the list.
    QSnapShots::AddSnapShotCMB(*TestRecords::combo(QByteArray(10, 'x')));
    EXPECT_EQ(QSnapShots::SnapCmbCount, 4);
    // -1 lies before the list, 3 is the short record, 4 equals the count and 1000 is far past the
    // end.
    for (const int index : {-1, 3, 4, 1000})
        EXPECT_EQ(QSnapShots::combo(index), nullptr) << index;
    EXPECT_NE(QSnapShots::combo(2), nullptr);

    QSnapShots::clearCombos();
    EXPECT_EQ(QSnapShots::combo(0), nullptr) << "a cleared list holds nothing";
    QSnapShots::AddSnapShotCMB(*TestRecords::patternCombo(9));
    EXPECT_EQ(QSnapShots::SnapCmbCount, 1) << "numbered from the start again";
    EXPECT_EQ(QSnapShots::SnapCmb.size(), 1u) << "and the old entries are gone";
    EXPECT_EQ(QSnapShots::combo(0)->Data, TestRecords::patternCombo(9)->Data);
}

TEST_F(SnapshotStore_, AnOpenWindowGetsTheRowOfEachAddAndOfAClear)
{
    TestMidi::Registration<ProgramSnapshotRows> rows(&signals_);
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(1));
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(2));
    QSnapShots::clearPrograms();
    // The row is announced before the beep, and a clear makes no beep.
    EXPECT_EQ(signals_.log, QStringList({"row 0", "beep", "row 1", "beep", "cleared"}));
}

TEST_F(SnapshotStore_, CommandTakesTheEditBufferOfTheMode)
{
    struct Case
    {
        int mode;
        int programs;
        int combos;
    };
    for (const Case c : {Case{Program_Module::ModeProgram, 1, 0}, Case{Program_Module::ModeCombo, 0, 1},
                         Case{Program_Module::ModeMulti, 0, 0}}) {
        // Without this the combo pass would still count the program taken in the pass before.
        QSnapShots::initialize();
        signals_.log.clear();
        Program_Module::Rodev_Mode = c.mode;
        Program_Module::CUR_CHANNEL = 2;
        // Both buffers get a name of their own, so the name of the snapshot tells which buffer it
        // was taken from.
        T4_PRGE[2]->SetName("Part three");
        T4_CMBE->SetName("The combo");
        Access_Module::Access(800, 0, 0);
        EXPECT_EQ(QSnapShots::SnapPrgCount, c.programs) << c.mode;
        EXPECT_EQ(QSnapShots::SnapCmbCount, c.combos) << c.mode;
        EXPECT_EQ(signals_.log.size(), c.programs + c.combos) << "one beep per snapshot";
        if (c.programs) {
            EXPECT_EQ(QSnapShots::program(0)->Name(), QByteArray("Part three      "));
        }
        if (c.combos) {
            EXPECT_EQ(QSnapShots::combo(0)->Name(), QByteArray("The combo       "));
        }
    }
}

TEST_F(SnapshotStore_, APlaceOfTheRenameDialogIsASnapshotStillInTheList)
{
    TestMidi::Registration<ProgramSnapshotRows> rows(&signals_);
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(1));
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(2));
    // The lookup hands out the store's own record, not a copy, hence the comparison of pointers.
    EXPECT_EQ(SoundPlaces::ownedProgram(QStringLiteral("SNP"), 0, 1), QSnapShots::program(1));
    EXPECT_EQ(SoundPlaces::ownedProgram(QStringLiteral("SNP"), 1, 1), nullptr);
    SoundPlaces::owner(QStringLiteral("SNP"))->renamed(0, 1, QStringLiteral("x"));
    EXPECT_EQ(signals_.log.last(), QStringLiteral("shown 1"));

    // The list changed while the dialog was open: its place is gone.
    QSnapShots::clearPrograms();
    // One snapshot now sits at index 0, so index 1, valid before the clear, must find nothing.
    QSnapShots::AddSnapShotPRG(*TestRecords::patternProgram(3));
    EXPECT_EQ(SoundPlaces::ownedProgram(QStringLiteral("SNP"), 0, 1), nullptr);
    EXPECT_EQ(SoundPlaces::ownedCombo(QStringLiteral("SNC"), 0, 0), nullptr);
}

} // namespace
