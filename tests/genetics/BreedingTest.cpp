#include "core/Catalogue.h"
#include "core/Stores.h"
#include "genetics/Breeding.h"
#include "genetics/Parents.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Declaration_Module;
using Genetics::ExclusionFlags;

namespace {

QByteArray name16(const char *text)
{
    return QByteArray(text).leftJustified(16, ' ', true);
}

// A parent of 200 bytes: layer bytes from the function, then the name.
template <typename Byte>
QByteArray parent(Byte byte, const char *name)
{
    QByteArray data(Rodev_program::ImageSize, '\0');
    for (int i = 0; i < Rodev_program::ImageSize; ++i)
        data[i] = static_cast<char>(byte(i));
    return data + name16(name);
}

// The offsets of the target layer that a kid takes from breeding; 99, 100 and
// 111-119 come from the edit buffer.
bool written(int offset)
{
    return offset <= 98 || (offset >= 101 && offset <= 110) || offset >= 120;
}

int kidByte(int kid, int recordOffset)
{
    return MW_KidP[static_cast<size_t>(kid)]->byteAt(recordOffset);
}

class Breeding : public ::testing::Test
{
protected:
    ExclusionFlags excluded{};

    void SetUp() override
    {
        TestRecords::resetStores();
        Declarations::LoadLabels();
        // The edit buffer that every kid starts from: a pattern, so that each
        // byte that breeding leaves alone is recognisable.
        T4_PRGE[0]->SetData(TestRecords::pattern(Rodev_program::Size, 3, 1));
        T4_CMBE->SetData(TestRecords::pattern(Rodev_Combo::Size, 5, 2));
    }

    // Mother: every value 10 below its upper limit (never below the lower);
    // father: the lower limit. Names "mother" and "FATHER".
    static QByteArray mother()
    {
        return parent([](int i) { return std::max(sp_min[size_t(i)], sp_max[size_t(i)] - 10); }, "mother");
    }
    static QByteArray father()
    {
        return parent([](int i) { return sp_min[size_t(i)]; }, "FATHER");
    }

    void breedPrograms(int method, quint64 seed, int layerNo = 0)
    {
        Genetics::Generator generator(seed);
        ASSERT_TRUE(Genetics::GenerateP(method, mother(), father(), excluded, layerNo, generator));
    }
};

} // namespace

TEST(BreedingGenerator, TheSameSeedDrawsTheSameNumbersEachInsideItsRange)
{
    Genetics::Generator a(99);
    Genetics::Generator b(99);
    std::set<int> seen;
    for (int n = 0; n < 2000; ++n) {
        const int x = a.draw(-3, 4);
        ASSERT_EQ(x, b.draw(-3, 4));
        ASSERT_GE(x, -3);
        ASSERT_LE(x, 4);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 8u); // both ends included
    EXPECT_EQ(a.draw(7, 7), 7);
    EXPECT_EQ(a.draw(7, 2), 7);
}

TEST_F(Breeding, MixAndMutateTakeEachBredByteFromOneParentAsTheSeedFixes)
{
    // Which parent gives offsets 0, 20, 42 and the first name letter of kids
    // 0, 1 and 127, with seed 2024: 'M' mother, 'F' father.
    struct Case
    {
        int kid;
        const char *parents; // offsets 0, 20, 42, 184
    };
    const std::vector<Case> cases = {{0, "FMMF"}, {1, "FFFF"}, {127, "FFFM"}};
    for (int method : {Genetics::Mix, Genetics::Mutate}) {
        breedPrograms(method, 2024);
        const QByteArray mom = mother();
        const QByteArray dad = father();
        for (const Case &c : cases) {
            const int offsets[] = {0, 20, 42, 184};
            for (int n = 0; n < 4; ++n) {
                const int i = offsets[n];
                const int want = c.parents[n] == 'M' ? uchar(mom[i]) : uchar(dad[i]);
                EXPECT_EQ(kidByte(c.kid, i), want) << "method " << method << " kid " << c.kid << " offset " << i;
            }
        }
        // Every bred byte of every kid is the mother's or the father's.
        for (int k = 0; k < Genetics::KidCount; ++k) {
            for (int i = 0; i < 200; ++i) {
                if (excluded[size_t(i)] || !written(i))
                    continue;
                const int b = kidByte(k, i);
                ASSERT_TRUE(b == uchar(mom[i]) || b == uchar(dad[i])) << k << " " << i;
            }
        }
    }
}

