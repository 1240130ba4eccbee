/*
 * Exercises the registry that connects a view interface to the objects implementing it. A
 * Registration enters an object for as long as the Registration lives, and notify calls a function
 * on what is registered at that moment. OwnedView allows one object at a time, while FollowedView
 * allows several and tells them in order. The registry is shared by the whole process, so each
 * test lets its registrations end before the next one starts.
 */
#include "core/ViewRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// A view with one owner, and one that several windows follow.
struct OwnedView
{
    virtual ~OwnedView() = default;
    virtual void refresh(int value) = 0;
};

struct FollowedView
{
    // Opts the interface in to more than one listener; OwnedView lacks the constant, and a second
    // registration for it is refused.
    static constexpr bool severalListeners = true;
    virtual ~FollowedView() = default;
    virtual void changed(int value) = 0;
};

struct Owner : OwnedView
{
    std::vector<int> seen;
    void refresh(int value) override { seen.push_back(value); }
};

struct Follower : FollowedView
{
    // Shared between followers, so that the order of calls across objects can be seen; left null
    // when only the values matter.
    std::vector<int> *order = nullptr;
    int id = 0;
    std::vector<int> seen;
    std::function<void()> onChange;
    void changed(int value) override
    {
        seen.push_back(value);
        if (order)
            order->push_back(id);
        // Called after the value is recorded, while notify is still going through the listeners,
        // so a test can change the registrations in the middle of a round.
        if (onChange)
            onChange();
    }
};

void refreshAll(int value)
{
    Views::notify<OwnedView>([value](OwnedView &view) { view.refresh(value); });
}

void changeAll(int value)
{
    Views::notify<FollowedView>([value](FollowedView &view) { view.changed(value); });
}

} // namespace

TEST(ViewRegistry, ARegistrationLastsAsLongAsItsObject)
{
    Owner window;
    {
        Views::Registration<OwnedView> registration{&window};
        EXPECT_TRUE(registration.active());
        EXPECT_EQ(Views::registered<OwnedView>(), &window);
        refreshAll(1);
        // Moved into another object, the view stays registered once.
        Views::Registration<OwnedView> moved = std::move(registration);
        // A move hands the registration over, so the object moved from must not unregister the
        // view when it is destroyed.
        EXPECT_FALSE(registration.active());
        refreshAll(2);
    }
    EXPECT_EQ(Views::registered<OwnedView>(), nullptr);
    refreshAll(3);
    EXPECT_EQ(window.seen, (std::vector<int>{1, 2}));
}

TEST(ViewRegistry, AFollowedViewReachesEveryListenerInTheOrderTheyRegistered)
{
    std::vector<int> order;
    Follower browser, manager, snapshots;
    browser.id = 1;
    manager.id = 2;
    snapshots.id = 3;
    for (Follower *f : {&browser, &manager, &snapshots})
        f->order = &order;
    Views::Registration<FollowedView> first{&browser};
    // Held in an optional so that it can be ended early, from inside a notification.
    std::optional<Views::Registration<FollowedView>> second{std::in_place, &manager};
    Views::Registration<FollowedView> third{&snapshots};
    EXPECT_EQ(Views::listenerCount<FollowedView>(), 3);

    changeAll(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // A listener that goes while the others are told is not told after it went.
    browser.onChange = [&] { second.reset(); };
    order.clear();
    // Follower 1 is told first and its callback removes follower 2, so the round goes on to
    // follower 3 and the order is 1, 3.
    changeAll(6);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(manager.seen, (std::vector<int>{5}));
    EXPECT_EQ(Views::listenerCount<FollowedView>(), 2);
}

TEST(ViewRegistry, ASecondOwnerOfAViewIsRefusedAndTheFirstStays)
{
    Owner first, second;
    Views::Registration<OwnedView> owner{&first};
#if defined(QT_NO_DEBUG) && !defined(QT_FORCE_ASSERTS)
    TestSupport::LogCapture log;
    // The count runs on for the whole process, so the test compares with its value before the
    // attempt instead of with zero.
    const int refusedBefore = Views::refusedRegistrations();
    Views::Registration<OwnedView> intruder{&second};
    EXPECT_FALSE(intruder.active());
    EXPECT_EQ(Views::refusedRegistrations(), refusedBefore + 1);
    EXPECT_EQ(Views::registered<OwnedView>(), &first);
    EXPECT_EQ(log.texts(QStringLiteral("rodev.views")).size(), 1);
    refreshAll(7);
    EXPECT_EQ(first.seen, (std::vector<int>{7}));
    EXPECT_TRUE(second.seen.empty());
    // The refused object going leaves the owner registered.
    intruder = Views::Registration<OwnedView>();
    EXPECT_EQ(Views::registered<OwnedView>(), &first);
#else // Q_ASSERT is on: the programming error stops the program
    // The statement runs in a child process, so the failed assertion ends that process and leaves
    // the registry here as it was.
    EXPECT_DEATH({ Views::Registration<OwnedView> intruder{&second}; }, "one owner");
#endif
    // Once the owner has gone, another may register.
    owner.reset();
    // The same Registration object can be used again after a reset, and reset reports whether the
    // view was accepted.
    EXPECT_TRUE(owner.reset(&second));
    EXPECT_EQ(Views::registered<OwnedView>(), &second);
}
