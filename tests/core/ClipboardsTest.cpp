#include "core/BankLists.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

class Clipboards : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
    }

    static ProgramRef named(const char *name, int seed)
    {
        ProgramRef program = TestRecords::patternProgram(seed);
        program->SetName(name);
        return program;
    }
};

TEST_F(Clipboards, ResetStartsAfreshAndAppendGoesOnAtTheCount)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ModPop::CopyProgram(*named("Five", i), i == 0));
    EXPECT_EQ(COPY_PROG_COUNT, 5);

    ASSERT_TRUE(ModPop::CopyProgram(*named("Fresh", 40), true));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    EXPECT_EQ(COPY_PRG[0]->Name().trimmed(), QByteArray("Fresh"));
    // The older entries stay behind the count; nothing is removed.
    EXPECT_EQ(COPY_PRG.size(), 5u);
    EXPECT_EQ(COPY_PRG[4]->Name().trimmed(), QByteArray("Five"));

    ASSERT_TRUE(ModPop::CopyProgram(*named("Second", 41), false));
    EXPECT_EQ(COPY_PROG_COUNT, 2);
    EXPECT_EQ(COPY_PRG[1]->Name().trimmed(), QByteArray("Second"));
}

// An entry is a record of its own: neither later edits of the source nor a
// paste share data with it, and it keeps name and category.
TEST_F(Clipboards, EntriesAreCopiesOfTheirOwn)
{
    const ProgramRef source = named("Glass", 3);
    source->SetCat(7);
    ModPop::CopyProgram(*source, true);
    const QByteArray copied = source->Data;
    source->SetName("Edited");
    source->Data[5] = 99;
    EXPECT_EQ(COPY_PRG[0]->Data, copied);
    EXPECT_EQ(COPY_PRG[0]->Cat(), 7);

    Rodev_program first;
    Rodev_program second;
    ModPop::PasteProgram(first, *COPY_PRG[0]);
    ModPop::PasteProgram(second, *COPY_PRG[0]);
    first.Data[0] = 1;
    EXPECT_EQ(second.Data, copied);
    EXPECT_EQ(COPY_PRG[0]->Data, copied);
    EXPECT_EQ(second.Name().trimmed(), QByteArray("Glass"));

    const ComboRef combo = TestRecords::patternCombo(9);
    ModPop::CopyCombo(*combo, true);
    Rodev_Combo target;
    ModPop::PasteCombo(target, *COPY_CMB[0]);
    EXPECT_EQ(target.Data, combo->Data);
    EXPECT_NE(COPY_CMB[0].get(), combo.get());
}

// A source that holds no whole record, or a full clipboard, changes nothing:
// no entry without data, not even the reset.
TEST_F(Clipboards, NothingIncompleteAndNothingPastTheLimitGoesIn)
{
    ModPop::CopyProgram(*named("Kept", 1), true);
    Rodev_program empty;
    EXPECT_FALSE(ModPop::CopyProgram(empty, true));
    EXPECT_FALSE(ModPop::CopyCombo(Rodev_Combo{}, false));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    EXPECT_EQ(COPY_CMB_COUNT, 0);
    EXPECT_EQ(ModPop::clipboardCombo(), nullptr);

    const ProgramRef program = named("Many", 2);
    for (int i = 1; i < ClipboardLimit; ++i)
        ASSERT_TRUE(ModPop::CopyProgram(*program, false)) << i;
    EXPECT_EQ(COPY_PROG_COUNT, ClipboardLimit);
    EXPECT_FALSE(ModPop::CopyProgram(*program, false));
    EXPECT_EQ(COPY_PROG_COUNT, ClipboardLimit);
    for (const ProgramRef &entry : COPY_PRG)
        ASSERT_EQ(entry->Data.size(), Rodev_program::Size);
    // A reset starts again even from a full clipboard.
    EXPECT_TRUE(ModPop::CopyProgram(*program, true));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
}

// The single paste takes entry 0 only, into the current slot (whose row
// shows it) and the edit buffer, and sends the edit buffer only.
TEST_F(Clipboards, SinglePasteTakesEntryZeroIntoTheCurrentSlotAndTheEditBuffer)
{
    struct Rows : BankSlotView
    {
        QStringList rows;
        void setProgramRow(int bank, int row, const QByteArray &name, const QString &) override
        {
            rows << QStringLiteral("%1:%2 %3").arg(bank).arg(row).arg(QString::fromLatin1(name).trimmed());
        }
        void setComboRow(int bank, int row, const QByteArray &name, const QString &) override
        {
            rows << QStringLiteral("C%1:%2 %3").arg(bank).arg(row).arg(QString::fromLatin1(name).trimmed());
        }
    } rows;
    TestMidi::Registration<BankSlotView> registration(&rows);

    // Before the first copy of the run nothing happens.
    const QByteArray slotBefore = EVL_PROG[2][9]->Data;
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 9;
    Window_Menus::Menu_Paste_Program_Single();
    Window_Menus::Menu_Paste_Combo_Single();
    EXPECT_EQ(EVL_PROG[2][9]->Data, slotBefore);
    EXPECT_TRUE(toSynth().isEmpty());

    ModPop::CopyProgram(*named("First", 11), true);
    ModPop::CopyProgram(*named("Second", 12), false);
    COPY_PROG_COUNT = 0; // an empty selection copied since: entry 0 still counts
    Window_Menus::Menu_Paste_Program_Single();
    EXPECT_EQ(EVL_PROG[2][9]->Data, COPY_PRG[0]->Data);
    EXPECT_NE(EVL_PROG[2][9], COPY_PRG[0]);
    EXPECT_EQ(T4_PRGE[0]->Data, COPY_PRG[0]->Data);
    EXPECT_EQ(rows.rows, QStringList{QStringLiteral("2:9 First")});
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program_Edit(*COPY_PRG[0])});

    world->clearSent();
    Program_Module::Cur_CPr = 4;
    ComboRef combo = TestRecords::patternCombo(60);
    ModPop::CopyCombo(*combo, true);
    Window_Menus::Menu_Paste_Combo_Single();
    EXPECT_EQ(TRT_COMB[0][4]->Data, combo->Data);
    EXPECT_EQ(T4_CMBE->Data, combo->Data);
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Combo_Edit(*combo)});
}

} // namespace
