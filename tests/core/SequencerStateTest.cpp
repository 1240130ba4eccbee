/*
 * Follows sequencer steps between the program and combo edit buffers, the loaded step array, the
 * template list and the synth. A base names the part being edited: 0 and 200 are a program's
 * layers, 0x200 to 0x500 a combo's four voices, and the 64 steps start 120 bytes after it, 16 to a
 * track. Values are held to 127 on track 1 and to 126 on the others. The last test checks which
 * parameters reach a page's panel and status line.
 */
#include "core/SequenceTemplates.h"
#include "core/SequencerPageRefresh.h"
#include "support/FakeTemplateList.h"
#include "support/SequencerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Declaration_Module;
using TestSequencer::byteOf;
using TestSequencer::Sent;

class SequencerState : public TestSequencer::Fixture
{
};

TEST_F(SequencerState, EveryStepKeepsItsTracksLimits)
{
    struct Case
    {
        int base, index, value;
        int written;
    };
    // Tracks are blocks of 16, so index 15 is the last step that may hold 127 and 16 the first
    // that may not. Values are clamped at both ends: 300 becomes 127 on track 1 and -5 becomes 0.
    const Case cases[] = {
        {0, 0, 127, 127},     // track 1 may rest
        {0, 16, 127, 126},    // tracks 2-4 may not
        {200, 63, 200, 126},  {0x500, 5, 300, 127}, {0x200, 20, -5, 0},
        {0x400, 40, 126, 126}, {0x300, 15, 64, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.index << " " << c.value);
        world->clearSent();
        Seq_Module::writeStep(c.base, c.index, c.value);
        EXPECT_EQ(byteOf(c.base, c.index), c.written);
        // The parameter number sent is the base plus 120 plus the step, so base 200 and step 63
        // give 383.
        EXPECT_EQ(sentNrpns(), (Sent{{c.base + 120 + c.index, c.written}}));
    }
}

TEST_F(SequencerState, StepsLoadFromTheShownLayerOrVoice)
{
    // Two marked steps in different places show that a load really reads the base it was given.
    setStepByte(200, 0, 99);
    setStepByte(0x400, 63, 77);
    for (int base : {0, 200, 0x200, 0x300, 0x400, 0x500}) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(Seq_Module::loadSteps(base));
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(Seq_Module::SEQ_PARM[static_cast<size_t>(i)], byteOf(base, i));
    }
    Seq_Module::loadSteps(0x400);
    EXPECT_EQ(Seq_Module::SEQ_PARM[63], 77);
    Seq_Module::loadSteps(200);
    EXPECT_EQ(Seq_Module::SEQ_PARM[0], 99);
    // 100 is the start of no layer or voice, so the load must fail and leave the steps loaded
    // before it in place.
    const auto before = Seq_Module::SEQ_PARM;
    EXPECT_FALSE(Seq_Module::loadSteps(100));
    EXPECT_EQ(Seq_Module::SEQ_PARM, before);
    EXPECT_TRUE(toSynth().isEmpty()); // loading sends nothing
}

class SequenceTemplatesTest : public TestSequencer::Fixture
{
protected:
    FakeTemplateList list;

    void SetUp() override
    {
        Fixture::SetUp();
        TestRecords::fillBanks();
    }
};

TEST_F(SequenceTemplatesTest, ABankFillsTheListWithItsProgramsLayerASequences)
{
    Seq_Module::loadTemplatesFromBank(2);
    ASSERT_TRUE(Seq_Module::SEQ_COL);
    ASSERT_EQ(Seq_Module::SEQ_COL->size(), 128);
    EXPECT_EQ(list.numbers.first(), QStringLiteral("001"));
    EXPECT_EQ(list.numbers.last(), QStringLiteral("128"));
    EXPECT_TRUE(list.visible);
    EXPECT_EQ(list.height, 183);
    for (int p : {0, 77, 127}) {
        // An item is laid out as 16 name bytes, 64 steps at 16 to 79, tempo at 80 and clock divide
        // at 81.
        const Rodev_program &program = *EVL_PROG[2][static_cast<size_t>(p)];
        const QByteArray item = Seq_Module::SEQ_COL->at(p);
        EXPECT_EQ(item.size(), 82);
        EXPECT_EQ(item.left(16), program.Name());
        // Layer A's steps, each within its track's limits (the patterned
        // programs hold bytes up to 255 there).
        for (int i = 0; i < 64; ++i) {
            const int raw = program.byteAt(120 + i);
            EXPECT_EQ(static_cast<unsigned char>(item.at(16 + i)), std::min(raw, i < 16 ? 127 : 126)) << p << " " << i;
        }
        // Layer B's steps start at 320. They must differ from the item, or the test could not tell
        // which layer was read.
        EXPECT_NE(item.mid(16, 64), program.Data.mid(320, 64));
        EXPECT_EQ(static_cast<unsigned char>(item.at(80)), program.byteAt(101));
        EXPECT_EQ(static_cast<unsigned char>(item.at(81)), program.byteAt(102));
        EXPECT_EQ(list.names.at(p), program.Name());
    }
    // Another load replaces the list.
    Seq_Module::loadTemplatesFromBank(0);
    EXPECT_EQ(Seq_Module::SEQ_COL->size(), 128);
    EXPECT_EQ(list.names.size(), 128);
    EXPECT_EQ(list.names.first(), EVL_PROG[0][0]->Name());
}

