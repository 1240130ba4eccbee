/*
 * Tests the value menus of the panel controls in two stages. The first tests build menu trees as
 * plain data and check their captions, tags and nesting, then turn trees into real Qt menus and
 * drive one with keys. The later tests put a control on a ControlHost, click it, and compare the
 * menu the host recorded with the parameters sent. There a chooseFromMenu callback plays the user,
 * so it has to be set before the click.
 */
#include "ControlFixture.h"

#include "editor/ControlViews.h"
#include "support/ControlHost.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Takes the direct children only, in menu order: a submenu contributes its own title and none of
// its leaves, which the tests check through leafTags() or findSubmenu().
QStringList texts(const ValueMenuItem &item)
{
    QStringList list;
    for (const ValueMenuItem &child : item.children)
        list.append(child.text);
    return list;
}

TEST(ValueMenuLists, AFlatListIsEveryCaptionedValueWithItsNumber)
{
    Declarations::LoadLabels();
    const ValueMenuItem glide = ValueMenus::flatList(11);
    EXPECT_EQ(texts(glide), (QStringList{"0  Fixed Rate", "1  Fixed Rate Auto", "2  Fixed Time", "3  Fixed Time Auto"}));
    EXPECT_EQ(glide.leafTags(), (std::vector<int>{0, 1, 2, 3}));

    // A kind without captions of its own: 0 to 50, each number twice.
    const ValueMenuItem plain = ValueMenus::flatList(12);
    // Both ends count, so 0 to 50 makes 51 entries. The assertion ends the test here on a wrong
    // size, before front() and back() could touch an empty vector.
    ASSERT_EQ(plain.children.size(), 51u);
    EXPECT_EQ(plain.children.front().text, QStringLiteral("0  0"));
    EXPECT_EQ(plain.children.back().text, QStringLiteral("50  50"));
    EXPECT_EQ(plain.children.back().tag, 50);
}

TEST(ValueMenuLists, DestinationsAreGroupedAndTheSlewEndsSequencesTwoAndFour)
{
    const ValueMenuItem panel = ValueMenus::destinations(40);
    EXPECT_EQ(texts(panel), (QStringList{"Off", "OSC", "Low Pass", "Resonance", "Audio Mod", "VCA Level", "Output Pan",
                                         "LFO", "ENVELOPE", "Mod 1 Amt", "Mod 2 Amt", "Mod 3 Amt", "Mod 4 Amt",
                                         "Feedback Vol", "Feedback Gain"}));
    // A group need not be a contiguous range: 45 and 46 belong to OSC although they lie far from 1
    // to 8.
    EXPECT_EQ(panel.findSubmenu("OSC")->leafTags(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 45, 46}));
    EXPECT_EQ(panel.findSubmenu("LFO")->children.size(), 10u);
    EXPECT_EQ(panel.findSubmenu("ENVELOPE")->children.size(), 16u);

    struct Case
    {
        int kind;
        int lastValue;
        const char *lastText;
    };
    // Kinds 78 and 80 carry one more entry, value 48, with a caption of their own; the other three
    // stop at 47.
    const Case cases[] = {{40, 47, "Feedback Gain"}, {77, 47, "Feedback Gain"}, {78, 48, "Seq 1 Slew"},
                          {79, 47, "Feedback Gain"}, {80, 48, "Seq 3 Slew"}};
    for (const Case &c : cases) {
        const ValueMenuItem menu = ValueMenus::destinations(c.kind);
        EXPECT_EQ(menu.children.back().tag, c.lastValue) << c.kind;
        EXPECT_EQ(menu.children.back().text, QLatin1String(c.lastText)) << c.kind;
    }
}

