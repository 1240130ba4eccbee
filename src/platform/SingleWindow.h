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

#include <algorithm>
#include <vector>

// What every single window's holder shares: the list of all of them, so that
// the windows made once can be put away together.
class SingleWindows
{
public:
    // Destroys every window made once that exists now and forgets it: the
    // next use of each makes a new one, as at the program's start. A window
    // is deleted without being asked to close (nothing is saved or asked).
    static void destroyAll()
    {
        const std::vector<SingleWindows *> holders = all();
        for (SingleWindows *holder : holders) {
            if (std::find(all().begin(), all().end(), holder) != all().end())
                holder->destroyWindow();
        }
    }

    SingleWindows(const SingleWindows &) = delete;
    SingleWindows &operator=(const SingleWindows &) = delete;

protected:
    SingleWindows() { all().push_back(this); }
    ~SingleWindows() { all().erase(std::find(all().begin(), all().end(), this)); }

    virtual void destroyWindow() = 0;

private:
    // Never destroyed: holders that live until the program ends may go after
    // any other object of the run.
    static std::vector<SingleWindows *> &all()
    {
        static auto *const holders = new std::vector<SingleWindows *>;
        return *holders;
    }
};

template <typename Window>
class SingleWindow final : public SingleWindows
{
public:
    SingleWindow() = default;
    ~SingleWindow() = default;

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

    // Destroys the window now, if there is one, and forgets it (as a QObject:
    // a window whose own destructor is not public is destroyed as Qt would).
    void destroyWindow() override { delete static_cast<QObject *>(m_window.data()); }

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