TEST_F(SequenceTemplatesTest, AddTakesLayerAOfTheCurrentProgramAndTheListGrowsToItsHeight)
{
    Program_Module::Layer_ID = 0x400; // a combo voice shown: Add still takes the program
    Seq_Module::addCurrentTemplate();
    ASSERT_EQ(Seq_Module::SEQ_COL->size(), 1);
    EXPECT_EQ(Seq_Module::SEQ_COL->first().mid(16, 64), T4_PRGE[0]->Data.mid(120, 64));
    EXPECT_EQ(list.numbers, QStringList{QStringLiteral("001")});

    // Up to 23 rows the height is 15 for each row plus 20, so 12 rows give 200. From 24 on it goes
    // back to 183 instead of reaching 380. The counts must rise, because the loop below only adds
    // templates.
    const std::pair<int, int> heights[] = {{1, 35}, {10, 170}, {11, 185}, {12, 200}, {23, 365}, {24, 183}, {200, 183}};
    for (auto [count, height] : heights) {
        while (Seq_Module::SEQ_COL->size() < count)
            Seq_Module::addCurrentTemplate();
        EXPECT_EQ(list.height, height) << count;
    }
    EXPECT_EQ(list.numbers.at(11), QStringLiteral("012"));

    Seq_Module::clearTemplates();
    // Clearing leaves an empty collection, not a null one.
    EXPECT_TRUE(Seq_Module::SEQ_COL && Seq_Module::SEQ_COL->isEmpty());
    EXPECT_TRUE(list.numbers.isEmpty());
    EXPECT_FALSE(list.visible);
    EXPECT_EQ(list.height, 183);
}

TEST_F(SequenceTemplatesTest, SendWritesTheTemplatesStepsIntoTheShownVoiceWithinTheirLimits)
{
    Seq_Module::loadTemplatesFromBank(1);
    // A reference into the collection, so the edits below change the very template that is sent.
    QByteArray &item = (*Seq_Module::SEQ_COL)[4];
    // Gives 40 to 103, all different and within both limits, so a step that lands in the wrong
    // place or is clamped by mistake shows up.
    for (int i = 0; i < 64; ++i)
        item[16 + i] = static_cast<char>(i + 40);
    item[16 + 0] = static_cast<char>(127);  // a rest on track 1 stays
    item[16 + 16] = static_cast<char>(127); // a rest on track 2 becomes a reset
    item[16 + 33] = static_cast<char>(200); // nothing above 127 leaves the program
    // The combo block starts at base 0x200, so voice 0x300 begins at byte 256. Its tempo and clock
    // divide are kept to show that sending a template leaves them alone.
    const int tempo = T4_CMBE->byteAt(256 + 101), clock = T4_CMBE->byteAt(256 + 102);

    Program_Module::Layer_ID = 0x300;
    ASSERT_TRUE(Seq_Module::sendTemplate(4, 0x300));

    const Sent sent = sentNrpns();
    // Exactly 64 messages, one for each step: the template's tempo and clock divide are not sent.
    ASSERT_EQ(sent.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const int expected = i == 0 ? 127 : i == 16 ? 126 : i == 33 ? 126 : i + 40;
        // 888 is 0x300 + 120, the number of the voice's first step; the same step lies at 256 +
        // 120 = 376 in the combo block.
        EXPECT_EQ(sent[static_cast<size_t>(i)], std::make_pair(888 + i, expected));
        EXPECT_EQ(byteOf(0x300, i), expected);
        EXPECT_EQ(T4_CMBE->byteAt(376 + i), expected);
    }
    EXPECT_EQ(T4_CMBE->byteAt(256 + 101), tempo);
    EXPECT_EQ(T4_CMBE->byteAt(256 + 102), clock);

    world->clearSent();
    // The bank filled indexes 0 to 127, so 128 is the first past the end.
    EXPECT_FALSE(Seq_Module::sendTemplate(128, 0x300));
    EXPECT_FALSE(Seq_Module::sendTemplate(-1, 0x300));
    EXPECT_TRUE(toSynth().isEmpty());
}

