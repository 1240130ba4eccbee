#pragma once

// A window that exists once (for the whole run, or once at a time): made on
// first use by its accessor, forgotten by itself when it is destroyed. It
// reads as a pointer to the window, null when there is none.
//
//   namespace { SingleWindow<Glb> instance; }
//   Glb *Glb::accessor()
//   {
//       return instance.get([] { return new Glb; }, [](Glb &window) {
//           window.Event_Open();
//           showInFront(window);
//       });
//   }
//   Glb *Glb::current() { return instance; }

#include <QPointer>
#include <QWidget>

template <typename Window>
class SingleWindow
{
public:
    // The window. When there is none, make() creates it (a lambda in the
    // accessor, which may reach a private constructor) and opened(window)
    // runs once on the new window.
    template <typename Make, typename Opened>
    Window *get(Make &&make, Opened &&opened)
    {
        if (!m_window) {
            m_window = make();
            if (m_window)
                opened(*m_window);
        }
        return m_window;
    }
    template <typename Make>
    Window *get(Make &&make)
    {
        return get(make, [](Window &) {});
    }

    // The window now, or null.
    Window *current() const { return m_window; }
    operator Window *() const { return m_window; }
    Window *operator->() const { return m_window; }
    // A window that announces itself (or null, to forget it early).
    SingleWindow &operator=(Window *window)
    {
        m_window = window;
        return *this;
    }

private:
    QPointer<Window> m_window;
};

// Brings a window to the front: shown, raised and made active.
inline void showInFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}
