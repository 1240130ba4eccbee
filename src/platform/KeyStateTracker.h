#pragma once

#include <QObject>
#include <QSet>

// Which keys of the computer keyboard are held down, learnt from the key
// events that reach the application's windows. A key repeat shows that the
// key is held; it never counts as a release. When the application stops being
// the active one, the release of a key can no longer be seen, so every key
// then counts as up until its next press or repeat.
class KeyStateTracker : public QObject
{
    Q_OBJECT
public:
    // The one tracker, watching the application's events from its first use
    // on; null when there is no application object.
    static KeyStateTracker *instance();

    // True while the key that types that ASCII character (32-126; a letter
    // in either case) is held down.
    bool TestForAsciiKeyDown(int asciiCode) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyStateTracker(QObject *parent);
    QSet<int> m_down; // Qt key codes
};
