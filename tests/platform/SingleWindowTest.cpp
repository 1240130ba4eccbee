/*
 * Follows one SingleWindow through making, reuse, deletion and making anew, with counters that
 * show how often each callback ran.
 */
#include "platform/SingleWindow.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SingleWindow, MadeOnFirstUseOpenedOnceAndForgottenWhenItGoes)
{
    SingleWindow<QWidget> single;
    int made = 0;
    int opened = 0;
    auto make = [&] {
        ++made;
        return new QWidget;
    };
    auto open = [&](QWidget &window) {
        ++opened;
        showInFront(window);
    };
    EXPECT_EQ(single.current(), nullptr);
    QWidget *first = single.get(make, open);
    EXPECT_EQ(single.get(make, open), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(first->isVisible());

    delete first;
    EXPECT_EQ(single.current(), nullptr);
    // The test deletes the windows itself: the first by hand, this one through the unique_ptr,
    // before the holder goes.
    std::unique_ptr<QWidget> second(single.get(make, open));
    EXPECT_NE(second.get(), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(opened, 2);
}