TEST_F(Breeding, MorphMovesEachByteFromTheMotherToTheFather)
{
    // Offset 3 (0..127) from 0 to 127 and offset 5 (0..127) from 100 to 0.
    const QByteArray mom = parent([](int i) { return i == 3 ? 0 : i == 5 ? 100 : 7; }, "AAAAAAAAAAAAAAAA");
    const QByteArray dad = parent([](int i) { return i == 3 ? 127 : i == 5 ? 0 : 7; }, "zzzzzzzzzzzzzzzz");
    Genetics::Generator generator(1);
    ASSERT_TRUE(Genetics::GenerateP(Genetics::Morph, mom, dad, excluded, 0, generator));
    struct Case
    {
        int kid, offset3, offset5;
        char firstLetter;
    };
    // Letters from 'A' (65) to 'z' (122): 65 + floor(57 k / 127).
    const Case cases[] = {{0, 0, 100, 'A'}, {1, 1, 99, 'A'}, {63, 63, 50, ']'}, {126, 126, 0, 'y'}, {127, 127, 0, 'z'}};
    for (const Case &c : cases) {
        EXPECT_EQ(kidByte(c.kid, 3), c.offset3) << c.kid;
        EXPECT_EQ(kidByte(c.kid, 5), c.offset5) << c.kid;
        EXPECT_EQ(MW_KidP[size_t(c.kid)]->Name().at(0), c.firstLetter) << c.kid;
    }
}

TEST_F(Breeding, RandomDrawsInsideEachParametersLimitsAsTheSeedFixes)
{
    breedPrograms(Genetics::Random, 7);
    // Values that seed 7 fixes, at offsets 0 (0..120), 25 (0..254), 101 (30..250)
    // and 184 (a name character, printable: 32..126).
    const std::map<std::pair<int, int>, int> fixed = {
        {{0, 0}, 101}, {{0, 25}, 30}, {{0, 101}, 41}, {{0, 184}, 52},
        {{127, 0}, 47}, {{127, 25}, 177}, {{127, 101}, 133}, {{127, 184}, 94},
    };
    for (const auto &[at, value] : fixed)
        EXPECT_EQ(kidByte(at.first, at.second), value) << "kid " << at.first << " offset " << at.second;
    std::set<int> distinct;
    for (int k = 0; k < Genetics::KidCount; ++k)
        distinct.insert(kidByte(k, 25));
    EXPECT_GT(distinct.size(), 50u);
}

TEST_F(Breeding, EveryMethodKeepsBredValuesInsideTheCatalogueLimits)
{
    // Parents far outside every range: all 255, and all 0.
    const QByteArray high = parent([](int) { return 255; }, "");
    const QByteArray low = QByteArray(200, '\0');
    for (int method : {Genetics::Mix, Genetics::Morph, Genetics::Mutate, Genetics::Random}) {
        excluded = {};
        Genetics::Generator generator(5);
        ASSERT_TRUE(Genetics::GenerateP(method, high + name16("\xff\xff\xff"), low, excluded, 0, generator));
        for (int k = 0; k < Genetics::KidCount; ++k) {
            for (int i = 0; i < 200; ++i) {
                if (excluded[size_t(i)] || !written(i))
                    continue;
                const int b = kidByte(k, i);
                ASSERT_GE(b, sp_min[size_t(i)]) << "method " << method << " kid " << k << " offset " << i;
                ASSERT_LE(b, sp_max[size_t(i)]) << "method " << method << " kid " << k << " offset " << i;
            }
        }
        // Kid 0 of "Morph" is the mother clamped: the upper limit.
        if (method == Genetics::Morph) {
            EXPECT_EQ(kidByte(0, 0), sp_max[0]);
        }
    }
}

