#pragma once

// Code that has no widgets of its own reaches a window through a small view
// interface that the window registers. With no view registered, a call does
// nothing.
//
// A registration is an object: it registers in its constructor and
// unregisters when it goes, so a window that keeps it as a member is
// forgotten with the window.
//
//   struct SomeView { virtual void refresh() = 0; };
//   Views::Registration<SomeView> registration{this};       // in the window
//   Views::notify<SomeView>([](SomeView &v) { v.refresh(); });
//
// Most views have one owner. A second registration while the owner's lives is
// a programming error: a debug build stops on an assertion; any build refuses
// it (the owner stays registered, the new registration is not active()),
// logs it and counts it (Views::refusedRegistrations()).
//
// A view that several windows follow (a bank slot changed, a record shown, a
// mode switched) says so, and then reaches every registered listener, in the
// order they registered:
//
//   struct BankSlotView { static constexpr bool severalListeners = true; ... };

#include <QtGlobal>

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Views {

template <typename View>
concept SeveralListeners = requires { requires View::severalListeners; };

template <typename View>
class Registration;

namespace detail {

// Empties one interface's list and leaves each of its registrations holding
// nothing (see forgetAll).
using Forget = void (*)();
void addForget(Forget forget);

// The registrations of one interface, and the views they hold, in the order
// they registered. The lists are never destroyed: registrations that live
// until the program ends (an install function's) may go after any other
// object of the run.
template <typename View>
struct Lists
{
    std::vector<View *> views;
    std::vector<Registration<View> *> owners;
};

template <typename View>
void forget();

template <typename View>
Lists<View> &lists()
{
    static auto *const made = [] {
        addForget(forget<View>);
        return new Lists<View>;
    }();
    return *made;
}

// Forgets every registration of one interface (see forgetAll).
template <typename View>
void forget()
{
    Lists<View> &all = lists<View>();
    for (Registration<View> *owner : std::exchange(all.owners, {}))
        owner->m_view = nullptr;
    all.views.clear();
}

template <typename View>
std::vector<View *> &listeners()
{
    return lists<View>().views;
}

// Logs and counts a refused second registration of a view with one owner.
void refuse(const char *viewType);

} // namespace detail

// Forgets every registration of every interface: no view is registered
// afterwards, and every registration object holds nothing (as if reset()),
// so that the install functions register their views again as at the
// program's start.
void forgetAll();

// How many registrations were refused because their view already had an
// owner, since the program started.
int refusedRegistrations();

template <typename View>
class Registration
{
public:
    Registration() = default;
    explicit Registration(View *view) { reset(view); }
    ~Registration() { reset(); }
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;
    Registration(Registration &&other) noexcept { take(other); }
    Registration &operator=(Registration &&other) noexcept
    {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }

    // Unregisters what this object registered, then registers `view` (none
    // for nullptr). False when the view has one owner and another
    // registration holds it.
    bool reset(View *view = nullptr)
    {
        auto &all = detail::lists<View>();
        if (m_view) {
            const auto at = std::find(all.owners.begin(), all.owners.end(), this);
            if (at != all.owners.end()) {
                all.views.erase(all.views.begin() + (at - all.owners.begin()));
                all.owners.erase(at);
            }
            m_view = nullptr;
        }
        if (!view)
            return true;
        if constexpr (!SeveralListeners<View>) {
            if (!all.views.empty()) {
                Q_ASSERT_X(false, "Views::Registration", "a second registration of a view with one owner");
                detail::refuse(typeid(View).name());
                return false;
            }
        }
        all.views.push_back(view);
        all.owners.push_back(this);
        m_view = view;
        return true;
    }

    bool active() const { return m_view != nullptr; }
    View *view() const { return m_view; }

private:
    template <typename V>
    friend void detail::forget();

    // Takes over what `other` registered, in its place in the order.
    void take(Registration &other) noexcept
    {
        m_view = std::exchange(other.m_view, nullptr);
        if (!m_view)
            return;
        auto &owners = detail::lists<View>().owners;
        const auto at = std::find(owners.begin(), owners.end(), &other);
        if (at != owners.end())
            *at = this;
    }

    View *m_view = nullptr;
};

// The owner of a view with one owner, or null.
template <typename View>
View *registered()
{
    static_assert(!SeveralListeners<View>, "a view with several listeners has no single owner");
    const auto &list = detail::listeners<View>();
    return list.empty() ? nullptr : list.front();
}

// How many registrations of the view there are now.
template <typename View>
int listenerCount()
{
    return static_cast<int>(detail::listeners<View>().size());
}

// Calls `call` with every registered view of the interface, in the order they
// registered. A view that unregisters while this runs is not called after.
template <typename View, typename Call>
void notify(Call &&call)
{
    const auto &list = detail::listeners<View>();
    if (list.empty())
        return;
    if (list.size() == 1) {
        call(*list.front());
        return;
    }
    const std::vector<View *> snapshot = list;
    for (View *view : snapshot) {
        if (std::find(list.begin(), list.end(), view) != list.end())
            call(*view);
    }
}

} // namespace Views
