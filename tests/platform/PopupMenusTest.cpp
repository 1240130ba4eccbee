#include "platform/PopupMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using PopupMenus::Item;

// A real menu: captions are shown as written (an "&" is no mnemonic),
// separators and disabled items are shown but never answer.
TEST(PopupMenus, ShowsCaptionsAsWrittenAndAnswersOnlyChoosableItems)
{
    const QList<Item> items{{QStringLiteral("Paste R&B Split"), QStringLiteral("P")},
                            {QStringLiteral("-"), QString()},
                            {QStringLiteral("View Snapshots"), QStringLiteral("VS"), false},
                            {QString(), QString()},
                            {QStringLiteral("Initialize"), QStringLiteral("I")}};
    const struct
    {
        int pick; // the action activated with the keyboard
        int answer;
    } cases[] = {{0, 0}, {4, 4}, {3, 3}, {2, -1}};
    for (const auto &c : cases) {
        QStringList shown;
        bool enabled[5] = {};
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            const auto actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                shown << (actions.at(i)->isSeparator() ? QStringLiteral("-") : actions.at(i)->iconText());
                enabled[i] = actions.at(i)->isEnabled();
            }
            menu->setActiveAction(actions.at(c.pick));
            QTest::keyClick(menu, Qt::Key_Return);
            if (menu->isVisible()) // a disabled item takes no Return
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        EXPECT_EQ(PopupMenus::pop(items, QPoint(10, 10)), c.answer) << c.pick;
        EXPECT_EQ(shown, (QStringList{"Paste R&B Split", "-", "View Snapshots", "", "Initialize"}));
        EXPECT_FALSE(enabled[2]);
        EXPECT_TRUE(enabled[3]);
    }
}

TEST(PopupMenus, AChooserAnswersInsteadOfTheUser)
{
    const QList<Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                            {QStringLiteral("-"), QString()},
                            {QStringLiteral("Rename"), QStringLiteral("R"), false}};
    for (const auto &[picked, answer] : std::vector<std::pair<int, int>>{{0, 0}, {1, -1}, {2, -1}, {3, -1}, {-1, -1}}) {
        const int pick = picked;
        QPoint seenAt;
        PopupMenus::setChooser([&](const QList<Item> &, QPoint at) {
            seenAt = at;
            return pick;
        });
        EXPECT_EQ(PopupMenus::pop(items, QPoint(7, 9)), answer) << picked;
        EXPECT_EQ(seenAt, QPoint(7, 9));
    }
    PopupMenus::setChooser({});
}

} // namespace