TEST_F(Breeding, BredNamesHoldOnlyPrintableCharacters)
{
    // Parents whose names hold DEL, control characters and bytes above 127,
    // as a received or damaged sound may.
    const QByteArray mom = mother().left(184) + QByteArray("\x7f\x01\x1f\x7f\xff\x80 A\x7f\x7f\x00~\x7f\x7f\x7f\x7f", 16);
    const QByteArray dad = father().left(184) + QByteArray(16, '\x7f');
    for (int method : {Genetics::Mix, Genetics::Morph, Genetics::Mutate, Genetics::Random}) {
        excluded = {};
        Genetics::Generator generator(3);
        ASSERT_TRUE(Genetics::GenerateP(method, mom, dad, excluded, 0, generator));
        for (int k = 0; k < Genetics::KidCount; ++k) {
            for (char c : MW_KidP[size_t(k)]->Name())
                ASSERT_TRUE(uchar(c) >= 32 && uchar(c) <= 126) << "method " << method << " kid " << k << " byte " << int(uchar(c));
        }
    }
}

TEST_F(Breeding, ExcludedGroupsKeepTheMothersValuesUnclampedInEveryKid)
{
    // The mother holds 250 at every offset of "FILTER ENVELOPE" and "PROGRAM
    // NAME": above the name characters' limit 127 and several envelope limits.
    const QByteArray mom = parent([](int) { return 250; }, "").left(184) + QByteArray(16, char(250));
    for (int group : {1, 20}) {
        for (int i : Genetics::groupOffsets(group))
            excluded[size_t(i)] = true;
    }
    for (int method : {Genetics::Mix, Genetics::Random}) {
        Genetics::Generator generator(11);
        ASSERT_TRUE(Genetics::GenerateP(method, mom, father(), excluded, 0, generator));
        for (int k = 0; k < Genetics::KidCount; ++k) {
            for (int i : Genetics::groupOffsets(1))
                ASSERT_EQ(kidByte(k, i), 250) << k << " " << i;
            EXPECT_EQ(MW_KidP[size_t(k)]->Name(), QByteArray(16, char(250)));
        }
        // A group not excluded is bred.
        EXPECT_LE(kidByte(0, 42), sp_max[42]);
    }
}

TEST_F(Breeding, KidsKeepTheEditBufferOutsideTheBredOffsetsOfTheTarget)
{
    const QByteArray buffer = T4_PRGE[0]->Data;
    for (int layerNo : {0, 1, 2}) {
        excluded = {}; // every box cleared
        breedPrograms(Genetics::Random, 3, layerNo);
        const int base = layerNo == 1 ? 200 : 0;
        for (int k : {0, 64, 127}) {
            const Rodev_program &kid = *MW_KidP[size_t(k)];
            ASSERT_EQ(kid.Data.size(), Rodev_program::Size);
            if (layerNo == 2) {
                // No layer of a program: the edit buffer with the bred name.
                EXPECT_EQ(kid.Data.left(184), buffer.left(184));
                EXPECT_EQ(kid.Data.mid(200), buffer.mid(200));
                continue;
            }
            // The play settings 96-98 are the mother's; 99, 100 and 111-119
            // the edit buffer's.
            for (int i = 96; i <= 98; ++i)
                EXPECT_EQ(kid.byteAt(base + i), uchar(mother()[i])) << k << " " << i;
            for (int i : {99, 100, 111, 112, 113, 114, 115, 116, 117, 118, 119})
                EXPECT_EQ(kid.byteAt(base + i), uchar(buffer[base + i])) << k << " " << i;
            // The other layer is the edit buffer's, apart from the name.
            const int other = 200 - base;
            EXPECT_EQ(kid.Data.mid(other, 184), buffer.mid(other, 184));
            if (layerNo == 1) {
                EXPECT_EQ(kid.Data.mid(384, 16), buffer.mid(384, 16)); // layer B's own name field
            }
        }
    }
    for (int i = 96; i <= 100; ++i)
        EXPECT_TRUE(excluded[size_t(i)]);
    for (int i = 111; i <= 117; ++i)
        EXPECT_TRUE(excluded[size_t(i)]);
    EXPECT_FALSE(excluded[118]);
}

