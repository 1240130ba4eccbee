/*
 * Tests the records that describe a synth parameter: its name, group, range, captions and NRPN
 * number. A record is looked up either by an offset plus the base of its layer or voice, or by the
 * index of a global parameter. Two tests sweep whole ranges of offsets and indexes, then feed each
 * record's number through the receiving map to see where it arrives. A third compares chosen
 * records with written-out values. The label tables are global state, so the fixture fills them
 * before each test.
 */
#include "core/Catalogue.h"
#include "core/GlobalParameterTable.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRecord.h"
#include "core/Stores.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class ParameterRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Declaration_Module::initialize();
        Declarations::LoadLabels();
        // Category values run from 0 to 23, so 24 labels are needed. The record at offset 117
        // takes its caption from here: value 4 must read "Cat4".
        for (int cat = 0; cat < 24; ++cat)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(cat)] = QStringLiteral("Cat%1").arg(cat);
    }
    void TearDown() override { PRG_Lib_Module::CatLabel = {}; }
};

} // namespace

TEST_F(ParameterRecords, EveryOffsetOfEveryLayerAndVoiceIsWholeAndItsNrpnMapsBack)
{
    // The values of these offsets are in use as NRPN numbers of other parameters: 118, for
    // instance, belongs to Split Point at offset 99.
    const std::set<int> noParameter{115, 116, 118, 119};
    for (int base : Parameters::Bases) {
        for (int offset = 0; offset < Parameters::LayerOffsets; ++offset) {
            SCOPED_TRACE(testing::Message() << "base " << base << ", offset " << offset);
            // The record's number already includes the base: offset 45 at base 0x300 gives 0x300 +
            // 40. The base is therefore taken off again before the receiving map is asked.
            const ParameterRecord record = Parameters::ofLayer(offset, base);
            EXPECT_EQ(record.offset, offset);
            if (noParameter.count(offset)) {
                EXPECT_FALSE(record.exists());
                EXPECT_EQ(record.nrpn, ParameterRecord::NoNrpn);
                continue;
            }
            EXPECT_TRUE(record.exists());
            EXPECT_LE(record.minimum, record.maximum);
            if (record.captions) {
                // Every value the parameter takes lies inside its caption list.
                EXPECT_GE(record.minimum, 0);
                // Captions are counted from value 0, so a maximum of 47 needs at least 48 of them.
                EXPECT_LT(record.maximum, record.captionCount());
                EXPECT_FALSE(record.caption(record.minimum).isEmpty());
                EXPECT_FALSE(record.caption(record.maximum).isEmpty());
            }
            // What the synth sends back under that number is this parameter.
            EXPECT_EQ(MapModule::receivedOffset(record.nrpn - base), offset);
        }
    }
}

TEST_F(ParameterRecords, EveryGlobalParameterIsWholeAndTheSynthsNumbersComeBack)
{
    // The balances go out under numbers of their own, which the synth does
    // not send back as the balances: 403 arrives as index 19, 408-410 not at all.
    const std::map<int, int> arrivesAs{{30, 19}, {31, -1}, {32, -1}, {33, -1}};
    int named = 0;
    for (int index = 0; index < PGlobals_Module::ParameterCount; ++index) {
        SCOPED_TRACE(testing::Message() << "global " << index);
        const ParameterRecord record = Parameters::ofGlobal(index);
        if (!record.exists()) {
            EXPECT_EQ(record.nrpn, ParameterRecord::NoNrpn);
            continue;
        }
        ++named;
        EXPECT_LE(record.minimum, record.maximum);
        if (record.captions) {
            // A pop-up holds exactly the values its parameter takes.
            EXPECT_EQ(record.minimum, 0);
            // A range of 0 to 16 needs 17 captions. One too few would leave the last value without
            // text, one too many would offer a value outside the range.
            EXPECT_EQ(record.captionCount(), record.maximum + 1);
        }
        const auto exception = arrivesAs.find(index);
        EXPECT_EQ(PGlobals_Module::indexOfReceivedNrpn(record.nrpn),
                  exception == arrivesAs.end() ? index : exception->second);
    }
    // Without this count the test would still pass if every lookup gave an empty record, because
    // the loop skips those.
    EXPECT_EQ(named, 18);
    EXPECT_FALSE(Parameters::ofGlobal(41).exists());
}

TEST_F(ParameterRecords, ARecordJoinsItsNameGroupRangeCaptionsAndNumber)
{
    struct Case
    {
        ParameterRecord record;
        const char *name;
        const char *group;
        int minimum, maximum;
        // A sample value and the text it must show. Some parameters translate it (60 is "C3" for
        // Split Point), others show the plain number (14 stays "14" for a balance).
        int value;
        const char *caption;
        int nrpn;
    };
    const Case cases[] = {
        {Parameters::ofLayer(5), "Sub OSC 1", "OSC 1-2", 0, 127, 64, "64", 114},
        {Parameters::ofLayer(45, 0x300), "LFO 1 Mod  Destin", "LFO 1", 0, 47, 1, "Osc 1 Freq", 0x300 + 40},
        {Parameters::ofLayer(99, 200), "Split Point", "LAYER KEY MODE", 0, 120, 60, "C3", 200 + 118},
        {Parameters::ofLayer(110, 0x500), "Sequence 4 Destin", "SEQUENCE MOD", 0, 48, 48, "Seq 3 Slew", 0x500 + 80},
        {Parameters::ofLayer(15), "P-Bend Range", "", 0, 12, 12, "Range   12", 93},
        {Parameters::ofLayer(117, 0x200), "Category", "", 0, 23, 4, "Cat4", 0x200 + 117},
        {Parameters::ofLayer(131, 200), "Seq 1 Step 12", "SEQUENCER 1", 0, 127, 126, "REST", 200 + 131},
        {Parameters::ofGlobal(2), "MIDI Channel", "", 0, 16, 0, "All Channels", 386},
        {Parameters::ofGlobal(30), "Balance Voice 1", "", 0, 28, 14, "14", 403},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.name, QString::fromLatin1(c.name));
        EXPECT_EQ(c.record.groupName(), QString::fromLatin1(c.group));
        EXPECT_EQ(c.record.minimum, c.minimum);
        EXPECT_EQ(c.record.maximum, c.maximum);
        EXPECT_EQ(c.record.caption(c.value), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.record.nrpn, c.nrpn);
    }
    // Nothing at an offset past the layer, or at a base that is no block.
    EXPECT_FALSE(Parameters::ofLayer(200).exists());
    // Offset 5 exists at a real base, so here it is the base alone that leaves the record empty.
    EXPECT_FALSE(Parameters::ofLayer(5, 0x100).exists());
}
