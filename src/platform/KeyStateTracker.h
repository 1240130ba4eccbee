#pragma once

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class QKeyEvent;

// Which keys of the computer keyboard are held down, learnt from the key
// events that reach the application's windows. A key repeat shows that the
// key is held; it never counts as a release. When the application stops being
// the active one, the release of a key can no longer be seen, so every key
// then counts as up until its next press or repeat.
//
// On X11 a held key repeats as a release and a press, which Qt marks as a
// repeat only when the press has already arrived at the release; on a busy
// machine it may come later. So a release of a held key that is not marked is
// checked against the window system's keys: while the X server still has the
// key down it is a repeat. Where the window system cannot be asked, Qt's mark
// decides.
class KeyStateTracker : public QObject
{
    Q_OBJECT
public:
    // Whether the key of a key event is held down now, as the window system
    // says; nothing where it cannot say.
    using HeldQuery = std::function<std::optional<bool>(const QKeyEvent &)>;

    // The one tracker, watching the application's events from its first use
    // on; null when there is no application object.
    static KeyStateTracker *instance();

    // Puts another answer in place of the window system's (tests); an empty
    // function puts the window system's back.
    static void setHeldQuery(HeldQuery query);

    // True while the key that types that ASCII character (32-126; a letter
    // in either case) is held down.
    bool TestForAsciiKeyDown(int asciiCode) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyStateTracker(QObject *parent);
    QSet<int> m_down; // Qt key codes
};