TEST_F(Breeding, IdenticalParentsGiveEqualBredBytes)
{
    for (int method : {Genetics::Mix, Genetics::Morph, Genetics::Mutate}) {
        Genetics::Generator generator(8);
        ASSERT_TRUE(Genetics::GenerateP(method, mother(), mother(), excluded, 0, generator));
        for (int k = 1; k < Genetics::KidCount; ++k)
            ASSERT_EQ(MW_KidP[size_t(k)]->Data, MW_KidP[0]->Data) << method << " " << k;
        EXPECT_EQ(MW_KidP[0]->Name(), name16("mother"));
    }
}

TEST_F(Breeding, AComboRunReplacesOneVoiceAndNamesTheCombo)
{
    const QByteArray buffer = T4_CMBE->Data;
    Genetics::Generator generator(4);
    std::vector<int> progress;
    ASSERT_TRUE(Genetics::GenerateC(Genetics::Morph, mother(), father(), excluded, 2, generator,
                                    [&](int k) { progress.push_back(k); }));
    ASSERT_EQ(progress.size(), 128u);
    EXPECT_EQ(progress.back(), 127);
    const Rodev_Combo &first = *MW_KidC[0];
    const Rodev_Combo &last = *MW_KidC[127];
    // Voice 3 (bytes 512-767): kid 0 carries the mother's voice, kid 127 the father's.
    for (int i : {0, 20, 42, 120, 183}) {
        EXPECT_EQ(first.byteAt(512 + i), uchar(mother()[i])) << i;
        EXPECT_EQ(last.byteAt(512 + i), uchar(father()[i])) << i;
    }
    EXPECT_EQ(last.Name(), name16("FATHER"));
    // Voices 1, 2 and 4 (apart from the combo's name), voice 3's own name
    // field and bytes 200-255 of every voice stay the edit buffer's.
    EXPECT_EQ(last.Data.left(184), buffer.left(184));
    EXPECT_EQ(last.Data.mid(200, 312), buffer.mid(200, 312));
    EXPECT_EQ(last.Data.mid(512 + 184, 72), buffer.mid(512 + 184, 72));
    EXPECT_EQ(last.Data.mid(768), buffer.mid(768));
    // The program brood is untouched.
    EXPECT_FALSE(MW_KidP[0]);
}

TEST_F(Breeding, EmptyParentsBreedAsZeroBytes)
{
    Genetics::Generator generator(2);
    ASSERT_TRUE(Genetics::GenerateP(Genetics::Morph, QByteArray(), QByteArray("\x05", 1), excluded, 0, generator));
    EXPECT_EQ(kidByte(0, 0), 0);
    EXPECT_EQ(kidByte(0, 101), 30); // tempo: raised to its lower limit
    EXPECT_EQ(MW_KidP[0]->Name(), QByteArray(16, ' ')); // name characters raised to 32
}

TEST_F(Breeding, NoEditBufferNoKids)
{
    T4_PRGE[0].reset();
    Genetics::Generator generator(1);
    EXPECT_FALSE(Genetics::GenerateP(Genetics::Mix, mother(), father(), excluded, 0, generator));
    EXPECT_FALSE(MW_KidP[0]);
}