TEST(ValueMenuLists, KnobAssignmentsLeaveOutWhatNamesNoParameter)
{
    Declarations::LoadLabels();
    const ValueMenuItem menu = ValueMenus::assignments();
    int submenus = 0;
    int leaves = 0;
    // A zero tag is counted as a submenu, so the split is right only while the leaf of value 0
    // sits inside a submenu and not at the root.
    for (const ValueMenuItem &item : menu.children)
        item.tag ? ++leaves : ++submenus;
    EXPECT_EQ(submenus, 13);
    EXPECT_EQ(leaves, 15);
    const std::vector<int> tags = menu.leafTags();
    // Values 0 to 199 are 200 numbers; the nine from 111 to 119 are left out, which leaves 191.
    EXPECT_EQ(tags.size(), 191u);
    for (int v = 111; v <= 119; ++v)
        EXPECT_EQ(menu.findLeaf(v), nullptr) << v;
    EXPECT_EQ(menu.children.front().text, QStringLiteral("OSC"));
    EXPECT_EQ(menu.findLeaf(0)->text, QStringLiteral("OSC1 FREQ"));
    EXPECT_NE(menu.findSubmenu("SEQUENCER MOD/CNTR "), nullptr);
    // The name characters end with the last one, 199: no empty item past it.
    const ValueMenuItem *names = menu.findSubmenu("NAME CHAR");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->children.size(), 16u);
    EXPECT_EQ(names->children.back().tag, 199);
    EXPECT_EQ(names->children.back().text, QStringLiteral("Name Character 16"));
    EXPECT_EQ(menu.findLeaf(200), nullptr);
}

TEST(ValueMenuLists, AnAmpersandShowsAsItself)
{
    // Qt reads a single ampersand in an action's text as a shortcut marker, so it must be doubled
    // to be displayed.
    EXPECT_EQ(ValueMenus::menuText("Sample & Hold"), QStringLiteral("Sample && Hold"));
    ValueMenuItem root;
    // The tree holds the raw caption; fill() does the doubling, for root leaves, submenu titles
    // and nested leaves alike.
    root.children.push_back(ValueMenuItem::leaf("Sample & Hold", 3));
    ValueMenuItem group = ValueMenuItem::submenu("S&H");
    group.children.push_back(ValueMenuItem::leaf("Noise & More", 4));
    root.children.push_back(group);
    QMenu menu;
    ValueMenus::fill(menu, root);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Sample && Hold"));
    EXPECT_EQ(actions[0]->data().toInt(), 3);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("S&&H"));
    ASSERT_NE(actions[1]->menu(), nullptr);
    EXPECT_EQ(actions[1]->menu()->actions().at(0)->text(), QStringLiteral("Noise && More"));
}

// Keys typed into the menu that pops up next.
void typeIntoNextMenu(QList<Qt::Key> keys)
{
    // exec() blocks in its own event loop, so the keys are queued beforehand and delivered once
    // that loop runs with the popup open. They are captured by copy because the lambda runs after
    // this function has returned.
    QTimer::singleShot(0, [keys] {
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
    });
}

TEST(ValueMenuLists, APoppedUpMenuAnswersTheChosenValueOrNothing)
{
    const ValueMenuItem glide = ValueMenus::flatList(11);
    // The first Down highlights value 0 and the second value 1, which Return accepts.
    typeIntoNextMenu({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ValueMenus::exec(glide, QPoint(100, 100)), 1);
    // Value 0 is highlighted when Escape closes the menu, yet the answer must be empty rather than
    // 0.
    typeIntoNextMenu({Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(ValueMenus::exec(glide, QPoint(100, 100)), std::nullopt);
}

// A value menu control on a layer panel of the host.
class ValueMenuControl : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Created here and not in a constructor, so that the virtual layerBase() reaches a derived
        // fixture's override.
        host.emplace(layerBase());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the host was handed pointers to controls, so it goes before the
        // base fixture is torn down.
        host.reset();
        ControlFixture::TearDown();
    }
    virtual int layerBase() const { return 0; }

    KvrCon &shown(int offset, int value, int row = 0)
    {
        KvrCon &control = panelControl(offset, row);
        host->addControl(&control);
        control.SetValue(value);
        // Comes last so that nothing sent while the value was being set counts in the test.
        world->clearSent();
        return control;
    }
    // The point is relative to the control's top left corner.
    void click(const KvrCon &control, QPoint at) { host->press(QPointF(control.Left + at.x(), control.Top + at.y())); }

    std::optional<ControlHost> host;
};

TEST_F(ValueMenuControl, AClickListsTheCaptionsAndSendsTheChoice)
{
    KvrCon &glideMode = shown(13, 0);
    host->chooseFromMenu = [](const ValueMenuItem &menu) { return menu.children.at(2).tag; };
    click(glideMode, {20, 7});
    ASSERT_EQ(host->menusShown.size(), 1u);
    EXPECT_EQ(texts(host->menusShown[0]), texts(ValueMenus::flatList(11)));
    // The menu's left edge at the control's left edge, under the pointer.
    EXPECT_EQ(host->menuPlaces[0], QPoint(host->pointer.x() - 20, host->pointer.y()));
    EXPECT_EQ(sentParameters(), (std::vector{sent(13, 2)}));
    EXPECT_EQ(glideMode.ValueLabel, QStringLiteral("Fixed Time"));
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(13), 2);

    // The value already shown is sent again; a dismissed menu sends nothing.
    world->clearSent();
    click(glideMode, {20, 7});
    EXPECT_EQ(sentParameters(), (std::vector{sent(13, 2)}));
    world->clearSent();
    host->chooseFromMenu = nullptr;
    click(glideMode, {20, 7});
    EXPECT_TRUE(sentParameters().empty());
    EXPECT_EQ(Declaration_Module::T4_PRGE[0]->byteAt(13), 2);
}

