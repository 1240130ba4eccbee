#include "core/FactoryBanks.h"
#include "files/MarkerReader.h"

#include <gtest/gtest.h>

#include <QString>

#include <utility>

using ZAD_FileL_Module::GET_DATA_FROM_FILE;

TEST(FactoryBanks, AllFiveSectionsHaveTheirExactLengths)
{
    const QByteArray &text = FactoryBanks::text();
    ASSERT_FALSE(text.isEmpty());
    for (int bank = 0; bank < 4; ++bank) {
        const QByteArray n = QByteArray::number(bank);
        EXPECT_EQ(GET_DATA_FROM_FILE("T4 PrgBnk " + n + ">", "<T4 PrgBnk " + n, text).size(), 51200) << bank;
    }
    EXPECT_EQ(GET_DATA_FROM_FILE("T4 CmbBnk 0>", "<T4 CmbBnk 0", text).size(), 131072);
    EXPECT_TRUE(GET_DATA_FROM_FILE("T4 PrgBnk 4>", "<T4 PrgBnk 4", text).isEmpty());
}

namespace {

// Value range of each layer offset 0-199 as the editor's controls and the
// parameter catalogue give it.
std::pair<int, int> layerRange(int offset)
{
    struct Span { int from; int to; int lo; int hi; };
    static const Span spans[] = {
        {0, 0, 0, 120}, {1, 1, 0, 100}, {2, 2, 0, 103}, {3, 3, 0, 127}, {4, 4, 0, 1}, {5, 5, 0, 127},
        {6, 6, 0, 120}, {7, 7, 0, 100}, {8, 8, 0, 103}, {9, 9, 0, 127}, {10, 10, 0, 1}, {11, 11, 0, 127},
        {12, 12, 0, 1}, {13, 13, 0, 3}, {14, 14, 0, 5}, {15, 15, 0, 12}, {16, 19, 0, 127},
        {20, 20, 0, 164}, {21, 23, 0, 127}, {24, 24, 0, 1}, {25, 25, 0, 254}, {26, 41, 0, 127},
        {42, 42, 0, 166}, {47, 47, 0, 166}, {52, 52, 0, 166}, {57, 57, 0, 166},
        {43, 43, 0, 4}, {48, 48, 0, 4}, {53, 53, 0, 4}, {58, 58, 0, 4},
        {44, 44, 0, 127}, {49, 49, 0, 127}, {54, 54, 0, 127}, {59, 59, 0, 127},
        {45, 45, 0, 47}, {50, 50, 0, 47}, {55, 55, 0, 47}, {60, 60, 0, 47},
        {46, 46, 0, 1}, {51, 51, 0, 1}, {56, 56, 0, 1}, {61, 61, 0, 1},
        {62, 62, 0, 47}, {63, 63, 0, 254}, {64, 69, 0, 127}, {70, 70, 0, 1},
        {71, 71, 0, 22}, {74, 74, 0, 22}, {77, 77, 0, 22}, {80, 80, 0, 22},
        {72, 72, 0, 254}, {75, 75, 0, 254}, {78, 78, 0, 254}, {81, 81, 0, 254},
        {73, 73, 0, 47}, {76, 76, 0, 47}, {79, 79, 0, 47}, {82, 82, 0, 47},
        {83, 83, 0, 254}, {85, 85, 0, 254}, {87, 87, 0, 254}, {89, 89, 0, 254}, {91, 91, 0, 254},
        {84, 84, 0, 47}, {86, 86, 0, 47}, {88, 88, 0, 47}, {90, 90, 0, 47}, {92, 92, 0, 47},
        {93, 93, 0, 4}, {94, 94, 0, 5}, {95, 95, 0, 1}, {96, 96, 0, 127}, {97, 97, 0, 127},
        {98, 98, 0, 1}, {99, 99, 0, 120}, {100, 100, 0, 2}, {101, 101, 30, 250}, {102, 102, 0, 12},
        {103, 103, 0, 14}, {104, 104, 0, 1}, {105, 105, 0, 5}, {106, 106, 0, 1},
        {107, 110, 0, 47}, {111, 114, 0, 199}, {115, 116, 0, 0}, {117, 117, 0, 23}, {118, 119, 0, 0},
        {120, 135, 0, 127}, {136, 183, 0, 126}, {184, 199, 32, 126},
    };
    for (const Span &s : spans)
        if (offset >= s.from && offset <= s.to)
            return {s.lo, s.hi};
    return {-1, -1};
}

void expectLayerInRange(const QByteArray &layer, const QString &where)
{
    for (int offset = 0; offset < 200; ++offset) {
        const auto [lo, hi] = layerRange(offset);
        ASSERT_GE(lo, 0) << "no range for offset " << offset;
        const int v = static_cast<unsigned char>(layer.at(offset));
        EXPECT_TRUE(v >= lo && v <= hi) << where.toStdString() << " offset " << offset << " value " << v;
    }
}

} // namespace

TEST(FactoryBanks, EverySoundIsInsideItsRanges)
{
    for (int bank = 0; bank < 4; ++bank) {
        const QByteArray section = FactoryBanks::programBankSection(bank);
        ASSERT_EQ(section.size(), 51200);
        for (int slot = 0; slot < 128; ++slot) {
            const QByteArray program = section.mid(slot * 400, 400);
            expectLayerInRange(program.left(200), QStringLiteral("bank %1 slot %2 A").arg(bank).arg(slot));
            expectLayerInRange(program.mid(200), QStringLiteral("bank %1 slot %2 B").arg(bank).arg(slot));
        }
    }
    const QByteArray combos = FactoryBanks::comboBankSection(0);
    ASSERT_EQ(combos.size(), 131072);
    for (int slot = 0; slot < 128; ++slot)
        for (int voice = 0; voice < 4; ++voice)
            expectLayerInRange(combos.mid(slot * 1024 + voice * 256, 200),
                               QStringLiteral("combo %1 voice %2").arg(slot).arg(voice + 1));
}
