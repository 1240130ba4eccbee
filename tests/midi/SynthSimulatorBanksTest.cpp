// The synth simulator holding given banks (the program's factory sounds) in
// place of its own byte patterns.
#include "core/FactoryBanks.h"
#include "support/SynthSimulator.h"

#include <gtest/gtest.h>

using TestJack::SynthSimulator;

namespace {

// The list index is the bank number that synth.program() takes, so the order matters: banks A to D
// are 0 to 3. holdBanks wants all four; the first row of the refusal test passes three.
QList<QByteArray> factoryProgramBanks()
{
    return {FactoryBanks::programBankSection(0), FactoryBanks::programBankSection(1),
            FactoryBanks::programBankSection(2), FactoryBanks::programBankSection(3)};
}

// Takes the name out of a program record, the 16 bytes from 184 to 199. Names are padded with
// blanks, which the expected texts must keep.
QByteArray programName(const QByteArray &program)
{
    return program.mid(184, 16);
}

QByteArray comboName(const QByteArray &combo)
{
    return combo.mid(184, 16);
}

} // namespace

TEST(SynthSimulatorBanks, HoldsTheFactorySoundsSlotBySlotWithTheFirstOfEachInTheEditBuffers)
{
    SynthSimulator synth;
    ASSERT_TRUE(synth.holdBanks(factoryProgramBanks(), FactoryBanks::comboBankSection(0)));

    EXPECT_EQ(programName(synth.program(0, 0)), "Basic Saw A001  ");
    EXPECT_EQ(programName(synth.program(1, 4)), "Basic Saw B005  ");
    EXPECT_EQ(programName(synth.program(3, 127)), "Basic Saw D128  ");
    EXPECT_EQ(programName(synth.program(0, 127)), "Init Program    ");
    // Slot 9 starts at byte 9 * 400 = 3600 of the bank section, and the comparison covers bytes
    // 3600 to 3983.
    EXPECT_EQ(synth.program(2, 9).left(384), FactoryBanks::programBankSection(2).mid(9 * 400, 384));
    // Bytes 384-399 are what no dump carries: 0, as for every program it holds.
    EXPECT_EQ(synth.program(2, 9).mid(384), QByteArray(16, '\0'));
    EXPECT_EQ(comboName(synth.combo(21)), "Init Combo      ");
    EXPECT_EQ(comboName(synth.combo(127)), "Basic Combo 128 ");
    // Combos are compared over all 1024 bytes, here 5120 to 6143, with no zeroed tail as programs
    // have.
    EXPECT_EQ(synth.combo(5), FactoryBanks::comboBankSection(0).mid(5 * 1024, 1024));

    EXPECT_EQ(synth.editProgram(), synth.program(0, 0));
    EXPECT_EQ(synth.editCombo(), synth.combo(0));
}

TEST(SynthSimulatorBanks, KeepsItsOwnSoundsWhenABankIsMissingOrOfAnotherSize)
{
    const QList<QByteArray> programs = factoryProgramBanks();
    const QByteArray combos = FactoryBanks::comboBankSection(0);
    // Each row spoils one thing and keeps the rest valid, so a wrongly accepted row points at its
    // own check.
    const struct
    {
        const char *name;
        QList<QByteArray> programBanks;
        QByteArray comboBank;
    } cases[] = {
        {"three program banks", programs.mid(0, 3), combos},
        {"a program bank a byte short", {programs[0], programs[1], programs[2], programs[3].chopped(1)}, combos},
        {"a program bank missing", {programs[0], QByteArray(), programs[2], programs[3]}, combos},
        {"no combo bank", programs, QByteArray()},
        {"a combo bank a byte long", programs, combos + 'x'},
    };
    for (const auto &c : cases) {
        SynthSimulator synth;
        // An untouched simulator is the reference: both start with the same sounds, so a refused
        // call must leave synth equal to it, edit buffers included.
        const SynthSimulator own;
        EXPECT_FALSE(synth.holdBanks(c.programBanks, c.comboBank)) << c.name;
        EXPECT_EQ(synth.program(3, 127), own.program(3, 127)) << c.name;
        EXPECT_EQ(synth.combo(0), own.combo(0)) << c.name;
        EXPECT_EQ(synth.editProgram(), own.editProgram()) << c.name;
        EXPECT_EQ(synth.editCombo(), own.editCombo()) << c.name;
    }
}
