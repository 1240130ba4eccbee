/*
 * Checks the tables that LoadLabels fills: names of notes, sequencer steps, controllers and
 * parameters, and the lowest and highest value of each parameter. The limits are compared with
 * fixed numbers, with the caption lists of PARAM_LAB and with the factory banks, so a change to
 * one of these has to agree with the others. The tables are global, and the fixture empties and
 * reloads them before each of its tests.
 */
#include "core/Catalogue.h"
#include "core/FactoryBanks.h"
#include "core/Stores.h"
#include "core/ValueCaptions.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Declaration_Module;

namespace {

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As at start: the stores emptied, then the catalogue loaded.
        Declaration_Module::initialize();
        Declarations::LoadLabels();
    }
};

struct Name
{
    int index;
    const char *text;
};

} // namespace

TEST_F(Catalogue, NoteNamesByMidiNote)
{
    // Twelve notes make an octave and note 0 is C-2: note 60 is 60 / 12 = 5 octaves higher, hence
    // C3. The names end at 155, and the entries checked after that are empty.
    const Name cases[] = {
        {0, "C-2"}, {1, "C#-2"}, {11, "B-2"},  {12, "C-1"}, {24, "C0"},  {60, "C3"},  {127, "G8"},
        {142, "A#9"}, {143, "B9"}, {144, "C10"}, {155, "B10"}, {156, ""}, {190, ""},
    };
    for (const Name &c : cases) {
        EXPECT_EQ(Key_Piano_Module::KeyListCol[static_cast<size_t>(c.index)], QString::fromLatin1(c.text))
            << c.index;
        EXPECT_EQ(Key_Piano_Module::noteName(c.index), QString::fromLatin1(c.text)) << c.index;
    }
    // Numbers outside the table must give an empty name rather than an access beyond it; -1 and
    // 191 lie just past the entries checked above.
    for (int outside : {-1, 191, INT_MIN, INT_MAX})
        EXPECT_EQ(Key_Piano_Module::noteName(outside), QString()) << outside;
}

TEST_F(Catalogue, SequencerStepNames)
{
    // Two steps make a semitone, and the odd one carries a plus. Step 125 is semitone 62 with
    // remainder 1; 62 is five octaves and two semitones, hence D5+.
    const Name cases[] = {
        {0, "C0"},   {1, "C0+"},  {2, "C#0"},   {3, "C#0+"}, {23, "B0+"}, {24, "C1"},
        {119, "B4+"}, {120, "C5"}, {125, "D5+"}, {126, "D#5"}, {127, "D#5+"},
    };
    for (const Name &c : cases)
        EXPECT_EQ(Declarations::seqStepName(c.index), QString::fromLatin1(c.text)) << c.index;
    for (int outside : {-1, 128, 255})
        EXPECT_EQ(Declarations::seqStepName(outside), QString()) << outside;
}

TEST_F(Catalogue, ControllerNames)
{
    const Name cases[] = {
        {0, "Bank Change"}, {1, "Modulation Wh"}, {8, "BALANCE"},   {9, "CC# 09"},      {10, "Panpot"},
        {12, "CC# 12"},     {31, "CC# 31"},       {32, "BankSelLSB"}, {33, "CC# 33"},   {66, "Sustenuto P"},
        {68, "CC# 68"},     {69, "Hold 2"},       {97, "Data Decr"}, {98, "CC# 98"},     {127, "CC# 127"},
    };
    for (const Name &c : cases)
        EXPECT_EQ(CCCol[static_cast<size_t>(c.index)], QString::fromLatin1(c.text)) << c.index;
    // Counting the entries without the generic prefix catches a controller that gained or lost its
    // own name but is not in the list above.
    int named = 0;
    for (const QString &name : CCCol)
        if (!name.startsWith(QLatin1String("CC# ")))
            ++named;
    EXPECT_EQ(named, 23);
    EXPECT_EQ(controllerName(128), QString());
    EXPECT_EQ(controllerName(-1), QString());
}

