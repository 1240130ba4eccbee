#pragma once

// Code that has no widgets of its own refreshes a window through a small view
// interface that the window registers when it is created. With no view
// registered, the refresh does nothing.
//
//   struct SomeView { virtual void refresh() = 0; };
//   Views::registerView<SomeView>(this);            // in the window
//   Views::notify<SomeView>([](SomeView &v) { v.refresh(); });
namespace Views {

template <typename View>
struct Slot
{
    static inline View *current = nullptr;
};

template <typename View>
void registerView(View *view)
{
    Slot<View>::current = view;
}

// Forgets the view, but only if it is the one registered.
template <typename View>
void unregisterView(View *view)
{
    if (Slot<View>::current == view)
        Slot<View>::current = nullptr;
}

template <typename View>
View *registered()
{
    return Slot<View>::current;
}

template <typename View, typename Call>
void notify(Call &&call)
{
    if (View *view = Slot<View>::current)
        call(*view);
}

} // namespace Views
