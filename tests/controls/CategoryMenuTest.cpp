// The pop-up menus of texts and categories.

#include "controls/CategoryMenu.h"
#include "core/ViewRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(PopMenu, AnswersTheListIndexAndSeparatorsCountButAnswerNothing)
{
    const QStringList items{QStringLiteral("Copy"), QStringLiteral("-"), QStringLiteral("Paste")};
    // Each pair is the chooser's pick and the expected answer. Paste answers 2 because the
    // separator keeps its index; picking the separator itself (1), dismissing (-1) or an index
    // past the three items (7) gives -1.
    for (const auto &[chosen, answer] : std::vector<std::pair<int, int>>{{2, 2}, {0, 0}, {1, -1}, {-1, -1}, {7, -1}}) {
        // A plain copy, since C++17 lambdas can't capture a structured binding.
        const int pick = chosen;
        Program_Module::setMenuChooser([pick](const QStringList &, QPoint) { return pick; });
        EXPECT_EQ(Program_Module::PopMenu(items, 10, 10), answer) << chosen;
    }
    // The chooser outlives the test, so it is cleared to keep the stub from later ones.
    Program_Module::setMenuChooser({});
}

// A write dialog's category field as the category menu reaches it.
struct CategoryField : WriteDialogCategoryView
{
    explicit CategoryField(const char *tag)
        : tag(QString::fromLatin1(tag))
    {
    }
    QString categoryTag() const override { return tag; }
    void setCategory(int category) override { chosen = category; }

    QString tag;
    // Stays empty until setCategory is called, which tells "not reached" from category 0.
    std::optional<int> chosen;
    // Declared last, so the other members exist before the object registers and outlive the
    // registration.
    Views::Registration<WriteDialogCategoryView> registration{this};
};

TEST(CategoryPop, AWriteDialogsTagReachesThatDialogOnly)
{
    struct Case
    {
        const char *tag;
        int pick;
        std::optional<int> program;
        std::optional<int> combo;
    };
    const std::vector<Case> cases{
        {"WR", 17, 17, std::nullopt},
        {"WC", 5, std::nullopt, 5},
        {"WC", -1, std::nullopt, std::nullopt}, // dismissed
    };
    for (const Case &c : cases) {
        // Both fields are registered together and made anew for each case, so a pick sent to the
        // wrong dialog shows up and no earlier choice lingers.
        CategoryField program("WR");
        CategoryField combo("WC");
        const int pick = c.pick;
        Program_Module::setMenuChooser([pick](const QStringList &, QPoint) { return pick; });
        Program_Module::CategoryPop(QString::fromLatin1(c.tag), 0, 0);
        EXPECT_EQ(program.chosen, c.program) << c.tag << " " << c.pick;
        EXPECT_EQ(combo.chosen, c.combo) << c.tag << " " << c.pick;
    }
    Program_Module::setMenuChooser({});
}

} // namespace