TEST_F(ValueMenuControl, EachParamCodeChoosesItsMenu)
{
    // Answering nothing leaves the values alone; only the shape of each menu matters here.
    host->chooseFromMenu = [](const ValueMenuItem &) { return std::nullopt; };
    struct Case
    {
        int offset;
        int items; // entries at the root of the menu shown
    };
    // The 28 entries for offset 111 match the knob assignments: 13 submenus plus 15 leaves.
    const Case cases[] = {{45, 15}, {84, 15}, {111, 28}, {71, 23}, {102, 13}};
    for (const Case &c : cases) {
        // Emptied each round, so that the size of 1 below refers to this click alone.
        host->menusShown.clear();
        KvrCon &control = shown(c.offset, 0);
        click(control, {5, 5});
        ASSERT_EQ(host->menusShown.size(), 1u) << c.offset;
        EXPECT_EQ(host->menusShown[0].children.size(), static_cast<size_t>(c.items)) << c.offset;
    }
}

TEST_F(ValueMenuControl, TheSequencerPagesDestinationsOfferTheSlew)
{
    KvrCon &destination = pageControl(108);
    host->addControl(&destination);
    host->chooseFromMenu = [](const ValueMenuItem &menu) { return menu.children.back().tag; };
    click(destination, {5, 5});
    ASSERT_EQ(host->menusShown.size(), 1u);
    EXPECT_EQ(host->menusShown[0].children.back().text, QStringLiteral("Seq 1 Slew"));
    EXPECT_EQ(sentParameters(), (std::vector{sent(108, 48)}));
}

class PushItNoteOnLayerB : public ValueMenuControl
{
protected:
    int layerBase() const override { return 200; }
};

TEST_F(PushItNoteOnLayerB, OpensTheKeyboardPickerAndNoMenu)
{
    struct Picker : SplitPointPickerView
    {
        std::vector<std::tuple<int, int, int>> shown;
        void ShowMe(int parameter, int left, int top) override { shown.emplace_back(parameter, left, top); }
    } picker;
    // Declared after the picker, so it is destroyed first and never outlasts the object it points
    // to.
    TestMidi::Registration<SplitPointPickerView> registration(&picker);
    KvrCon &note = shown(96, 60, 1);
    click(note, {10, 10});
    const QRect editor = host->editorWindow;
    ASSERT_EQ(picker.shown.size(), 1u);
    // Parameter 296 is layer base 200 plus offset 96. The picker opens directly below the control,
    // 680 in from the editor's right edge: with left 100 and width 1200, at 620.
    EXPECT_EQ(picker.shown[0], std::make_tuple(296, editor.left() + editor.width() - 680,
                                               editor.top() + note.Top + note.Height));
    EXPECT_TRUE(host->menusShown.empty());
    EXPECT_TRUE(sentParameters().empty());
}

} // namespace