namespace {

// Records what the page's panel and status line are asked to show.
struct FakePage : SequencerPageTarget
{
    int layer = 0;
    int row = 0;
    std::vector<std::string> calls;

    int panelLayer() const override { return layer; }
    int panelRow() const override { return row; }
    void Disp_Param(int number, int value, int part) override
    {
        calls.push_back("panel " + std::to_string(number) + " " + std::to_string(value) + " " + std::to_string(part));
    }
    void LCD_M_Set_Cat(const QString &category) override { calls.push_back("cat " + category.toStdString()); }
    // Names are padded to 16 bytes; trimming lets the cases below give them without the blanks.
    void LCD_M_Set_Prg(const QByteArray &name) override { calls.push_back("name " + name.trimmed().toStdString()); }
    void statusFrom(int r, int offset) override
    {
        calls.push_back("status " + std::to_string(r) + " " + std::to_string(offset));
    }
};

} // namespace

TEST_F(SequencerState, ThePagesPanelAndStatusShowWhatTheModeAndShownLayerAsk)
{
    // Each source gets its own name, so the text shown tells which record it was read from.
    T4_PRGE[0]->SetName("Part Zero");
    T4_PRGE[2]->SetName("Part Two");
    T4_PRGE[0]->SetCat(3);
    PRG_Lib_Module::CatLabel[3] = QStringLiteral("Bass");
    T4_CMBE->SetName("The Combo");
    T4_CMBE->SetVoiceName(0x400, "Voice Three");

    enum Member { PS, CS, MS };
    // The layer and row are what the fake page reports as shown, while part and number are passed
    // to the call. An empty list of calls means that the page must not be touched.
    struct Case
    {
        Member member;
        int layer, row, part, number;
        std::vector<std::string> calls;
    };
    // A number shows when it belongs to the layer or voice on the page, and the status gets its
    // offset there: 205 with layer 200 gives 5, and 0x405 with voice 0x400 gives 5. With layer 200
    // shown, 5 is ignored but 99 and 117 still count. PS reads the name from program 0 even for
    // part 2, whereas MS reads that part's own. The name offset 184 gives the combo's name at
    // 0x2B8 but the voice's at 0x4B8.
    const Case cases[] = {
        {PS, 0, 0, 0, 101, {"panel 101 7 0", "status 0 101"}},
        {PS, 200, 1, 0, 5, {}},
        {PS, 200, 1, 0, 205, {"panel 205 7 0", "status 1 5"}},
        {PS, 200, 1, 0, 99, {"panel 99 7 0", "status 1 99"}},
        {PS, 200, 1, 0, 117, {"cat Bass"}},
        {PS, 0, 0, 2, 190, {"name Part Zero"}},
        {PS, 0, 0, 0, 317, {}},
        {PS, 0, 0, 0, 150, {}},
        {PS, 200, 1, 0, 390, {}},
        {CS, 0x400, 2, 0, 0x405, {"panel 1029 7 0", "status 2 5"}},
        {CS, 0x400, 2, 0, 0x305, {}},
        {CS, 0x400, 2, 0, 0x4B8, {"name Voice Three"}},
        {CS, 0x200, 0, 0, 0x2B8, {"name The Combo"}},
        {CS, 0x200, 0, 0, 0x278, {"panel 632 7 0", "status 0 120"}},
        {CS, 0x200, 0, 0, 0x2C8, {}},
        {MS, 0, 0, 2, 185, {"name Part Two"}},
        {MS, 0, 0, 2, 30, {"panel 30 7 2", "status 0 30"}},
        {MS, 200, 1, 2, 230, {"panel 230 7 2"}},
        {MS, 0, 0, 2, 390, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.number);
        FakePage page;
        page.layer = c.layer;
        page.row = c.row;
        if (c.member == PS)
            Program_Module::PS_Parameter(page, c.part, c.number, 7);
        else if (c.member == CS)
            Program_Module::CS_Parameter(page, c.part, c.number, 7);
        else
            Program_Module::MS_Parameter(page, c.part, c.number, 7);
        // Compares the whole list in order, so an extra call fails as surely as a missing one.
        EXPECT_EQ(page.calls, c.calls);
    }
}