TEST_F(Catalogue, ParameterDescriptionsAndGroups)
{
    // The sequencer block starts at 120 with 16 steps for each sequence, so sequence 2 starts at
    // 136 and sequence 4 ends at 183. The 16 name characters follow from 184. Offsets without a
    // parameter have an empty label.
    const Name cases[] = {
        {0, "OSC1 FREQ"},         {12, "Sync 2->1"},         {45, "LFO 1 Mod  Destin"},
        {84, "Mod Wheel  Destin"}, {99, "Split Point"},       {100, "A-B Mode"},
        {101, "BMP Tempo"},       {114, "Knob 4"},           {115, ""},
        {116, ""},                {117, "Category"},         {118, ""},
        {119, ""},                {120, "Seq 1 Step 1"},     {135, "Seq 1 Step 16"},
        {136, "Seq 2 Step 1"},    {183, "Seq 4 Step 16"},    {184, "Name Character 1"},
        {199, "Name Character 16"}, {200, ""},
    };
    for (const Name &c : cases) {
        EXPECT_EQ(SndLab[static_cast<size_t>(c.index)], QString::fromLatin1(c.text)) << c.index;
        EXPECT_EQ(parameterLabel(c.index), QString::fromLatin1(c.text)) << c.index;
    }
    EXPECT_EQ(parameterLabel(201), QString());
    EXPECT_EQ(parameterLabel(-1), QString());

    EXPECT_EQ(SndGroup[0], QStringLiteral("OSC 1-2"));
    EXPECT_EQ(SndGroup[13], QStringLiteral("ARP  / SEQ"));
    EXPECT_EQ(SndGroup[20], QStringLiteral("PROGRAM NAME"));
}

TEST_F(Catalogue, ValueLimits)
{
    struct Case
    {
        int offset;
        int lowest;
        int highest;
    };
    // The rows cover both sides of a change in range: step 135 of sequence 1 may reach 127, but
    // 136, the first step of sequence 2, only 126.
    const Case cases[] = {
        {0, 0, 120},  {2, 0, 103},   {14, 0, 5},   {15, 0, 12},  {16, 0, 127}, {20, 0, 164},
        {25, 0, 254}, {41, 0, 127},  {42, 0, 166}, {43, 0, 4},   {45, 0, 47},  {71, 0, 22},
        {72, 0, 254}, {73, 0, 47},   {91, 0, 254}, {92, 0, 47},
        // The parameters 93-119, checked against the editor's controls.
        {93, 0, 4},   {94, 0, 5},    {95, 0, 1},   {96, 0, 127}, {97, 0, 127}, {98, 0, 1},
        {99, 0, 120}, {100, 0, 2},   {101, 30, 250}, {102, 0, 12}, {103, 0, 14}, {104, 0, 1},
        {105, 0, 5},  {106, 0, 1},   {107, 0, 47}, {108, 0, 48}, {109, 0, 47}, {110, 0, 48},
        {111, 0, 199}, {114, 0, 199}, {115, 0, 0}, {116, 0, 0},  {117, 0, 23}, {118, 0, 0},
        {119, 0, 0},
        {120, 0, 127}, {135, 0, 127}, {136, 0, 126}, {183, 0, 126}, {184, 32, 127}, {199, 32, 127},
    };
    for (const Case &c : cases) {
        // A program holds two layers of 200 bytes, and both have the same limits: offset 101
        // allows 30 to 250, and so does 301.
        for (int base : {0, 200}) {
            const auto at = static_cast<size_t>(base + c.offset);
            EXPECT_EQ(sp_min[at], c.lowest) << "offset " << c.offset << " base " << base;
            EXPECT_EQ(sp_max[at], c.highest) << "offset " << c.offset << " base " << base;
        }
    }
    // A lowest value above the highest would leave no valid value, so this is checked for all 400
    // offsets, not just the listed ones.
    for (int o = 0; o < 400; ++o)
        EXPECT_LE(sp_min[static_cast<size_t>(o)], sp_max[static_cast<size_t>(o)]) << o;
}

