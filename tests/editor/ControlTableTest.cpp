/*
 * Checks the two tables of editor controls, the parameter panel's and the sequencer page's,
 * against the catalogue's limits, the value menus, the captions and the NRPN map. A control is
 * found by its row and its parameter offset. One test compares the panel rows with row 0, which
 * lets other tests look at a single row. The tables are shared by the whole program and outlast a
 * test, so the fixture builds them anew each time.
 */
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "core/ValueCaptions.h"
#include "editor/Par_Module.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

using Par_Module::KVRPAR;
using Par_Module::STQPAR;

namespace {

class ControlTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Declaration_Module::initialize();
        Declarations::LoadLabels();
        // Building comes last and also undoes what an earlier test did to the shared controls:
        // values go back to NotShown and moved controls to their defined places.
        Par_Module::InitializeParameters();
    }

    // Every defined control: the panel's of row 0, then the page's.
    static std::vector<const KvrCon *> definedControls()
    {
        std::vector<const KvrCon *> controls;
        for (int o = 0; o < Par_Module::PanelControlCount; ++o)
            controls.push_back(Par_Module::panelControl(0, o));
        // 103 and 104 are left out because the page has only invisible controls without an area
        // there.
        for (int o : {101, 102, 105, 106, 107, 108, 109, 110})
            controls.push_back(Par_Module::sequencerControl(0, o));
        return controls;
    }
};

// Every field a definition sets, so that two controls can be compared.
auto definition(const KvrCon &c)
{
    // VoiceX is left out on purpose: it holds the row, so including it would make equal
    // definitions in different rows compare unequal.
    return std::make_tuple(c.xIndex, c.Caption, c.Min, c.Max, c.CntType, c.Param, c.ValueLabWidth, c.Left, c.Top,
                           c.width, c.Height, c.Visible, c.mLeft, c.mTop, c.CapLeft, c.KnLeft, c.Offset);
}

TEST_F(ControlTable, EveryLayerOffsetHasOneControlInEachRow)
{
    for (int row = 0; row < Par_Module::Rows; ++row) {
        // The loop runs over all slots, past the last panel control, to prove that the unused
        // slots are null and not default controls.
        for (int slot = 0; slot < Par_Module::Slots; ++slot) {
            const KvrCon *control = Par_Module::panelControl(row, slot);
            if (slot < Par_Module::PanelControlCount) {
                ASSERT_NE(control, nullptr) << row << "/" << slot;
                EXPECT_EQ(control->xIndex, slot);
                EXPECT_EQ(control->VoiceX, row);
                // The four rows are defined alike.
                EXPECT_EQ(definition(*control), definition(*Par_Module::panelControl(0, slot))) << row << "/" << slot;
            } else {
                EXPECT_EQ(control, nullptr) << row << "/" << slot;
            }
            const KvrCon *page = Par_Module::sequencerControl(row, slot);
            // The page table is sparse: eight defined slots, two blank ones that exist but are
            // invisible, and null elsewhere. Code that walks it has to test for null.
            const bool defined = slot == 101 || slot == 102 || (slot >= 105 && slot <= 110);
            const bool blank = slot == 103 || slot == 104;
            if (defined) {
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->xIndex, slot);
                EXPECT_EQ(page->VoiceX, row);
                EXPECT_TRUE(page->Visible);
            } else if (blank) {
                ASSERT_NE(page, nullptr);
                EXPECT_FALSE(page->Visible);
                EXPECT_EQ(page->bounds(), QRect());
            } else {
                EXPECT_EQ(page, nullptr) << row << "/" << slot;
            }
        }
    }
    // Row 4 is the first beyond the table and -1 the last before it; both give null instead of an
    // access outside the array.
    EXPECT_EQ(Par_Module::panelControl(4, 0), nullptr);
    EXPECT_EQ(Par_Module::panelControl(-1, 0), nullptr);
}

TEST_F(ControlTable, KindsAndPlaces)
{
    std::map<int, int> panelKinds;
    for (int o = 0; o < Par_Module::PanelControlCount; ++o)
        ++panelKinds[Par_Module::panelControl(2, o)->CntType];
    // The counts add up to 41 + 8 + 62 + 4 = 115, the number of panel controls; kind 3 is the
    // knob. Adding, removing or changing the kind of a control means adjusting these numbers.
    EXPECT_EQ(panelKinds, (std::map<int, int>{{0, 41}, {1, 8}, {3, 62}, {101, 4}}));
    std::map<int, int> pageKinds;
    for (int o : {101, 102, 105, 106, 107, 108, 109, 110})
        ++pageKinds[Par_Module::sequencerControl(2, o)->CntType];
    EXPECT_EQ(pageKinds, (std::map<int, int>{{0, 6}, {1, 1}, {3, 1}}));

    // Panel controls stand 24 pixels above their definitions; page controls do not.
    const KvrCon &first = *Par_Module::panelControl(1, 0);
    EXPECT_EQ(std::make_tuple(first.Left, first.Top, first.mLeft, first.mTop), std::make_tuple(20, 34, 20, 34));
    const KvrCon &tempo = *Par_Module::sequencerControl(1, 101);
    EXPECT_EQ(std::make_tuple(tempo.Left, tempo.Top, tempo.mTop), std::make_tuple(734, 40, 40));
    // The split point and the A/B mode lie above the panel: never seen, never hit.
    EXPECT_EQ(Par_Module::panelControl(0, 99)->Top, -41);
    EXPECT_EQ(Par_Module::panelControl(0, 100)->Top, -84);
    // The same four offsets have visible controls on the sequencer page.
    for (int o = 107; o <= 110; ++o)
        EXPECT_FALSE(Par_Module::panelControl(0, o)->Visible) << o;
    // The trailing space belongs to the caption.
    EXPECT_EQ(Par_Module::panelControl(0, 70)->Caption, QStringLiteral("Repeat Mode "));
    for (int o : {95, 96, 104})
        EXPECT_TRUE(Par_Module::panelControl(0, o)->Caption.isEmpty()) << o;
}

