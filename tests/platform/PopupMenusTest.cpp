/*
 * Drives PopupMenus::pop both through real menus and through a chooser that answers in the user's
 * place. pop returns only once its menu has closed, so the real-menu tests first queue a
 * zero-delay timer whose handler runs inside that call. The handler finds the active popup, copies
 * what it shows into locals captured by reference and presses keys to close it. The checks on
 * those locals therefore come after pop has returned.
 */
#include "platform/PopupMenus.h"

#include "core/RecordNames.h"
#include "support/HostileTexts.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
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
    // An answer is an index into this list with separators and disabled items counted, so
    // "Initialize" answers 4. The item with an empty caption is a normal choice and answers 3.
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
                // iconText() gives the text with its mnemonic marks stripped: a doubled "&" comes
                // back as one, while a single "&" would be lost and "R&B" would read "RB".
                shown << (actions.at(i)->isSeparator() ? QStringLiteral("-") : actions.at(i)->iconText());
                enabled[i] = actions.at(i)->isEnabled();
            }
            menu->setActiveAction(actions.at(c.pick));
            QTest::keyClick(menu, Qt::Key_Return);
            // For pick 2 the menu is still open here, and without Escape pop would not return;
            // closing it unanswered gives the expected -1.
            if (menu->isVisible()) // a disabled item takes no Return
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        EXPECT_EQ(PopupMenus::pop(items, QPoint(10, 10)), c.answer) << c.pick;
        EXPECT_EQ(shown, (QStringList{"Paste R&B Split", "-", "View Snapshots", "", "Initialize"}));
        EXPECT_FALSE(enabled[2]);
        EXPECT_TRUE(enabled[3]);
    }
}

// A caption may hold outside text of any length (a category's name from
// the settings file): one wider than the menu's limit ends with "…" and keeps
// its start, its "&" shown as written, and still answers as itself; the menu
// stays narrow. A caption within the limit shows whole.
TEST(PopupMenus, ACaptionTooWideEndsWithAnEllipsisAndTheMenuStaysNarrow)
{
    QList<HostileTexts::Case> cases = HostileTexts::all();
    cases.append({"an ampersand in a long category", QStringLiteral("R&B ") + QString(146, QLatin1Char('x'))});
    cases.append({"a caption of the program's own", QStringLiteral("Paste Basic Saw A001...Basic Saw A002")});
    const QString ellipsis(QChar(0x2026));
    int cut = 0;
    for (const HostileTexts::Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString caption = RecordNames::shown(c.text);
        const QList<Item> items{{QStringLiteral("Copy"), QStringLiteral("C")}, {caption, QStringLiteral("X")}};
        QString shown;
        int widest = 0;
        int menuWidth = 0;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            const QList<QAction *> actions = menu->actions();
            ASSERT_EQ(actions.size(), 2);
            // Taken from text() and not iconText(), which would also strip the "..." inside the
            // "Basic Saw" caption.
            shown = actions.at(1)->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            // The limit depends on the menu's own font, so it is worked out in pixels while the
            // menu is open.
            widest = PopupMenus::WidestCaption * menu->fontMetrics().averageCharWidth();
            menuWidth = menu->width();
            menu->setActiveAction(actions.at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        EXPECT_EQ(PopupMenus::pop(items, QPoint(10, 10)), 1);
        const QFontMetrics metrics(QMenu().font());
        if (metrics.horizontalAdvance(caption) <= widest) {
            EXPECT_EQ(shown, caption);
            continue;
        }
        ++cut;
        ASSERT_TRUE(shown.endsWith(ellipsis)) << qPrintable(shown);
        EXPECT_TRUE(caption.startsWith(shown.chopped(1))) << qPrintable(shown);
        // A lone "…" would pass the two checks above, so some of the start must remain.
        EXPECT_GT(shown.size(), 10);
        EXPECT_LE(metrics.horizontalAdvance(shown), widest);
        EXPECT_LT(menuWidth, widest + 100) << "the menu is as wide as its widest caption and its margins";
    }
    EXPECT_EQ(cut, 3) << "the three captions of over 48 characters are cut, no other";
}

// The chooser's answer is checked against the items like a user's: a separator (1), a disabled
// item (2), an index past the end (3) and -1 all come back as -1.
TEST(PopupMenus, AChooserAnswersInsteadOfTheUser)
{
    const QList<Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                            {QStringLiteral("-"), QString()},
                            {QStringLiteral("Rename"), QStringLiteral("R"), false}};
    for (const auto &[picked, answer] : std::vector<std::pair<int, int>>{{0, 0}, {1, -1}, {2, -1}, {3, -1}, {-1, -1}}) {
        // Before C++20 a lambda cannot capture a structured binding, hence the copy.
        const int pick = picked;
        QPoint seenAt;
        PopupMenus::setChooser([&](const QList<Item> &, QPoint at) {
            seenAt = at;
            return pick;
        });
        EXPECT_EQ(PopupMenus::pop(items, QPoint(7, 9)), answer) << picked;
        EXPECT_EQ(seenAt, QPoint(7, 9));
    }
    // The chooser refers to locals of the loop that are gone by now, so it must not stay set for a
    // later pop.
    PopupMenus::setChooser({});
}

} // namespace