// Every value within the limits of a captioned parameter has a caption, and
// the value above the highest has none.
TEST_F(Catalogue, LimitsOfCaptionedParametersMatchTheirCaptionLists)
{
    // The kind is the number by which PARAM_LAB picks its caption list; it is unrelated to the
    // offset.
    struct Case
    {
        int offset;
        int kind;
    };
    const Case cases[] = {
        {13, 11},  {15, 93},  {43, 38},  {45, 40},  {71, 65},  {93, 96},  {94, 95},
        {98, 113}, {100, 119}, {102, 92}, {103, 97}, {105, 94}, {107, 77}, {108, 78},
        {109, 79}, {110, 80},
    };
    // Offset 43 has the limits 0 to 4, so kind 38 must have captions for 0 to 4 and none for 5.
    // This catches a limit that is too high as well as one that is too low.
    for (const Case &c : cases) {
        const int lowest = sp_min[static_cast<size_t>(c.offset)];
        const int highest = sp_max[static_cast<size_t>(c.offset)];
        for (int v = lowest; v <= highest; ++v)
            EXPECT_FALSE(Module_ValCaps::PARAM_LAB(c.kind, v).isEmpty()) << "offset " << c.offset << " value " << v;
        EXPECT_TRUE(Module_ValCaps::PARAM_LAB(c.kind, highest + 1).isEmpty()) << "offset " << c.offset;
    }
}

// Genetics draws and clamps values within the limits: no factory sound may
// fall outside them.
TEST_F(Catalogue, EveryFactorySoundLiesWithinTheLimits)
{
    auto expectWithin = [](const QByteArray &layer, const char *what, int bank, int slot) {
        for (int o = 0; o < 200; ++o) {
            // Some limits go up to 254, and a plain char may be signed, which would turn such
            // bytes negative and fail the comparison.
            const int v = static_cast<unsigned char>(layer.at(o));
            EXPECT_TRUE(v >= sp_min[static_cast<size_t>(o)] && v <= sp_max[static_cast<size_t>(o)])
                << what << " bank " << bank << " slot " << slot << " offset " << o << " value " << v;
        }
    };
    for (int bank = 0; bank < 4; ++bank) {
        const QByteArray section = FactoryBanks::programBankSection(bank);
        // The size has to be right before slicing, because mid() returns a shorter array near the
        // end and at() must not go past it.
        ASSERT_EQ(section.size(), 128 * 400);
        for (int slot = 0; slot < 128; ++slot) {
            expectWithin(section.mid(slot * 400, 200), "layer A", bank, slot);
            expectWithin(section.mid(slot * 400 + 200, 200), "layer B", bank, slot);
        }
    }
    const QByteArray combos = FactoryBanks::comboBankSection(0);
    ASSERT_EQ(combos.size(), 128 * 1024);
    // The voices of a combo lie 256 bytes apart, and the first 200 bytes of each follow the layer
    // limits. Voice 3 of slot 0 is read from 768 to 967.
    for (int slot = 0; slot < 128; ++slot)
        for (int voice = 0; voice < 4; ++voice)
            expectWithin(combos.mid(slot * 1024 + voice * 256, 200), "combo voice", voice + 1, slot);
}

// This test calls initialize and LoadLabels itself, because it needs to see the tables empty
// before they are loaded, so it does not use the fixture.
TEST(CatalogueLoading, InitialisingEmptiesAndLoadingAgainGivesTheSameTables)
{
    Declaration_Module::initialize();
    EXPECT_TRUE(SndLab[0].isEmpty());
    EXPECT_EQ(sp_max[101], 0);

    Declarations::LoadLabels();
    // These are copies, so the second load can be compared with the first. It runs without
    // emptying the tables, and must overwrite entries rather than add to them.
    const auto labels = SndLab;
    const auto highest = sp_max;
    const auto notes = Key_Piano_Module::KeyListCol;
    Declarations::LoadLabels();
    EXPECT_EQ(SndLab, labels);
    EXPECT_EQ(sp_max, highest);
    EXPECT_EQ(Key_Piano_Module::KeyListCol, notes);
    // The limits cover the offsets 0 to 399; the entry after them must stay 0.
    EXPECT_EQ(sp_max[400], 0);
}