TEST_F(ControlTable, RangesAreTheCataloguesLimits)
{
    for (const KvrCon *control : definedControls()) {
        // The offset doubles as the index into the catalogue's limits.
        const auto o = static_cast<size_t>(control->xIndex);
        EXPECT_EQ(control->Min, Declaration_Module::sp_min[o]) << control->xIndex << " " << control->Caption.toStdString();
        EXPECT_EQ(control->Max, Declaration_Module::sp_max[o]) << control->xIndex << " " << control->Caption.toStdString();
        EXPECT_LT(control->Min, control->Max) << control->xIndex;
    }
}

TEST_F(ControlTable, EveryValueMenuOffersExactlyItsRange)
{
    for (const KvrCon *control : definedControls()) {
        if (control->CntType != KvrCon::KindMenu)
            continue;
        std::vector<int> offered;
        // Param, not the offset, decides which menu a control opens, so several controls can share
        // one list.
        switch (control->Param) {
        case 111: // note names: the keyboard picker, no list
            continue;
        case 40: case 77: case 78: case 79: case 80:
            offered = ValueMenus::destinations(control->Param).leafTags();
            break;
        case 105:
            offered = ValueMenus::assignments().leafTags();
            break;
        case 401: case 402:
            // The sequence 2 and 4 destinations hidden on the parameter
            // panel; the sequencer page shows and edits them.
            EXPECT_FALSE(control->Visible);
            continue;
        default:
            offered = ValueMenus::flatList(control->Param).leafTags();
            break;
        }
        // Built from the control's own range, so a changed limit without a matching menu entry
        // fails here, and so does an entry outside the limits.
        std::set<int> expected;
        for (int v = control->Min; v <= control->Max; ++v)
            if (control->Param != 105 || v < 111 || v > 119) // knob-assign values 111-119 name no parameter
                expected.insert(v);
        EXPECT_EQ(std::set<int>(offered.begin(), offered.end()), expected)
            << control->xIndex << " " << control->Caption.toStdString();
        // The sets above hide repeats: a menu offering 0, 1, 1 for the range 0 to 1 would pass
        // there, but has three entries against two expected.
        EXPECT_EQ(offered.size(), expected.size()) << "each value once: " << control->xIndex;
        // An offered value also needs a caption, or the control would show an empty box once it is
        // chosen.
        for (int v : offered)
            EXPECT_FALSE(Module_ValCaps::PARAM_LAB(control->Param, v).isEmpty()) << control->xIndex << " " << v;
    }
}

TEST_F(ControlTable, CaptionKindsAreTheNrpnNumbersBarTheListedOnes)
{
    // Offsets are collected rather than checked one by one, so the comparison works both ways: an
    // unlisted difference fails, and so does a listed offset that has come to agree with its NRPN
    // number.
    std::set<int> differing;
    for (int o = 0; o < Par_Module::PanelControlCount; ++o)
        if (Par_Module::panelControl(0, o)->Param != MapModule::PMAP[static_cast<size_t>(o)])
            differing.insert(o);
    const std::set<int> listed{48, 53, 58, 50, 55, 60, 62, 73, 76, 79, 82, 84, 86, 88, 90, 92, 74, 77, 80,
                               93, 94, 112, 113, 114, 107, 109, 108, 110, 19, 40, 95, 104, 106, 99};
    EXPECT_EQ(differing, listed);
    // 106 is missing here because its caption kind is set apart; it is checked on its own below.
    for (int o : {101, 102, 105, 107, 108, 109, 110})
        EXPECT_EQ(Par_Module::sequencerControl(0, o)->Param, MapModule::PMAP[static_cast<size_t>(o)]) << o;
    EXPECT_EQ(Par_Module::sequencerControl(0, 106)->Param, 102);
}

TEST_F(ControlTable, BuildingAgainKeepsTheSameControls)
{
    // A value and a shift of place give the rebuild something to undo. The object itself must
    // survive, so that pointers taken before a rebuild still reach the live control.
    KvrCon *before = Par_Module::panelControl(3, 42);
    before->SetValue(100);
    before->ChBounds(500, 0);
    Par_Module::InitializeParameters();
    KvrCon *after = Par_Module::panelControl(3, 42);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->mValue, KvrCon::NotShown);
    EXPECT_EQ(after->Left, 594);
}

} // namespace
