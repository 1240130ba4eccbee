#pragma once

// What tests need of the view registry beyond registrations of their own:
// putting aside what the program registered for the whole run (an install
// function's registration), so that a fake can take its place.

#include "core/ViewRegistry.h"

#include <utility>
#include <vector>

namespace TestViews {

// Forgets every registration of the view, for a test that cleans up after
// code that registers for the whole run. The registration objects hold
// nothing afterwards; registering them again (the install function) works as
// before.
template <typename View>
void forget()
{
    Views::detail::forget<View>();
}

// While it lives, the view's registrations are put aside (a fake registered
// meanwhile is the only one); they come back, before any registered
// meanwhile, when it goes. It must go before what it put aside does.
template <typename View>
class SetAside
{
public:
    SetAside()
        : m_saved(std::exchange(Views::detail::lists<View>(), {}))
    {
    }
    ~SetAside()
    {
        auto &lists = Views::detail::lists<View>();
        lists.views.insert(lists.views.begin(), m_saved.views.begin(), m_saved.views.end());
        lists.owners.insert(lists.owners.begin(), m_saved.owners.begin(), m_saved.owners.end());
    }
    // Puts nothing back: the registrations set aside went meanwhile (their
    // window was deleted while it was not registered).
    void forgetSaved() { m_saved = {}; }

    SetAside(const SetAside &) = delete;
    SetAside &operator=(const SetAside &) = delete;

private:
    Views::detail::Lists<View> m_saved;
};

} // namespace TestViews
